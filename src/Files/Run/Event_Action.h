// Actions as they run: preparing every action once at load (code compiled,
// constant arguments folded), and walking an action list with its questions,
// else, blocks, repeat and exit, applies-to and the relative flag.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "../Code/Code_Main.h"
#include "../World/Action_Class.h"
#include "../World/Event_Class.h"
#include "Run_State.h"

class CInstance;

// The end marker of a walk: the event stops.
constexpr int32_t kWalkEnd = 10000000;

// Prepares every action of the event with the current event context set to
// (object, type, sub) and each action's number. A compile error is reported
// as fatal and gives false.
bool Action_PrepareEvent(const CEvent& event, int32_t object, int32_t type, int32_t sub);
// The prepared form of an event; an event not prepared yet is prepared now
// (null when that fails).
const TPreparedEvent* Action_Prepared(const CEvent& event, int32_t object, int32_t type, int32_t sub);
// Forgets every prepared event (before another game's objects are prepared).
void Action_ClearPrepared();

// Walks the list from position 0 until the end marker or the end of the
// list, with self and other. The caller sets the event context; the action
// number is set before each action runs.
void Action_RunList(const TPreparedEvent& event, CInstance* self, CInstance* other);
