// The state of this floor for the running game.
#include "Values_State.h"

TValuesState ValuesState;
