/*
 * Builds scenes and overlays through registered factories and puts them on screen. The table kRows
 * decides which types exist and whether each replaces the screen or opens on a parent; registering
 * and opening both consult it, so a factory is never stored under the wrong kind. Opening writes
 * the type into the node's name, and the query functions parse it back, so what is open is read
 * from the live tree and not from a member. A factory has to be registered before the first change
 * that needs it.
 */
#include "frame/SceneManager.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/TickNotes.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "frame/BasicLayer.h"
#include "frame/DLog.h"

// One known type, found by `type` alone. isScene selects between changeScene and changeLayer, each
// of which turns the other's types away.
struct SceneManager::Row {
    unsigned type;
    bool isScene;
    bool popIn;  // overlays: the about overlay's scale-in
};

namespace {

// Every type the manager knows. Overlays always get their dimming layer.
constexpr SceneManager::Row kRows[] = {
    {en_StartScene, true, false},       {en_GameScene, true, false},
    {en_LevelScene, true, false},       {en_HealthScene, true, false},
    {en_GameOverLayer, false, false},   {en_AboutLayer, false, true},
    {en_PauseBoard, false, false},      {en_LostLevelBoard, false, false},
    {en_EndlessEndBoard, false, false}, {en_HowToPlayLayer, false, true},
};

// Neither prefix begins the other, so a scene's name is never read as an overlay's.
const std::string kScenePrefix = "scene:";
const std::string kOverlayPrefix = "overlay:";

// The number after `prefix` in a node's name, 0 when the name is not of that form.
unsigned typeFromName(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    unsigned value = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        // The limit is tested before a digit is added, so value never passes 1000009 and cannot
        // overflow. "overlay:19" goes through 1 to 19, while "overlay:19x" gives 0.
        if (name[i] < '0' || name[i] > '9' || value > 100000) return 0;
        value = value * 10 + unsigned(name[i] - '0');
    }
    return value;
}

// Lists a node before its descendants, so an overlay opened inside another comes after it.
void collectOverlays(const engine::Node* node, std::vector<unsigned>& out) {
    for (const auto& child : node->getChildren()) {
        if (unsigned t = typeFromName(child->getName(), kOverlayPrefix)) out.push_back(t);
        collectOverlays(child.get(), out);
    }
}

// The pointer leads into the table's own storage, and a later emplace_back may move the entries:
// use it at once and do not keep it.
template <class Table>
auto findFactory(Table& table, unsigned type) -> decltype(&table.front().second) {
    for (auto& [t, f] : table)
        if (t == type) return &f;
    return nullptr;
}

}  // namespace

// Null for an unlisted type; callers test for that before they read the flags.
const SceneManager::Row* SceneManager::findRow(unsigned type) {
    for (const Row& r : kRows)
        if (r.type == type) return &r;
    return nullptr;
}

SceneManager* SceneManager::getInstance() {
    // Created on first use and kept for the life of the process.
    static SceneManager* const instance = [] {
        auto* m =
            engine::Runtime::get().keep(new SceneManager(), engine::Runtime::remake<SceneManager>);
        m->init();
        return m;
    }();
    return instance;
}

bool SceneManager::init() {
    return true;
}

void SceneManager::registerScene(EnumSceneType type, SceneFactory factory) {
    const Row* row = findRow(type);
    if (!row || !row->isScene) {
        engine::log("SceneManager: %u is not a scene type; factory ignored", unsigned(type));
        return;
    }
    // Replacing in place keeps one entry per type, which is why findFactory can stop at the first
    // match.
    if (SceneFactory* f = findFactory(scenes_, type))
        *f = std::move(factory);
    else
        scenes_.emplace_back(type, std::move(factory));
}

void SceneManager::registerOverlay(EnumSceneType type, OverlayFactory factory) {
    const Row* row = findRow(type);
    if (!row || row->isScene) {
        engine::log("SceneManager: %u is not an overlay type; factory ignored", unsigned(type));
        return;
    }
    if (OverlayFactory* f = findFactory(overlays_, type))
        *f = std::move(factory);
    else
        overlays_.emplace_back(type, std::move(factory));
}

bool SceneManager::hasFactory(EnumSceneType type) const {
    return findFactory(scenes_, type) || findFactory(overlays_, type);
}

std::string SceneManager::sceneName(unsigned type) {
    return kScenePrefix + std::to_string(type);
}
std::string SceneManager::overlayName(unsigned type) {
    return kOverlayPrefix + std::to_string(type);
}

