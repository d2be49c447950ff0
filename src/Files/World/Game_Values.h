// The game-wide values behind the built-in variables: score, lives, health and
// the next transition, the window caption, what the game sees of the input,
// the display's wishes, the view being drawn and the drawing settings.
#pragma once

#include <cstdint>
#include <string>

// ---- score, lives, health and the next room transition ----------------

// What a saved game stores besides the rooms and the globals.
struct TGameValues {
  int32_t score = 0;
  int32_t lives = -1;
  double health = 100;
  int32_t transitionKind = 0;
  int32_t transitionTime = 0;  // milliseconds
  int32_t transitionSteps = 40;
};
extern TGameValues GameValues;

// Starting (or restarting) a game: score 0, lives -1, no transition over 0
// milliseconds in 40 steps. Health is kept on purpose.
void GameValues_Reset();

// ---- the window caption -------------------------------------------------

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
extern TCaptionValues CaptionValues;

void CaptionValues_Reset();

// ---- input that the window feeds ----------------------------------------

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
extern TInputState InputState;

void InputState_Reset();
// Entering a room or loading a game forgets the keys, buttons and typed
// text, but the mouse stays where it is.
void InputState_Clear();

// ---- the display --------------------------------------------------------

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
extern TDisplayState DisplayState;

// Takes the starting values from the game settings (full screen, both
// scales); to be done once the settings are read, when graphics are prepared.
void DisplayState_Reset();
// Exclusive full-screen mode: both the set-resolution and the exclusive
// settings are on. Switching full screen is ignored in it.
bool DisplayState_Exclusive();

// ---- room drawing -------------------------------------------------------

struct TDrawRoomValues {
  int32_t viewCurrent = 0;  // the view being drawn (view_current)
};
extern TDrawRoomValues DrawRoomValues;

void DrawRoomValues_Reset();

// ---- the drawing settings of the drawing functions ----------------------

constexpr int32_t kFontBold = 1;
constexpr int32_t kFontItalic = 2;
constexpr int32_t kFontUnderline = 4;
constexpr int32_t kFontStrikeout = 8;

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
extern TDrawSettings DrawSettings;

void DrawSettings_Reset();

// Every value above back to how the program starts (tests start from there).
void RunVariables_ResetAll();
