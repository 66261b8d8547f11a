// Screens: the boards that stand over a game in play (pause, a lost level, the end of a run).
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "frame/BasicLayer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class LayerGame;

// The look and the touch rules the boards share with the result overlay: the same board picture,
// a title caption, rows of caption and number, two-image buttons that click. A board takes every
// touch that reaches it, so nothing of the game below is tapped while it shows, and the back key
// does what its first button does (the game below does not hear the key).
class GameBoard : public BasicLayer {
public:
    bool init() override;
    // Built on entering the stage, when the game below is known.
    void onEnter() override;

protected:
    struct Button {
        const char* normal;
        const char* pressed;
        engine::Vec2 fromCentre;  // from the middle of the board
        float scale;
        std::function<void()> onClick;
    };

    // Builds the board's content; the game below is reachable through findGame() here.
    virtual void initView() = 0;

    void addBoard();
    void addTitle(const char* picture);
    // A caption and, below it, a number; `row` 0 is the upper of the two rows.
    void addNumberRow(const char* caption, int value, int row);
    void addButtons(std::initializer_list<Button> buttons);

    // The game this board stands over, or null when it is not over one.
    LayerGame* findGame() const;

    void onButton(engine::Node* node, engine::Touch* touch, engine::Event* event);

private:
    void onBackKey(engine::Event* event);

    std::vector<std::function<void()>> clicks_;
    bool built_ = false;
};
