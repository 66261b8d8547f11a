/*
 * Lets a runner make a bot it knows only by name, by mapping names to factories. Registration,
 * creation and listing share one map kept by the Runtime, so after a reset the bots must be
 * registered again.
 */
#include "engine/app/BotRegistry.h"

#include <map>

#include "engine/app/Runtime.h"

namespace engine {
namespace {

std::map<std::string, BotRegistry::Factory>& registry() {
    // The game registers its bots as it starts; put back, none is known.
    static auto* const bots =
        Runtime::get().keep(new std::map<std::string, BotRegistry::Factory>(),
                            [](std::map<std::string, BotRegistry::Factory>& m) { m.clear(); });
    return *bots;
}

}  // namespace

void BotRegistry::registerBot(const std::string& name, Factory factory) {
    registry()[name] = std::move(factory);
}

std::unique_ptr<Bot> BotRegistry::create(const std::string& name, int tapEvery) {
    auto it = registry().find(name);
    // An empty factory counts as no bot, since calling an empty std::function throws.
    return it == registry().end() || !it->second ? nullptr : it->second(tapEvery);
}

std::vector<std::string> BotRegistry::registeredNames() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : registry()) names.push_back(name);
    return names;
}

}  // namespace engine
