/*
 * Keeps the player's counts in memory in step with the key-value store. init fills the members
 * from the store, taking the default gold from DataManager, so the configuration table has to be
 * loaded before the first getInstance. Each skill change then goes through saveCount, which
 * updates the stored number, copies the result into the member and flushes; the add and sub
 * methods only pick the member, the delta and the key.
 */
#include "data/GameManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/SavedKeys.h"
#include "engine/Director.h"
#include "engine/app/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "frame/DLog.h"

namespace {

// A store edited by hand may hold anything; the profile only ever holds 0..99999.
uint32_t clampCount(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, SavedKeys::kMaxSkillCount));
}

uint32_t readCount(const char* key) {
    return clampCount(
        engine::KeyValueStore::getInstance().getIntegerForKey(key, SavedKeys::kDefaultSkillCount));
}

}  // namespace

GameManager* GameManager::getInstance() {
    static GameManager* const instance = [] {
        GameManager* m = engine::create<GameManager>();
        m->retain();  // the runtime's reference
        return engine::Runtime::get().keep(m, engine::Runtime::remake<GameManager>);
    }();
    return instance;
}

bool GameManager::init() {
    iGameMode = 0;
    iPassIndex = 0;
    setiCountBomb(readCount(SavedKeys::kCountBomb));
    setiCountMagic(readCount(SavedKeys::kCountMagic));
    setiCountStick(readCount(SavedKeys::kCountStick));

    int goldDefault = 0;
    if (const InfoConfGame* conf = DataManager::getInstance()->getInfoConfGameType(0)) {
        // May be -1 when the record has no C_InitGold field; the max below turns that into 0.
        goldDefault = conf->C_InitGold;
    } else {
        DLog::d("GameManager: no game configuration record 0; starting gold 0");
    }
    int gold = engine::KeyValueStore::getInstance().getIntegerForKey(SavedKeys::kCountTotalGoldcoin,
                                                                     goldDefault);
    // Negative totals become 0, which also keeps the cast to unsigned from wrapping. Unlike the
    // skill counts, gold has no upper cap here.
    setiCountTotalGold(static_cast<uint32_t>(std::max(gold, 0)));
    return true;
}

void GameManager::saveCount(uint32_t& count, int delta, const char* key) {
    // Against the stored count, not the one read at start: another copy of the game may have
    // changed it since.
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    count =
        clampCount(store.changeIntegerForKey(key, SavedKeys::kDefaultSkillCount, [delta](int v) {
            // The stored value is clamped before the delta is added, and the sum is made in 64
            // bits so a large n cannot overflow. Stored 99998 with delta 5 gives 100003, saved as
            // 99999; stored 0 with delta -1 stays 0.
            return static_cast<int>(clampCount(int64_t(clampCount(v)) + delta));
        }));
    store.flush();
}

void GameManager::subCountBomb() {
    saveCount(iCountBomb, -1, SavedKeys::kCountBomb);
}
void GameManager::subCountMagic() {
    saveCount(iCountMagic, -1, SavedKeys::kCountMagic);
}
void GameManager::subCountStick() {
    saveCount(iCountStick, -1, SavedKeys::kCountStick);
}
void GameManager::addCountBomb(int n) {
    saveCount(iCountBomb, n, SavedKeys::kCountBomb);
}
void GameManager::addCountMagic(int n) {
    saveCount(iCountMagic, n, SavedKeys::kCountMagic);
}
void GameManager::addCountStick(int n) {
    saveCount(iCountStick, n, SavedKeys::kCountStick);
}

void GameManager::flush() {
    engine::KeyValueStore::getInstance().flush();
}

void GameManager::exitGame() {
    engine::Director::getInstance().end();
}
