// The state of this floor for the running game.
#include "Support_State.h"

TSupportState SupportState;
