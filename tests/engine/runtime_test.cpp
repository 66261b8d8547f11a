// The runtime: what it keeps, the order it puts pieces back in, and what ends with it.
#include "engine/app/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resource/FileUtils.h"

using engine::Runtime;

namespace {

struct Piece {
    std::vector<std::string>* journal;
    std::string name;
    int value = 0;
    ~Piece() { journal->push_back("destroy " + name); }
};

Piece* keepPiece(Runtime& runtime, std::vector<std::string>& journal, const std::string& name,
                 bool resettable) {
    auto* piece = new Piece{&journal, name, 7};
    if (!resettable) return runtime.keep(piece);
    return runtime.keep(piece, [](Piece& p) {
        p.journal->push_back("reset " + p.name);
        p.value = 0;
    });
}

}  // namespace

TEST(RuntimeTest, ResetsNewestFirstAndLeavesPiecesWithoutOne) {
    std::vector<std::string> journal;
    {
        Runtime runtime;
        Piece* first = keepPiece(runtime, journal, "first", true);
        Piece* kept = keepPiece(runtime, journal, "kept", false);
        Piece* last = keepPiece(runtime, journal, "last", true);
        runtime.resetForTest();
        EXPECT_EQ(first->value, 0);
        EXPECT_EQ(kept->value, 7);
        EXPECT_EQ(last->value, 0);
        EXPECT_EQ(journal, (std::vector<std::string>{"reset last", "reset first"}));
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy last", "destroy kept", "destroy first"}));
}

TEST(RuntimeTest, TheProcessRuntimeIsOneAndPutsTheEngineBack) {
    EXPECT_EQ(&Runtime::get(), &Runtime::get());
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({"en"});
    Runtime::get().resetForTest();
    EXPECT_TRUE(files.getSearchPaths().empty());
    EXPECT_EQ(&files, &engine::FileUtils::getInstance());
}
