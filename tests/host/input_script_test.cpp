// The runner's input file: every event form, comments and ordering, and refusals that name the
// line. The file comes from outside, so odd bytes must give an error, never a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "host/sim/InputScript.h"
#include "support/TestEnv.h"

using engine::ScriptedEvent;
using host::parseInputScript;
using Kind = ScriptedEvent::Kind;

// Twelve lines go in and nine events come out: the comment line, the empty line and the line of
// blanks give none, so the indexes below count events and not lines.
TEST(InputScript, EveryEventForm) {
    auto r = parseInputScript(
        "# a walk through the menus\n"
        "10 down 360 640\n"
        "11 move 361.5 -2.25   # trailing comment\n"
        "12 up .5 7.\n"
        "\n"
        "   \t\n"
        "20 back\r\n"
        "30 background\n"
        "40 foreground\n"
        "50 tilt 0.1 -0.98 +0\n"
        "60 dump out/d 1.json\n"
        "70 hover 407 284.5\n");
    ASSERT_TRUE(r.ok()) << r.error;
    // Fatal, because the checks below index up to 8 and would read past the end of a shorter list.
    ASSERT_EQ(r.events.size(), 9u);
    EXPECT_EQ(r.events[0].kind, Kind::Down);
    EXPECT_EQ(r.events[0].frame, 10);
    EXPECT_EQ(r.events[0].point, engine::Vec2(360, 640));
    EXPECT_EQ(r.events[1].point, engine::Vec2(361.5f, -2.25f));
    EXPECT_EQ(r.events[2].kind, Kind::Up);
    // A digit is needed on only one side of the point: ".5" reads as 0.5 and "7." as 7.
    EXPECT_EQ(r.events[2].point, engine::Vec2(0.5f, 7));
    // This line ends in "\r\n"; the carriage return must count as blank, since "back" takes no
    // argument.
    EXPECT_EQ(r.events[3].kind, Kind::Back);
    EXPECT_EQ(r.events[4].kind, Kind::Background);
    EXPECT_EQ(r.events[5].kind, Kind::Foreground);
    EXPECT_EQ(r.events[6].kind, Kind::Tilt);
    EXPECT_DOUBLE_EQ(r.events[6].tilt[1], -0.98);
    EXPECT_EQ(r.events[7].kind, Kind::Dump);
    // The path is the rest of the line, so the space inside it is kept.
    EXPECT_EQ(r.events[7].path, "out/d 1.json");
    EXPECT_EQ(r.events[8].kind, Kind::Hover);
    EXPECT_EQ(r.events[8].point, engine::Vec2(407, 284.5f));
}

// Key names match in any letter case, and some are aliases: "Return" gives Enter and "Escape"
// gives Back.
TEST(InputScript, KeysByTheirNamesAndWheelSteps) {
    using engine::KeyCode;
    struct Case {
        const char* line;
        Kind kind;
        KeyCode key;
        float wheel;
    };
    const Case cases[] = {
        {"1 key Left", Kind::Key, KeyCode::Left, 0},
        {"1 key right", Kind::Key, KeyCode::Right, 0},
        {"1 key PageUp", Kind::Key, KeyCode::PageUp, 0},
        {"1 key PAGEDOWN  # shouting", Kind::Key, KeyCode::PageDown, 0},
        {"1 key Return", Kind::Key, KeyCode::Enter, 0},
        {"1 key Space", Kind::Key, KeyCode::Space, 0},
        {"1 key Escape", Kind::Key, KeyCode::Back, 0},
        {"1 key Up", Kind::Key, KeyCode::Up, 0},
        {"1 key 1", Kind::Key, KeyCode::Num1, 0},
        {"1 key 3", Kind::Key, KeyCode::Num3, 0},
        {"1 key p", Kind::Key, KeyCode::P, 0},
        {"1 wheel -1", Kind::Wheel, KeyCode::None, -1},
        {"1 wheel 2.5", Kind::Wheel, KeyCode::None, 2.5f},
    };
    for (const Case& c : cases) {
        auto r = parseInputScript(c.line);
        ASSERT_TRUE(r.ok()) << c.line << ": " << r.error;
        ASSERT_EQ(r.events.size(), 1u) << c.line;
        EXPECT_EQ(r.events[0].kind, c.kind) << c.line;
        // Both value fields are checked in every row, so a key event must leave the wheel at 0 and
        // a wheel event must leave the key at None.
        EXPECT_EQ(r.events[0].key, c.key) << c.line;
        EXPECT_FLOAT_EQ(r.events[0].wheel, c.wheel) << c.line;
    }
}

// The sort has to be stable: the two events of frame 5 come out last, still up before down.
// Swapping them would turn a release followed by a press into a press followed by a release.
TEST(InputScript, SortedByFrameKeepingFileOrderWithinAFrame) {
    auto r = parseInputScript("5 up 1 1\n3 down 1 1\n5 down 2 2\n4 move 1 1\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.events.size(), 4u);
    EXPECT_EQ(r.events[0].frame, 3);
    EXPECT_EQ(r.events[1].frame, 4);
    EXPECT_EQ(r.events[2].kind, Kind::Up);
    EXPECT_EQ(r.events[3].kind, Kind::Down);
}

TEST(InputScript, EmptyAndCommentOnly) {
    EXPECT_TRUE(parseInputScript("").ok());
    auto r = parseInputScript("# nothing\n\n#\n");
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.events.empty());
}

