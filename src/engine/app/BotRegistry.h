// App: the seam for bots that play the game in a headless run (candybox-sim --autoplay).
// The gameplay code implements a bot and the application registers it by name at start-up; the
// runner asks for it by name and calls it at the start of every frame, after that frame's scripted
// input and before the tick. A bot taps through the director's input queue, as a host would, at
// the pace the runner asks for: frames between two taps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Bot {
public:
    // A third of a second from one tap to the next, when nobody names a pace.
    static constexpr int kDefaultTapEvery = 20;

    virtual ~Bot() = default;
    virtual void beforeTick(int64_t frame) = 0;
};

class BotRegistry {
public:
    using Factory = std::function<std::unique_ptr<Bot>(int tapEvery)>;

    // Registering a name again replaces its factory.
    static void registerBot(const std::string& name, Factory factory);
    // Null when no bot of that name is registered.
    static std::unique_ptr<Bot> create(const std::string& name, int tapEvery);
    static std::vector<std::string> registeredNames();
};

}  // namespace engine
