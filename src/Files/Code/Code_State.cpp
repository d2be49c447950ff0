// The state of this floor for the running game.
#include "Code_State.h"

TCodeState CodeState;
