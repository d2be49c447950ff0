// The game-wide values behind the built-in variables: score, lives, health and
// the next transition, the window caption, what the game sees of the input,
// the display's wishes, the view being drawn and the drawing settings.
#pragma once

#include <cstdint>
#include <string>

#include "World_State.h"

// ---- score, lives, health and the next room transition ----------------

// Starting (or restarting) a game: score 0, lives -1, no transition over 0
// milliseconds in 40 steps. Health is kept on purpose.
void GameValues_Reset();

// ---- the window caption -------------------------------------------------

void CaptionValues_Reset();

// ---- input that the window feeds ----------------------------------------

void InputState_Reset();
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

// ---- room drawing -------------------------------------------------------

void DrawRoomValues_Reset();

// ---- the drawing settings of the drawing functions ----------------------

constexpr int32_t kFontBold = 1;
constexpr int32_t kFontItalic = 2;
constexpr int32_t kFontUnderline = 4;
constexpr int32_t kFontStrikeout = 8;

void DrawSettings_Reset();

// Every value above back to how the program starts (tests start from there).
void RunVariables_ResetAll();
