/*
 * Plays the game by queueing touches. Each tick beforeTick finds the running game's layer and asks
 * tapFor for a point, which comes from the bot's generator or from greedyPick over the manager's
 * pieces. The touch then goes through the director's queue, so the game handles it like a player's
 * tap.
 */
#include "gameplay/Autoplay.h"

#include "engine/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "gameplay/Candy.h"
#include "gameplay/CandyManager.h"
#include "gameplay/LayerGame.h"

using gamerules::PieceAt;

std::optional<AutoplayBot::Kind> AutoplayBot::kindFromName(const std::string& name) {
    if (name == "greedy") return Kind::Greedy;
    if (name == "random") return Kind::Random;
    return std::nullopt;
}

AutoplayBot::AutoplayBot(Kind kind, int tapEvery, uint64_t seed)
    : kind_(kind), tapEvery_(tapEvery < 1 ? 1 : tapEvery), rng_(seed) {}

void AutoplayBot::registerBots() {
    for (const char* name : {"greedy", "random"}) {
        // The optional is dereferenced unchecked, so a name added to this list must also be known
        // to kindFromName.
        Kind kind = *kindFromName(name);
        // No seed is passed, so a bot made by name starts from the default 1 and repeats its
        // random points from run to run.
        engine::BotRegistry::registerBot(
            name, [kind](int tapEvery) { return std::make_unique<AutoplayBot>(kind, tapEvery); });
    }
}

void AutoplayBot::beforeTick(int64_t) {
    std::optional<engine::Vec2> at = tapForFrame();
    if (!at) return;
    auto& director = engine::Director::getInstance();
    int id = nextTouchId_++;
    director.queueTouchBegan(id, *at);
    director.queueTouchEnded(id, *at);
}

LayerGame* AutoplayBot::runningGame() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // During a fade the running scene is the transition itself; the game is looked for in the
    // scene coming in.
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) scene = fade->getInScene();
    return LayerGame::inScene(scene);
}

std::optional<engine::Vec2> AutoplayBot::tapForFrame() {
    return tapFor(runningGame());
}

std::optional<std::size_t> AutoplayBot::greedyPick(const std::vector<PieceAt>& pieces) {
    // Time items are left alone: a bot that taps every third of a second would keep the bar full
    // for ever, and a level is meant to end.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (gamerules::isItemType(pieces[i].type) && pieces[i].type != gamerules::kTypeTime)
            return i;
    std::optional<std::size_t> best;
    std::size_t bestSize = 0;
    std::vector<bool> seen(pieces.size(), false);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Members of a group already found are skipped, so one group is not searched again from
        // each of its pieces.
        if (seen[i] || !gamerules::isCandyType(pieces[i].type)) continue;
        std::vector<std::size_t> g = gamerules::findGroup(pieces, i);
        for (std::size_t m : g) seen[m] = true;
        // Strictly greater keeps the earlier of equals: with groups of 3, 5 and 5 in list order,
        // the first 5 wins.
        if (g.size() > bestSize) {
            bestSize = g.size();
            best = i;
        }
    }
    if (bestSize < std::size_t(gamerules::kSmallestGroup)) return std::nullopt;
    return best;
}

std::optional<engine::Vec2> AutoplayBot::tapFor(LayerGame* layer) {
    if (!layer || layer->getGameState() != LayerGame::kStatePlaying) return std::nullopt;
    // Counts only frames in play, so a pause does not use up the wait. With tapEvery_ 20 the turns
    // fall on counts 0, 20 and 40; a turn on which the greedy bot finds nothing is spent, and it
    // looks again 20 frames later.
    if (playingFrames_++ % tapEvery_ != 0) return std::nullopt;
    if (kind_ == Kind::Random) {
        std::uniform_real_distribution<float> x(0, engine::kDesignWidth),
            y(kRandomBottom, kRandomTop);
        float px = x(rng_);
        return engine::Vec2{px, y(rng_)};
    }
    CandyManager* manager = CandyManager::getInstance();
    // The manager is shared and its pieces belong to the layer it is attached to; converting them
    // through another layer would put the tap in the wrong place.
    if (manager->getLayer() != layer) return std::nullopt;
    std::vector<PieceAt> pieces;
    for (const auto& c : manager->getVectorCandys())
        pieces.push_back({c->getPosition(), c->getiType()});
    std::optional<std::size_t> pick = greedyPick(pieces);
    if (!pick) return std::nullopt;
    // A piece's position is in the layer's space; the tap is in the world's.
    return layer->convertToWorldSpace(pieces[*pick].pos);
}
