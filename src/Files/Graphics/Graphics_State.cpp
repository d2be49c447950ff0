// The state of this floor for the running game.
#include "Graphics_State.h"

TGraphicsState GraphicsState;
