/*
 * Keeps one process-wide table from bot name to factory, which registerBot fills and the lookups
 * read.
 */
#include "engine/platform/Autoplay.h"

#include <map>

namespace engine {
namespace {

// Built on first use and never destroyed, so a registration made during static initialisation
// finds the map ready.
std::map<std::string, Autoplay::Factory>& registry() {
    static auto* bots = new std::map<std::string, Autoplay::Factory>();
    return *bots;
}

}  // namespace

void Autoplay::registerBot(const std::string& name, Factory factory) {
    // A name registered twice keeps the later factory.
    registry()[name] = std::move(factory);
}

std::unique_ptr<Autoplay> Autoplay::create(const std::string& name, int tapEvery) {
    auto it = registry().find(name);
    return it == registry().end() || !it->second ? nullptr : it->second(tapEvery);
}

std::vector<std::string> Autoplay::registeredNames() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : registry()) names.push_back(name);
    return names;
}

}  // namespace engine
