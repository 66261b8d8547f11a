/*
 * Checks how XML text becomes table records that are looked up by id, from the conversion of a
 * single number up to the tables the game ships. Most tests hand a literal document to a manager
 * of their own, so nothing carries over between them. One test goes through the singleton instead,
 * which finds its files under the asset root and keeps what it loaded first. The last test reads
 * the shipped files directly and holds the levels to rules of range and rising difficulty.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/DataManager.h"
#include "data/XmlInt.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "support/TestEnv.h"

namespace {

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        manager_ = engine::RefPtr<DataManager>(engine::create<DataManager>());
    }
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }
    void loadPasses(const std::string& doc) { manager_->initConfPassXml(doc.data(), doc.size()); }
    void loadSounds(const std::string& doc) { manager_->initSoundsXml(doc.data(), doc.size()); }
    engine::RefPtr<DataManager> manager_;
};

}  // namespace

// Leading C whitespace is skipped, one sign is allowed, and reading stops at the first character
// that is not a decimal digit, so "1e3" gives 1 and "0x1A" gives 0. Text without a leading number
// gives 0. Values out of range stop at the nearest limit: "2147483648" is one above INT_MAX and
// gives INT_MAX.
TEST(XmlInt, CDecimalThatSaturates) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {"90", 90},
        {"90x", 90},
        {"   90", 90},
        {" \t\n\v\f\r12", 12},
        {"x90", 0},
        {"", 0},
        {"   ", 0},
        {"-5", -5},
        {"+7", 7},
        {"-", 0},
        {"- 5", 0},
        {"0x1A", 0},
        {"1e3", 1},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999999", INT_MIN},
        {"\xd9\xa3", 0},  // an Arabic-Indic digit is not a C digit
    };
    for (const Case& c : cases) EXPECT_EQ(xmlToInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST_F(DataManagerTest, FieldsConvertAndMissingOnesStayReset) {
    // The second record carries P_ScoreAim as an attribute of its P_Time element, so this also
    // covers attributes that fill fields of the record. P_Extra is no known field and must not
    // disturb the others.
    loadPasses(
        "<Root><Data><P_Id>0</P_Id><P_Name>第一关</P_Name><P_ScoreAim>1000</P_ScoreAim>"
        "<P_Time>90x</P_Time><P_CandyType> 3</P_CandyType><P_Extra>9</P_Extra></Data>"
        "<Data><P_Id>1</P_Id><P_Time P_ScoreAim=\"\">x90</P_Time><P_CandyType></P_CandyType>"
        "</Data></Root>");
    const InfoPass* first = manager_->getInfoConfPassType(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->P_Name, "第一关");
    EXPECT_EQ(first->P_ScoreAim, 1000);
    EXPECT_EQ(first->P_Time, 90);
    EXPECT_EQ(first->P_CandyType, 3);
    const InfoPass* second = manager_->getInfoConfPassType(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->P_Time, 0);
    // A value that is present but empty is converted, which gives 0; a missing one is never
    // converted and stays at its reset value, as P_CandyType does below.
    EXPECT_EQ(second->P_ScoreAim, 0) << "an empty value is 0";
    // An empty element has no text event, so the field is missing and keeps its reset value.
    EXPECT_EQ(second->P_CandyType, -1);
    EXPECT_EQ(second->P_Name, "");
    EXPECT_EQ(manager_->getInfoConfPassType(2), nullptr);
}

TEST_F(DataManagerTest, TheFirstRecordOfAnIdWins) {
    loadSounds(
        "<Root><Data><S_Id>3</S_Id><S_Path>sounds/first.wav</S_Path></Data>"
        "<Data><S_Id>3</S_Id><S_Path>sounds/second.wav</S_Path></Data>"
        "<Data><S_Name>no id</S_Name></Data><Data><S_Name>no id either</S_Name></Data>"
        "<Data><S_Id>16</S_Id><S_Path></S_Path></Data></Root>");
    ASSERT_NE(manager_->getInfoSoundType(3), nullptr);
    EXPECT_EQ(manager_->getInfoSoundType(3)->S_Path, "sounds/first.wav");
    // A record without an id keeps the reset id -1, so the two such records count as duplicates
    // and the first is kept.
    ASSERT_NE(manager_->getInfoSoundType(-1), nullptr);
    EXPECT_EQ(manager_->getInfoSoundType(-1)->S_Name, "no id");
    ASSERT_NE(manager_->getInfoSoundType(16), nullptr) << "an empty path still loads";
    EXPECT_EQ(manager_->getInfoSoundType(16)->S_Path, "");
    // Five records leave three entries, under the ids 3, -1 and 16.
    EXPECT_EQ(manager_->getInfoSoundTypes().size(), 3u);
}

TEST_F(DataManagerTest, ARecordWithNoKeysIsAResetRecordUnderMinusOne) {
    const std::string doc = "<Root><Data/></Root>";
    manager_->initConfGameXml(doc.data(), doc.size());
    const InfoConfGame* conf = manager_->getInfoConfGameType(-1);
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(conf->C_InitGold, -1);
    EXPECT_EQ(conf->C_Name, "");
}

TEST_F(DataManagerTest, ABrokenDocumentLeavesTheTableEmpty) {
    // The closing Root tag is missing. Record 0 is complete by then, yet it must not stay in the
    // table.
    loadPasses("<Root><Data><P_Id>0</P_Id></Data>");
    EXPECT_TRUE(manager_->getInfoConfPassTypes().empty());
}

// The singleton loads once in a process, so this test has to be the first there to load it;
// otherwise the files written here would not be read.
TEST_F(DataManagerTest, TheSingletonLoadsItsFilesOnce) {
    const std::string dir = testenv::makeTempDir("tables");
    std::filesystem::create_directories(dir + "/xml");
    std::ofstream(dir + "/xml/conf_pass.xml")
        << "<Root><Data><P_Id>0</P_Id><P_Time>60</P_Time></Data></Root>";
    std::ofstream(dir + "/xml/sounds.xml") << "<Root><Data><S_Id>1</S_Id></Data></Root>";
    // no conf_game.xml: that table stays empty, the others still load
    engine::FileUtils::getInstance().setAssetRoot(dir);

    DataManager* dm = DataManager::getInstance();
    EXPECT_EQ(dm, DataManager::getInstance());
    EXPECT_TRUE(dm->initDataManager());
    EXPECT_EQ(dm->getInfoConfGameType(0), nullptr);
    ASSERT_NE(dm->getInfoConfPassType(0), nullptr);
    EXPECT_NE(dm->getInfoSoundType(1), nullptr);
    const InfoPass* before = dm->getInfoConfPassType(0);

    std::ofstream(dir + "/xml/conf_pass.xml")
        << "<Root><Data><P_Id>0</P_Id><P_Time>5</P_Time></Data></Root>";
    // The file now says 5 seconds. The same record address and the old 60 show that a second call
    // does not read it again.
    dm->initDataManager();
    EXPECT_EQ(dm->getInfoConfPassType(0), before);
    EXPECT_EQ(before->P_Time, 60);
}

// The level table the game ships: 45 levels that a player can feel getting harder.
TEST(ShippedTables, LevelsAndGameConfiguration) {
    engine::setLogToStderr(false);
    const std::string xml = std::string(CANDYBOX_TEST_SOURCE_DIR) + "/assets/xml/";
    auto load = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // A manager apart from the singleton is filled straight from the source tree, so neither the
    // asset root nor an earlier load affects the result.
    engine::RefPtr<DataManager> dm(engine::create<DataManager>());
    std::string passes = load(xml + "conf_pass.xml");
    std::string conf = load(xml + "conf_game.xml");
    dm->initConfPassXml(passes.data(), passes.size());
    dm->initConfGameXml(conf.data(), conf.size());

    ASSERT_NE(dm->getInfoConfGameType(0), nullptr);
    EXPECT_GE(dm->getInfoConfGameType(0)->C_InitGold, 0);
    ASSERT_EQ(dm->getInfoConfPassTypes().size(), 45u);
    // Level ids run from 0 to 44, so 45 is the first one past the end.
    EXPECT_EQ(dm->getInfoConfPassType(45), nullptr);
    double prevPace = 0;
    // Starting at 0 means the first level, which needs at least one colour, is not compared with
    // any earlier pace.
    int prevColours = 0;
    for (int i = 0; i < 45; ++i) {
        const InfoPass* p = dm->getInfoConfPassType(i);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_FALSE(p->P_Name.empty()) << i;
        EXPECT_GE(p->P_CandyType, 1) << i;
        EXPECT_LE(p->P_CandyType, 5) << i;
        EXPECT_GT(p->P_Time, 0) << i;
        EXPECT_EQ(p->P_ScoreAim % 50, 0) << "scores come in steps of 50, level " << i;
        // Colours are never taken away, and among levels of the same colours the points per
        // second asked for never fall.
        double pace = double(p->P_ScoreAim) / p->P_Time;
        EXPECT_GE(p->P_CandyType, prevColours) << i;
        // Pace may drop when a colour is added, so that level is not compared and only sets the
        // new base. For example, 1000 points in 80 seconds is a pace of 12.5, and the next level
        // with as many colours must ask for at least that.
        if (p->P_CandyType == prevColours) {
            EXPECT_GE(pace, prevPace) << i;
        }
        prevPace = pace;
        prevColours = p->P_CandyType;
    }
    // The loop would also accept the same number of colours throughout, so this asks for a real
    // rise between the first level and the last.
    EXPECT_LT(dm->getInfoConfPassType(0)->P_CandyType, dm->getInfoConfPassType(44)->P_CandyType);
    engine::AutoreleasePool::instance().drain();
}
