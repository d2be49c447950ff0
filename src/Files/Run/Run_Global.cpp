// Game-wide values.
#include "Run_Global.h"

TGameGlobals Game;

void Game_Reset() { Game = TGameGlobals(); }
