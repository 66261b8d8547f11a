// The whole flow a player goes through, tick by tick, with the CPU time of each tick: the splash,
// the start screen, the level selection, how to play (a new profile's first level), level 0 played
// by the greedy bot to its result, the next level, its pause board, the menu, and an endless run
// left untouched until its box is full and its end board is up. Screen changes build their screen
// inside a tick; this shows what that costs. Every tick over 4 ms is listed with what ran in it
// (the screen built, the pictures decoded on the frame thread).
//
//   taskset -c 11 build/release/bench/bench_flow [--ticks FILE]
//
// --ticks writes every tick as "tick cpu_ms" lines (a tick a frame: the flow never leaves the
// screen). The run is the headless runner's, in this
// process; between ticks it gives the picture loader the rest of a 60 Hz frame, as a window
// host's idle time would.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/app/BotRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "frame/SceneManager.h"
#include "gameplay/GameView.h"
#include "host/sim/SimRunner.h"

using engine::Vec2;

namespace {

// Buttons and cards, in design units.
constexpr Vec2 kStartLevels{360, 540};
constexpr Vec2 kStartEndless{360, 320};
constexpr Vec2 kFirstCard{166, 1010};
constexpr Vec2 kAnywhere{360, 640};
constexpr Vec2 kResultContinue{560, 390};
constexpr Vec2 kPauseButton{640, 80};
constexpr Vec2 kPauseMenu{360, 420};

constexpr uint32_t kStatePlaying = 3;

bool settledOn(unsigned scene) {
    return SceneManager::runningSceneType() == scene &&
           !engine::Director::getInstance().isInTransition();
}

bool overlayOpen(unsigned type) {
    auto open = SceneManager::overlayTypesIn(engine::Director::getInstance().getRunningScene());
    return std::find(open.begin(), open.end(), type) != open.end();
}

bool playing() {
    std::optional<GameView> game = GameView::ofRunningScene();
    return game && game->state == kStatePlaying;
}

// One step of the flow: wait for `ready`, then (after `delay` more frames) tap `tap` if given.
struct Step {
    const char* name;
    std::function<bool()> ready;
    std::optional<Vec2> tap;
    int delay = 0;
    bool bot = false;  // the greedy bot plays while this step waits
    int64_t timeout = 6000;
};

class Flow {
public:
    explicit Flow(host::SimRunner& run)
        : run_(run), bot_(engine::BotRegistry::create("greedy", engine::Bot::kDefaultTapEvery)) {}

    bool play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            int64_t waited = 0;
            while (!s.ready()) {
                if (++waited > s.timeout) {
                    std::fprintf(stderr, "bench_flow: '%s' not reached by frame %lld\n", s.name,
                                 static_cast<long long>(run_.frame()));
                    return false;
                }
                if (s.bot && bot_) bot_->beforeTick(run_.frame() + 1);
                if (!frame()) return false;
            }
            marks_.push_back({s.name, run_.frame()});
            for (int i = 0; i < s.delay; ++i)
                if (!frame()) return false;
            if (s.tap) tap(*s.tap);
        }
        return true;
    }

    struct Mark {
        const char* name;
        int64_t frame;
    };
    const std::vector<Mark>& marks() const { return marks_; }

private:
    bool frame() { return run_.step(); }
    void tap(Vec2 at) {
        engine::Director::getInstance().queueTouchBegan(0, at);
        frame();
        engine::Director::getInstance().queueTouchEnded(0, at);
        frame();
    }

    host::SimRunner& run_;
    std::unique_ptr<engine::Bot> bot_;
    std::vector<Mark> marks_;
};

std::vector<Step> theFlow() {
    return {
        {"start screen", [] { return settledOn(en_StartScene); }, kStartLevels, 30},
        {"level selection", [] { return settledOn(en_LevelScene); }, kFirstCard, 30},
        // A new profile is shown how to play before its first level; a tap closes it.
        {"how to play", [] { return overlayOpen(en_HowToPlayLayer); }, kAnywhere, 60},
        {"level 0 in play", [] { return settledOn(en_GameScene) && playing(); }},
        {"level 0 result", [] { return overlayOpen(en_GameOverLayer); }, kResultContinue, 120, true,
         20000},
        {"level 1 in play", [] { return settledOn(en_GameScene) && playing(); }, kPauseButton, 60},
        {"pause board", [] { return overlayOpen(en_PauseBoard); }, kPauseMenu, 30},
        {"start screen again", [] { return settledOn(en_StartScene); }, kStartEndless, 30},
        {"endless in play", [] { return settledOn(en_GameScene) && playing(); }},
        {"endless end board", [] { return overlayOpen(en_EndlessEndBoard); }, std::nullopt, 60,
         false, 20000},
    };
}

}  // namespace

int main(int argc, char** argv) {
    const char* ticksFile = nullptr;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc) ticksFile = argv[++i];
    engine::setLogToStderr(false);

    host::SimOptions options;
    options.seed = 3;
    options.stats = true;
    host::SimRunner run(options, CANDYBOX_BENCH_ASSET_DIR);
    if (!run.start()) {
        std::fprintf(stderr, "bench_flow: %s\n", run.error().c_str());
        return 2;
    }
    Flow flow(run);
    const bool done = flow.play(theFlow());

    std::fputs(run.statsText().c_str(), stdout);
    std::printf("flow marks:");
    for (const Flow::Mark& m : flow.marks())
        std::printf(" %s@%lld", m.name, static_cast<long long>(m.frame));
    std::printf("\n");
    if (ticksFile) {
        if (std::FILE* f = std::fopen(ticksFile, "w")) {
            const std::vector<double>& ms = run.tickCpuMs();
            for (std::size_t i = 0; i < ms.size(); ++i) std::fprintf(f, "%zu %.4f\n", i + 1, ms[i]);
            std::fclose(f);
        }
    }
    return done ? 0 : 1;
}
