// Game-wide values.
#include "Run_Global.h"

TGameGlobals Game;

void Game_Reset() { Game = TGameGlobals(); }

// Only records the file and the request; loading waits until the pending request is served.
void Game_RequestLoad(const std::string& fileName) {
  Game.loadFileName = fileName;
  Game.request = kRequestLoad;
}
