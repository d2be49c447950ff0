// The state of this floor for the running game.
#include "Run_State.h"

TRunState RunState;
