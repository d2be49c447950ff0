// The live game on this floor: the game-wide run state, the values behind
// the built-in variables, the current room's instances and the rooms' live
// states. The runtime replaces it whole to start afresh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Instance_Class.h"
#include "Room_State.h"

// The first id that can name an instance; below it values are object indices.
constexpr int32_t kFirstInstanceId = 100000;

constexpr int32_t kRequestNone = -1;
constexpr int32_t kRequestEnd = -100;
constexpr int32_t kRequestRestart = -200;
constexpr int32_t kRequestLoad = -300;
constexpr int32_t kRequestErrorStop = -400;

struct TGameGlobals {
  bool debugMode = false;
  int32_t gameId = 0;
  uint8_t multiplayerId[16] = {};
  // The folder of the game file, where the libraries it ships are looked for
  // first; empty when the game was not read from a file.
  std::string fileFolder;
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

// What a saved game stores besides the rooms and the globals.
struct TGameValues {
  int32_t score = 0;
  int32_t lives = -1;
  double health = 100;
  int32_t transitionKind = 0;
  int32_t transitionTime = 0;  // milliseconds
  int32_t transitionSteps = 40;
};

struct TCaptionValues {
  bool showScore = true;
  bool showLives = false;
  bool showHealth = false;
  std::string captionScore = "Score: ";
  std::string captionLives = "Lives: ";
  std::string captionHealth = "Health: ";
  // Set by every assignment of show_score: from then on a score of 0 is
  // shown too.
  bool showScoreAssigned = false;
};

// The values game code sees of the keyboard and the mouse. The key and
// button states themselves belong to input handling.
struct TInputState {
  int32_t mouseX = 0, mouseY = 0;  // in room coordinates
  int32_t mouseButton = 0;         // the button held last, 0 none
  int32_t keyboardKey = 0;         // the key held last, 0 none
  int32_t keyboardLastKey = 0;     // the last key that went down
  std::string keyboardLastChar;    // the last typed character
  std::string keyboardString;      // the typed text
};

// What the display variables read and write. Creating the window, resizing
// the back buffer and switching the screen are left to the display: these
// are the values it is to follow.
struct TDisplayState {
  bool full = false;
  double windowScale = 1;                         // 0 or below shows the frame unscaled
  double fullScale = 1;                           // 0 or below: as large as fits the screen
  int32_t screenWidth = 640, screenHeight = 480;  // the back buffer
  // The size of the screen; without a display a common one stands in.
  int32_t monitorWidth = 1024, monitorHeight = 768;
};

struct TDrawRoomValues {
  int32_t viewCurrent = 0;  // the view being drawn (view_current)
};

struct TDrawSettings {
  int32_t brushColor = 0xFFFFFF;  // colours are 0x00BBGGRR
  int32_t brushStyle = 1;         // bs_ constants 0..7; 1 solid
  int32_t penColor = 0;
  int32_t penSize = 1;
  std::string fontName = "Arial";
  int32_t fontSize = 12;
  int32_t fontColor = 0;
  int32_t fontStyle = 0;  // the kFont bits
  double fontAngle = 0;   // degrees
  int32_t fontAlign = 0;  // fa_ constants: 0 left, 1 centre, 2 right
};

struct TInstanceState {
  // Used while no room is current, so that code can always run somewhere.
  CRoomState scratch;
  CRoomState* room = &scratch;

  TInstanceState() = default;
  TInstanceState(const TInstanceState&) = delete;
  TInstanceState& operator=(const TInstanceState&) = delete;
  int32_t lastId = kFirstInstanceId;
};

struct TRoomWorld {
  int32_t currentIndex = -1;
  CRoomState* current = nullptr;
  // One entry per room index; null where the room has no live state.
  std::vector<std::unique_ptr<CRoomState>> states;
  std::vector<std::unique_ptr<CInstance>> carry;
};

// The mask of one sprite: per sub-image a width x height grid, 1 where the
// pixel differs from the sub-image's bottom-left colour. Not built for a
// sprite that is not precise, not transparent or has no sub-images; then
// every point counts as set.
struct TCollisionMask {
  bool built = false;
  int32_t width = 0, height = 0, count = 0;
  // masks[k][y * width + x]
  std::vector<std::vector<uint8_t>> masks;
};

struct TMaskEntry {
  uint64_t source = 0;  // the serial of the sprite the mask was made from
  bool tried = false;
  TCollisionMask mask;
};

struct TWorldState {
  TGameGlobals game;
  TGameValues values;
  TCaptionValues caption;
  TInputState input;
  TDisplayState display;
  TDrawRoomValues drawRoom;
  TDrawSettings draw;
  TRoomWorld roomStates;
  TInstanceState instances;
  // The collision masks of the sprites, built when the game is loaded.
  std::vector<TMaskEntry> masks;
};

extern TWorldState WorldState;

inline TGameGlobals& Game = WorldState.game;
inline TGameValues& GameValues = WorldState.values;
inline TCaptionValues& CaptionValues = WorldState.caption;
inline TInputState& InputState = WorldState.input;
inline TDisplayState& DisplayState = WorldState.display;
inline TDrawRoomValues& DrawRoomValues = WorldState.drawRoom;
inline TDrawSettings& DrawSettings = WorldState.draw;
