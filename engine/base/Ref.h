#pragma once
// Intrusive reference counting: a node is owned by whoever retains it (its parent, a RefPtr),
// and objects made by `create` start auto-released so they die at the end of the frame unless kept.
#include <cstddef>
#include <utility>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Hands one reference to the current auto-release pool, which releases it at the next drain.
    Ref* autorelease();
    int getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int refCount_ = 1;
};

// A holder's strong reference: retains on take, releases on drop.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr(p).swap(*this);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* p) const { return p_ == p; }

private:
    T* p_ = nullptr;
};

// The pool of auto-released objects; the main loop drains it once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object);
    // Releases every object added so far (objects added while draining wait for the next drain).
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const;

private:
    AutoreleasePool() = default;
    struct Impl;
    Impl* impl();
    Impl* impl_ = nullptr;
};

// Allocates T, runs its init(args...) and returns it auto-released, or nullptr when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace eng
