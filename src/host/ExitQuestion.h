// Hosts: the leave-the-game question as the game draws it, in the language the player reads now,
// on the game's own board and buttons. Every host that asks it in the game asks this one.
#pragma once

#include "engine/app/ExitConfirmLayer.h"

namespace host {

engine::ExitQuestion exitQuestion();

}  // namespace host
