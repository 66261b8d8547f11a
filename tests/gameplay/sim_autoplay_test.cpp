// The whole game through the headless runner: the bots play a level to its end, and an endless
// run left alone overflows and ends.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

#include "gameplay/Autoplay.h"
#include "gameplay/GameRules.h"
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
