// The level table as shipped against docs/levels.md, the record of how the bots play it: one
// group of columns a bot, the first bot's curve held to the rules, and no random bot earning as
// many stars as the first.
// The record is only worth reading while it describes the table that ships, so a change to the
// levels without a new run of scripts/balance fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cells of a table line between the bars, trimmed.
std::vector<std::string> lineCells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|')) {
        const size_t first = cell.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        cells.push_back(cell.substr(first, cell.find_last_not_of(' ') - first + 1));
    }
    return cells;
}

// One row of docs/levels.md: its figures, "%" signs dropped.
struct Row {
    std::vector<double> cells;
};

std::vector<Row> tableRows(const std::string& doc) {
    std::vector<Row> rows;
    std::istringstream lines(doc);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 3 || line[0] != '|' || line[2] < '0' || line[2] > '9') continue;
        Row row;
        for (const std::string& cell : lineCells(line)) row.cells.push_back(std::stod(cell));
        rows.push_back(row);
    }
    return rows;
}

// The table's head: the column names, the first of each bot's group being "BOT median".
std::vector<std::string> tableHead(const std::string& doc) {
    std::istringstream lines(doc);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("| Level |", 0) == 0) return lineCells(line);
    return {};
}

enum Column { kLevel, kAim, kTime, kColours, kFirstBot };
// Within a bot's group of columns.
enum BotColumn {
    kMedian,
    kTenth,
    kStars0,
    kStars1,
    kStars2,
    kStars3,
    kWon,
    kMeanStars,
    kBotColumns
};

// How many bots a row has figures for; 0 when its cells do not fall into whole groups.
size_t botsIn(const Row& row) {
    if (row.cells.size() < size_t(kFirstBot) + size_t(kBotColumns)) return 0;
    const size_t figures = row.cells.size() - kFirstBot;
    return figures % kBotColumns == 0 ? figures / kBotColumns : 0;
}

double cell(const Row& row, size_t bot, BotColumn c) {
    return row.cells[kFirstBot + bot * kBotColumns + c];
}

// The bot a group of columns is for, as --autoplay names it; "" when the head does not say.
std::string botName(const std::vector<std::string>& head, size_t bot) {
    const size_t at = kFirstBot + bot * kBotColumns;
    const std::string suffix = " median";
    if (at >= head.size() || head[at].size() <= suffix.size()) return "";
    const std::string& name = head[at];
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return "";
    return name.substr(0, name.size() - suffix.size());
}

class LevelsTable : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        const std::string root = CANDYBOX_TEST_SOURCE_DIR;
        manager_ = engine::RefPtr<DataManager>(engine::create<DataManager>());
        std::string passes = readFile(root + "/assets/xml/conf_pass.xml");
        manager_->initConfPassXml(passes.data(), passes.size());
        const std::string doc = readFile(root + "/docs/levels.md");
        rows_ = tableRows(doc);
        head_ = tableHead(doc);
    }
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }
    engine::RefPtr<DataManager> manager_;
    std::vector<Row> rows_;
    std::vector<std::string> head_;
};

}  // namespace

TEST_F(LevelsTable, RecordMatchesTheLevelsThatShip) {
    ASSERT_EQ(manager_->getInfoConfPassTypes().size(), 45u);
    ASSERT_EQ(rows_.size(), 45u) << "docs/levels.md needs one row a level";
    const size_t bots = botsIn(rows_[0]);
    ASSERT_GE(bots, 1u) << "the first row holds no whole group of a bot's figures";
    for (int i = 0; i < 45; ++i) {
        const Row& row = rows_[size_t(i)];
        ASSERT_EQ(botsIn(row), bots) << "row " << i + 1;
        const InfoPass* pass = manager_->getInfoConfPassType(i);
        ASSERT_NE(pass, nullptr) << i;
        SCOPED_TRACE("level " + std::to_string(i + 1) +
                     ": run scripts/balance after changing levels");
        EXPECT_EQ(row.cells[kLevel], i + 1);
        EXPECT_EQ(row.cells[kAim], pass->P_ScoreAim);
        EXPECT_EQ(row.cells[kTime], pass->P_Time);
        EXPECT_EQ(row.cells[kColours], pass->P_CandyType);
    }
}

// What the levels are balanced for: the first bot, a careful player, wins nearly every early level
// and a quarter to a half of the last five, and no level is a cliff or a gift beside its
// neighbour. Every bot's figures hold together.
TEST_F(LevelsTable, BotCurveFallsEvenly) {
    ASSERT_EQ(rows_.size(), 45u);
    double previous = -1;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        const size_t bots = botsIn(row);
        ASSERT_GE(bots, 1u) << "row " << i + 1;
        SCOPED_TRACE("level " + std::to_string(i + 1));
        for (size_t b = 0; b < bots; ++b) {
            SCOPED_TRACE("bot " + std::to_string(b + 1));
            // Both are rounded shares, so they may part by one.
            EXPECT_NEAR(cell(row, b, kWon), 100 - cell(row, b, kStars0), 1)
                << "a won run has one to three stars";
            EXPECT_LE(cell(row, b, kTenth), cell(row, b, kMedian));
            const double stars = (cell(row, b, kStars1) + 2 * cell(row, b, kStars2) +
                                  3 * cell(row, b, kStars3)) /
                                 100;
            // The shares are rounded, the mean is not.
            EXPECT_NEAR(cell(row, b, kMeanStars), stars, 0.03) << "the mean of the star shares";
        }
        const double won = cell(row, 0, kWon);
        if (i < 10) {
            EXPECT_GE(won, 90);
        }
        if (i >= 40) {
            EXPECT_GE(won, 25);
            EXPECT_LE(won, 50);
        }
        if (previous >= 0) {
            EXPECT_LE(std::fabs(won - previous), 15);
        }
        previous = won;
    }
}

// Mashing must not pay: on every level a bot tapping anywhere at random earns fewer stars a run
// than the careful first bot.
TEST_F(LevelsTable, MashingEarnsFewerStarsThanCare) {
    ASSERT_EQ(rows_.size(), 45u);
    const size_t bots = botsIn(rows_[0]);
    ASSERT_EQ(botName(head_, 0).rfind("greedy", 0), 0u) << "the first bot is the careful one";
    size_t mashers = 0;
    for (size_t b = 1; b < bots; ++b) {
        const std::string name = botName(head_, b);
        ASSERT_FALSE(name.empty()) << "the head names no bot for group " << b + 1;
        if (name.rfind("random", 0) != 0) continue;
        ++mashers;
        for (size_t i = 0; i < rows_.size(); ++i)
            EXPECT_LT(cell(rows_[i], b, kMeanStars), cell(rows_[i], 0, kMeanStars))
                << name << " on level " << i + 1;
    }
    EXPECT_GE(mashers, 1u) << "docs/levels.md holds no random bot";
}
