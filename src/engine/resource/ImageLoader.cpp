#include "engine/resource/ImageLoader.h"

#include <algorithm>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include "engine/app/Runtime.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

// The one place that knows whether this build has threads.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

ImageLoader::Decoded decodeNow(const std::string& path, ImageLoader::Source source) {
    ImageLoader::Decoded d;
    d.source = source;
    if (!decodeImageFile(path, d.image, &d.error) && d.error.empty()) d.error = "unreadable";
    return d;
}

}  // namespace

ImageLoader& ImageLoader::getInstance() {
    // The worker stops at the program's end (Runtime::shutdown) so it never outlives what it
    // uses; a test's reset stops it before the pieces it reads are put back, and starts a new one.
    static ImageLoader* const instance = Runtime::get().keep(
        new ImageLoader(), [](ImageLoader& l) { l.startOver(); },
        [](ImageLoader& l) { l.setThreaded(false); });
    return *instance;
}

ImageLoader::ImageLoader() {
    setThreaded(kHaveThreads);
}

ImageLoader::~ImageLoader() {
    stopWorker();
}

void ImageLoader::request(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.find(fullPath) != entries_.end()) return;
    entries_.emplace(fullPath, Entry{});
    queue_.push_back(fullPath);
    changed_.notify_all();
}

ImageLoader::Decoded ImageLoader::take(const std::string& fullPath) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = entries_.find(fullPath);
    if (it != entries_.end() && it->second.state == State::Done) {
        Decoded out = std::move(it->second.result);
        entries_.erase(it);
        out.source = Source::Ready;
        return out;
    }
    // Not ready: decoded here and now. One in the worker's hands is not waited for: the worker
    // runs only on time the frame thread leaves, and any other program on the core would hold
    // the frame up behind it. The worker's copy is dropped when it is done.
    const bool asked = it != entries_.end();
    if (asked) {
        std::erase(queue_, fullPath);
        entries_.erase(it);
    }
    lock.unlock();
    return decodeNow(fullPath, asked ? Source::Queued : Source::Unasked);
}

bool ImageLoader::decodeNext(std::unique_lock<std::mutex>& lock) {
    if (held_ || queue_.empty()) return false;
    std::string path = std::move(queue_.front());
    queue_.pop_front();
    entries_[path].state = State::Decoding;
    ++decoding_;
    lock.unlock();
    Decoded d = decodeNow(path, Source::Ready);
    lock.lock();
    --decoding_;
    // Gone (or queued anew) when clear() ran meanwhile: the pixels are dropped.
    if (auto it = entries_.find(path);
        it != entries_.end() && it->second.state == State::Decoding) {
        it->second.state = State::Done;
        it->second.result = std::move(d);
    }
    changed_.notify_all();
    return true;
}

void ImageLoader::useIdleTime(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (threaded_) {
        changed_.wait_until(lock, deadline,
                            [&] { return held_ || (queue_.empty() && decoding_ == 0); });
        return;
    }
    while (Clock::now() < deadline && decodeNext(lock)) {
    }
}

bool ImageLoader::idle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty() && decoding_ == 0;
}

void ImageLoader::setThreaded(bool on) {
    on = on && kHaveThreads;
    if (on == threaded_) return;
    if (on)
        startWorker();
    else
        stopWorker();
}

void ImageLoader::startWorker() {
    if constexpr (kHaveThreads) {
        stopping_ = false;
        threaded_ = true;
        worker_ = std::thread([this] { workerLoop(); });
    }
}

void ImageLoader::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!threaded_) return;
        stopping_ = true;
        threaded_ = false;
        changed_.notify_all();
    }
    if (worker_.joinable()) worker_.join();
}

void ImageLoader::workerLoop() {
#ifdef __linux__
    // Only the time the frame thread leaves: on one core the decoding must wait for the frame,
    // never the frame for the decoding (a picture the frame needs now it decodes itself).
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (!decodeNext(lock))
                changed_.wait(lock, [&] { return stopping_ || (!held_ && !queue_.empty()); });
        }
    }
    releaseDecoderThreadState();
}

void ImageLoader::setHeld(bool held) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = held;
    changed_.notify_all();
}

void ImageLoader::keepOnly(const std::vector<std::string>& fullPaths) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto listed = [&](const std::string& p) {
        return std::find(fullPaths.begin(), fullPaths.end(), p) != fullPaths.end();
    };
    std::erase_if(queue_, [&](const std::string& p) { return !listed(p); });
    std::erase_if(entries_, [&](const auto& e) { return !listed(e.first); });
    changed_.notify_all();
}

void ImageLoader::startOver() {
    clear();
    setHeld(false);
    setThreaded(kHaveThreads);
}

void ImageLoader::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    entries_.clear();
    changed_.notify_all();
}

}  // namespace engine
