// candybox-sim as a reviewer runs it: refusals with exit code 2 and a message, the dump of a boot
// and the splash picture of frame 60.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/ImageCodec.h"
#include "support/JsonCheck.h"
#include "support/Process.h"
#include "support/TestEnv.h"

using process::quote;

namespace {

// Starts the candybox-sim binary as a separate process and judges it from outside: by exit code,
// by what lands on stdout and stderr, and by the files it leaves. Arguments are joined into one
// command string, so a caller must quote any path it puts in. The tests write their input files
// and dumps under temporary folders, run the program, then read the results back. As tables and
// singletons start anew in each process, whole dumps can be compared here, log included.
process::Result sim(const std::string& args) {
    return process::run(quote(process::binary("candybox-sim")) + " " + args);
}

// Gives an empty string when the file cannot be opened, so callers also look for a piece of text
// they expect in it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(SimCli, BadArgumentsAndInputsExitWithTwo) {
    std::string dir = testenv::makeTempDir("sim-cli");
    std::string malformed = dir + "/bad.txt";
    std::ofstream(malformed) << "1 down 10 10\n2 up 10 10\n3 fly 1 2\n";
    struct Case {
        std::string args;
        std::string message;  // a piece of what stderr must say
    };
    const Case cases[] = {
        {"--frames", "--frames needs a value"},
        {"--frames -5", "--frames"},
        {"--seed abc", "--seed"},
        {"--start level:x", "--start"},
        {"--autoplay clever", "--autoplay"},
        {"--screenshot 0:a.png", "--screenshot"},
        {"--frames 10 --screenshot 20:a.png", "beyond --frames"},
        {"--what", "unknown argument '--what'"},
        {"--input " + quote(dir + "/missing.txt"), "cannot read input file"},
        {"--input " + quote(dir), "cannot read input file"},
        {"--input " + quote(malformed), "line 3"},
    };
    for (const Case& c : cases) {
        process::Result r = sim(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        // A refusal leaves stdout empty: the reason goes to stderr alone.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

TEST(SimCli, HelpShowsTheUsage) {
    process::Result r = sim("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("usage: candybox-sim"), std::string::npos) << r.out;
}

TEST(SimCli, SixtyFramesReportTheSplash) {
    std::string dir = testenv::makeTempDir("sim-cli");
    std::string dump = dir + "/d.json", shot = dir + "/s.png";
    process::Result r = sim("--frames 60 --seed 3 --dump " + quote(dump) +
                            " --screenshot 60:" + quote(shot) + " --stats");
    // Stop here on failure, since the dump and the picture read below exist only after a
    // successful run.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_NE(r.out.find("tick cpu ms"), std::string::npos) << r.out;
    std::string json = readFile(dump);
    std::string why;
    EXPECT_TRUE(jsoncheck::isValid(json, &why)) << why;
    EXPECT_NE(json.find("\"frame\": 60"), std::string::npos) << json;
    EXPECT_NE(json.find("\"scene\": 21"), std::string::npos) << json;

    // The picture is the splash: 720 x 1280, light all over (its fade in from black is over).
    engine::Image s;
    ASSERT_TRUE(engine::decodeImageFile(shot, s, &why)) << why;
    EXPECT_EQ(s.width, 720);
    EXPECT_EQ(s.height, 1280);
    // One pixel in every 16 by 16 block is sampled: 45 columns by 80 rows gives 3600 samples, of
    // which more than 2880 must be light.
    long light = 0, samples = 0;
    for (int y = 0; y < s.height; y += 16)
        for (int x = 0; x < s.width; x += 16) {
            // Rows are packed without padding, four bytes to a pixel: x 16, y 16 starts at byte
            // (16 * 720 + 16) * 4 = 46144.
            const uint8_t* p = &s.pixels[(std::size_t(y) * std::size_t(s.width) + x) * 4];
            light += (p[0] + p[1] + p[2]) / 3 > 180;
            ++samples;
        }
    EXPECT_GT(light, samples * 8 / 10);
}

TEST(SimCli, SameSeedStartAndInputGiveTheSameDump) {
    std::string dir = testenv::makeTempDir("sim-cli");
    std::string input = dir + "/in.txt";
    std::ofstream(input)
        << "100 down 200 500\n104 move 220 520\n108 up 220 520\n250 tilt 0.2 -0.9 0\n";
    std::string dumps[2];
    // The two runs differ only in the dump's path, so nothing in the dump may depend on where it
    // is written.
    for (int i = 0; i < 2; ++i) {
        std::string path = dir + "/d" + std::to_string(i) + ".json";
        process::Result r = sim("--start level:0 --frames 300 --seed 99 --input " + quote(input) +
                                " --autoplay greedy --dump " + quote(path));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        dumps[i] = readFile(path);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    // Two missing dumps would also compare equal as empty strings; this proves that a board was
    // really dumped.
    EXPECT_NE(dumps[0].find("\"pieces\""), std::string::npos);
}

TEST(SimCli, AGameStartThatCannotBeMadeIsRefused) {
    // Unlike "level:x" above this is a proper number, so the refusal is about the level itself.
    process::Result r = sim("--start level:999 --frames 5");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("level:999"), std::string::npos) << r.err;
}

}  // namespace
