// Playing a prepared game.
//
// The game world does not run yet: a loaded game ends right after it is ready.
#include "Runner_Play.h"

int Runner_PlayWith(const TPlayOptions&) { return 0; }
