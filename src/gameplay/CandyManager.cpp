#include "gameplay/CandyManager.h"

#include <algorithm>
#include <optional>

#include "audio/AudioManager.h"
#include "audio/SoundIds.h"
#include "data/GameManager.h"
#include "data/Language.h"
#include "data/SavedKeys.h"
#include "engine/Director.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/app/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "frame/DLog.h"
#include "frame/FrameAnim.h"
#include "frame/GlobalFunc.h"
#include "gameplay/Candy.h"
#include "gameplay/GameEffects.h"
#include "gameplay/GameRules.h"
#include "gameplay/GameScene.h"

using namespace gamerules;

namespace {

constexpr int kBatchInterval = 100;
constexpr int kBatchSize = 5;
constexpr int kFillColumns = 6;
constexpr int kFillRows = 6;
constexpr float kLabelFlightSeconds = 1.0f;
constexpr int kLabelZ = 1002;
constexpr int kGoldCoinPoints = 200;

// Where the best score of a level, or of the endless runs, is kept.
std::string bestScoreKey(bool endless, uint32_t levelIndex) {
    return endless ? SavedKeys::kNoendHighestScore : SavedKeys::passScore(levelIndex);
}

void playSound(int id) {
    AudioManager::getInstance()->playSound(id, false);
}

}  // namespace

CandyManager* CandyManager::getInstance() {
    static CandyManager* const instance = [] {
        auto* m =
            engine::Runtime::get().keep(new CandyManager(), engine::Runtime::remake<CandyManager>);
        m->init();
        return m;
    }();
    return instance;
}

bool CandyManager::init() {
    iCDTimeBorn = kBatchInterval;
    iScoreTotal = 0;
    iScoreHighest = uint32_t(
        engine::KeyValueStore::getInstance().getIntegerForKey(SavedKeys::kNoendHighestScore, 0));
    bIsBorning = false;
    bIsFinishReset = true;
    vectorCandys.clear();
    vectorCandysGroup.clear();
    return true;
}

void CandyManager::setLayer(GameScene* layer) {
    layer_ = layer;
    // A bomb whose scene went away mid-explosion never refilled; a new game starts with it ready.
    bIsFinishReset = true;
    ++gameSerial_;
    labelsInFlight_ = 0;
    ticksWithoutPop_ = 0;
    missLockTicks_ = 0;
    hammersInFlight_ = 0;
}

// --- pieces --------------------------------------------------------------------------------------

Candy* CandyManager::addCandyOfType(unsigned type, engine::Vec2 point) {
    if (!layer_) return nullptr;
    Candy* piece = Candy::createWithName(Candy::imageForType(type), point, int(type));
    if (!piece) return nullptr;
    layer_->addChild(piece, 0);
    piece->addTouchEventListener(&CandyManager::onPressCandy, this);
    pushCandyToVector(piece);
    return piece;
}

void CandyManager::addCandys() {
    for (int i = 0; i < kFillColumns; ++i)
        for (int j = 0; j < kFillRows; ++j)
            addCandy({float(90 + 110 * i + GlobalFunc::getRand(0, 5)), float(900 - 90 * j)});
}

void CandyManager::addCandyOne() {
    int x = GlobalFunc::getRand(kDropMinX, kDropMaxX);
    engine::Vec2 at{float(x), kDropLineY};
    addCandy(at);
    int r = GlobalFunc::getRand(0, 100);
    if (r >= 4 && r <= 8) addProperty(at);
}

int CandyManager::coloursInPlay() const {
    if (layer_ && layer_->getiGameMode() == GameScene::kModeLevel)
        return layer_->getCandyTypeCount();
    return int(kCandyLast) + 1;
}

Candy* CandyManager::addCandy(engine::Vec2 point) {
    if (!layer_) return nullptr;
    return addCandyOfType(unsigned(GlobalFunc::getRand(0, coloursInPlay() - 1)), point);
}

Candy* CandyManager::addProperty(engine::Vec2 point) {
    if (!layer_) return nullptr;
    int type = GlobalFunc::getRand(kTypeHammer, kTypeColorBomb);
    // Endless mode has no time bar to give time back to.
    if (layer_->getiGameMode() == GameScene::kModeEndless && type == int(kTypeTime))
        type = kTypeHammer;
    return addCandyOfType(unsigned(type), point);
}

