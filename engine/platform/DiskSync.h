#pragma once
// Syncs a file to the disk on a thread of its own. The store commits without waiting for the disk
// (a commit already survives a kill of the process); the sync after it, which can take tens of
// milliseconds on a phone, then costs no frame. A power loss loses at most the commits of the last
// moments, and never damages the file. A build without threads (ORBELA_NO_THREADS, a page) syncs at
// once instead.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#ifndef ORBELA_NO_THREADS
#define ORBELA_NO_THREADS 0
#endif

namespace eng {

class DiskSync {
public:
    DiskSync();
    // Finishes a sync asked for, then stops.
    ~DiskSync();
    DiskSync(const DiskSync&) = delete;
    DiskSync& operator=(const DiskSync&) = delete;

    // Syncs the file (and the folder that holds it, for a file just made) soon. Requests made
    // before the sync starts are one sync.
    void request(const std::string& path);
    // Returns once every sync asked for so far is done.
    void waitIdle();
    // Syncs done so far (a file that could not be opened counts too: nothing more to do for it).
    std::size_t getSyncCount() const;

    // Called after every sync with the file's path (on the sync's thread, if it has one): a page
    // copies its files to the browser's storage from here.
    static void setAfterSync(std::function<void(const std::string&)> hook);

private:
    static std::function<void(const std::string&)>& afterSync();
    void run();
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::string path_;
    bool pending_ = false, busy_ = false, stopping_ = false;
    std::size_t syncs_ = 0;
#if !ORBELA_NO_THREADS
    std::thread thread_;
#endif
};

}  // namespace eng
