// Game-wide values: what the game file header says, the run state and the
// pending request that stops the world between frames.
#pragma once

#include <cstdint>
#include <string>

#include "World_State.h"

void Game_Reset();
// Asks for the saved game in the file to be loaded between frames.
void Game_RequestLoad(const std::string& fileName);
