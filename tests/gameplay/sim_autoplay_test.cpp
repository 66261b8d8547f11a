// The whole game through the headless runner: the bots play a level to its end, and an endless
// run left alone overflows and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "gameplay/Autoplay.h"
#include "gameplay/GameRules.h"
#include "gameplay/LayerGame.h"
#include "host/sim/SimRunner.h"
#include "support/TestEnv.h"

namespace {

int jsonInt(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\": (-?[0-9]+)"))) return -1;
    return std::stoi(m[1]);
}

std::string runSim(host::SimOptions o, int64_t frames) {
    o.seed = 7;
    o.profileDir = testenv::makeTempDir("candybox-sim-gameplay");
    host::SimRunner run(o, testenv::assetRoot());
    EXPECT_TRUE(run.start()) << run.error();
    run.runFrames(frames);
    return run.dumpJson();
}

}  // namespace

TEST(SimAutoplay, GreedyPlaysALevelToItsEnd) {
    host::SimOptions o;
    o.start = host::SimOptions::Start::Level;
    o.levelIndex = 0;
    o.autoplay = "greedy";
    std::string dump = runSim(o, 6000);
    EXPECT_EQ(jsonInt(dump, "state"), 5) << dump.substr(0, 400);
    EXPECT_GT(jsonInt(dump, "pass_score_0"), 0);
    // Level 0 asks for 2700; the bot pops far more, so the level is won and the next one opens.
    EXPECT_EQ(jsonInt(dump, "levelNum"), 1);
}

TEST(SimAutoplay, RandomTapsKeepTheGameWhole) {
    host::SimOptions o;
    o.start = host::SimOptions::Start::Level;
    o.levelIndex = 3;
    o.autoplay = "random";
    std::string dump = runSim(o, 1500);
    EXPECT_EQ(jsonInt(dump, "state"), 3);
    EXPECT_EQ(jsonInt(dump, "level"), 3);
}

TEST(SimAutoplay, AnEndlessRunLeftAloneOverflowsAndEnds) {
    host::SimOptions o;
    o.start = host::SimOptions::Start::Endless;
    std::string dump = runSim(o, 1500);
    EXPECT_EQ(jsonInt(dump, "state"), 5);
    EXPECT_TRUE(std::regex_search(dump, std::regex("\"overlays\": \\[\\s*32\\s*\\]")))
        << "the end-of-run board";
}

TEST(GreedyPick, WaitsRatherThanTapAGroupTooSmallToPop) {
    using gamerules::PieceAt;
    struct Case {
        const char* what;
        std::vector<PieceAt> pieces;
        std::optional<std::size_t> pick;
    };
    const Case cases[] = {
        {"pairs only", {{{100, 200}, 0}, {{190, 200}, 0}, {{280, 200}, 1}, {{370, 200}, 1}}, {}},
        {"a chain of three after a pair",
         {{{100, 200}, 0}, {{190, 200}, 0}, {{400, 200}, 2}, {{490, 200}, 2}, {{580, 200}, 2}},
         2},
        {"an item among pairs", {{{100, 200}, 0}, {{190, 200}, 0}, {{400, 200}, 7}}, 2},
        {"an empty box", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AutoplayBot::greedyPick(c.pieces), c.pick);
    }
}

namespace {

// Runs a level without a bot until its game is in play.
bool runUntilPlaying(host::SimRunner& run) {
    for (int i = 0; i < 900; ++i) {
        LayerGame* game = AutoplayBot::runningGame();
        if (game && game->getGameState() == LayerGame::kStatePlaying) return true;
        run.runFrames(1);
    }
    return false;
}

host::SimOptions levelRun() {
    host::SimOptions o;
    o.seed = 3;
    o.start = host::SimOptions::Start::Level;
    o.profileDir = testenv::makeTempDir("candybox-sim-pace");
    return o;
}

}  // namespace

// A bot taps on the first frame of play and then every EVERY frames, whatever it finds to tap.
TEST(SimAutoplay, BotsTapAtTheirPace) {
    struct Case {
        AutoplayBot::Kind kind;
        int every;
    };
    const Case cases[] = {
        {AutoplayBot::Kind::Random, 10},
        {AutoplayBot::Kind::Random, 1},
        {AutoplayBot::Kind::Greedy, 45},
        {AutoplayBot::Kind::Greedy, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("every " + std::to_string(c.every));
        host::SimRunner run(levelRun(), testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        ASSERT_TRUE(runUntilPlaying(run));
        // The bot is asked without its taps being delivered, so the box stays as it is.
        AutoplayBot bot(c.kind, c.every, 5);
        std::vector<int> taps;
        for (int frame = 0; frame < 200; ++frame)
            if (bot.tapForFrame()) taps.push_back(frame);
        ASSERT_FALSE(taps.empty());
        EXPECT_EQ(taps.front(), 0);
        for (std::size_t i = 1; i < taps.size(); ++i) EXPECT_EQ(taps[i] - taps[i - 1], c.every);
        EXPECT_EQ(int(taps.size()), (199 / c.every) + 1);
    }
}

// The random bot taps anywhere over the box, not only where a piece lies.
TEST(SimAutoplay, RandomTapsSpreadOverTheBox) {
    host::SimRunner run(levelRun(), testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();
    ASSERT_TRUE(runUntilPlaying(run));
    AutoplayBot bot(AutoplayBot::Kind::Random, 1, 9);
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
    for (int i = 0; i < 400; ++i) {
        std::optional<engine::Vec2> at = bot.tapForFrame();
        ASSERT_TRUE(at);
        lowX = std::min(lowX, at->x), highX = std::max(highX, at->x);
        lowY = std::min(lowY, at->y), highY = std::max(highY, at->y);
    }
    EXPECT_GE(lowX, 0.0f);
    EXPECT_LE(highX, 720.0f);
    EXPECT_GE(lowY, AutoplayBot::kRandomBottom);
    EXPECT_LE(highY, AutoplayBot::kRandomTop);
    // Four hundred draws cover the box from side to side and from bottom to top.
    EXPECT_LT(lowX, 60.0f);
    EXPECT_GT(highX, 660.0f);
    EXPECT_LT(lowY, AutoplayBot::kRandomBottom + 100);
    EXPECT_GT(highY, AutoplayBot::kRandomTop - 100);
}