void CandyManager::pushCandyToVector(Candy* piece) {
    vectorCandys.emplace_back(piece);
}

void CandyManager::popCandyFromVector(Candy* piece) {
    auto it = std::find(vectorCandys.begin(), vectorCandys.end(), piece);
    if (it != vectorCandys.end()) vectorCandys.erase(it);
}

void CandyManager::popCandysFromVector(const std::vector<engine::RefPtr<Candy>>& pieces) {
    // One pass over the box for the whole group, not one search per piece.
    std::vector<const Candy*> leaving;
    leaving.reserve(pieces.size());
    for (const auto& p : pieces) leaving.push_back(p.get());
    std::sort(leaving.begin(), leaving.end());
    std::erase_if(vectorCandys, [&](const engine::RefPtr<Candy>& c) {
        return std::binary_search(leaving.begin(), leaving.end(), c.get());
    });
}

void CandyManager::pushCandyGroupToVector(Candy* piece) {
    vectorCandysGroup.emplace_back(piece);
}

bool CandyManager::holds(const Candy* piece) const {
    return std::any_of(vectorCandys.begin(), vectorCandys.end(),
                       [&](const engine::RefPtr<Candy>& c) { return c.get() == piece; });
}

Candy* CandyManager::pieceAt(engine::Vec2 world) const {
    // Pieces are drawn in the order they came, so the last one that holds the point is on top.
    for (auto it = vectorCandys.rbegin(); it != vectorCandys.rend(); ++it) {
        Candy* c = it->get();
        if (c->isToucheEnable() && c->isContainTouchPoint(world)) return c;
    }
    return nullptr;
}

bool CandyManager::isExistInCandysGroup(Candy* piece) const {
    return std::find(vectorCandysGroup.begin(), vectorCandysGroup.end(), piece) !=
           vectorCandysGroup.end();
}

void CandyManager::release() {
    vectorCandys.clear();
    vectorCandysGroup.clear();
}

void CandyManager::releaseLayer(GameScene* leaving) {
    if (!leaving || leaving != layer_) return;
    release();
    layer_ = nullptr;
    ++gameSerial_;
    labelsInFlight_ = 0;
}

// --- taps ----------------------------------------------------------------------------------------

bool CandyManager::takesTaps() const {
    return layer_ && layer_->getGameState() == GameScene::kStatePlaying && !tapsLocked();
}

void CandyManager::onPressCandy(ActionSprite* sprite, engine::Touch*, engine::Event*) {
    if (!takesTaps()) return;
    auto* piece = dynamic_cast<Candy*>(sprite);
    // A piece popped earlier in this tick (by another touch of the same batch) is no longer ours.
    if (!piece || piece->getbIsBomb() || !holds(piece)) return;
    unsigned type = piece->getiType();
    if (isCandyType(type) || type == kTypeHammer) {
        if (type == kTypeHammer)
            excuteSkillStick(piece);
        else
            dealWithEventCandyClicked(piece);
        return;
    }
    switch (type) {
        case kTypeTime:
            excuteSkillTime(piece);
            break;
        case kTypeGoldCoin:
            excuteSkillGoldCoin(piece);
            break;
        case kTypeColorBomb:
            excuteSkillColorBomb(piece);
            return;
        default:
            return;
    }
    endItem(piece);
}

void CandyManager::endItem(Candy* piece) {
    engine::RefPtr<Candy> keep(piece);
    unsigned type = piece->getiType();
    engine::Vec2 at = piece->getPosition();
    popCandyFromVector(piece);
    piece->bomb();
    addEffectParticleBomb(int(type), at);
}

std::vector<PieceAt> CandyManager::piecesAt() const {
    std::vector<PieceAt> at;
    at.reserve(vectorCandys.size());
    for (const auto& c : vectorCandys) at.push_back({c->getPosition(), c->getiType()});
    return at;
}

std::vector<Candy*> CandyManager::groupOf(const Candy* piece) const {
    std::size_t tapped = vectorCandys.size();
    for (std::size_t i = 0; i < vectorCandys.size(); ++i)
        if (vectorCandys[i].get() == piece) tapped = i;
    std::vector<Candy*> group;
    for (std::size_t i : findGroup(piecesAt(), tapped)) group.push_back(vectorCandys[i].get());
    return group;
}

