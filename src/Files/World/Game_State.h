// Game-wide values: what the game file header says, the run state and the
// pending request that stops the world between frames.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kRequestNone = -1;
constexpr int32_t kRequestEnd = -100;
constexpr int32_t kRequestRestart = -200;
constexpr int32_t kRequestLoad = -300;
constexpr int32_t kRequestErrorStop = -400;

struct TGameGlobals {
  bool debugMode = false;
  int32_t gameId = 0;
  uint8_t multiplayerId[16] = {};
  bool running = false;
  bool paused = false;
  int32_t request = kRequestNone;
  // The file to load when the request is kRequestLoad.
  std::string loadFileName;
  // Steps run since the game started (the play tool's --steps limit).
  int64_t stepCount = 0;
  // The frame rate measured over the last whole second (the variable fps).
  int32_t fps = 0;
};

extern TGameGlobals Game;

void Game_Reset();
// Asks for the saved game in the file to be loaded between frames.
void Game_RequestLoad(const std::string& fileName);
