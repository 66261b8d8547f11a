// App: the leave-the-game question, drawn in the game itself with the game's pictures. It lies
// over everything and takes every touch and key until answered, and it never holds the loop up: the
// game goes on ticking and drawing under it. The host hands it the words in the player's language.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {

class Sprite;

struct ExitQuestion {
    std::string question = "Quit?", yes = "Yes", no = "No";
    // Asset names; a picture that cannot be loaded leaves its part drawn as plain text.
    std::string board, yesButton, yesPressed, noButton, noPressed;
};

class ExitConfirmLayer : public Layer {
public:
    static constexpr int kZOrder = 1 << 20;
    static constexpr int kTag = 9001;  // apart from the game's overlay tags (8xx)

    // Puts the question on the running scene; `onYes` runs when the player confirms. False when
    // no scene runs (nothing to draw it on) or the question is already up (it is asked once).
    static bool show(const ExitQuestion& question, std::function<void()> onYes);
    static bool isShown();
    bool initWithQuestion(const ExitQuestion& question, std::function<void()> onYes);

private:
    // An answer's button: its tap area and its two looks (either may be missing).
    struct Button {
        Rect box;
        Sprite* normal = nullptr;
        Sprite* pressed = nullptr;
        void press(bool down);
    };
    Button addButton(const std::string& text, const std::string& normal, const std::string& pressed,
                     Vec2 at);
    // Lights an answer chosen from the keyboard (its pressed look).
    void pick(Button* button);
    void answer(bool yes);

    std::function<void()> onYes_;
    Button yes_, no_;
    Button* held_ = nullptr;    // the button a touch began on
    Button* picked_ = nullptr;  // the answer the arrows lit
};

}  // namespace engine
