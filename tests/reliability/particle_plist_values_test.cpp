// Particle plists whose numbers parse but make no sense: the emitter is refused with a log line or
// runs with the value taken as absent; it never converts an out-of-range number to an int (a
// fault the sanitizers report) nor reserves memory for billions of particles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/resource/FileUtils.h"
#include "support/TestEnv.h"

namespace {

// Writes each table row out as a plist of its own, loads it as a particle emitter and compares the
// outcome with the row's flag. A refused row must leave a log line naming its file; an accepted
// one is run for 120 ticks and drawn once. The rows share one asset root and one log buffer, so
// file names are numbered and the buffer is cleared before each load.
struct Case {
    const char* name;
    const char* body;  // the dict's entries
    bool created;
};

// The refused rows all spoil maxParticles itself; the accepted ones ask for 50 particles and spoil
// another field. 1e300 fits a double but not a float, and inf plus -inf is NaN.
const Case kCases[] = {
    {"count beyond int", "<key>maxParticles</key><real>1e20</real>", false},
    {"count not a number", "<key>maxParticles</key><real>nan</real>", false},
    {"count infinite", "<key>maxParticles</key><real>inf</real>", false},
    {"count of billions", "<key>maxParticles</key><integer>2000000000</integer>", false},
    {"count negative", "<key>maxParticles</key><integer>-5</integer>", false},
    {"rate beyond int per tick",
     "<key>maxParticles</key><integer>50</integer><key>emissionRate</key><real>1e30</real>", true},
    {"rate not a number",
     "<key>maxParticles</key><integer>50</integer><key>emissionRate</key><real>nan</real>", true},
    {"life infinite",
     "<key>maxParticles</key><integer>50</integer><key>particleLifespan</key><real>inf</real>"
     "<key>particleLifespanVariance</key><real>-inf</real>",
     true},
    {"huge sizes and speeds",
     "<key>maxParticles</key><integer>50</integer><key>startParticleSize</key><real>1e300</real>"
     "<key>speed</key><real>-1e300</real><key>duration</key><real>1e300</real>",
     true},
};

}  // namespace

TEST(ParticlePlistValues, NonsenseNumbersAreRefusedOrTakenAsAbsent) {
    engine::setLogToStderr(false);
    const std::string root = testenv::makeTempDir("candybox-particle-values");
    engine::FileUtils::getInstance().setAssetRoot(root);
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string name = "p" + std::to_string(n++) + ".plist";
        // The unnamed stream closes at the end of this statement, so the plist is complete on disk
        // before create reads it.
        std::ofstream(std::filesystem::path(root) / name)
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << c.body
            << "</dict></plist>";
        engine::clearRecentLogLines();
        engine::RefPtr<engine::ParticleSystem> ps(engine::ParticleSystem::create(name));
        ASSERT_EQ(bool(ps), c.created);
        if (!ps) {
            // Must stop the test when it fails, since back() on an empty list is undefined.
            ASSERT_FALSE(engine::recentLogLines().empty());
            EXPECT_NE(engine::recentLogLines().back().find(name), std::string::npos);
            continue;
        }
        engine::DrawList list;
        // Two seconds of play at 60 ticks a second.
        for (int tick = 0; tick < 120; ++tick) {
            ps->update(1.0f / 60);
            ASSERT_LE(ps->getParticleCount(), ps->getTotalParticles());
        }
        // Nothing reads the list afterwards; drawing only has to get through the extreme values.
        ps->visit(list, engine::Affine::identity(), 255);
    }
    engine::AutoreleasePool::instance().drain();
}