std::vector<Candy*> CandyManager::candyGroupThatPops(const Candy* piece) const {
    if (!piece || !isCandyType(piece->getiType()) || !takesTaps()) return {};
    std::vector<Candy*> group = groupOf(piece);
    if (!groupPops(piece->getiType(), group.size())) group.clear();
    return group;
}

void CandyManager::dealWithEventCandyClicked(Candy* piece) {
    vectorCandysGroup.clear();
    for (Candy* c : groupOf(piece)) pushCandyGroupToVector(c);
    if (vectorCandysGroup.empty()) return;

    if (!groupPops(piece->getiType(), vectorCandysGroup.size())) {
        addMiss();
        vectorCandysGroup.clear();
        return;
    }
    bombCandysGroup();
}

void CandyManager::bombCandysGroup() {
    // Popping runs callbacks into the scene; work on our own copy of the group.
    std::vector<engine::RefPtr<Candy>> group;
    group.swap(vectorCandysGroup);
    int n = int(group.size());
    DLog::d("pop group", n);
    popCandysFromVector(group);
    {
        // One roll call of the contact listeners for the whole group's leaving, not one per
        // piece.
        std::optional<engine::PhysicsWorld::RollCallHold> oneRollCall;
        if (layer_ && layer_->getPhyWorld()) oneRollCall.emplace(*layer_->getPhyWorld());
        for (const auto& p : group) p->bomb();
    }
    // Each kind of effect for the whole group in turn rather than piece by piece: a big pop
    // runs each one's code thirty times over while it is hot. A popped piece keeps its type,
    // score and place.
    for (const auto& p : group) addEffectParticleBomb(int(p->getiType()), p->getPosition());
    for (const auto& p : group) flyScoreToTotal(int(p->getiScore()), p->getPosition());
    for (int i = 0; i < n; ++i) playSound(kSoundPop);
    // The popped pieces go before the refill is made, so the new ones take their memory while
    // it is still in the cache.
    group.clear();
    if (layer_ && layer_->getiGameMode() == GameScene::kModeLevel) {
        int drops = piecesToDrop(n, sizeOfVectorCandys(), boxRoom_);
        for (int i = 0; i < drops; ++i) addCandyOne();
    }
}

void CandyManager::addMiss() {
    missLockTicks_ = kMissLockTicks;
    playSound(kSoundMiss);
    if (!vectorCandysGroup.empty())
        showFloatingNotice("images/game/txt_miss.png", vectorCandysGroup.front()->getPosition(),
                           layer_);
    int r = GlobalFunc::getRand(0, 100);
    playSound(r <= 30 ? kSoundMissVoiceA : r <= 60 ? kSoundMissVoiceB : kSoundMissVoiceC);
}

// --- score ---------------------------------------------------------------------------------------

engine::RefPtr<engine::LabelAtlas> CandyManager::takeScoreLabel(int points) {
    const std::string text = GlobalFunc::int2string(points);
    if (idleLabels_.empty())
        return engine::RefPtr<engine::LabelAtlas>(
            engine::LabelAtlas::create(text, "images/game/image_num_250x35.png", 25, 35, '0'));
    engine::RefPtr<engine::LabelAtlas> label = std::move(idleLabels_.back());
    idleLabels_.pop_back();
    label->setString(text);
    return label;
}

void CandyManager::flyScoreToTotal(int points, engine::Vec2 from) {
    if (!layer_) return;
    engine::RefPtr<engine::LabelAtlas> label = takeScoreLabel(points);
    if (!label) return;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(from);
    layer_->addChild(label.get(), kLabelZ);
    uint64_t serial = gameSerial_;
    uint32_t levelIndex = layer_->getiPassIndex();
    ++labelsInFlight_;
    engine::LabelAtlas* flying = label.get();
    label->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kLabelFlightSeconds, layer_->getScoreBoardPosition()),
         engine::CallFunc::create([this, serial, points, levelIndex, flying] {
             // The game this label was popped in is over and another took the manager: the
             // points belong to nobody.
             if (serial == gameSerial_) {
                 --labelsInFlight_;
                 credit(points, levelIndex);
             }
             // Off the stage and into the idle list in one step, so no pop can take it while
             // it is still on its way out.
             engine::RefPtr<engine::LabelAtlas> keep(flying);
             flying->removeFromParent();
             idleLabels_.push_back(std::move(keep));
         })}));
}

