// Resource: picture files decoded ahead of need, so that a screen being built takes pixels ready
// in memory instead of inflating its PNGs inside the frame's tick.
//
// A screen asks for what it and the screens it may open next will show (request); the texture
// cache takes each picture when the game first asks for it (take). Where there are threads one
// worker decodes the requests in order; without (a web build), the host gives the loader the idle
// part of its frames (useIdleTime). Either way a picture asked for before it is ready is finished
// at once, so the loader changes when pictures are decoded and never what the game sees.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/StringMap.h"
#include "engine/render/Image.h"

namespace engine {

class ImageLoader {
public:
    using Clock = std::chrono::steady_clock;

    static ImageLoader& getInstance();
    ~ImageLoader();

    // Queues the file (a full path) unless it is queued, being decoded or decoded already.
    void request(const std::string& fullPath);

    // How a picture was had, for the figures and the tests.
    enum class Source {
        Ready,    // decoded ahead
        Queued,   // requested but not done: decoded at once
        Unasked,  // never requested: decoded at once
    };
    struct Decoded {
        Image image;
        std::string error;  // when image is empty
        Source source = Source::Unasked;
    };
    // The file's pixels: the ones decoded ahead, or decoded now. The loader forgets the file.
    Decoded take(const std::string& fullPath);

    // The idle part of a frame: without a worker, decodes queued files here until the deadline
    // (a file started is finished); with one, waits until the queue is done or the deadline.
    void useIdleTime(Clock::time_point deadline);
    bool idle() const;

    // Whether a worker thread decodes (the default where there are threads). Turning it off
    // lets the worker finish the file in hand and go.
    void setThreaded(bool on);
    bool threaded() const { return threaded_; }

    // While held, requests wait in the queue and nothing is decoded ahead (a take still decodes
    // at once). A window host holds the loader until its first frame is on screen: start-up then
    // spends nothing on pictures that frame does not show.
    void setHeld(bool held);

    // Drops what is queued or decoded and not taken.
    void clear();
    // Empty, not held, and threaded where there are threads: the loader as a new process has it.
    void startOver();
    // Drops what is queued or decoded and not taken unless its path is listed: pictures asked
    // for by a screen the player has left do not hold their pixels for ever.
    void keepOnly(const std::vector<std::string>& fullPaths);

private:
    ImageLoader();

    enum class State { Queued, Decoding, Done };
    struct Entry {
        State state = State::Queued;
        Decoded result;
    };

    // Decodes the oldest queued file outside the lock; false when none is queued.
    bool decodeNext(std::unique_lock<std::mutex>& lock);
    void startWorker();
    void stopWorker();
    void workerLoop();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    StringMap<Entry> entries_;
    std::deque<std::string> queue_;
    int decoding_ = 0;
    bool threaded_ = false;
    bool stopping_ = false;
    bool held_ = false;
    std::thread worker_;
};

}  // namespace engine
