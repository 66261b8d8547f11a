// The desktop's log file: each run's lines in one small file in the data folder, the run before
// kept beside it, and the file started again when it grows past its limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Runs the engine's log against real files in a temporary folder and reads them back to see which
// lines ended up where. Opening the log moves the file already there to a ".1" name, while
// reaching the size limit empties the current file and leaves ".1" alone. The log is shared by the
// whole process, so the fixture closes the file after each test.
std::string readAll(const fs::path& p) {
    return testenv::readFile(p.string());
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine::setLogToStderr(false); }
    void TearDown() override { engine::closeLogFile(); }

    fs::path dir = testenv::makeTempDir("log-file");
    fs::path file = dir / "data" / "candybox.log";  // the folder is not there yet
};

}  // namespace

TEST_F(LogFileTest, EachRunWritesItsOwnFileAndKeepsTheRunBefore) {
    const char* runs[] = {"first run", "second run", "third run"};
    for (const char* run : runs) {
        ASSERT_TRUE(engine::setLogFile(file.string()));
        engine::log("%s", run);
        engine::closeLogFile();
    }
    EXPECT_EQ(readAll(file), "third run\n");
    EXPECT_EQ(readAll(file.string() + ".1"), "second run\n");
    // Three runs leave two files: the third opening replaced the first run's ".1" instead of
    // pushing it on to ".2".
    EXPECT_FALSE(fs::exists(file.string() + ".2"));
}

TEST_F(LogFileTest, AFileThatReachesItsLimitStartsAgainWithTheNewestLines) {
    ASSERT_TRUE(engine::setLogFile(file.string()));
    engine::log("the run before");
    // A second opening without a close between still counts as a new run, so the line above moves
    // to ".1".
    ASSERT_TRUE(engine::setLogFile(file.string(), 1000));
    const std::string filler(49, 'x');
    // A line is 2 digits, a space, 49 x's and a newline, 53 bytes; a hundred make 5300, so the
    // limit of 1000 is passed several times.
    for (int i = 0; i < 100; ++i) engine::log("%02d %s", i, filler.c_str());
    engine::closeLogFile();

    const std::string text = readAll(file);
    EXPECT_LE(text.size(), 1000u);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("(the log reached 1000 bytes and started again)\n", 0), 0u) << text;
    EXPECT_NE(text.find("99 " + filler + "\n"), std::string::npos) << "the newest line is kept";
    EXPECT_EQ(text.find("00 " + filler), std::string::npos);
    EXPECT_EQ(readAll(file.string() + ".1"), "the run before\n") << "the run before stays whole";
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedLeavesTheLogWorking) {
    // With a plain file in the folder's place, the path below it cannot be made, whatever rights
    // the test runs with.
    std::ofstream(dir / "plain") << "a file where the folder should be";
    EXPECT_FALSE(engine::setLogFile((dir / "plain" / "candybox.log").string()));
    engine::clearRecentLogLines();
    engine::log("still logged");
    ASSERT_FALSE(engine::recentLogLines().empty());
    EXPECT_EQ(engine::recentLogLines().back(), "still logged");
}
