// The game booted on an asset root with one file broken: each data table missing, empty, cut
// short, not XML or holding words where numbers belong, a level without time or with a colour
// count out of range; every picture, sheet, particle plist and sound missing or cut short; the
// font missing. Each case plays the same path a player takes: the splash, the start screen, a
// stroke over the level cards, the first level, a few hundred frames of the greedy bot.
//
// Each case runs the whole runner in a child process of its own (the caches and tables are
// singletons that load once), on a copy of the built asset root made of links to the real files
// with the one broken file written in its place. A case passes when the child ends cleanly (no
// crash, no sanitizer report, no hang), the game went on (into play, or, where the level's own
// record is unusable, a clean refusal of that one level while the level screen goes on), and a
// log line names the broken file when the game tried to use it. The stand-ins the game uses for
// what a missing file would have given (the page mark's width, the configuration record, a
// level record) must each say so in the log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlMixerAudioEngine.h"
#include "engine/resource/FileUtils.h"
#include "host/sim/SimRunner.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 1100;
// An endless run left alone fills its box and ends with its board within this.
constexpr int kEndlessFrames = 1300;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Expect {
    Play,          // the level is played
    PlayOrRefuse,  // the level is played, or refused with a log line while the game goes on
    Refuse,        // the level is refused with a log line; the level screen goes on
    GoesOn,        // no crash and a game on screen; the broken file may keep the path from play
};

struct Case {
    std::string name;
    std::string file;     // relative to the asset root
    bool remove = false;  // missing, else replaced by `bytes`
    std::string bytes;
    Expect expect = Expect::GoesOn;
    std::string mustLog;  // a log line must hold this ("" = the file's name, if used)
};

struct Outcome {
    int status = 0;
    std::string finalDump;
    std::string endlessDump;  // the end of the untouched endless run that follows
    std::string logText;      // every log line seen in the dumps along the way
};

// The path through the menus: start screen at frame 400, a stroke over the cards (the page
// mark's width is measured), the first card, play, and the pause board at frame 1000.
std::string flowInput(const fs::path& dir) {
    std::string s =
        "400 down 360 540\n401 up 360 540\n"
        "470 down 300 1150\n471 move 340 1150\n472 move 380 1150\n473 move 420 1150\n"
        "474 up 420 1150\n"
        "520 down 166 1010\n521 up 166 1010\n"
        "1000 down 640 80\n1001 up 640 80\n";
    for (int f = 50; f <= kFrames; f += 50)
        s += std::to_string(f) + " dump " + (dir / ("d" + std::to_string(f) + ".json")).string() +
             "\n";
    return s;
}

// An asset root of links to the built one, with the case's file broken.
void makeRoot(const fs::path& root, const Case& c) {
    const fs::path real = testenv::assetRoot();
    for (const auto& e : fs::recursive_directory_iterator(real)) {
        const fs::path rel = fs::relative(e.path(), real);
        if (e.is_directory()) {
            fs::create_directories(root / rel);
        } else if (rel != fs::path(c.file)) {
            fs::create_symlink(e.path(), root / rel);
        }
    }
    if (!c.remove) std::ofstream(root / c.file, std::ios::binary) << c.bytes;
}

[[noreturn]] void runChild(const fs::path& dir) {
    alarm(300);  // a hang is a failure too
    engine::setLogToStderr(false);
    host::SimOptions o;
    o.seed = 3;
    o.frames = kFrames;
    o.autoplay = "greedy";
    o.profileDir = (dir / "profile").string();
    o.inputFile = (dir / "input.txt").string();
    o.dumpFile = (dir / "end.json").string();
    int code;
    {
        host::SimRunner run(o, (dir / "root").string());
        code = run.start() ? run.run() : 3;
    }
    // Then an endless run nobody touches, so the end-of-run board and its pictures are met.
    if (code == 0) {
        o.start = host::SimOptions::Start::Endless;
        o.frames = kEndlessFrames;
        o.autoplay.clear();
        o.inputFile = (dir / "endless.txt").string();
        o.dumpFile = (dir / "endless.json").string();
        host::SimRunner run(o, (dir / "root").string());
        code = run.start() ? run.run() : 4;
    }
    _exit(code);
}

