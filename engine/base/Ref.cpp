/*
 * Implements the counting behind Ref and the pool that holds references until the next drain.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace eng {

Ref::~Ref() = default;

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

// The count stays unchanged, as the pool takes over the caller's reference. A new object has 1; if
// a RefPtr keeps it the count is 2, and the drain brings it back to 1. Unkept, it drops to 0 and
// is deleted.
Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

struct AutoreleasePool::Impl {
    std::vector<Ref*> objects;
};

AutoreleasePool& AutoreleasePool::current() {
    // The main loop's pool; all game code runs on the main thread.
    static AutoreleasePool pool;
    return pool;
}

AutoreleasePool::Impl* AutoreleasePool::impl() {
    if (!impl_) impl_ = new Impl();
    return impl_;
}

void AutoreleasePool::add(Ref* object) { impl()->objects.push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Releasing may run destructors that autorelease more objects; swapping first sends those to a
    // fresh list, so the loop's vector never changes under it.
    batch.swap(impl()->objects);
    // An object added twice is released twice, so each add needs a reference of its own.
    for (Ref* o : batch) o->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    if (!impl_) return false;
    return std::find(impl_->objects.begin(), impl_->objects.end(), object) != impl_->objects.end();
}

std::size_t AutoreleasePool::size() const { return impl_ ? impl_->objects.size() : 0; }

}  // namespace eng
