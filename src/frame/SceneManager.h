// Frame: the one place that switches the whole screen and opens overlays on a layer. Targets are
// named by EnumSceneType; the screens themselves are built by factories that the application
// registers at start-up, so this folder knows no screen. A type without a factory, or a factory
// that answers null, changes nothing.
//
// Every scene and overlay built here is named after its type (sceneName/overlayName), so whoever
// looks at the running scene (the headless runner's dump) can tell what is on screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Layer;
class Node;
class Runtime;
class Scene;
}  // namespace engine

enum EnumSceneType : unsigned {
    en_StartScene = 1,        // the start screen
    en_GameScene = 4,         // the candy box
    en_GameOverLayer = 7,     // overlay: the result of a won level
    en_LevelScene = 8,        // the level selection
    en_AboutLayer = 19,       // overlay: about, with its pop-in
    en_HealthScene = 21,      // the health-advice splash, the first scene
    en_PauseBoard = 30,       // overlay: the pause board
    en_LostLevelBoard = 31,   // overlay: a lost level
    en_EndlessEndBoard = 32,  // overlay: the end of an endless run
    en_HowToPlayLayer = 33    // overlay: how to play, with the about overlay's pop-in
};

class SceneManager : public engine::Ref {
public:
    using SceneFactory = std::function<engine::Scene*()>;
    using OverlayFactory = std::function<engine::Layer*()>;

    static constexpr float kSceneFadeSeconds = 0.5f;
    static constexpr engine::Color4B kDimmingColor{0, 0, 0, 100};

    static SceneManager* getInstance();
    virtual bool init();
    virtual unsigned getiWhich() const { return iWhich; }
    virtual void setiWhich(unsigned which) { iWhich = which; }

    // Factories by type; registering again replaces. A type that is not a scene (or not an
    // overlay) is refused with a log line.
    void registerScene(EnumSceneType type, SceneFactory factory);
    void registerOverlay(EnumSceneType type, OverlayFactory factory);
    bool hasFactory(EnumSceneType type) const;
    // Told of each scene (wholeScreen) and overlay just built, so what it may open next can be
    // made ready (the pictures decoded ahead).
    using OpenedHook = std::function<void(EnumSceneType, bool wholeScreen)>;
    void setOpenedHook(OpenedHook hook) { opened_ = std::move(hook); }

    // Replaces the running scene through a 0.5 s fade, or starts the first scene with that fade.
    void changeScene(EnumSceneType type);
    // Opens an overlay on `parent` at z-order `z` with `tag`, with its dimming layer under it (and
    // the about overlay's pop-in). `extra` and `offset` are unused by every overlay.
    void changeLayer(EnumSceneType type, engine::Node* parent, int z, int tag, int extra = -1,
                     engine::Vec2 offset = {});
    void addLayerColor(engine::Node* parent, engine::Node* overlay, int z);
    void addActionScale(engine::Node* parent, engine::Node* overlay, int z);
    // Takes the layer off its parent (cleaned up); any dimming layer stays.
    void removeLayer(engine::Node* layer);

    // Naming of what this manager builds, and reading it back from a running tree.
    static std::string sceneName(unsigned type);
    static std::string overlayName(unsigned type);
    // The type of the scene on screen (looking inside a running fade at the scene it brings in),
    // or 0 when none of ours runs.
    static unsigned runningSceneType();
    static unsigned sceneTypeOf(const engine::Node* scene);
    // The overlays open anywhere under `root`, in drawing order.
    static std::vector<unsigned> overlayTypesIn(const engine::Node* root);
    // The overlay drawn last under `root` (the one on top), or null.
    static engine::Node* topOverlayIn(engine::Node* root);

    struct Row;

protected:
    friend class engine::Runtime;  // makes it anew for a test's reset
    SceneManager() = default;

private:
    static const Row* findRow(unsigned type);

    unsigned iWhich = 0;
    std::vector<std::pair<unsigned, SceneFactory>> scenes_;
    std::vector<std::pair<unsigned, OverlayFactory>> overlays_;
    OpenedHook opened_;
};
