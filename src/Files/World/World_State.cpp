// The live state of the running game.
#include "World_State.h"

TWorldState WorldState;
