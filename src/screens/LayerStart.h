// Screens: the start screen and every menu, overlay and board around the game itself.
#pragma once

#include "frame/BasicLayer.h"

namespace engine {
class Event;
class Node;
class Ref;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

// The menu the game opens on and returns to. It starts both modes, carries the option panel with
// the music and sound switches, opens the about and how-to-play overlays, switches the language
// and asks the host before the app leaves.
class LayerStart : public BasicLayer {
public:
    static engine::Scene* createScene();
    bool init() override;

    virtual bool getbIsClicked() const { return bIsClicked; }
    virtual void setbIsClicked(bool clicked) { bIsClicked = clicked; }

    void initView();
    void initBackGround();
    void initButton();
    void initInfoBanHao();

    void onGameStart(engine::Node* node, engine::Touch* touch, engine::Event* event);
    void onGameStartNoEnd(engine::Node* node, engine::Touch* touch, engine::Event* event);
    void onGameClose(engine::Node* node, engine::Touch* touch, engine::Event* event);
    void onGameAbout(engine::Node* node, engine::Touch* touch, engine::Event* event);
    void onGameOption(engine::Node* node, engine::Touch* touch, engine::Event* event);
    void onGameHelp(engine::Node* node, engine::Touch* touch, engine::Event* event);
    // Speaks the next language of the string table, saved for the next starts too; the screen is
    // built again in it.
    void onGameLanguage(engine::Node* node, engine::Touch* touch, engine::Event* event);

    void addViewButton(engine::Node* optionButton);
    void removeViewButton(engine::Node* optionButton);
    void addMenuToggle(engine::Sprite* panel);
    void menuMusicToggleCallback(engine::Ref* sender);
    void menuSoundToggleCallback(engine::Ref* sender);

    // The back key: closes the about overlay when it shows, else asks to leave (the how-to-play
    // overlay takes the key itself).
    void onKeyBack();

    static constexpr int kTagOptionPanel = 99;
    static constexpr int kTagAbout = 807;
    static constexpr int kZAbout = 20001;

private:
    void initKeyboard();

    bool bIsClicked = false;
};
