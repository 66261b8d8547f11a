// The game process killed with SIGKILL in the middle of play, again and again on one profile.
//
// Each round starts candybox-sim on the shared profile with the greedy bot, taps on the three skill
// buttons and a dump to its standard output every few frames. The dumps are how the child reports
// what it has set: a dump of frame F lists every key in the store after frame F. The test reads
// them as they come, and once the child is past a frame drawn at random it kills the child, which
// by then is somewhere in the frames after F. Then: the store opens on the file (not moved aside,
// not in memory), every key any child ever reported is there, the keys that only rise have not
// gone down, and the next child boots on the profile and reports them all in its first dump.
//
// CANDYBOX_KILLS sets the number of rounds (default 20); CANDYBOX_KILL_SEED the random seed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/Process.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

struct Dump {
    long long frame = -1;
    std::map<std::string, long long> store;  // bools as 0/1
};

// The "store" object and the frame of one dump. The runner writes each key on its own line
// ("    "key": value,"), two levels in; keys are the game's own plain names.
std::optional<Dump> parseDump(const std::string& text) {
    Dump d;
    std::size_t f = text.find("\"frame\": ");
    std::size_t s = text.find("\"store\": {");
    if (f == std::string::npos || s == std::string::npos) return std::nullopt;
    d.frame = std::atoll(text.c_str() + f + 9);
    std::size_t end = text.find('}', s);
    std::string body = text.substr(s + 10, end - s - 10);
    std::size_t pos = 0;
    while ((pos = body.find('"', pos)) != std::string::npos) {
        std::size_t close = body.find('"', pos + 1);
        std::string key = body.substr(pos + 1, close - pos - 1);
        std::size_t colon = body.find(':', close);
        std::string value =
            body.substr(colon + 1, body.find_first_of(",\n", colon + 2) - colon - 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        d.store[key] = value == "true" ? 1 : value == "false" ? 0 : std::atoll(value.c_str());
        pos = body.find('\n', colon);
        if (pos == std::string::npos) break;
    }
    return d;
}

// Keys whose value the game never lowers.
bool onlyRises(const std::string& key) {
    return key == "levelNum" || key == "noend_highest_score" || key.rfind("level_star_", 0) == 0 ||
           key.rfind("pass_score_", 0) == 0;
}

class Child {
public:
    Child(const std::vector<std::string>& args, const std::string& errFile) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, 2);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        in_ = fdopen(fds[0], "r");
    }
    ~Child() {
        kill();
        if (in_) fclose(in_);
    }

    // The next whole dump, or nothing when the child's output ended.
    std::optional<Dump> next() {
        std::string text;
        char line[4096];
        while (in_ && fgets(line, sizeof line, in_)) {
            text += line;
            if (std::string(line) == "}\n") return parseDump(text);
        }
        return std::nullopt;
    }

    // Answers the wait status.
    int kill() {
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    FILE* in_ = nullptr;
};

std::string writeInput(const fs::path& file, std::mt19937& rng, int frames, int dumpEvery) {
    std::ofstream out(file);
    const int skillX[] = {80, 210, 335};
    // Skill taps from just after the ready-go sign on, now and then, between the bot's taps.
    for (int f = 90 + int(rng() % 60); f < frames; f += 40 + int(rng() % 120)) {
        int x = skillX[rng() % 3];
        out << f << " down " << x << " 90\n" << f + 1 << " up " << x << " 90\n";
    }
    for (int f = dumpEvery; f <= frames; f += dumpEvery) out << f << " dump /dev/stdout\n";
    return file.string();
}

}  // namespace

TEST(KillDurability, EveryReportedKeySurvivesSigkillAtRandomFrames) {
    const int rounds = envInt("CANDYBOX_KILLS", 20);
    std::mt19937 rng(uint32_t(envInt("CANDYBOX_KILL_SEED", 20261223)));
    engine::setLogToStderr(false);
    const std::string profile = testenv::makeTempDir("candybox-kill");
    const fs::path work = testenv::makeTempDir("candybox-kill-work");
    const std::string sim = process::binary("candybox-sim");

    std::map<std::string, long long> reported;  // every key any child reported, at its highest
    int roundsWithSkill = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Skills to spend in every round, as a player who has earned some: the counts are what
        // the test itself sets, so they count as reported too.
        {
            engine::KeyValueStore topUp(profile);
            for (const char* key : {"count_bomb", "count_magic", "count_stick"}) {
                topUp.setIntegerForKey(key, 20);
                reported[key] = 20;
            }
            topUp.flush();
        }
        const int frames = 2400;
        const int dumpEvery = 10 + int(rng() % 11);
        const int level = int(rng() % 46);  // 45 is an endless run
        const std::string start = level == 45 ? "endless" : "level:" + std::to_string(level);
        const std::string input =
            writeInput(work / ("input" + std::to_string(round)), rng, frames, dumpEvery);
        const long long killAfter = 20 + rng() % (frames - 200);
        Child child({sim, "--profile", profile, "--seed", std::to_string(rng()), "--start", start,
                     "--frames", std::to_string(frames), "--autoplay", "greedy", "--input", input},
                    (work / "stderr").string());

        bool first = true;
        bool usedSkill = false;
        std::map<std::string, long long> lastSeen;
        for (;;) {
            std::optional<Dump> d = child.next();
            if (!d) {
                int st = child.kill();
                FAIL() << "the child ended before it was killed ("
                       << (WIFEXITED(st) ? "exit " + std::to_string(WEXITSTATUS(st))
                                         : "signal " + std::to_string(WTERMSIG(st)))
                       << "); its errors: "
                       << process::run("cat " + process::quote((work / "stderr").string())).out;
            }
            if (first) {
                // The profile reads back: the new child sees every key the killed ones set.
                for (const auto& [key, value] : reported) {
                    ASSERT_TRUE(d->store.count(key)) << key << " lost by the kill before";
                    if (onlyRises(key)) {
                        EXPECT_GE(d->store.at(key), value) << key;
                    }
                }
                first = false;
            }
            for (const auto& [key, value] : d->store) {
                if (key.rfind("count_", 0) == 0 && lastSeen.count(key) && value < lastSeen[key])
                    usedSkill = true;
                lastSeen[key] = value;
                long long& best = reported[key];
                best = onlyRises(key) ? std::max(best, value) : value;
            }
            if (d->frame >= killAfter) break;
        }
        roundsWithSkill += usedSkill;
        int status = child.kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child was not running when it was killed (status " << status << ")";

        // Opened the way the game opens it: on the file, nothing moved aside.
        for (const auto& e : fs::directory_iterator(profile)) {
            ASSERT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
        }
        engine::KeyValueStore store(profile);
        ASSERT_FALSE(store.isInMemory());
        std::map<std::string, long long> onDisk;
        for (const auto& e : store.entries()) onDisk[e.key] = e.value;
        for (const auto& [key, value] : reported) {
            ASSERT_TRUE(onDisk.count(key)) << key << " was reported set and is gone";
            if (onlyRises(key)) {
                EXPECT_GE(onDisk[key], value) << key;
            }
        }
    }
    // The rounds really used skills, not only popped candies (a count fell while a child ran);
    // a round killed before its first skill tap has none.
    if (rounds >= 8) {
        EXPECT_GE(roundsWithSkill, rounds / 4);
    }
    std::printf("kill rounds %d, keys reported %zu, rounds that used a skill %d\n", rounds,
                reported.size(), roundsWithSkill);
}