void CandyManager::addScoreTotal(int points) {
    credit(points, layer_ ? layer_->getiPassIndex() : GameManager::getInstance()->getiPassIndex());
}

void CandyManager::credit(int points, uint32_t levelIndex) {
    iScoreTotal += uint32_t(points);
    bool endless = layer_ && layer_->getiGameMode() == GameScene::kModeEndless;
    if (pendingBest_ &&
        (pendingBest_->endless != endless || pendingBest_->levelIndex != levelIndex))
        saveBest();
    if (!pendingBest_) {
        auto& store = engine::KeyValueStore::getInstance();
        uint32_t saved = uint32_t(store.getIntegerForKey(bestScoreKey(endless, levelIndex), 0));
        pendingBest_ = PendingBest{endless, levelIndex, saved, saved};
        engine::Director::getInstance().callDeferred([this] { saveBest(); });
    }
    if (iScoreTotal > pendingBest_->saved) {
        pendingBest_->score = iScoreTotal;
        if (endless) iScoreHighest = iScoreTotal;
    }
    if (layer_) {
        layer_->changeScore();
        layer_->addScoreEffect();
    }
}

void CandyManager::saveBest() {
    if (!pendingBest_) return;
    PendingBest best = *pendingBest_;
    pendingBest_.reset();
    if (best.score <= best.saved) return;
    auto& store = engine::KeyValueStore::getInstance();
    // The better of this score and what is stored now (another copy of the game may have done
    // better meanwhile), compared as unsigned.
    store.changeIntegerForKey(bestScoreKey(best.endless, best.levelIndex), 0, [&best](int v) {
        return uint32_t(v) < best.score ? int(best.score) : v;
    });
    store.flush();
}

// --- per tick ------------------------------------------------------------------------------------

void CandyManager::update(float) {
    if (!layer_) return;
    if (layer_->getiGameMode() == GameScene::kModeLevel)
        updatePass();
    else
        updateNoEnd();
}

void CandyManager::updatePass() {}

void CandyManager::tickPlay() {
    if (missLockTicks_ > 0) --missLockTicks_;
    // While the bomb's refill is on its way the empty box is no jam.
    if (!layer_ || !bIsFinishReset || hammersInFlight_ > 0 || anyPop(piecesAt())) {
        ticksWithoutPop_ = 0;
        return;
    }
    if (++ticksWithoutPop_ < kJamGraceTicks) return;
    ticksWithoutPop_ = 0;
    unjam();
}

void CandyManager::unjam() {
    Unjam u = unjamBox(piecesAt(), coloursInPlay(),
                       [](int a, int b) { return GlobalFunc::getRand(a, b); });
    engine::Vec2 noticeAt;
    if (u.freshDrops > 0) {
        // Too few pieces touch to make a group of: a handful of one colour drops in together.
        noticeAt = {float(GlobalFunc::getRand(kDropMinX, kDropMaxX)), kDropLineY};
        for (int i = 0; i < u.freshDrops; ++i) addCandyOfType(u.colour, noticeAt);
    } else {
        noticeAt = vectorCandys[u.centre]->getPosition();
        for (std::size_t k : u.repaint) vectorCandys[k]->recolour(u.colour);
    }
    DLog::d("box jammed, freed");
    showFloatingText(Language::text(kNothingToPopKey), noticeAt, layer_);
}

void CandyManager::updateNoEnd() {
    if (--iCDTimeBorn > 0) return;
    bIsBorning = true;
    for (int i = 0; i < kBatchSize; ++i) addCandyOne();
    iCDTimeBorn = kBatchInterval;
    bIsBorning = false;
}

void CandyManager::trackHeapTop() {
    for (const auto& p : vectorCandys) p->trackTop(kDropLineY);
}

bool CandyManager::bIsFullBox() const {
    // A piece's centre can never rise above the line in a closed box of this height (the lid holds
    // it at 1093), so a piece that has stayed at the drop line for a second, with nowhere to fall,
    // counts as above it.
    for (const auto& p : vectorCandys)
        if (p->getPosition().y > kFullLineY || p->getTicksAtTop() >= kFullBoxTicks) return true;
    return false;
}

// --- effects and items ---------------------------------------------------------------------------

