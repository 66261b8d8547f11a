// The runtime: what it keeps, the order it stops and puts pieces back in, what ends with it, and
// the engine's own pieces as a test's reset leaves them.
#include "engine/app/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/app/BotRegistry.h"
#include "engine/app/Host.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/TickNotes.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/particle/ParticleRandom.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/ImageLoader.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "support/TestEnv.h"

using engine::Runtime;

namespace {

// Each piece writes to a journal it only points to, and its destructor writes as well, so the
// journal has to outlive the runtime that keeps the piece.
struct Piece {
    std::vector<std::string>* journal;
    std::string name;
    int value = 0;
    ~Piece() { journal->push_back("destroy " + name); }
};

// Hands a new piece to the runtime, which owns it from then on: the tests never delete one, and
// its "destroy" line appears when the runtime goes. The returned pointer is good only as long as
// that runtime lives.
Piece* keepPiece(Runtime& runtime, std::vector<std::string>& journal, const std::string& name,
                 bool resettable, bool stoppable = false) {
    // The value starts at 7, away from the 0 a reset writes, so reading it later tells whether the
    // reset hook ran.
    auto* piece = new Piece{&journal, name, 7};
    // A hook left empty means the piece has nothing to do at that step. It is still kept, and
    // still destroyed with the others.
    Runtime::Hook<Piece> reset, stop;
    if (resettable)
        reset = [](Piece& p) {
            p.journal->push_back("reset " + p.name);
            p.value = 0;
        };
    if (stoppable) stop = [](Piece& p) { p.journal->push_back("stop " + p.name); };
    return runtime.keep(piece, reset, stop);
}

}  // namespace

TEST(RuntimeTest, ResetsNewestFirstAndLeavesPiecesWithoutOne) {
    // Declared outside the block so that it is still there when the runtime's end destroys the
    // pieces and they write their last lines.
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
        // "kept" has no reset hook, so it leaves no line here and still holds its 7.
        EXPECT_EQ(journal, (std::vector<std::string>{"reset last", "reset first"}));
        journal.clear();
    }
    // Destruction also runs newest first, and it includes "kept", which the reset passed over.
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy last", "destroy kept", "destroy first"}));
}

TEST(RuntimeTest, EveryStopComesBeforeAnyResetAndShutdownOnlyStops) {
    using Journal = std::vector<std::string>;
    // Must come before the runtime: locals are destroyed in reverse order, and the pieces write
    // here as they go.
    Journal journal;
    Runtime runtime;
    keepPiece(runtime, journal, "stage", true, true);
    keepPiece(runtime, journal, "table", true);
    keepPiece(runtime, journal, "worker", true, true);
    runtime.resetForTest();
    // Two full passes, each newest first. "table" has no stop hook, so two stops are followed by
    // three resets; stopping and resetting piece by piece would put "reset worker" before "stop
    // stage".
    EXPECT_EQ(journal,
              (Journal{"stop worker", "stop stage", "reset worker", "reset table", "reset stage"}));
    journal.clear();
    // The stop hooks run a second time, so a reset does not use them up. No reset or destroy line
    // may follow them here.
    runtime.shutdown();
    EXPECT_EQ(journal, (Journal{"stop worker", "stop stage"}));
    journal.clear();
}

namespace {

struct Made {
    int count = 3;
    std::vector<int> seen;
};

// A reference-counted type: remaking it must renew its own members but not the count, or the other
// holders' releases would no longer add up.
class Counted : public engine::Ref {
public:
    Counted() = default;
    std::string label = "as made";
};

}  // namespace

TEST(RuntimeTest, RemakeLeavesAPieceAsItsConstructorDoesAndARefKeepsItsHolders) {
    // Both members start away from their defaults, 9 instead of 3 and two elements instead of
    // none, so a remake that missed either would show.
    Made made{9, {1, 2}};
    Runtime::remake(made);
    EXPECT_EQ(made.count, 3);
    EXPECT_TRUE(made.seen.empty());

    auto* counted = new Counted();
    counted->label = "changed";
    counted->retain();  // a second holder
    Runtime::remake(*counted);
    EXPECT_EQ(counted->label, "as made");
    // One count from the creation and one from retain() make 2, and the remake leaves that alone.
    // The two releases below give both back.
    EXPECT_EQ(counted->getReferenceCount(), 2u);
    counted->release();
    counted->release();
}

