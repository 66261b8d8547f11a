// Data: the three static tables the game reads at start-up, keyed by record id. A lookup of an
// id the table does not hold answers null; a pointer answered stays valid for the process (a test's
// reset of the runtime empties the tables).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "data/InfoConfGame.h"
#include "data/InfoPass.h"
#include "data/InfoSound.h"
#include "engine/core/Ref.h"

class SaxXml;

class DataManager : public engine::Ref {
public:
    // The process-wide tables; filled by initDataManager at start-up.
    static DataManager* getInstance();
    bool init() { return true; }

    // Loads the three tables from their files, once; later calls change nothing.
    bool initDataManager();
    bool initConfGameXml();
    bool initConfPassXml();
    bool initSoundsXml();
    // The same loads from a document in memory; on a manager of its own (engine::create) they
    // fill fresh tables (tests, fuzzing).
    bool initConfGameXml(const char* data, std::size_t size);
    bool initConfPassXml(const char* data, std::size_t size);
    bool initSoundsXml(const char* data, std::size_t size);

    const InfoConfGame* getInfoConfGameType(int32_t id) const;
    const InfoPass* getInfoConfPassType(int32_t id) const;
    const InfoSound* getInfoSoundType(int32_t id) const;

    std::map<int32_t, InfoConfGame> getInfoConfGameTypes() const { return confGames_; }
    std::map<int32_t, InfoPass> getInfoConfPassTypes() const { return passes_; }
    std::map<int32_t, InfoSound> getInfoSoundTypes() const { return sounds_; }

private:
    void fillConfGame(const SaxXml* reader);
    void fillConfPass(const SaxXml* reader);
    void fillSounds(const SaxXml* reader);

    std::map<int32_t, InfoConfGame> confGames_;
    std::map<int32_t, InfoPass> passes_;
    std::map<int32_t, InfoSound> sounds_;
    bool loaded_ = false;
};