// Runs every case, a few children at a time.
std::vector<Outcome> runAll(const std::vector<Case>& cases) {
    const fs::path base = testenv::makeTempDir("candybox-bad-files");
    const int parallel = std::max(2, int(sysconf(_SC_NPROCESSORS_ONLN)));
    std::vector<Outcome> out(cases.size());
    std::map<pid_t, std::size_t> running;
    auto reap = [&] {
        int status = 0;
        pid_t pid = wait(&status);
        if (pid <= 0) return;
        std::size_t i = running[pid];
        running.erase(pid);
        const fs::path dir = base / std::to_string(i);
        out[i].status = status;
        out[i].finalDump = readFile(dir / "end.json");
        out[i].endlessDump = readFile(dir / "endless.json");
        for (int f = 50; f <= kFrames; f += 50)
            out[i].logText += readFile(dir / ("d" + std::to_string(f) + ".json"));
        for (int f = 50; f <= kEndlessFrames; f += 50)
            out[i].logText += readFile(dir / ("e" + std::to_string(f) + ".json"));
        std::error_code ec;
        fs::remove_all(dir, ec);
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const fs::path dir = base / std::to_string(i);
        fs::create_directories(dir / "root");
        makeRoot(dir / "root", cases[i]);
        std::ofstream(dir / "input.txt") << flowInput(dir);
        std::ofstream endless(dir / "endless.txt");
        for (int f = 50; f <= kEndlessFrames; f += 50)
            endless << f << " dump " << (dir / ("e" + std::to_string(f) + ".json")).string()
                    << "\n";
        while (int(running.size()) >= parallel) reap();
        pid_t pid = fork();
        if (pid == 0) runChild(dir);
        running[pid] = i;
    }
    while (!running.empty()) reap();
    return out;
}

bool has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// Checks one outcome; answers "" or what went wrong.
std::string verdict(const Case& c, const Outcome& o) {
    if (WIFSIGNALED(o.status))
        return "the game died of signal " + std::to_string(WTERMSIG(o.status));
    if (!WIFEXITED(o.status) || WEXITSTATUS(o.status) != 0)
        return "the runner exited with " + std::to_string(WEXITSTATUS(o.status));
    // In play, paused by the flow's last tap, or over.
    const bool playing = has(o.finalDump, "\"scene\": 4") &&
                         (has(o.finalDump, "\"state\": 3") || has(o.finalDump, "\"state\": 4") ||
                          has(o.finalDump, "\"state\": 5"));
    const bool refused = has(o.logText, "game scene refused");
    const bool onLevels = has(o.finalDump, "\"scene\": 8");
    switch (c.expect) {
        case Expect::Play:
            if (!playing) return "the level was not in play at the end";
            break;
        case Expect::Refuse:
            if (!refused || !onLevels) return "the level was not refused cleanly";
            break;
        case Expect::PlayOrRefuse:
            if (!playing && !(refused && onLevels)) return "neither played nor refused cleanly";
            break;
        case Expect::GoesOn:
            if (!has(o.finalDump, "\"scene\": ")) return "no scene at the end";
            break;
    }
    // The endless run needs no level record: it must fill up and show its board whatever broke.
    if (!has(o.endlessDump, "\"overlays\": [\n    32") && !has(o.endlessDump, "\"overlays\": [32"))
        return "the endless run did not end on its board";
    if (!c.mustLog.empty() && !has(o.logText, c.mustLog))
        return "no log line holding '" + c.mustLog + "'";
    return "";
}

// The log lines of a dump, for a failure message.
std::string logOf(const std::string& dump) {
    std::size_t at = dump.find("\"log\"");
    return at == std::string::npos ? "(no dump)" : dump.substr(at, 4000);
}