TEST(RuntimeTest, TheProcessRuntimeIsOneAndPutsTheEngineBack) {
    EXPECT_EQ(&Runtime::get(), &Runtime::get());
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({"en"});
    Runtime::get().resetForTest();
    EXPECT_TRUE(files.getSearchPaths().empty());
    // The reset works on the object in place, so a reference taken before it stays valid.
    EXPECT_EQ(&files, &engine::FileUtils::getInstance());
}

namespace {

// Stands in as the current host and counts the calls that reach it. A count that stays at 0 shows
// that the engine has let go of it.
class CountingHost : public engine::Host {
public:
    void showDialogExit() override { ++asked; }
    int asked = 0;
};

// One piece of the engine: what a test changes in it, and whether it is as a new process has it.
struct FreshCase {
    const char* piece;
    std::function<void()> change;
    // May itself use the piece, by ticking, drawing numbers or asking for a picture, so it is run
    // once after a reset and not repeated without another.
    std::function<bool()> fresh;
};

// Drawing moves the shared sequence on by four numbers, so this serves both as the reading and as
// the change.
std::vector<float> particleDraws() {
    std::vector<float> out;
    for (int i = 0; i < 4; ++i) out.push_back(engine::ParticleRandom::instance().minus1To1());
    return out;
}

}  // namespace

