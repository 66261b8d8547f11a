// The headless runner driven in process: what the dump says, the same run from the same seed,
// frames in the background, dumps asked for by the input, the end of the game, the profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/app/Host.h"
#include "engine/store/KeyValueStore.h"
#include "host/sim/SimRunner.h"
#include "support/JsonCheck.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using host::SimOptions;
using host::SimRunner;

namespace {

using testenv::readFile;

// Drives the runner inside the test process: options are built, start() prepares the run or
// refuses it, then frames pass through runFrames(), step() or run(), and the tests search the JSON
// dump for pieces of text. Input scripts are written to temporary files, since the runner takes
// them by path. The director, the host and the key value store are singletons shared with the
// running game, so tests reach into them directly, and one runner goes out of scope before the
// next is made.
std::string writeInput(const std::string& text) {
    std::string path = testenv::makeTempDir("sim-input") + "/input.txt";
    std::ofstream(path) << text;
    return path;
}

SimOptions options(int64_t frames, uint64_t seed = 7) {
    SimOptions o;
    o.frames = frames;
    o.seed = seed;
    return o;
}

// A plain text search, so a piece must match the dump's own spacing and quoting, down to the
// single space after a colon.
bool has(const std::string& json, const std::string& piece) {
    return json.find(piece) != std::string::npos;
}

TEST(SimRunner, BootsIntoTheSplash) {
    SimRunner run(options(60), testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();
    EXPECT_EQ(run.runFrames(60), 60);
    std::string json = run.dumpJson();
    std::string why;
    EXPECT_TRUE(jsoncheck::isValid(json, &why)) << why << "\n" << json;
    EXPECT_TRUE(has(json, "\"frame\": 60")) << json;
    EXPECT_TRUE(has(json, "\"scene\": 21")) << json;
    EXPECT_TRUE(has(json, "\"overlays\": []")) << json;
    EXPECT_TRUE(has(json, "\"exit_requested\": false")) << json;
    EXPECT_TRUE(has(json, "candybox-sim: seed 7")) << json;
    EXPECT_FALSE(has(json, "\"game\"")) << "no game scene runs";
    // The director counts ticks, not frames. Here they agree because no frame passed in the
    // background.
    EXPECT_EQ(engine::Director::getInstance().getTotalFrames(), 60u);
}

TEST(SimRunner, SameSeedAndInputSameDump) {
    std::string input = writeInput("5 down 360 640\n6 move 370 650\n7 up 370 650\n200 back\n");
    std::string dumps[2];
    // The runner lives inside the loop body, so the first is destroyed before the second starts
    // and both begin from a new game.
    for (std::string& dump : dumps) {
        SimOptions o = options(420, 1234);
        o.inputFile = input;
        SimRunner run(o, testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        run.runFrames(420);
        // Within one process the tables load once, so only the first run logs their loading: the
        // log is compared across processes (SimCli), the rest here.
        dump = run.dumpJson();
        // Drops everything from the log key onward; the state being compared stands before it.
        dump = dump.substr(0, dump.find("\"log\""));
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_TRUE(has(dumps[0], "\"scene\": 1")) << "the start screen follows the splash";
}

TEST(SimRunner, BackgroundFramesDoNotTick) {
    std::string input = writeInput("10 background\n70 foreground\n");
    SimOptions o = options(330);
    o.inputFile = input;
    SimRunner run(o, testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();
    run.runFrames(100);
    // The runner's frame number goes on through the background while the game's ticks stand still:
    // 100 frames, less the 60 from 10 to 69, leaves 40 ticks.
    EXPECT_EQ(run.frame(), 100);
    // Frames 10 to 69 passed in the background.
    EXPECT_EQ(engine::Director::getInstance().getTotalFrames(), 40u);
    run.runFrames(230);
    // 270 ticks: the splash's five seconds are not over.
    EXPECT_TRUE(has(run.dumpJson(), "\"scene\": 21"));
    // This brings the run to frame 362, which is 302 ticks once the 60 background frames are taken
    // off; 270 were still too few to leave the splash.
    run.runFrames(31);
    run.runFrames(1);
    EXPECT_TRUE(has(run.dumpJson(), "\"scene\": 1"));
}

TEST(SimRunner, DumpsAskedForByTheInput) {
    std::string dir = testenv::makeTempDir("sim-dumps");
    std::string input =
        writeInput("30 dump " + dir + "/at30.json\n45 dump " + dir + "/at45.json\n");
    SimOptions o = options(50);
    o.inputFile = input;
    SimRunner run(o, testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();
    // An explicit frame count decides the length of the run, even though the last input line is at
    // frame 45.
    EXPECT_EQ(run.plannedFrames(), 50);
    run.runFrames(50);
    EXPECT_TRUE(has(readFile(dir + "/at30.json"), "\"frame\": 30"));
    EXPECT_TRUE(has(readFile(dir + "/at45.json"), "\"frame\": 45"));
    EXPECT_TRUE(run.writeFailures().empty());
}

// The dump path is not checked by start(), so the run goes through and the failure shows at its
// end: run() answers 1, apart from the 2 it gives for a refused start.
TEST(SimRunner, UnwritableDumpIsAFailureNotASuccess) {
    SimOptions o = options(3);
    o.dumpFile = testenv::makeTempDir("sim-bad") + "/no/such/folder/d.json";
    SimRunner run(o, testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();
    EXPECT_EQ(run.run(), 1);
    ASSERT_EQ(run.writeFailures().size(), 1u);
}

TEST(SimRunner, WithoutFramesItRunsToTheLastFrameAsked) {
    SimOptions o;
    o.seed = 1;
    o.inputFile = writeInput("# nothing but a late back key\n75 back\n");
    SimRunner run(o, testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();
    // With no frame count, the length comes from the highest frame in the input. The line starting
    // with # is skipped as a comment.
    EXPECT_EQ(run.plannedFrames(), 75);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.frame(), 75);
}

TEST(SimRunner, ExitRequestAndTheEndOfTheGame) {
    SimRunner run(options(100), testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();
    run.runFrames(10);
    // Asking for the exit dialog just records the request in the host. The game goes on until
    // exitApp() is called, and even then it ends within the next step.
    engine::Host::get().showDialogExit();
    EXPECT_TRUE(run.simHost().exitRequested());
    EXPECT_TRUE(has(run.dumpJson(), "\"exit_requested\": true"));
    GameApp::exitApp();
    EXPECT_TRUE(run.step());  // the frame in which the game ends
    EXPECT_TRUE(run.ended());
    // Once ended, a step answers false and does not count as a frame, so the number stays at 10 +
    // 1 = 11.
    EXPECT_FALSE(run.step());
    EXPECT_EQ(run.frame(), 11);
    EXPECT_TRUE(has(run.dumpJson(), "\"scene\": null"));
}

TEST(SimRunner, StoreLivesInTheProfileAndShowsInTheDump) {
    // Neither "nested" nor "profile" exists yet, so the runner has to create the whole chain of
    // folders.
    std::string profile = testenv::makeTempDir("sim-profile") + "/nested/profile";
    {
        SimOptions o = options(2);
        o.profileDir = profile;
        SimRunner run(o, testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        run.runFrames(2);
        // Set after the last frame, the values must still show in the dump: it reads the live
        // store and needs no further tick.
        engine::KeyValueStore::getInstance().setIntegerForKey("probe", 42);
        engine::KeyValueStore::getInstance().setBoolForKey("flag", true);
        std::string json = run.dumpJson();
        EXPECT_TRUE(has(json, "\"probe\": 42")) << json;
        EXPECT_TRUE(has(json, "\"flag\": true")) << json;
    }
    // Checked after the runner's scope has closed, so the store may be written as late as the
    // runner's destruction.
    EXPECT_TRUE(fs::exists(fs::path(profile) / engine::KeyValueStore::kFileName));

    std::string temporary;
    {
        SimRunner run(options(1), testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        // Copied out while the runner is alive, because the folder's name is needed after the
        // runner is gone.
        temporary = run.profileDir();
        EXPECT_TRUE(fs::is_directory(temporary));
        // The store is a singleton, so this also shows that a new runner does not inherit the
        // values set through the previous one.
        EXPECT_FALSE(has(run.dumpJson(), "\"probe\"")) << "a fresh profile each run";
    }
    EXPECT_FALSE(fs::exists(temporary)) << "the temporary profile goes with the run";
}

TEST(SimRunner, RefusalsBeforeAnythingRuns) {
    struct Case {
        const char* what;
        SimOptions options;
        std::string assetRoot;
    };
    SimOptions badInput = options(5);
    badInput.inputFile = writeInput("1 back\n2 wibble\n");
    SimOptions missingInput = options(5);
    missingInput.inputFile = "/no/such/input.txt";
    SimOptions badProfile = options(5);
    badProfile.profileDir = writeInput("x");  // a file, not a folder
    SimOptions badLevel = options(5);
    badLevel.start = SimOptions::Start::Level;
    // Set directly, without going through the command line parser, so it is start() that has to
    // find the level missing.
    badLevel.levelIndex = 4500;
    const Case cases[] = {
        {"line 2", badInput, testenv::assetRoot()},
        {"/no/such/input.txt", missingInput, testenv::assetRoot()},
        {"--profile", badProfile, testenv::assetRoot()},
        {"level:4500", badLevel, testenv::assetRoot()},
        {"asset root", options(5), ""},
    };
    for (const Case& c : cases) {
        SimRunner run(c.options, c.assetRoot);
        EXPECT_FALSE(run.start()) << c.what;
        EXPECT_NE(run.error().find(c.what), std::string::npos) << run.error();
        // Calling run() after a refused start plays nothing and answers 2, the same code the
        // command line program exits with.
        EXPECT_EQ(run.run(), 2) << c.what;
    }
}

// A direct start skips the splash: a run from the menu still shows scene 21 at tick 270, while
// this one is in scene 4 by frame 120.
TEST(SimRunner, StartsALevelDirectly) {
    SimOptions o = options(120);
    o.start = SimOptions::Start::Level;
    o.levelIndex = 2;
    SimRunner run(o, testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();
    run.runFrames(120);
    std::string json = run.dumpJson();
    EXPECT_TRUE(has(json, "\"scene\": 4")) << json;
    EXPECT_TRUE(has(json, "\"level\": 2")) << json;
    EXPECT_TRUE(has(json, "\"mode\": 1")) << json;
    EXPECT_TRUE(jsoncheck::isValid(json));
}

// --stats names the worst tick and what ran in each tick that built a screen: here the start
// screen, built when the splash's five seconds are up.
TEST(SimRunner, StatsNameTheWorstTickAndWhatBuiltAScreen) {
    SimOptions o = options(320);
    o.stats = true;
    SimRunner run(o, testenv::assetRoot());
    ASSERT_TRUE(run.start()) << run.error();
    run.runFrames(320);
    const std::string stats = run.statsText();
    // One time is kept per tick, and with no background frames that makes one for each of the 320
    // frames.
    EXPECT_EQ(run.tickCpuMs().size(), 320u);
    EXPECT_TRUE(has(stats, "worst tick: frame ")) << stats;
    EXPECT_TRUE(has(stats, "ticks over 4 ms: ")) << stats;
    EXPECT_TRUE(has(stats, "built scene:1")) << stats;
}

TEST(SimRunner, HoverShowsInThePreviewAndChangesNothingElse) {
    // The mouse sweeps over the box while the greedy bot plays: the game must be the same game.
    std::string dir = testenv::makeTempDir("sim-hover");
    std::string sweep;
    std::vector<std::string> looks;
    // From frame 130, one hover every 7 frames gives 110 of them. The factors 97 and 53 scatter
    // the points over x 60 to 659 and y 200 to 699: i = 7 falls on frame 179 at x = 60 + 679 % 600
    // = 139 and y = 571.
    for (int f = 130, i = 0; f < 900; f += 7, ++i) {
        sweep += std::to_string(f) + " hover " + std::to_string(60 + (i * 97) % 600) + " " +
                 std::to_string(200 + (i * 53) % 500) + "\n";
        // A dump is asked for with every fourth hover, on the same frame, 28 in all, to catch the
        // preview while the mouse is on the box.
        if (i % 4 != 0) continue;
        looks.push_back(dir + "/at" + std::to_string(f) + ".json");
        sweep += std::to_string(f) + " dump " + looks.back() + "\n";
    }
    std::string dumps[2];
    for (int withHover = 0; withHover < 2; ++withHover) {
        SimOptions o = options(900, 3);
        o.start = SimOptions::Start::Level;
        o.autoplay = "greedy";
        // The run without hover gets no input file at all, so the sweep is the only difference
        // between the two.
        if (withHover) o.inputFile = writeInput(sweep);
        SimRunner run(o, testenv::assetRoot());
        ASSERT_TRUE(run.start()) << run.error();
        run.runFrames(900);
        std::string json = run.dumpJson();
        EXPECT_TRUE(has(json, "\"preview\": {")) << json;
        json = json.substr(0, json.find("\"log\""));
        // The preview is the one part allowed to differ, so it is cut out before comparing. The
        // pattern stops at the first closing brace and relies on the preview holding no nested
        // object.
        dumps[withHover] = std::regex_replace(json, std::regex("\"preview\": \\{[^}]*\\}"), "");
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    // Guards against two dumps that agree merely because no game was being played.
    EXPECT_TRUE(has(dumps[0], "\"score\": ")) << dumps[0];
    int lit = 0;
    // A single dump without a zero count is enough. Without this check the comparison above would
    // also pass if hovering did nothing.
    for (const std::string& path : looks) lit += !has(readFile(path), "\"count\": 0");
    EXPECT_GT(lit, 0) << "the sweep passed over no group at all";
}

}  // namespace
