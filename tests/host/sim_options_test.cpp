// The candybox-sim command line: what it accepts and the clear refusals.
#include <gtest/gtest.h>

#include "host/sim/SimOptions.h"

using host::parseSimOptions;
using host::SimOptions;

// Feeds argument lists straight to the parser, with no program run and no file opened, and checks
// the result it hands back. That result carries both the options and an error text: ok() decides
// which of the two counts, and a refusal must come with a message. The accepting tests pin values,
// defaults and the two spellings, "--flag value" and "--flag=value". The refusing ones hold the
// edges of each range.
TEST(SimOptions, FullCommandLine) {
    auto r =
        parseSimOptions({"--profile", "/tmp/p", "--seed", "42", "--start", "level:7", "--frames",
                         "600", "--input", "in.txt", "--autoplay", "greedy", "--dump", "d.json",
                         "--screenshot", "60:a.png", "--screenshot=120:b:c.png", "--stats"});
    ASSERT_TRUE(r.ok()) << r.error;
    const SimOptions& o = r.options;
    EXPECT_EQ(o.profileDir, "/tmp/p");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.start, SimOptions::Start::Level);
    EXPECT_EQ(o.levelIndex, 7);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.autoplay, "greedy");
    EXPECT_EQ(o.dumpFile, "d.json");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].frame, 60);
    EXPECT_EQ(o.screenshots[1].frame, 120);
    EXPECT_EQ(o.screenshots[1].path, "b:c.png");  // only the first colon splits
    EXPECT_TRUE(o.stats);
}

// Seed, frames and language test false when not given, which leaves the choice to whoever uses the
// options: without frames, the runner goes on to the last frame its input asks for.
TEST(SimOptions, Defaults) {
    auto r = parseSimOptions(std::vector<std::string>{});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.options.start, SimOptions::Start::Menu);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.frames);
    EXPECT_TRUE(r.options.profileDir.empty());
    EXPECT_FALSE(r.options.stats);
    EXPECT_FALSE(r.options.language);  // from the locale variables
}

TEST(SimOptions, LanguageForms) {
    EXPECT_EQ(parseSimOptions({"--lang", "zh"}).options.language, Strings::kChinese);
    EXPECT_EQ(parseSimOptions({"--lang=en"}).options.language, Strings::kEnglish);
}

TEST(SimOptions, StartForms) {
    EXPECT_EQ(parseSimOptions({"--start", "endless"}).options.start, SimOptions::Start::Endless);
    EXPECT_EQ(parseSimOptions({"--start", "menu"}).options.start, SimOptions::Start::Menu);
    auto r = parseSimOptions({"--start=level:0"});
    ASSERT_TRUE(r.ok()) << r.error;
    // Levels count from 0, so the lowest index must pass, while "level:-1" is refused below.
    EXPECT_EQ(r.options.levelIndex, 0);
}

TEST(SimOptions, Refusals) {
    // Numbers must be whole and fill the entire value: "10x" and "1.5" fail rather than being cut
    // to 10 and 1. The long rows of nines must be refused as too large, not wrapped around. A pace
    // of 3601 is one above the highest allowed, and a screenshot at frame 11 lies one past a run
    // of 10. Names are case sensitive, a switch such as --stats takes no value, and a repeated
    // --seed or --lang is refused instead of letting the last one win.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--frames", "10x"},
        {"--frames", "99999999999999999999999"},
        {"--seed", "-3"},
        {"--seed", ""},
        {"--start", "level:"},
        {"--start", "level:-1"},
        {"--start", "level:1.5"},
        {"--start", "level:99999999999"},
        {"--start", "Menu"},
        {"--autoplay", "smart"},
        {"--autoplay", "smart:10"},
        {"--autoplay", "greedy:"},
        {"--autoplay", "greedy:0"},
        {"--autoplay", "random:-5"},
        {"--autoplay", "random:2.5"},
        {"--autoplay", "random:3601"},
        {"--autoplay", "greedy:10:20"},
        {"--autoplay", ":10"},
        {"--screenshot", "60"},
        {"--screenshot", "0:a.png"},
        {"--screenshot", "x:a.png"},
        {"--screenshot", "60:"},
        {"--dump", ""},
        {"--profile", ""},
        {"--input", ""},
        {"--frames", "10", "--screenshot", "11:late.png"},
        {"--seed", "1", "--seed", "2"},
        {"--bogus"},
        {"stray"},
        {"--stats=yes"},
        {"--lang", "fr"},
        {"--lang", "zh_CN.UTF-8"},
        {"--lang", ""},
        {"--lang"},
        {"--lang", "en", "--lang", "zh"},
    };
    for (const auto& args : cases) {
        auto r = parseSimOptions(args);
        std::string joined;
        // The arguments are put back together so a failure shows which row of the table was
        // accepted.
        for (const auto& a : args) joined += a + " ";
        EXPECT_FALSE(r.ok()) << joined;
        EXPECT_FALSE(r.error.empty()) << joined;
    }
}

TEST(SimOptions, BotsTakeAPace) {
    struct Case {
        const char* arg;
        const char* bot;
        // The pace expected after parsing: the number behind the colon, or 20 when the bot is
        // named alone. The table includes both ends of the range, 1 and 3600.
        int every;
    };
    const Case cases[] = {
        {"greedy", "greedy", 20},    {"random", "random", 20},  {"greedy:45", "greedy", 45},
        {"random:10", "random", 10}, {"random:1", "random", 1}, {"greedy:3600", "greedy", 3600},
    };
    for (const Case& c : cases) {
        auto r = parseSimOptions({"--autoplay", c.arg});
        ASSERT_TRUE(r.ok()) << c.arg << ": " << r.error;
        EXPECT_EQ(r.options.autoplay, c.bot) << c.arg;
        EXPECT_EQ(r.options.autoplayEvery, c.every) << c.arg;
    }
    // The default pace is set even when no bot was asked for.
    EXPECT_EQ(parseSimOptions(std::vector<std::string>{}).options.autoplayEvery, 20);
}

// A bad value is quoted back as typed; for an unknown flag it is the flag itself that is quoted.
TEST(SimOptions, MessageNamesTheCulprit) {
    auto r = parseSimOptions({"--frames", "lots"});
    EXPECT_NE(r.error.find("lots"), std::string::npos) << r.error;
    r = parseSimOptions({"--wibble"});
    EXPECT_NE(r.error.find("--wibble"), std::string::npos) << r.error;
}