TEST(InputScript, MalformedLinesNamed) {
    struct Case {
        const char* text;
        int line;
    };
    // Frames are whole numbers from 1 up, and coordinates are plain decimals without exponent,
    // hex, inf or nan. Event words are case-sensitive, unlike key names. Blank and comment lines
    // still count towards the line number: in the row expecting 4, the bad line follows a comment,
    // an event and an empty line.
    const Case cases[] = {
        {"down 1 2\n", 1},
        {"0 down 1 2\n", 1},
        {"-4 back\n", 1},
        {"1.5 back\n", 1},
        {"1\n", 1},
        {"1 jump 2 3\n", 1},
        {"1 down 2\n", 1},
        {"1 down 2 3 4\n", 1},
        {"1 down x 3\n", 1},
        {"1 down 1e3 3\n", 1},
        {"1 down inf 3\n", 1},
        {"1 down nan 3\n", 1},
        {"1 down 0x10 3\n", 1},
        {"1 down . 3\n", 1},
        {"1 down - 3\n", 1},
        {"1 down 1..2 3\n", 1},
        {"1 down 99999999 3\n", 1},
        {"1 tilt 1 2\n", 1},
        {"1 tilt 1 2 5000\n", 1},
        {"1 back now\n", 1},
        {"1 key\n", 1},
        {"1 key F13\n", 1},
        {"1 key 4\n", 1},
        {"1 key Left Right\n", 1},
        {"1 hover 3\n", 1},
        {"1 hover 1 2 3\n", 1},
        {"1 hover 9999999 2\n", 1},
        {"1 wheel\n", 1},
        {"1 wheel up\n", 1},
        {"1 wheel 1 2\n", 1},
        {"1 wheel 5000\n", 1},
        {"1 dump\n", 1},
        {"1 dump   # only a comment\n", 1},
        {"1 DOWN 1 2\n", 1},
        {"99999999999999999999 back\n", 1},
        {"# fine\n1 back\n\n2 back please\n", 4},
        {"1 back\n2 dump a\x01.json\n", 2},
        {"1 down 1 2\n1 down 1\xff 2\n", 2},
    };
    for (const Case& c : cases) {
        auto r = parseInputScript(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.errorLine, c.line) << c.text;
        EXPECT_NE(r.error.find("line " + std::to_string(c.line)), std::string::npos) << r.error;
        // One bad line discards the whole script, even the valid "1 back" that comes before it in
        // some rows.
        EXPECT_TRUE(r.events.empty());
    }
}

TEST(InputScript, EmbeddedNullByteIsAnError) {
    const char bytes[] = "1 back\n2 down 1\0 2\n";
    // The length is passed explicitly, less the literal's own terminator. Built from a bare
    // pointer, the view would stop at the embedded null and the parser would see only "2 down 1".
    auto r = parseInputScript(std::string_view(bytes, sizeof bytes - 1));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.errorLine, 2);
}

TEST(InputScript, ErrorMessageShowsNoRawControlBytes) {
    // The escape byte begins a terminal colour sequence, which would act on the terminal if the
    // message printed it raw.
    auto r = parseInputScript("1 \x1b[31mboom 1 2\n");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.find('\x1b'), std::string::npos) << r.error;
}

TEST(InputScript, RandomBytesNeverCrash) {
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 gen(1234);
    const std::string alphabet = "0123456789 .-+#\n\r\tdownmvupbacktilgrf\xff\xc3";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        int n = int(gen() % 80);
        for (int i = 0; i < n; ++i) {
            // About three bytes in four come from characters that scripts use, so that some texts
            // get past the first checks; the rest can be any value, null included.
            text += gen() % 4 == 0 ? char(gen() % 256) : alphabet[gen() % alphabet.size()];
        }
        auto r = parseInputScript(text);
        // Either outcome is accepted; what must hold is that accepted events have a frame of at
        // least 1 and a refusal points at a real line.
        if (r.ok()) {
            for (const auto& e : r.events) EXPECT_GE(e.frame, 1);
        } else {
            EXPECT_GE(r.errorLine, 1);
        }
    }
}

TEST(InputScript, FileReading) {
    std::string dir = testenv::makeTempDir("input-script");
    std::string good = dir + "/good.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(good) << "3 back\n";
    auto r = host::readInputScript(good);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.events.size(), 1u);

    std::string bad = dir + "/bad.txt";
    std::ofstream(bad) << "3 back\nbogus\n";
    r = host::readInputScript(bad);
    EXPECT_FALSE(r.ok());
    // The message must carry the path as well as the line, so the user can tell which file to
    // correct.
    EXPECT_NE(r.error.find(bad), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("line 2"), std::string::npos) << r.error;

    // A directory is tried too, because on some systems it can be opened like a file and fails
    // only when read. Neither case has a line to blame, hence errorLine 0.
    for (const std::string& path : {dir + "/missing.txt", dir}) {
        r = host::readInputScript(path);
        EXPECT_FALSE(r.ok()) << path;
        EXPECT_EQ(r.errorLine, 0);
    }
}
