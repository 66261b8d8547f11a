/*
 * Loads three XML tables into maps keyed by record id and answers lookups from them. A static list
 * per record type pairs each XML field name with a member pointer, so one template, fillTable,
 * converts every table. Data takes the same path each time: an init method gets a SaxXml reader
 * over a file or a buffer, a fill method adds the field list and target map, and fillTable
 * converts and stores the records. The tables start empty, so a lookup made before its table is
 * loaded answers null.
 */
#include "data/DataManager.h"

#include <string>

#include "data/SaxXml.h"
#include "data/XmlInt.h"
#include "engine/app/Runtime.h"
#include "frame/DLog.h"

namespace {

// Where a field of the file lands in its record: an integer or a text member.
template <class Info>
struct Field {
    const char* name;
    // Each row sets exactly one of the two pointers. fillTable tests this one and otherwise writes
    // through text, so a row with both null would write through a null member pointer.
    int32_t Info::*integer;
    std::string Info::*text;
};

const Field<InfoConfGame> kConfGameFields[] = {
    {"C_Id", &InfoConfGame::C_Id, nullptr},
    {"C_Name", nullptr, &InfoConfGame::C_Name},
    {"C_InitGold", &InfoConfGame::C_InitGold, nullptr},
};

const Field<InfoPass> kPassFields[] = {
    {"P_Id", &InfoPass::P_Id, nullptr},
    {"P_Name", nullptr, &InfoPass::P_Name},
    {"P_ScoreAim", &InfoPass::P_ScoreAim, nullptr},
    {"P_Time", &InfoPass::P_Time, nullptr},
    {"P_CandyType", &InfoPass::P_CandyType, nullptr},
};

const Field<InfoSound> kSoundFields[] = {
    {"S_Id", &InfoSound::S_Id, nullptr},
    {"S_Name", nullptr, &InfoSound::S_Name},
    {"S_Path", nullptr, &InfoSound::S_Path},
    {"S_Mark", nullptr, &InfoSound::S_Mark},
};

struct TableText {
    const char* countLabel;
    const char* idLabel;
};

template <class Info, std::size_t N>
void fillTable(const SaxXml* reader, const Field<Info> (&fields)[N], int32_t Info::*id,
               std::string Info::*name, const TableText& labels, std::map<int32_t, Info>& table) {
    // A null reader means the source could not be read or parsed; the table then keeps what it
    // already holds.
    if (!reader) return;
    const auto& records = reader->getRecords();
    DLog::d(labels.countLabel, static_cast<int>(records.size()));
    for (const SaxXml::Record& record : records) {
        Info info;
        info.reset();
        // The loop runs over the known fields, not over the record, so an element the list does
        // not name is ignored.
        for (const Field<Info>& f : fields) {
            auto it = record.find(f.name);
            // A record without its id field keeps the default -1 and is stored under key -1.
            if (it == record.end()) continue;
            if (f.integer)
                info.*f.integer = xmlToInt(it->second);
            else
                info.*f.text = it->second;
        }
        // Logged before the insert, so a dropped duplicate still shows in the log.
        DLog::d(labels.idLabel, info.*id);
        DLog::d(info.*name);
        // The first record of an id wins; a later duplicate is dropped.
        table.emplace(info.*id, info);
    }
}

template <class Info>
const Info* find(const std::map<int32_t, Info>& table, int32_t id) {
    auto it = table.find(id);
    // The pointer aims into the map's own node, which later inserts into a std::map do not move.
    return it == table.end() ? nullptr : &it->second;
}

const char kConfGameFile[] = "xml/conf_game.xml";
const char kConfPassFile[] = "xml/conf_pass.xml";
const char kSoundsFile[] = "xml/sounds.xml";
const char kRecordElement[] = "Data";

}  // namespace

DataManager* DataManager::getInstance() {
    static DataManager* const instance = [] {
        DataManager* m = engine::create<DataManager>();
        m->retain();  // the runtime's reference
        return engine::Runtime::get().keep(m, engine::Runtime::remake<DataManager>);
    }();
    return instance;
}

bool DataManager::initDataManager() {
    if (loaded_) return true;
    // Set before the loads, whose results are not examined: a file that fails to parse adds
    // nothing to its table, and a later call does not try it again.
    loaded_ = true;
    initConfGameXml();
    initConfPassXml();
    initSoundsXml();
    return true;
}

void DataManager::fillConfGame(const SaxXml* reader) {
    fillTable(reader, kConfGameFields, &InfoConfGame::C_Id, &InfoConfGame::C_Name,
              {"InfoConfGame count", "confgame id"}, confGames_);
}

void DataManager::fillConfPass(const SaxXml* reader) {
    fillTable(reader, kPassFields, &InfoPass::P_Id, &InfoPass::P_Name,
              {"InfoPass count", "confpass id"}, passes_);
}

void DataManager::fillSounds(const SaxXml* reader) {
    fillTable(reader, kSoundFields, &InfoSound::S_Id, &InfoSound::S_Name,
              {"InfoSound count", "sound_id"}, sounds_);
}

// A direct call goes past loaded_. Loading over a filled table adds new ids only; an id already
// present keeps its old values.
bool DataManager::initConfGameXml() {
    fillConfGame(SaxXml::parserWithFile(kConfGameFile, kRecordElement));
    return true;
}

bool DataManager::initConfPassXml() {
    fillConfPass(SaxXml::parserWithFile(kConfPassFile, kRecordElement));
    return true;
}

bool DataManager::initSoundsXml() {
    fillSounds(SaxXml::parserWithFile(kSoundsFile, kRecordElement));
    return true;
}

bool DataManager::initConfGameXml(const char* data, std::size_t size) {
    fillConfGame(SaxXml::parserWithBuffer(data, size, kRecordElement));
    return true;
}

bool DataManager::initConfPassXml(const char* data, std::size_t size) {
    fillConfPass(SaxXml::parserWithBuffer(data, size, kRecordElement));
    return true;
}

bool DataManager::initSoundsXml(const char* data, std::size_t size) {
    fillSounds(SaxXml::parserWithBuffer(data, size, kRecordElement));
    return true;
}

const InfoConfGame* DataManager::getInfoConfGameType(int32_t id) const {
    return find(confGames_, id);
}

const InfoPass* DataManager::getInfoConfPassType(int32_t id) const {
    return find(passes_, id);
}

const InfoSound* DataManager::getInfoSoundType(int32_t id) const {
    return find(sounds_, id);
}