void CandyManager::addEffectParticleBomb(int type, engine::Vec2 position) {
    showStarParticleEffect(0, position, Candy::imageForType(unsigned(type)), layer_);
}

void CandyManager::excuteSkillStick(Candy* piece) {
    dealWithEventCandyClicked(piece);
}

void CandyManager::excuteSkillTime(Candy* piece) {
    if (layer_) layer_->excutePropertyTime();
    addEffectTime(piece);
}

void CandyManager::excuteSkillGoldCoin(Candy* piece) {
    flyScoreToTotal(kGoldCoinPoints, piece->getPosition());
}

void CandyManager::excuteSkillColorBomb(Candy* piece) {
    int colour = mostCommonCandyType();
    // The bomb goes first, so it is never one of the pieces it pops nor counted in the box when the
    // refill is worked out.
    endItem(piece);
    if (colour < 0) return;
    vectorCandysGroup.clear();
    for (const auto& c : vectorCandys)
        if (c->getiType() == unsigned(colour)) pushCandyGroupToVector(c.get());
    bombCandysGroup();
}

int CandyManager::mostCommonCandyType() const {
    int counts[kCandyLast + 1] = {};
    for (const auto& c : vectorCandys)
        if (isCandyType(c->getiType())) ++counts[c->getiType()];
    int best = -1;
    for (int t = 0; t <= int(kCandyLast); ++t)
        if (counts[t] > 0 && (best < 0 || counts[t] > counts[best])) best = t;
    return best;
}

// --- skills --------------------------------------------------------------------------------------

void CandyManager::clearAllCandys() {
    setbIsFinishReset(false);
    // Everything goes without a burst, a point or a sound.
    std::vector<engine::RefPtr<Candy>> all = vectorCandys;
    for (const auto& c : all) c->removeFromParent();
    release();
    addEffectsBomb();
}

void CandyManager::addEffectsBomb() {
    if (!layer_) return;
    uint64_t serial = gameSerial_;
    auto* after = engine::CallFuncN::create([this, serial](engine::Node* explosion) {
        if (serial == gameSerial_) resetCandys(explosion);
    });
    engine::Sprite* explosion = createFrameAnimOnce("effects/bomb.plist", "effects/bomb.png",
                                                    "bomb%d.png", 0, 11, 0.1f, after);
    if (!explosion) {
        // Without its sheet the box still refills when the explosion would have ended.
        layer_->runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.1f), engine::CallFunc::create([this, serial] {
                 if (serial == gameSerial_) resetCandys(nullptr);
             })}));
        return;
    }
    explosion->setScale(4.0f);
    explosion->setPosition({engine::kDesignWidth / 2, engine::kDesignHeight / 2});
    layer_->addChild(explosion, 999);
}

void CandyManager::resetCandys(engine::Node* explosion) {
    if (explosion) explosion->removeFromParent();
    addCandys();
    setbIsFinishReset(true);
}

void CandyManager::excuteSkillStick() {
    if (bIsBorning) return;
    int n = sizeOfVectorCandys();
    if (n == 0) return;
    for (int i = 0; i < 5; ++i)
        flyStickToCandy(vectorCandys[std::size_t(GlobalFunc::getRand(0, n - 1))].get());
}

void CandyManager::flyStickToCandy(Candy* piece) {
    if (!layer_ || !piece) return;
    engine::Sprite* icon = engine::Sprite::create(Candy::imageForType(kTypeHammer));
    if (!icon) return;
    icon->setPosition(layer_->getSkillStickPosition());
    layer_->addChild(icon, kLabelZ);
    engine::RefPtr<Candy> target(piece);
    uint64_t serial = gameSerial_;
    ++hammersInFlight_;
    icon->runAction(
        engine::Sequence::create({engine::JumpTo::create(0.5f, piece->getPosition(), 50, 1),
                                  engine::CallFunc::create([this, target, serial] {
                                      // A target popped, swept by the bomb or left behind by its
                                      // game is not touched.
                                      if (serial != gameSerial_) return;
                                      --hammersInFlight_;
                                      if (holds(target.get())) target->changeType(kTypeHammer);
                                  }),
                                  engine::RemoveSelf::create()}));
}

void CandyManager::addEffectTime(Candy* piece) {
    showFloatingNotice("images/game/txt_addTime.png", piece->getPosition(), layer_);
}
