// Playing a prepared game.
//
// The game world does not run yet; a loaded game ends at once after loading.
#include "Runner_Play.h"

int Runner_Play() { return 0; }
