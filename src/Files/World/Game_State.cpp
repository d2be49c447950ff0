// Game-wide values.
#include "Game_State.h"

TGameGlobals Game;

void Game_Reset() { Game = TGameGlobals(); }

void Game_RequestLoad(const std::string& fileName) {
  Game.loadFileName = fileName;
  Game.request = kRequestLoad;
}
