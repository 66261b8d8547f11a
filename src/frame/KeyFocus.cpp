/*
 * Turns arrow, Enter and Space releases into a walk over the buttons of the topmost overlay or the
 * running scene. The list of reachable buttons is rebuilt from the scene tree whenever it is
 * needed, so a focused button that has gone is noticed by its absence from the list. install()
 * wires both entries: key releases go to handleKey, and the end of a tick goes to follow, which
 * places the light again or drops the focus. The light is a single sprite, put under the running
 * scene while a focus is shown and taken off when it ends.
 */
#include "frame/KeyFocus.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/action/FadeTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/app/Runtime.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/ImageButton.h"
#include "frame/NearestInDirection.h"
#include "frame/SceneManager.h"

namespace {

// After every listener tied to a node and after the game flow's back key: a screen that uses a
// key for itself hears it first.
constexpr int kListenerPriority = 2;
// The light is stretched over the button: its bright rim lies this far from the picture's
// centre, and sits this far outside the button's box.
constexpr const char* kLightPicture = "images/game/img_focus.png";
constexpr float kLightRimRadius = 42;
constexpr float kLightMargin = 6;
// One way of the pulse: fading to 150 and back to 255 takes two of these, one second in all.
constexpr float kBreathSeconds = 0.5f;

// Walks depth first and skips a hidden node with its whole subtree. A button or menu item ends the
// descent even when it is disabled, so nothing inside it is listed.
void collect(engine::Node* node, std::vector<engine::Node*>& out) {
    for (const auto& c : node->getChildren()) {
        engine::Node* child = c.get();
        if (!child->isVisible()) continue;
        if (auto* button = dynamic_cast<ImageButton*>(child)) {
            if (button->isToucheEnable()) out.push_back(button);
            continue;
        }
        // A disabled menu shuts out its items, even those that are themselves enabled.
        if (auto* menu = dynamic_cast<engine::Menu*>(child); menu && !menu->isEnabled()) continue;
        if (auto* item = dynamic_cast<engine::MenuItem*>(child)) {
            if (item->isEnabled()) out.push_back(item);
            continue;
        }
        collect(child, out);
    }
}

// Judges by the centre alone: a button partly over the edge still counts while its middle is
// within the window, borders included.
bool onScreen(const engine::Rect& box) {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    return box.midX() >= 0 && box.midX() <= win.width && box.midY() >= 0 &&
           box.midY() <= win.height;
}

}  // namespace

KeyFocus* KeyFocus::getInstance() {
    static KeyFocus* const instance =
        engine::Runtime::get().keep(new KeyFocus(), engine::Runtime::remake<KeyFocus>);
    return instance;
}

void KeyFocus::install() {
    // A repeated call stops here, so the instance never holds a second listener or tick hook.
    if (installed_) return;
    installed_ = true;
    engine::Director& director = engine::Director::getInstance();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        if (handleKey(key)) event->stopPropagation();
    };
    director.getEventDispatcher()->addEventListenerWithFixedPriority(keys, kListenerPriority);
    director.addTickEndHook([this] { follow(); });
}

engine::Rect KeyFocus::worldBox(const engine::Node* button) {
    // A button has no size of its own: its pictures, centred on it, are its box.
    const engine::Node* frame = button;
    // This box is in the parent's space, while the union of the children's boxes below is in the
    // button's own. `frame` follows that choice, so the conversion at the end starts from the
    // right space.
    engine::Rect box = button->getBoundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) {
        bool any = false;
        for (const auto& c : button->getChildren()) {
            if (!c->isVisible()) continue;
            engine::Rect r = c->getBoundingBox();
            // The first visible child replaces the empty box rather than joining it, since that
            // box belongs to another space. A single 100 by 40 picture centred on the button gives
            // (-50, -20) to (50, 20).
            if (!any) {
                box = r;
                any = true;
                continue;
            }
            float x0 = std::min(box.minX(), r.minX()), y0 = std::min(box.minY(), r.minY());
            float x1 = std::max(box.maxX(), r.maxX()), y1 = std::max(box.maxY(), r.maxY());
            box = engine::Rect(x0, y0, x1 - x0, y1 - y0);
        }
    } else {
        frame = button->getParent();
    }
    if (!frame) return box;
    // Converts two opposite corners; taking the minimum and the absolute difference keeps the size
    // positive when a negative scale swaps them.
    engine::Vec2 a = frame->convertToWorldSpace(box.origin);
    engine::Vec2 b = frame->convertToWorldSpace({box.maxX(), box.maxY()});
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                        std::abs(b.y - a.y));
}

