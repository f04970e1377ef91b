/*
 * Loads pictures by name into one map, either at once or through a queue that loader threads
 * drain. A queued name goes from jobs to a decoder and into done as plain pixels; update(), on the
 * main thread, makes the Texture and puts it in the map, so the loader threads touch neither
 * textures_ nor the resolver. One mutex guards what the two sides share and is let go while a
 * picture decodes. Both waits end in update(), so a picture that decoded well is in the map when
 * they return. Pictures taken out by removeUnusedTexturesIf wait in retired_ until dropRetired
 * frees them.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/base/WorkCounts.h"

namespace eng {

namespace {
bool endsWith(const std::string& s, const char* suffix) {
    std::size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}
}  // namespace

// Two loader threads, started on the first background load: a level's backdrop and track decode side
// by side. A build without threads (a page) decodes one queued picture per update() instead, so a
// screen that queues many still draws its frames between them.
struct TextureCache::Loader {
    struct Job {
        std::string name, path;
        // The job's own copy, taken when it is queued: a later setArchiveKey() does not change the
        // key under a running decode.
        SheetKey key;
        bool keepPixels = false;
    };
    // Holds an Image and not a Texture, because reference-counted textures are made on the main
    // thread in update(). When ok is false, error says why and image is not used.
    struct Done {
        std::string name;
        bool keepPixels = false;
        Image image;
        std::string error;
        bool ok = false;
    };

    // Guards jobs, done, inFlight, busy and stop. It is not recursive, so code holding it must not
    // call isLoading(), getPendingAsyncCount() or update().
    std::mutex mutex;
    // wake tells the threads of a new job or the stop, idle that nothing is queued or decoding,
    // finished that one more result lies in done.
    std::condition_variable wake, idle, finished;
    std::deque<Job> jobs;
    std::vector<Done> done;
    std::vector<std::string> inFlight;  // names queued or decoding, main thread's view
    // Jobs taken by the loader threads and not yet in done. Such a job is in neither list, so an
    // empty queue alone does not mean the work is over.
    int busy = 0;
    bool stop = false;
    std::vector<std::thread> threads;

    // One queued picture decoded, outside the lock.
    static Done decode(const Job& job) {
        Done d;
        d.name = job.name;
        d.keepPixels = job.keepPixels;
        d.ok = loadImageFile(job.path, job.key, d.image, d.error);
        return d;
    }

    // Decodes the oldest queued picture here and now; false when none was queued.
    bool decodeNext() {
        std::unique_lock lock(mutex);
        if (jobs.empty()) return false;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        lock.unlock();
        Done d = decode(job);
        lock.lock();
        done.push_back(std::move(d));
        return true;
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            // The condition is tested under the lock before sleeping, so a job queued before this
            // thread got here is not missed.
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            // Tested before the queue: on shutdown the jobs still queued are left undone.
            if (stop) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            ++busy;
            lock.unlock();
            Done d = decode(job);
            lock.lock();
            done.push_back(std::move(d));
            --busy;
            // Wakes every waiter, since each looks for its own name in done.
            finished.notify_all();
            if (jobs.empty() && busy == 0) idle.notify_all();
        }
    }
    // A thread in the middle of a decode finishes that picture before it sees stop, so destruction
    // can take as long as one decode.
    ~Loader() {
        {
            // Set under the lock, or a thread that has just found nothing to do could miss the
            // wake-up and sleep on, and join() would never return.
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        finished.notify_all();
        for (auto& t : threads)
            if (t.joinable()) t.join();
    }
};

TextureCache::TextureCache() {
    // Decoders are set up here, on the main thread, before any loader thread uses them.
    initImageCodecs();
}

// Defined here because Loader is complete only in this file; deleting loader_ joins its threads.
TextureCache::~TextureCache() = default;

void TextureCache::setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }

// With no resolver set, the name itself is taken as a path and counts as found when it can be
// opened.
std::string TextureCache::resolve(const std::string& name) const {
    if (resolver_) return resolver_(name);
    std::ifstream probe(name, std::ios::binary);
    return probe ? name : std::string();
}

bool TextureCache::loadImageFile(const std::string& path, const SheetKey& key, Image& out, std::string& error) {
    // A folder opens as a stream on Linux but throws on the first read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return false;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The path decides, not the bytes. An archive's unpacked bytes replace those of the file and
    // go through the same decodeImage() as a plain picture.
    if (endsWith(path, ".pvr.ccz")) {
        auto png = decodeSheetArchive(bytes, key, &error);
        if (!png) return false;
        bytes = std::move(*png);
    }
    return decodeImage(bytes, out, &error);
}

void TextureCache::sayMissing(const std::string& name, const std::string& line) {
    // The line goes through "%s" because it contains the asset name, where a percent sign would
    // otherwise be read as a format.
    if (missing_) missing_->report("picture", name, line);
    else log("%s", line.c_str());
}

Texture* TextureCache::addImage(const std::string& name) {
    if (Texture* t = getTextureForKey(name)) return t;
    if (isLoading(name)) {
        // Decoding already: waiting for it (not for every other queued picture) costs less than
        // decoding it twice; still queued, it is decoded here.
        waitForAsyncLoad(name);
        // Still nothing means the background decode failed; the load below then tries once more
        // from the file.
        if (Texture* t = getTextureForKey(name)) return t;
    }
    std::string path = resolve(name);
    if (path.empty()) {
        sayMissing(name, "TextureCache: no picture \"" + name + "\"");
        return nullptr;
    }
    Image image;
    std::string error;
    if (!loadImageFile(path, key_, image, error)) {
        sayMissing(name, "TextureCache: cannot load \"" + name + "\": " + error);
        return nullptr;
    }
    ++workCounts().picturesDecoded;
    // Null for an empty picture; addTexture() ignores null, so nothing is cached and the caller
    // gets null.
    Texture* t = Texture::createWithImage(std::move(image), name);
    if (t) t->setPixelsReleasable(true);  // the file can give them again
    addTexture(name, t);
    return t;
}

// True from the moment a name is queued until update() adopts it, so also for a picture already
// decoded and waiting in done.
bool TextureCache::isLoading(const std::string& name) const {
    if (!loader_) return false;
    std::lock_guard lock(loader_->mutex);
    for (const auto& n : loader_->inFlight)
        if (n == name) return true;
    return false;
}

void TextureCache::addImageAsync(const std::string& name, bool keepPixels) {
    if (getTextureForKey(name) || isLoading(name)) return;
    // Resolved before queueing, on the caller's thread, so the resolver need not be usable from
    // several threads.
    std::string path = resolve(name);
    if (path.empty()) {
        sayMissing(name, "TextureCache: no picture \"" + name + "\"");
        return;
    }
    if (!loader_) {
        loader_ = std::make_unique<Loader>();
#if !ORBELA_NO_THREADS
        // The threads hold the Loader's address and not the cache's; the Loader's destructor joins
        // them, so it outlives their use of it.
        for (int i = 0; i < 2; ++i) loader_->threads.emplace_back([l = loader_.get()] { l->run(); });
#endif
    }
    {
        std::lock_guard lock(loader_->mutex);
        loader_->jobs.push_back({name, path, key_, keepPixels});
        loader_->inFlight.push_back(name);
    }
    loader_->wake.notify_one();
}

void TextureCache::update() {
    if (!loader_) return;
#if ORBELA_NO_THREADS
    loader_->decodeNext();
#endif
    std::vector<Loader::Done> finished;
    {
        std::lock_guard lock(loader_->mutex);
        // The whole list is taken in one swap, and the textures are made after the lock is
        // released, so the loader threads are not held up.
        finished.swap(loader_->done);
        for (const auto& d : finished) std::erase(loader_->inFlight, d.name);
    }
    for (auto& d : finished) {
        if (!d.ok) {
            sayMissing(d.name, "TextureCache: cannot load \"" + d.name + "\": " + d.error);
            continue;
        }
        // The copy in the cache wins and the one just decoded is thrown away, so pointers already
        // handed out stay the cached ones.
        if (getTextureForKey(d.name)) continue;  // loaded at once meanwhile
        Texture* t = Texture::createWithImage(std::move(d.image), d.name);
        if (t) t->setPixelsReleasable(!d.keepPixels);
        addTexture(d.name, t);
        if (t && !d.keepPixels) arrived_.emplace_back(t);
    }
}

void TextureCache::waitForAsyncLoads() {
    if (!loader_) return;
#if ORBELA_NO_THREADS
    while (loader_->decodeNext()) {
    }
#else
    {
        std::unique_lock lock(loader_->mutex);
        // Both halves are needed: with one job queued and none decoding, or none queued and one
        // decoding, pictures are still to come.
        loader_->idle.wait(lock, [&] { return loader_->jobs.empty() && loader_->busy == 0; });
    }
#endif
    update();
}

// Call it only for a name that isLoading() reports, as addImage() does: in a threaded build, a
// name that is neither queued, decoding nor in done leaves the wait with nothing to end it.
void TextureCache::waitForAsyncLoad(const std::string& name) {
    if (!loader_) return;
    {
        std::unique_lock lock(loader_->mutex);
        auto queued = std::find_if(loader_->jobs.begin(), loader_->jobs.end(), [&](const Loader::Job& j) { return j.name == name; });
        if (queued != loader_->jobs.end()) {
            // Taken out of the queue under the lock, so no loader thread can start the same
            // picture while it decodes here.
            Loader::Job job = std::move(*queued);
            loader_->jobs.erase(queued);
            lock.unlock();
            Loader::Done d = Loader::decode(job);
            lock.lock();
            loader_->done.push_back(std::move(d));
            if (loader_->jobs.empty() && loader_->busy == 0) loader_->idle.notify_all();
        } else {
            auto finished = [&] {
                return std::any_of(loader_->done.begin(), loader_->done.end(), [&](const Loader::Done& d) { return d.name == name; });
            };
#if ORBELA_NO_THREADS
            (void)finished;
#else
            // Not queued means a loader thread has it or it is already in done; in the second case
            // the test holds at once and nothing sleeps.
            loader_->finished.wait(lock, [&] { return loader_->stop || finished(); });
#endif
        }
    }
    update();
}

std::size_t TextureCache::getPendingAsyncCount() const {
    if (!loader_) return 0;
    std::lock_guard lock(loader_->mutex);
    return loader_->inFlight.size();
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(const std::string& name, Texture* texture) {
    if (!texture) return;
    textures_[name] = texture;
}

void TextureCache::removeTextureForKey(const std::string& name) { textures_.erase(name); }

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference. A picture also held by a list such as arrived_ or
    // soon_ counts higher and stays.
    std::erase_if(textures_, [](const auto& kv) { return kv.second->getReferenceCount() == 1; });
}

std::size_t TextureCache::getMemoryBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, texture] : textures_) bytes += texture->getMemoryBytes();
    for (const RefPtr<Texture>& texture : retired_) bytes += texture->getMemoryBytes();  // not freed yet
    return bytes;
}

void TextureCache::removeUnusedTexturesIf(const std::function<bool(const std::string&)>& pick) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The count is looked at first, so pick is asked only about pictures nobody else holds.
        if (it->second->getReferenceCount() == 1 && pick(it->first)) {
            // The reference moves to retired_ before the entry is erased; otherwise the erase
            // would free the texture right here.
            retired_.push_back(std::move(it->second));
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::dropRetired(std::size_t count) {
    while (count-- > 0 && !retired_.empty()) retired_.pop_back();
}

std::vector<std::pair<std::string, std::size_t>> TextureCache::getMemoryByTexture() const {
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const auto& [name, texture] : textures_) out.emplace_back(name, texture->getMemoryBytes());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

void TextureCache::removeAllTextures() {
    // Loads still in the queue or decoding are not cancelled; they join the emptied map at a later
    // update().
    textures_.clear();
    retired_.clear();
    soon_.clear();
}

std::size_t TextureCache::restoreAfterDeviceLoss() {
    // First every copy and twin goes; a twin held only by the list dies with it.
    for (const RefPtr<Texture>& t : Texture::liveTextures()) t->loseDeviceCopy();
    std::size_t lost = 0;
    for (const RefPtr<Texture>& t : Texture::liveTextures()) {
        // A picture that kept its pixels needs no file: its next draw uploads them again.
        if (t->hasPixels()) continue;
        // Named by its file, whether the cache still holds it or not (a picture moved into a band).
        const std::string path = resolve(t->getName());
        Image image;
        std::string error = "no such file";
        if (!path.empty() && loadImageFile(path, key_, image, error) && t->restorePixels(std::move(image))) continue;
        ++lost;
        log("TextureCache: \"%s\" cannot be made again after the lost copies: %s", t->getName().c_str(), error.c_str());
    }
    return lost;
}

}  // namespace eng
