#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/DataManager.h"
#include "data/GameManager.h"
#include "data/SavedKeys.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "support/TestEnv.h"

using engine::KeyValueStore;

namespace {

// Each test runs on a store folder of its own; a "restart" reopens the store file and builds a
// new profile from it, as the next start of the program would.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::clearRecentLogLines();
        dir_ = testenv::makeTempDir("profile");
        KeyValueStore::setStoreFolder(dir_);
    }
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    engine::RefPtr<GameManager> restart() {
        KeyValueStore::getInstance().reopen();
        return engine::RefPtr<GameManager>(engine::create<GameManager>());
    }
    KeyValueStore& store() { return KeyValueStore::getInstance(); }
    std::string dir_;
};

bool logMentions(const std::string& word) {
    for (const std::string& l : engine::recentLogLines())
        if (l.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(GameManagerTest, AFreshProfileHasTwoOfEachSkillAndWritesNothing) {
    auto gm = restart();
    EXPECT_EQ(gm->getiCountBomb(), 2u);
    EXPECT_EQ(gm->getiCountMagic(), 2u);
    EXPECT_EQ(gm->getiCountStick(), 2u);
    EXPECT_EQ(gm->getCountBomb(), 2u);
    EXPECT_EQ(gm->getiGameMode(), 0u);
    EXPECT_EQ(gm->getiPassIndex(), 0u);
    EXPECT_TRUE(store().entries().empty()) << "keys appear only after the first change";
}

TEST_F(GameManagerTest, ModeAndLevelAreNotKeptAcrossAStart) {
    auto gm = restart();
    gm->setiGameMode(2);
    gm->setiPassIndex(17);
    auto again = restart();
    EXPECT_EQ(again->getiGameMode(), 0u);
    EXPECT_EQ(again->getiPassIndex(), 0u);
}

TEST_F(GameManagerTest, AddingIsCappedAndNeverGoesBelowZero) {
    struct Case {
        int start;
        int add;
        uint32_t expected;
    };
    const Case cases[] = {
        {99998, 5, 99999}, {2, 99997, 99999}, {2, 99996, 99998}, {0, INT_MAX, 99999},
        {2, 0, 2},         {2, -1, 1},        {2, -5, 0},        {5, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        store().setIntegerForKey(SavedKeys::kCountMagic, c.start);
        auto gm = restart();
        gm->addCountMagic(c.add);
        EXPECT_EQ(gm->getiCountMagic(), c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(store().getIntegerForKey(SavedKeys::kCountMagic, -1), int(c.expected));
    }
}

TEST_F(GameManagerTest, AUsedSkillIsSavedAtOnce) {
    auto gm = restart();
    gm->subCountStick();
    gm->subCountStick();
    EXPECT_EQ(gm->getiCountStick(), 0u);
    EXPECT_EQ(store().getIntegerForKey(SavedKeys::kCountStick, -1), 0);
    gm->subCountStick();  // the buttons never ask at 0; if something does, 0 stays 0
    EXPECT_EQ(gm->getiCountStick(), 0u);
    EXPECT_EQ(store().getIntegerForKey(SavedKeys::kCountStick, -1), 0);
    EXPECT_EQ(restart()->getiCountStick(), 0u);
    EXPECT_EQ(restart()->getiCountBomb(), 2u);
}

// Two copies of the game on one profile, each with the counts it read at its start: what one
// gains and the other uses both count.
TEST_F(GameManagerTest, TwoCopiesPlayingKeepEachOthersCounts) {
    auto a = restart();
    auto b = engine::RefPtr<GameManager>(engine::create<GameManager>());
    {
        KeyValueStore otherCopy(dir_);  // copy B's own connection to the file
        a->addCountBomb(1);             // A wins a level: 3
        // B still shows 2; using one leaves what the file had less one.
        otherCopy.changeIntegerForKey(SavedKeys::kCountBomb, SavedKeys::kDefaultSkillCount,
                                      [](int v) { return v - 1; });
    }
    b->subCountBomb();  // and B uses another, through the profile
    EXPECT_EQ(b->getiCountBomb(), 1u) << "3 - 1 - 1, not B's 2 - 1";
    EXPECT_EQ(restart()->getiCountBomb(), 1u);
}

TEST_F(GameManagerTest, TheFlushesOfOneTickMakeOneSync) {
    auto gm = restart();
    const uint64_t before = store().syncCount();
    gm->subCountBomb();
    gm->subCountMagic();
    gm->addCountStick(3);
    EXPECT_EQ(store().syncCount(), before) << "nothing synced before the tick ends";
    store().flushPending();
    EXPECT_EQ(store().syncCount(), before + 1);
}

TEST_F(GameManagerTest, CountsEditedByHandAreClamped) {
    store().setIntegerForKey(SavedKeys::kCountBomb, -7);
    store().setIntegerForKey(SavedKeys::kCountMagic, 123456);
    store().setBoolForKey(SavedKeys::kCountStick, true);  // the wrong kind reads as the default
    store().setIntegerForKey(SavedKeys::kCountTotalGoldcoin, -40);
    auto gm = restart();
    EXPECT_EQ(gm->getiCountBomb(), 0u);
    EXPECT_EQ(gm->getiCountMagic(), 99999u);
    EXPECT_EQ(gm->getiCountStick(), 2u);
    EXPECT_EQ(gm->countTotalGoldForDump(), 0u);
}

// The process is killed (no exit code runs) right after a skill was used: the next start still
// shows it used.
TEST_F(GameManagerTest, AUsedCountSurvivesTheProcessBeingKilled) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        GameManager* gm = GameManager::getInstance();
        gm->subCountBomb();
        gm->addCountMagic(40);
        if (write(fds[1], "k", 1) != 1) _exit(3);
        pause();
        _exit(0);
    }
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto gm = restart();
    EXPECT_EQ(gm->getiCountBomb(), 1u);
    EXPECT_EQ(gm->getiCountMagic(), 42u);
}

TEST_F(GameManagerTest, GoldDefaultsToTheConfigurationOrToZeroWithoutIt) {
    // This test binary's table singleton never loads files, so record 0 is missing here.
    auto gm = restart();
    EXPECT_EQ(gm->countTotalGoldForDump(), 0u);
    EXPECT_TRUE(logMentions("no game configuration record 0"));

    // With the shipped configuration (loaded in a child, so this process keeps its empty
    // table), the default is C_InitGold, and a saved total wins over it.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        engine::FileUtils::getInstance().setAssetRoot(std::string(CANDYBOX_TEST_SOURCE_DIR) +
                                                      "/assets");
        DataManager::getInstance()->initDataManager();
        const InfoConfGame* conf = DataManager::getInstance()->getInfoConfGameType(0);
        if (!conf) _exit(10);
        uint32_t fresh = GameManager::getInstance()->countTotalGoldForDump();
        KeyValueStore::getInstance().setIntegerForKey(SavedKeys::kCountTotalGoldcoin, 7);
        engine::RefPtr<GameManager> later(engine::create<GameManager>());
        bool ok = fresh == uint32_t(conf->C_InitGold) && later->countTotalGoldForDump() == 7;
        _exit(ok ? 0 : 11);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SavedKeysNames, LevelKeysUseThePlainIndex) {
    EXPECT_EQ(SavedKeys::levelStar(0), "level_star_0");
    EXPECT_EQ(SavedKeys::passScore(44), "pass_score_44");
}
