// Game-wide values.
#include "Game_State.h"

// A fresh default value drops any pending request and load file name.
void Game_Reset() { Game = TGameGlobals(); }

void Game_RequestLoad(const std::string& fileName) {
  Game.loadFileName = fileName;
  Game.request = kRequestLoad;
}