std::string withFirstRecordField(const std::string& xml, const std::string& field,
                                 const std::string& value) {
    const std::string open = "<" + field + ">", close = "</" + field + ">";
    std::size_t a = xml.find(open);
    std::size_t b = xml.find(close, a);
    if (a == std::string::npos || b == std::string::npos) return xml;
    return xml.substr(0, a + open.size()) + value + xml.substr(b);
}

// Every value of every field replaced by a word.
std::string withWordsForNumbers(const std::string& xml) {
    std::string out;
    bool inText = false;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        char ch = xml[i];
        if (ch == '<') inText = false;
        if (inText && ch >= '0' && ch <= '9') {
            out += "x";
            continue;
        }
        out += ch;
        if (ch == '>') inText = true;
    }
    return out;
}

}  // namespace

TEST(BadFiles, DataTables) {
    const std::string xmlDir = testenv::assetRoot() + "/xml/";
    struct Table {
        const char* file;
        Expect broken;  // when the table is unusable
        const char* logWhenMissing;
    } tables[] = {
        {"xml/conf_game.xml", Expect::Play, "no game configuration record 0"},
        {"xml/conf_pass.xml", Expect::Refuse, "game scene refused"},
        {"xml/sounds.xml", Expect::Play, "sounds.xml"},
    };
    std::vector<Case> cases;
    for (const Table& t : tables) {
        const std::string good = readFile(testenv::assetRoot() + "/" + t.file);
        ASSERT_FALSE(good.empty()) << t.file;
        const std::string f = t.file;
        cases.push_back({f + " missing", f, true, "", t.broken, t.logWhenMissing});
        cases.push_back({f + " empty", f, false, "", t.broken, t.logWhenMissing});
        // Cut in the middle: the records before the cut may stand, the rest is lost.
        Expect cut = t.broken == Expect::Refuse ? Expect::PlayOrRefuse : t.broken;
        cases.push_back({f + " cut short", f, false, good.substr(0, good.size() / 2), cut, ""});
        cases.push_back({f + " not XML", f, false, "\x89PNG\r\n\x1a\n not a table", t.broken,
                         t.logWhenMissing});
        cases.push_back({f + " words for numbers", f, false, withWordsForNumbers(good),
                         t.broken == Expect::Refuse ? Expect::Refuse : Expect::Play, ""});
    }
    const std::string pass = readFile(xmlDir + "conf_pass.xml");
    const std::string f = "xml/conf_pass.xml";
    cases.push_back({"level 0 with P_Time 0", f, false, withFirstRecordField(pass, "P_Time", "0"),
                     Expect::Refuse, "has no time"});
    cases.push_back({"level 0 with P_Time -5", f, false, withFirstRecordField(pass, "P_Time", "-5"),
                     Expect::Refuse, "has no time"});
    cases.push_back({"level 0 with P_CandyType 0", f, false,
                     withFirstRecordField(pass, "P_CandyType", "0"), Expect::Play,
                     "candy types out of 1..5"});
    cases.push_back({"level 0 with P_CandyType 9", f, false,
                     withFirstRecordField(pass, "P_CandyType", "9"), Expect::Play,
                     "candy types out of 1..5"});
    cases.push_back({"level 0 with P_ScoreAim 0", f, false,
                     withFirstRecordField(pass, "P_ScoreAim", "0"), Expect::PlayOrRefuse, ""});

    std::vector<Outcome> outcomes = runAll(cases);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string why = verdict(cases[i], outcomes[i]);
        EXPECT_EQ(why, "") << cases[i].name << "\n" << logOf(outcomes[i].finalDump);
    }
}

