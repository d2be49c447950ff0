// The script functions over instances, their motion, rooms, events and the
// game as a whole.
#pragma once

#include "../Code/Code_Function.h"

// The instance, motion, room, event and game functions.
TFunctionBindings Function_Game_Bindings();
