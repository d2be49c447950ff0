// The script functions and actions over instances, rooms, events and the
// game as a whole.
#pragma once

#include "../Code/Code_Function.h"

// The instance, room, event and game functions and their actions.
TFunctionBindings Function_Game_Bindings();
