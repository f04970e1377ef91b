#include "engine/platform/DiskSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace eng {

namespace {
void syncPath(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;  // gone already (the store closed and folded it into the database)
    ::fsync(fd);
    ::close(fd);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}
}  // namespace

std::function<void(const std::string&)>& DiskSync::afterSync() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

void DiskSync::setAfterSync(std::function<void(const std::string&)> hook) { afterSync() = std::move(hook); }

#if ORBELA_NO_THREADS
// Without threads the sync is made at once: on a page it costs nothing (the files live in memory),
// and the page's own copy to lasting storage is what the hook starts.
DiskSync::DiskSync() = default;
DiskSync::~DiskSync() = default;

void DiskSync::request(const std::string& path) {
    syncPath(path);
    syncPath(folderOf(path));
    ++syncs_;
    if (afterSync()) afterSync()(path);
}

void DiskSync::waitIdle() {}

std::size_t DiskSync::getSyncCount() const { return syncs_; }

void DiskSync::run() {}
#else
DiskSync::DiskSync() : thread_([this] { run(); }) {}

DiskSync::~DiskSync() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DiskSync::request(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        path_ = path;
        pending_ = true;
    }
    wake_.notify_all();
}

void DiskSync::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

std::size_t DiskSync::getSyncCount() const {
    std::lock_guard lock(mutex_);
    return syncs_;
}

void DiskSync::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping with nothing asked
        const std::string path = path_;
        pending_ = false;
        busy_ = true;
        lock.unlock();
        syncPath(path);
        syncPath(folderOf(path));
        if (afterSync()) afterSync()(path);
        lock.lock();
        busy_ = false;
        ++syncs_;
        idle_.notify_all();
    }
}
#endif

}  // namespace eng