void SceneManager::changeScene(EnumSceneType type) {
    const Row* row = findRow(type);
    SceneFactory* factory = row && row->isScene ? findFactory(scenes_, type) : nullptr;
    // The second test catches an entry holding an empty std::function, which would throw when
    // called.
    if (!factory || !*factory) return;
    if (engine::ticknotes::enabled()) engine::ticknotes::add("built", sceneName(type));
    engine::Scene* scene = (*factory)();
    if (!scene) return;
    // The name goes on the scene and not on the fade that wraps it, so sceneTypeOf has to look
    // inside a running fade.
    scene->setName(sceneName(type));
    if (opened_) opened_(type, true);
    auto* fade = engine::TransitionFade::create(kSceneFadeSeconds, scene);
    if (!fade) return;
    engine::Director& director = engine::Director::getInstance();
    // Replacing needs a scene already running; at start-up there is none, and the fade itself
    // becomes the first scene.
    if (director.getRunningScene())
        director.replaceScene(fade);
    else
        director.runWithScene(fade);
}

void SceneManager::changeLayer(EnumSceneType type, engine::Node* parent, int z, int tag, int extra,
                               engine::Vec2 offset) {
    (void)extra;
    (void)offset;
    if (!parent) return;
    // Set before the type is checked, so iWhich holds the last type asked for with a parent, even
    // when no overlay came of it.
    setiWhich(type);
    const Row* row = findRow(type);
    if (!row || row->isScene) return;
    if (type == en_AboutLayer) DLog::d("弹出一个关于界面");
    OverlayFactory* factory = findFactory(overlays_, type);
    if (engine::ticknotes::enabled()) engine::ticknotes::add("built", overlayName(type));
    engine::Layer* overlay = factory && *factory ? (*factory)() : nullptr;
    if (!overlay) return;
    overlay->setName(overlayName(type));
    parent->addChild(overlay, z, tag);
    addLayerColor(parent, overlay, z);
    if (row->popIn) addActionScale(parent, overlay, z);
    // Called once the overlay hangs on its parent with its dimming layer, whereas changeScene
    // calls the hook before its fade is made.
    if (opened_) opened_(type, false);
}

void SceneManager::addLayerColor(engine::Node* parent, engine::Node* overlay, int z) {
    (void)overlay;
    if (!parent) return;
    engine::Size win = engine::Director::getInstance().getWinSize();
    auto* dim = engine::ColorLayer::create(kDimmingColor, win.width, win.height);
    // z - 1 draws it beneath the overlay although it is added later. As a sibling and not a child,
    // it keeps its full size during the pop-in and can be found on the parent by its tag.
    if (dim) parent->addChild(dim, z - 1, kDimmingLayerTag);
}

void SceneManager::addActionScale(engine::Node* parent, engine::Node* overlay, int z) {
    (void)parent;
    (void)z;
    if (!overlay) return;
    // Starts at half size and swings around full size in shrinking steps, ending at exactly 1.0
    // after 0.1 + 0.2 + 0.2 + 0.15 + 0.15 = 0.8 seconds.
    overlay->setScale(0.5f);
    overlay->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.1f, 1.05f),
        engine::ScaleTo::create(0.2f, 0.95f),
        engine::ScaleTo::create(0.2f, 1.02f),
        engine::ScaleTo::create(0.15f, 0.98f),
        engine::ScaleTo::create(0.15f, 1.0f),
    }));
}

void SceneManager::removeLayer(engine::Node* layer) {
    if (layer) layer->removeFromParentAndCleanup(true);
}

unsigned SceneManager::sceneTypeOf(const engine::Node* scene) {
    if (!scene) return 0;
    if (auto* fade = dynamic_cast<const engine::TransitionFade*>(scene)) scene = fade->getInScene();
    return scene ? typeFromName(scene->getName(), kScenePrefix) : 0;
}

unsigned SceneManager::runningSceneType() {
    return sceneTypeOf(engine::Director::getInstance().getRunningScene());
}

// Later finds replace earlier ones, and an inner overlay replaces the one holding it. If
// overlay:30 holds overlay:33 and a plain layer follows, the answer is overlay:33. The root's own
// name is not tested.
engine::Node* SceneManager::topOverlayIn(engine::Node* root) {
    if (!root) return nullptr;
    engine::Node* top = nullptr;
    for (const auto& child : root->getChildren()) {
        if (typeFromName(child->getName(), kOverlayPrefix)) top = child.get();
        if (engine::Node* inner = topOverlayIn(child.get())) top = inner;
    }
    return top;
}

std::vector<unsigned> SceneManager::overlayTypesIn(const engine::Node* root) {
    std::vector<unsigned> out;
    if (!root) return out;
    // During a fade only the incoming scene is searched, so overlays left on the outgoing one are
    // not listed.
    if (auto* fade = dynamic_cast<const engine::TransitionFade*>(root)) root = fade->getInScene();
    if (root) collectOverlays(root, out);
    return out;
}
