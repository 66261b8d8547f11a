/*
 * Fills an engine::ExitQuestion on each call: three texts looked up through Language at that
 * moment, and five fixed image paths for the board and both buttons.
 */
#include "host/ExitQuestion.h"

#include "data/Language.h"

namespace host {

engine::ExitQuestion exitQuestion() {
    engine::ExitQuestion q;
    q.question = Language::text("exit.question");
    q.yes = Language::text("exit.yes");
    q.no = Language::text("exit.no");
    q.board = "images/game/bg_exit.png";
    q.yesButton = "images/game/btn_yes.png";
    q.yesPressed = "images/game/btn_yes_s.png";
    q.noButton = "images/game/btn_no.png";
    q.noPressed = "images/game/btn_no_s.png";
    return q;
}

}  // namespace host
