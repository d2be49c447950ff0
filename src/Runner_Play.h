// Playing a loaded and prepared game until it ends.
#pragma once

// Returns the process exit status: 0 when the game ended normally.
int Runner_Play();
