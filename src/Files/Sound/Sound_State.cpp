// The state of this floor for the running game.
#include "Sound_State.h"

TSoundState SoundState;
