// The script functions and actions that ask about places and collisions or
// move against other instances.
#pragma once

#include "../Code/Code_Function.h"

// place_*, position_empty, position_meeting, instance_place, move_contact*,
// move_outside*, move_bounce*, distance_to_*, and the actions that bounce,
// move to contact, move to a random free place or ask whether a place is
// empty or holds an object.
TFunctionBindings Function_ActionCollision_Bindings();
