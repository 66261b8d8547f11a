// Gameplay: the bots the headless runner can let play ("greedy" and "random"). Before every frame
// the runner asks the bot, which taps through the director's input queue as a host would: a touch
// that goes down and up at one point within the frame, one tap every so many frames of play. A
// slow greedy bot stands for a careful player, a quick random one for a child mashing the box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/app/BotRegistry.h"
#include "engine/core/Math.h"
#include "gameplay/GameRules.h"

class LayerGame;

class AutoplayBot : public engine::Bot {
public:
    enum class Kind { Greedy, Random };
    // Where the random bot taps: anywhere over the box, from wall to wall and from the skill bar
    // to the top of the heap.
    static constexpr float kRandomBottom = 162, kRandomTop = 1138;

    // Null for a name that is neither "greedy" nor "random".
    static std::optional<Kind> kindFromName(const std::string& name);

    // The random bot draws from its own generator, so the game's sequence stays the seed's.
    // `tapEvery` below 1 is taken as 1.
    explicit AutoplayBot(Kind kind, int tapEvery = kDefaultTapEvery, uint64_t seed = 1);

    // Registers both bots by name with the runner's seam; the application calls it at start-up.
    static void registerBots();

    void beforeTick(int64_t frame) override;

    // Where to tap in this frame, if anywhere: only while a game scene is in play, one tap every
    // tapEvery() frames of play, the first on the first frame of play.
    std::optional<engine::Vec2> tapForFrame();
    // The same decision against a given layer (tests drive a layer that is not the running scene).
    std::optional<engine::Vec2> tapFor(LayerGame* layer);

    // The greedy choice over the pieces: the first item in the list other than a time item, else
    // a candy of the largest group (the first such in list order). Null when there is neither, or
    // when the largest group is too small to pop: a careful player waits rather than miss.
    static std::optional<std::size_t> greedyPick(const std::vector<gamerules::PieceAt>& pieces);

    // The game scene's layer of the running scene, or null.
    static LayerGame* runningGame();

    int tapEvery() const { return tapEvery_; }

private:
    Kind kind_;
    int tapEvery_;
    std::mt19937_64 rng_;
    int playingFrames_ = 0;
    int nextTouchId_ = 1000;
};
