// The rules on the game-wide values behind the built-in variables (the values
// themselves are the world's state, World_State.h): starting them, clearing
// the input the game sees, the display's starting wishes, the drawing settings.
#pragma once

#include <cstdint>
#include <string>

#include "World_State.h"

// ---- score, lives, health and the next room transition ----------------

// Starting (or restarting) a game: score 0, lives -1, no transition over 0
// milliseconds in 40 steps. Health is kept on purpose.
void GameValues_Reset();

// ---- input that the window feeds ----------------------------------------

// Entering a room or loading a game forgets the keys, buttons and typed
// text, but the mouse stays where it is.
void InputState_Clear();

// ---- the display --------------------------------------------------------

// Takes the starting values from the game settings (full screen, both
// scales); to be done once the settings are read, when graphics are prepared.
void DisplayState_Reset();
// Exclusive full-screen mode: both the set-resolution and the exclusive
// settings are on. Switching full screen is ignored in it.
bool DisplayState_Exclusive();

// ---- the drawing settings of the drawing functions ----------------------

constexpr int32_t kFontBold = 1;
constexpr int32_t kFontItalic = 2;
constexpr int32_t kFontUnderline = 4;
constexpr int32_t kFontStrikeout = 8;

void DrawSettings_Reset();