TEST(BadFiles, EveryPictureSheetPlistSoundAndTheFont) {
    std::vector<Case> cases;
    const fs::path real = testenv::assetRoot();
    const std::set<std::string> kinds = {".png", ".jpg", ".plist", ".wav", ".ogg", ".ttc", ".ttf"};
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(real))
        if (e.is_regular_file() && kinds.count(e.path().extension().string()))
            files.push_back(fs::relative(e.path(), real).string());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 50u) << "the asset root looks incomplete";
    for (const std::string& f : files) {
        const std::string good = readFile(real / f);
        // The page mark's width drives the swipe: without the picture a stand-in width is used.
        std::string must = f == "images/game/page_mark1.png" ? "stand-in size: " + f : "";
        cases.push_back({f + " missing", f, true, "", Expect::GoesOn, must});
        if (f.ends_with(".ttc") || f.ends_with(".ttf")) continue;
        cases.push_back(
            {f + " cut short", f, false, good.substr(0, good.size() / 3), Expect::GoesOn, must});
    }

    std::vector<Outcome> outcomes = runAll(cases);
    std::vector<std::string> unseen, kept;
    int played = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Outcome& o = outcomes[i];
        EXPECT_EQ(verdict(c, o), "") << c.name << "\n" << logOf(o.finalDump);
        if (has(o.finalDump, "\"scene\": 4"))
            ++played;
        else
            kept.push_back(c.name);
        // A file the path used must be named when it is broken.
        if (!has(o.logText, c.file)) unseen.push_back(c.name);
    }
    // Missing and cut short, the same file is asked for: named in one case, it must be named in
    // the other too.
    std::map<std::string, int> namedVariants, variants;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ++variants[cases[i].file];
        if (has(outcomes[i].logText, cases[i].file)) ++namedVariants[cases[i].file];
    }
    // A JPEG cut short still decodes (its lower part grey), as libjpeg allows; that is a
    // picture, not a fault.
    for (const auto& [file, n] : namedVariants) {
        if (!file.ends_with(".jpg")) {
            EXPECT_EQ(n, variants[file]) << file << " is broken silently in one of its cases";
        }
    }

    // What the run says about itself, for the report: files this path never touched (their
    // loss is silent here because nothing asked for them), and breaks that kept it from a level.
    std::printf("%zu cases, %d reached the level\n", cases.size(), played);
    std::printf("not named in the log (unused on this path):\n");
    for (const std::string& n : unseen) std::printf("  %s\n", n.c_str());
    std::printf("kept from the level:\n");
    for (const std::string& n : kept) std::printf("  %s\n", n.c_str());
}

// The runs above play through the recording stand-in, which never opens a sound; here the real
// mixer (on SDL's dummy device) meets each sound missing or cut short, as music and as effect.
TEST(BadFiles, EverySoundMissingOrCutThroughTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::setLogToStderr(false);
    const fs::path real = testenv::assetRoot();
    std::vector<std::string> sounds;
    for (const auto& e : fs::directory_iterator(real / "sounds"))
        sounds.push_back("sounds/" + e.path().filename().string());
    std::sort(sounds.begin(), sounds.end());
    ASSERT_FALSE(sounds.empty());
    const fs::path base = testenv::makeTempDir("candybox-bad-sounds");
    int n = 0;
    for (const std::string& f : sounds) {
        for (bool missing : {true, false}) {
            SCOPED_TRACE(f + (missing ? " missing" : " cut short"));
            Case c{f, f, missing, missing ? "" : readFile(real / f).substr(0, 60), Expect::GoesOn,
                   ""};
            const fs::path root = base / std::to_string(n++);
            fs::create_directories(root);
            makeRoot(root, c);
            engine::FileUtils::getInstance().setAssetRoot(root.string());
            std::unique_ptr<engine::SdlMixerAudioEngine> mixer =
                engine::SdlMixerAudioEngine::create();
            if (!mixer) GTEST_SKIP() << "no SDL audio driver, not even the dummy one";
            engine::clearRecentLogLines();
            mixer->preloadEffect(f);
            mixer->playEffect(f, false, 1, 0, 1);
            mixer->playBackgroundMusic(f, true);
            mixer->pauseBackgroundMusic();
            mixer->resumeBackgroundMusic();
            mixer->stopBackgroundMusic();
            mixer->stopAllEffects();
            bool named = false;
            for (const std::string& l : engine::recentLogLines()) named = named || has(l, f);
            // Missing, it must be named; cut short, SDL may still take what is there.
            if (missing) {
                EXPECT_TRUE(named);
            }
        }
    }
    engine::FileUtils::getInstance().setAssetRoot(real.string());
}