std::vector<engine::Node*> KeyFocus::reachable() {
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* running = director.getRunningScene();
    // An empty list during a transition also makes follow drop the focus at the end of that tick.
    if (!running || director.isInTransition()) return {};
    engine::Node* root = SceneManager::topOverlayIn(running);
    std::vector<engine::Node*> out;
    collect(root ? root : running, out);
    std::erase_if(out, [](engine::Node* n) { return !n->isRunning() || !onScreen(worldBox(n)); });
    // Being stable, the sort keeps tree order among equal arrival numbers, so the same tree gives
    // the same first button.
    std::stable_sort(out.begin(), out.end(), [](engine::Node* a, engine::Node* b) {
        return a->getArrivalOrder() < b->getArrivalOrder();
    });
    return out;
}

bool KeyFocus::handleKey(engine::KeyCode key) {
    if (std::optional<engine::Vec2> dir = arrowDirection(key)) {
        if (isShown())
            move(*dir);
        else
            show();
        // The arrow counts as handled even when no button lies that way, so install's listener
        // stops it in either case.
        return true;
    }
    if (key == engine::KeyCode::Enter || key == engine::KeyCode::Space) {
        // press() fails only when nothing is focused, and then the key brings the focus up instead
        // of pressing.
        if (!press()) show();
        return true;
    }
    return false;
}

void KeyFocus::show() {
    if (isShown()) return;
    std::vector<engine::Node*> buttons = reachable();
    if (!buttons.empty()) focus(buttons.front());
}

bool KeyFocus::move(engine::Vec2 direction) {
    if (!isShown()) return false;
    std::vector<engine::Node*> buttons = reachable();
    // The focused button may have become unreachable since follow last ran. The move then fails,
    // and dropping the focus is left to follow.
    auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
    if (at == buttons.end()) return false;
    std::vector<engine::Vec2> centres;
    for (engine::Node* b : buttons) {
        engine::Rect box = worldBox(b);
        centres.push_back({box.midX(), box.midY()});
    }
    // `centres` has the order of `buttons`, so the index found among the points also picks the
    // button.
    std::optional<std::size_t> next =
        nearestInDirection(centres, std::size_t(at - buttons.begin()), direction);
    if (!next) return false;
    focus(buttons[*next]);
    return true;
}

bool KeyFocus::press() {
    if (!isShown()) return false;
    // The press may close the screen and free the button: hold it for the call.
    engine::RefPtr<engine::Node> button = focused_;
    if (auto* b = dynamic_cast<ImageButton*>(button.get())) {
        b->click();
    } else if (auto* item = dynamic_cast<engine::MenuItem*>(button.get())) {
        item->activate();
    }
    return true;
}

void KeyFocus::focus(engine::Node* button) {
    focused_ = button;
    // Created once and reused. If the picture cannot be loaded, light_ stays null and the focus
    // still moves and presses, without a visible mark.
    if (!light_) light_ = engine::Sprite::create(kLightPicture);
    follow();
}

void KeyFocus::follow() {
    if (!focused_) return;
    std::vector<engine::Node*> buttons = reachable();
    if (std::find(buttons.begin(), buttons.end(), focused_.get()) == buttons.end()) {
        // The button went (its screen closed, an overlay covered it, it slid off screen).
        focused_.reset();
        if (light_) light_->removeFromParent();
        return;
    }
    if (!light_) return;
    // Not null here: without a running scene reachable() is empty, and the check above has already
    // returned.
    engine::Scene* root = engine::Director::getInstance().getRunningScene();
    // True when the light has just been created or was put out earlier. On other ticks it keeps
    // its parent, so its breathing goes on undisturbed.
    if (light_->getParent() != root) {
        // Leaving a parent cleans the light up, its breathing with it: it starts again here.
        light_->removeFromParent();
        root->addChild(light_.get(), kLightZ);
        light_->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeTo::create(kBreathSeconds, 150),
                                      engine::FadeTo::create(kBreathSeconds, 255)})));
    }
    engine::Rect box = worldBox(focused_.get());
    light_->setPosition(root->convertToNodeSpace({box.midX(), box.midY()}));
    // Half the button plus the margin, over the rim's radius in the picture. A box 120 wide gives
    // (60 + 6) / 42, about 1.57, which puts the rim 66 from the centre, 6 outside the edge.
    light_->setScaleX((box.size.width / 2 + kLightMargin) / kLightRimRadius);
    light_->setScaleY((box.size.height / 2 + kLightMargin) / kLightRimRadius);
}
