// The level table as shipped against docs/levels.md, the record of how the bots play it: one
// group of columns a bot, the first bot's curve held to the rules.
// The record is only worth reading while it describes the table that ships, so a change to the
// levels without a new run of scripts/balance fails here.
#include <gtest/gtest.h>

#include <cstdlib>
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

// One row of docs/levels.md: the cells between the bars, "%" signs dropped.
struct Row {
    std::vector<long> cells;
};

std::vector<Row> tableRows(const std::string& doc) {
    std::vector<Row> rows;
    std::istringstream lines(doc);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 3 || line[0] != '|' || line[2] < '0' || line[2] > '9') continue;
        Row row;
        std::istringstream cells(line.substr(1));
        std::string cell;
        while (std::getline(cells, cell, '|')) {
            if (cell.find_first_not_of(" ") == std::string::npos) continue;
            row.cells.push_back(std::stol(cell));
        }
        rows.push_back(row);
    }
    return rows;
}

enum Column { kLevel, kAim, kTime, kColours, kFirstBot };
// Within a bot's group of columns.
enum BotColumn { kMedian, kTenth, kStars0, kStars1, kStars2, kStars3, kWon, kBotColumns };

// How many bots a row has figures for; 0 when its cells do not fall into whole groups.
size_t botsIn(const Row& row) {
    if (row.cells.size() < size_t(kFirstBot) + size_t(kBotColumns)) return 0;
    const size_t figures = row.cells.size() - kFirstBot;
    return figures % kBotColumns == 0 ? figures / kBotColumns : 0;
}

long cell(const Row& row, size_t bot, BotColumn c) {
    return row.cells[kFirstBot + bot * kBotColumns + c];
}

class LevelsTable : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        const std::string root = CANDYBOX_TEST_SOURCE_DIR;
        manager_ = engine::RefPtr<DataManager>(engine::create<DataManager>());
        std::string passes = readFile(root + "/assets/xml/conf_pass.xml");
        manager_->initConfPassXml(passes.data(), passes.size());
        rows_ = tableRows(readFile(root + "/docs/levels.md"));
    }
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }
    engine::RefPtr<DataManager> manager_;
    std::vector<Row> rows_;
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

// What the levels are balanced for: the first bot wins nearly every early level, loses most of the
// last ones, and no level is a cliff or a gift beside its neighbour. Every bot's figures hold
// together.
TEST_F(LevelsTable, BotCurveFallsEvenly) {
    ASSERT_EQ(rows_.size(), 45u);
    long previous = -1;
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
        }
        const long won = cell(row, 0, kWon);
        if (i < 10) {
            EXPECT_GE(won, 90);
        }
        if (i >= 40) {
            EXPECT_LT(won, 50);
        }
        if (previous >= 0) {
            EXPECT_LE(std::labs(won - previous), 15);
        }
        previous = won;
    }
}
