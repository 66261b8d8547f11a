// Event: the id that pairs an event with the listeners that hear it. Most ids are the program's
// constants (a kListenerId) and are not copied; one made at run time (a custom event's) is kept.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine {

class ListenerId {
public:
    explicit ListenerId(const char* constant) : constant_(constant) {}
    explicit ListenerId(std::string own) : own_(std::move(own)) {}

    std::string_view view() const { return own_.empty() ? constant_ : std::string_view(own_); }

private:
    std::string_view constant_;
    std::string own_;
};

}  // namespace engine
