/*
 * Plays the game frame by frame in this process and collects what the dump and the statistics
 * report. start() puts process-wide pieces in place (log, director, store folder, audio engine,
 * host) and then builds the app and the driver; step() has the driver run one frame, takes the
 * outputs due on it and lets the driver finish; run() repeats that up to the planned frame. Files
 * that cannot be written do not stop the run but gather in writeFailures_, which decides the exit
 * code. The destructor undoes the process-wide changes in a fixed order, so that nothing is left
 * pointing at the dead runner.
 */
#include "host/sim/SimRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <unistd.h>

#include "app/GameApp.h"
#include "audio/AudioManager.h"
#include "data/Language.h"
#include "engine/Director.h"
#include "engine/app/BotRegistry.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "engine/platform/headless/ScriptedInput.h"
#include "engine/platform/sdl/Screenshot.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "frame/SceneManager.h"
#include "gameplay/GameRules.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameView.h"
#include "host/sim/GameDump.h"
#include "host/sim/InputScript.h"
#include "host/sim/JsonWriter.h"

namespace fs = std::filesystem;

namespace host {
namespace {

// Game modes of the player profile.
constexpr unsigned kLevelMode = 1;
constexpr unsigned kEndlessMode = 2;

// Wall clock time in nanoseconds, so that even runs started shortly after one another get
// different seeds.
uint64_t clockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// mkdtemp replaces the six X characters in place and creates the folder, hence the writable,
// null-terminated copy of the template. Answers an empty string when the folder cannot be made.
std::string makeTempProfile() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string tmpl = (base / "candybox-sim-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

// Counts the node itself and everything below it. The node must not be null.
int particlesUnder(const engine::Node* node) {
    int n = 0;
    if (auto* ps = dynamic_cast<const engine::ParticleSystem*>(node)) n += ps->getParticleCount();
    for (const auto& child : node->getChildren()) n += particlesUnder(child.get());
    return n;
}

// Nearest-rank percentile: the answer is a measured value, not a mean of two. With 10 values, p
// 0.5 gives rank 5, the fifth smallest, and p 0.99 gives ceil(9.9) = 10, the largest. The clamp
// keeps the rank within 1 and the size, so the index stays valid even for p 0. The vector is taken
// by value because sorting must not disturb the caller's order.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t rank = std::size_t(std::ceil(p * double(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

}  // namespace

// Only stores its arguments; nothing outside the object changes before start().
SimRunner::SimRunner(SimOptions options, std::string assetRoot)
    : options_(std::move(options)), assetRoot_(std::move(assetRoot)) {}

// started_ is set once the profile is ready, so a start that failed earlier has nothing to undo,
// while one that failed later is still taken down in full.
SimRunner::~SimRunner() {
    if (!started_) return;
    // The driver goes first: it was given plain pointers to the app and the input, and its tick
    // callback uses bot_.
    driver_.reset();
    bot_.reset();
    screenshot_.reset();
    // The scene goes while the store, the audio stand-in and the host are still in place.
    engine::Director::getInstance().reset();
    engine::AutoreleasePool::instance().drain();
    app_.reset();
    // The observer captured this runner, so it must not outlive it.
    AudioManager::getInstance()->setPlayObserver(nullptr);
    // Cleared only while it is still this runner's host, so that a host set by someone else stays.
    if (&engine::Host::get() == &host_) engine::Host::setCurrent(nullptr);
    // The stand-in reads this runner's frame count; the silent engine needs nothing.
    engine::AudioEngine::setInstance(nullptr);
    audio_ = nullptr;
    // Closes the store file before its folder goes.
    engine::KeyValueStore::setStoreFolder(profileDir_);
    // Only a temporary folder is removed; one given with --profile keeps its saved data. The error
    // code keeps a failed removal from throwing out of the destructor.
    if (ownsProfile_) {
        std::error_code ec;
        fs::remove_all(profileDir_, ec);
    }
}

bool SimRunner::prepareProfile() {
    if (options_.profileDir.empty()) {
        profileDir_ = makeTempProfile();
        ownsProfile_ = !profileDir_.empty();
        if (!ownsProfile_) error_ = "cannot make a temporary profile folder";
        return ownsProfile_;
    }
    profileDir_ = options_.profileDir;
    std::error_code ec;
    // The result is not looked at, since the check below decides: a folder that exists already is
    // fine, and a path that names a file fails there.
    fs::create_directories(profileDir_, ec);
    if (!fs::is_directory(profileDir_, ec)) {
        error_ = "--profile " + profileDir_ + ": not a folder that can be used";
        return false;
    }
    return true;
}

// A failed start sets failed_, after which step() runs nothing and run() answers 2. Calling
// start() again on a running game answers false but leaves failed_ alone, so the run can go on.
bool SimRunner::start() {
    if (started_) {
        error_ = "the run has started already";
        return false;
    }
    bool ok = startRun();
    failed_ = !ok;
    return ok;
}

// The asset root, the input script and the profile are checked first, because they can fail before
// any process-wide state has changed. From started_ = true on, the destructor cleans up whatever
// was reached.
bool SimRunner::startRun() {
    if (assetRoot_.empty()) {
        error_ =
            "no asset root found (looked beside the binary, in the build folder and in the "
            "installed data folder)";
        return false;
    }
    std::vector<engine::ScriptedEvent> events;
    if (!options_.inputFile.empty()) {
        InputScriptResult script = readInputScript(options_.inputFile);
        if (!script.ok()) {
            error_ = script.error;
            return false;
        }
        events = std::move(script.events);
    }
    if (!prepareProfile()) return false;
    started_ = true;

    // The game's log goes into the dump, not to the terminal.
    engine::setLogToStderr(false);
    engine::clearRecentLogLines();
    engine::Director::getInstance().reset();
    engine::FileUtils::getInstance().setAssetRoot(assetRoot_);
    engine::KeyValueStore::setStoreFolder(profileDir_);
    // The callback may be called before driver_ exists; frame() answers 0 until then.
    auto audio =
        std::make_unique<engine::RecordingAudioEngine>([this] { return uint64_t(frame()); });
    // The engine takes ownership on the next line, so only a plain pointer is kept for clearing
    // its record.
    audio_ = audio.get();
    engine::AudioEngine::setInstance(std::move(audio));
    engine::Host::setCurrent(&host_);
    // kind is a C string; wrapping it in a string_view compares the text rather than the pointers.
    // frame and id are narrowed to fit the small AudioPlay record.
    AudioManager::getInstance()->setPlayObserver([this](const char* kind, int id) {
        audioPlays_.push_back({uint32_t(frame()), int16_t(id), std::string_view(kind) == "music"});
    });

    seed_ = options_.seed.value_or(clockSeed());
    srand48(long(seed_));
    // Logged so that a run without --seed can be repeated by passing this number.
    engine::log("candybox-sim: seed %llu", static_cast<unsigned long long>(seed_));

    // Set before the app is made, so that the app starts with this language; --lang goes before
    // the environment.
    Language::setSystem(options_.language.value_or(Language::fromEnvironment()));
    input_ = std::make_unique<engine::ScriptedInput>(std::move(events));
    lastInputFrame_ = input_->lastFrame();
    app_ = std::make_unique<GameApp>();
    driver_ = std::make_unique<engine::HeadlessDriver>(app_.get(), input_.get());
    driver_->setMeasureTicks(options_.stats);

    // The menu takes the app's normal launch, while the other starts only prepare it and enter the
    // game directly. In that case a refusal is told apart by whether a game scene factory is
    // registered: with one, the level is at fault.
    if (options_.start == SimOptions::Start::Menu) {
        app_->applicationDidFinishLaunching();
    } else {
        app_->prepare();
        bool endless = options_.start == SimOptions::Start::Endless;
        if (!app_->startGameDirectly(endless ? kEndlessMode : kLevelMode,
                                     unsigned(options_.levelIndex))) {
            std::string what = endless ? "endless" : "level:" + std::to_string(options_.levelIndex);
            error_ = SceneManager::getInstance()->hasFactory(en_GameScene)
                         ? "--start " + what + ": no such level"
                         : "--start " + what +
                               ": this build has no game scene yet (only --start menu works)";
            return false;
        }
    }
    if (!options_.autoplay.empty()) {
        // Options filled in by code rather than parsed can carry any name, so an unknown bot is
        // caught here as well.
        bot_ = engine::BotRegistry::create(options_.autoplay, options_.autoplayEvery);
        if (!bot_) {
            error_ = "--autoplay " + options_.autoplay + ": this build has no such bot yet";
            return false;
        }
        driver_->setBeforeTick([this](int64_t f) { bot_->beforeTick(f); });
    }
    return true;
}

int64_t SimRunner::frame() const {
    return driver_ ? driver_->frame() : 0;
}

bool SimRunner::ended() const {
    return engine::Director::getInstance().isEnded();
}

// With a last input event at frame 40 and a screenshot at 90 the plan is 90 frames; with neither
// it is 1. An explicit --frames wins over both.
int64_t SimRunner::plannedFrames() const {
    if (options_.frames) return *options_.frames;
    int64_t last = std::max<int64_t>(lastInputFrame_, 1);
    for (const SimOptions::Screenshot& s : options_.screenshots) last = std::max(last, s.frame);
    return last;
}

// Outputs are taken between runFrame and finishFrame, so they show the frame just run. A frame in
// which the game ends still answers true; the next call answers false.
bool SimRunner::step() {
    if (failed_ || !driver_ || ended()) return false;
    std::vector<std::string> dumps;
    driver_->runFrame(dumps);
    afterFrame(dumps);
    driver_->finishFrame();
    return true;
}

int64_t SimRunner::runFrames(int64_t n) {
    int64_t ran = 0;
    while (ran < n && step()) ++ran;
    return ran;
}

// A frame counts as stuck only while the game is in its playing state and no piece can be popped.
// Five stuck frames in a row bring the streak to 5; the next frame with a possible pop or another
// state sets it to 0, and the longest stays 5. Without a game view the streak is left as it was.
void SimRunner::sampleCounts() {
    if (auto view = GameView::ofRunningScene()) {
        peakPieces_ = std::max(peakPieces_, view->pieces.size());
        std::vector<gamerules::PieceAt> pieces;
        for (const GameView::Piece& p : view->pieces) pieces.push_back({{p.x, p.y}, p.type});
        bool stuck = view->state == GameScene::kStatePlaying && !gamerules::anyPop(pieces);
        noPopFrames_ = stuck ? noPopFrames_ + 1 : 0;
        longestNoPop_ = std::max(longestNoPop_, noPopFrames_);
    }
    // Particles are counted in whatever scene is running, so menus add to the peak too.
    if (engine::Scene* running = engine::Director::getInstance().getRunningScene())
        peakParticles_ = std::max(peakParticles_, particlesUnder(running));
}

void SimRunner::afterFrame(const std::vector<std::string>& dumps) {
    int64_t f = frame();
    // The dump lists the plays the audio manager let through (audioPlays_); the stand-in's own
    // record of every request is not read here and would only grow for the length of the run.
    if (audio_) audio_->clear();
    // Walks the scene and tests the pieces on every frame, so it is done only when asked for.
    if (options_.stats) sampleCounts();
    // The draw comes before the write, so that the byte tells the reader the drawing step is over.
    // A failed write is recorded and the run goes on.
    if (f == 1 && options_.firstFrameFd >= 0) {
        if (!screenshot_) screenshot_ = std::make_unique<engine::Screenshot>();
        if (screenshot_->ok()) screenshot_->capture(driver_->draw());
        const char byte = '1';
        if (write(options_.firstFrameFd, &byte, 1) != 1)
            writeFailures_.push_back("--first-frame-fd: cannot write");
    }
    for (const SimOptions::Screenshot& s : options_.screenshots)
        if (s.frame == f) writeScreenshot(s.path);
    for (const std::string& path : dumps) writeDump(path);
}

// The renderer is made on first use and then shared by later captures. why stays empty when the
// capture itself fails, which is how the message comes to say that drawing failed.
bool SimRunner::writeScreenshot(const std::string& path) {
    if (!screenshot_) screenshot_ = std::make_unique<engine::Screenshot>();
    std::string why;
    if (!screenshot_->ok()) {
        why = "no software renderer";
    } else if (screenshot_->capture(driver_->draw()) && screenshot_->savePng(path, &why)) {
        return true;
    }
    writeFailures_.push_back("screenshot " + path + " at frame " + std::to_string(frame()) +
                             " not written: " + (why.empty() ? "drawing failed" : why));
    return false;
}

// An existing file is replaced, so of two dumps to one path the later remains. The flush pushes
// buffered bytes out before the stream is tested, so a failed open, write or flush all end in the
// same message.
bool SimRunner::writeDump(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string json = dumpJson();
    out << json << '\n';
    out.flush();
    if (out) return true;
    writeFailures_.push_back("dump " + path + " at frame " + std::to_string(frame()) +
                             " not written");
    return false;
}

// writeGameState adds its keys to the object opened here, so it has to be called between
// beginObject and the final endObject.
std::string SimRunner::dumpJson() const {
    JsonWriter w(2);
    w.beginObject();
    writeGameState(w, frame());

    w.key("audio").beginArray();
    for (const AudioPlay& a : audioPlays_)
        w.beginObject()
            .key("frame")
            .value(int64_t(a.frame))
            .key("kind")
            .value(a.music ? "music" : "effect")
            .key("id")
            .value(int(a.id))
            .endObject();
    w.endArray();

    w.key("host").beginObject().key("exit_requested").value(host_.exitRequested()).endObject();

    w.key("log").beginArray();
    for (const std::string& line : engine::recentLogLines()) w.value(line);
    w.endArray();
    w.endObject();
    return w.str();
}

namespace {

// Gives, for example, "frame 12, 5.250 ms: a; b" and a line break: the first note follows a colon,
// later ones a semicolon, and without notes the line ends after the time.
std::string describeTick(const engine::HeadlessDriver::NotedTick& t) {
    char head[96];
    std::snprintf(head, sizeof head, "frame %lld, %.3f ms", static_cast<long long>(t.frame),
                  t.cpuMs);
    std::string line = head;
    const char* separator = ": ";
    for (const std::string& note : t.notes) {
        line += separator + note;
        separator = "; ";
    }
    return line + "\n";
}

}  // namespace

// Answers by reference, so before a driver exists it needs an empty vector that outlives the call.
const std::vector<double>& SimRunner::tickCpuMs() const {
    static const std::vector<double> none;
    return driver_ ? driver_->tickCpuMs() : none;
}

std::string SimRunner::statsText() const {
    const std::vector<double>& ms = tickCpuMs();
    char buf[256];
    double maxMs = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    std::snprintf(buf, sizeof buf,
                  "frames %lld, ticks %zu\ntick cpu ms: median %.3f, p99 %.3f, max %.3f\n"
                  "peak pieces %zu, peak particles %d\n"
                  "longest stretch of play with nothing to pop: %d frames\n",
                  static_cast<long long>(frame()), ms.size(), percentile(ms, 0.5),
                  percentile(ms, 0.99), maxMs, peakPieces_, peakParticles_, longestNoPop_);
    std::string text = buf;
    // Stops here when nothing was measured, since there is no worst tick to describe.
    if (!driver_ || ms.empty()) return text;
    text += "worst tick: " + describeTick(driver_->worstTick());
    // Strictly over the limit. The list below can be longer than this count, because it also holds
    // quicker ticks that built a screen or decoded a picture.
    const auto over = std::count_if(
        ms.begin(), ms.end(), [](double t) { return t > engine::HeadlessDriver::kSlowTickMs; });
    std::snprintf(buf, sizeof buf, "ticks over %.0f ms: %lld\n",
                  engine::HeadlessDriver::kSlowTickMs, static_cast<long long>(over));
    text += buf;
    text += "ticks over that or building a screen or decoding a picture:\n";
    for (const auto& t : driver_->notedTicks()) text += "  " + describeTick(t);
    return text;
}

// Starts the game if that has not been done, and otherwise goes on from the current frame: after
// runFrames(10) with 60 planned, 50 more are run. The loop also ends when step() has nothing left
// to run.
int SimRunner::run() {
    if (failed_ || (!started_ && !start())) return 2;
    int64_t planned = plannedFrames();
    while (frame() < planned && step()) {
    }
    // If the game ends at frame 40, a screenshot asked for at 90 is reported as missing and the
    // exit code becomes 1. The final dump is still written.
    for (const SimOptions::Screenshot& s : options_.screenshots)
        if (s.frame > frame())
            writeFailures_.push_back(
                "screenshot " + s.path + " at frame " + std::to_string(s.frame) +
                " not taken: the game ended at frame " + std::to_string(frame()));
    if (!options_.dumpFile.empty()) writeDump(options_.dumpFile);
    return writeFailures_.empty() ? 0 : 1;
}

}  // namespace host
