// Action: everything a node can run over time (moves, scales, turns, jumps, fades, waits,
// sequences, repeats, call-backs, frame animations) and the runner that steps them once a tick.
#pragma once

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