TEST(RuntimeTest, OneResetLeavesEveryEnginePieceAsANewProcessHasIt) {
    engine::setLogToStderr(false);
    // Earlier tests in the same process may have drawn numbers; without this reset, firstDraws
    // would not be the start of the sequence.
    Runtime::get().resetForTest();
    const std::vector<float> firstDraws = particleDraws();
    // The hooks and listeners below capture these locals by reference, so they must be gone from
    // the engine before the test returns. The resets in both loops see to that.
    int hookCalls = 0, probeEvents = 0;
    CountingHost host;
    const std::string folder = testenv::makeTempDir("runtime-store");

    const FreshCase cases[] = {
        {"director: tick-end hooks and listeners",
         [&] {
             engine::Director& d = engine::Director::getInstance();
             d.addTickEndHook([&] { ++hookCalls; });
             d.getEventDispatcher()->addEventListenerWithFixedPriority(
                 engine::EventListenerCustom::create("probe",
                                                     [&](engine::EventCustom*) { ++probeEvents; }),
                 1);
         },
         [&] {
             // Calls made before the reset do not count. From zero, one tick and one "probe" event
             // would raise a counter if the hook or the listener had survived.
             hookCalls = probeEvents = 0;
             engine::Director& d = engine::Director::getInstance();
             d.tick();
             d.getEventDispatcher()->dispatchCustomEvent("probe");
             return hookCalls == 0 && probeEvents == 0;
         }},
        {"store: no folder named",
         [&] {
             engine::KeyValueStore::setStoreFolder(folder);
             // The set puts the store to use in that folder, so the reset is tried on a store
             // already written to and not just on a changed name.
             engine::KeyValueStore::getInstance().setIntegerForKey("k", 1);
         },
         [] {
             return engine::KeyValueStore::getStoreFolder() ==
                    engine::KeyValueStore::defaultStoreFolder();
         }},
        {"audio: no engine chosen",
         [] {
             engine::AudioEngine::setInstance(
                 std::make_unique<engine::RecordingAudioEngine>([] { return uint64_t(0); }));
         },
         [] {
             // The cast gives null for an engine of another type, so this passes whatever the
             // default engine is.
             return dynamic_cast<engine::RecordingAudioEngine*>(
                        &engine::AudioEngine::getInstance()) == nullptr;
         }},
        {"host: none", [&] { engine::Host::setCurrent(&host); },
         [&] {
             host.asked = 0;
             // With no host set, get() must still give something that can be called, and the call
             // must not land on the test's host.
             engine::Host::get().showDialogExit();
             return host.asked == 0;
         }},
        {"particles: the sequence from its start", [] { particleDraws(); },
         [&] { return particleDraws() == firstDraws; }},
        {"tick notes: off and empty",
         [] {
             engine::ticknotes::setEnabled(true);
             engine::ticknotes::add("built", "a screen");
         },
         [] { return !engine::ticknotes::enabled() && engine::ticknotes::take().empty(); }},
        {"picture loader: empty, not held, threaded where there are threads",
         [] {
             engine::ImageLoader& l = engine::ImageLoader::getInstance();
             l.setThreaded(false);
             // Held and without a thread, the loader is left with a request outstanding, so the
             // reset has three things to undo.
             l.setHeld(true);
             l.request(testenv::assetRoot() + "/missing.png");
         },
         [] {
             // A file asked for now is decoded ahead (to its error): nothing holds the worker.
             engine::ImageLoader& l = engine::ImageLoader::getInstance();
             const std::string other = testenv::assetRoot() + "/also-missing.png";
             // Read before the next request, which would make the loader busy again. Unasked means
             // that the request made before the reset is forgotten.
             const bool empty = l.idle() && l.take(testenv::assetRoot() + "/missing.png").source ==
                                                engine::ImageLoader::Source::Unasked;
             l.request(other);
             // The thirty seconds are a generous limit for finishing one request.
             l.useIdleTime(engine::ImageLoader::Clock::now() + std::chrono::seconds(30));
             return empty && l.threaded() &&
                    l.take(other).source == engine::ImageLoader::Source::Ready;
         }},
        {"bots: none registered",
         [] {
             // The factory may return null because only the list of names is checked; no bot is
             // made from it.
             engine::BotRegistry::registerBot(
                 "probe", [](int) -> std::unique_ptr<engine::Bot> { return nullptr; });
         },
         [] { return engine::BotRegistry::registeredNames().empty(); }},
    };
    // One piece at a time first, so that a failure here belongs to the piece named in the trace.
    for (const FreshCase& c : cases) {
        SCOPED_TRACE(c.piece);
        c.change();
        Runtime::get().resetForTest();
        EXPECT_TRUE(c.fresh());
    }
    // Every change at once, put back by the one call.
    for (const FreshCase& c : cases) c.change();
    Runtime::get().resetForTest();
    // These checks run one after another with no reset between them, so a new case's check must
    // not disturb what the later ones look at.
    for (const FreshCase& c : cases) {
        SCOPED_TRACE(c.piece);
        EXPECT_TRUE(c.fresh());
    }
}

// A program's end: the stage is torn down and the loader's worker is gone, and both still answer
// (a picture asked for is decoded on the caller's thread).
TEST(RuntimeTest, ShutdownStopsTheStageAndTheLoadersWorker) {
    engine::setLogToStderr(false);
    Runtime::get().resetForTest();
    engine::Director& director = engine::Director::getInstance();
    // Gives the shutdown a stage to tear down; without a scene the null check below would prove
    // little.
    director.runWithScene(engine::Scene::create());
    engine::ImageLoader& loader = engine::ImageLoader::getInstance();
    const std::string missing = testenv::assetRoot() + "/missing.png";
    loader.request(missing);

    Runtime::get().shutdown();
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_FALSE(loader.threaded());
    // The request made before the shutdown is still answered: with the worker gone, it is worked
    // off in this call.
    loader.useIdleTime(engine::ImageLoader::Clock::now() + std::chrono::seconds(30));
    EXPECT_TRUE(loader.idle());
    // The file does not exist, so an error text is the sign that decoding was really tried.
    EXPECT_FALSE(loader.take(missing).error.empty());

    // A reset after a shutdown brings the worker back, which leaves the loader usable for later
    // tests.
    Runtime::get().resetForTest();
    EXPECT_TRUE(loader.threaded());
}
