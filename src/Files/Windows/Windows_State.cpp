// The state of this floor for the running game.
#include "Windows_State.h"

TWindowsState WindowsState;
