// The state of this floor for the running game.
#include "Functions_State.h"

TFunctionsState FunctionsState;
