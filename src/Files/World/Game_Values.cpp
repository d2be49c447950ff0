// The game-wide values behind the built-in variables.
#include "Game_Values.h"

#include "Option_Main.h"

void GameValues_Reset() {
  // Health is carried through the reset; every other game value returns to its default.
  double health = GameValues.health;
  GameValues = TGameValues();
  GameValues.health = health;
}

void InputState_Clear() {
  TInputState cleared;
  // The mouse position is kept, while every other part of the input state is cleared.
  cleared.mouseX = InputState.mouseX;
  cleared.mouseY = InputState.mouseY;
  InputState = std::move(cleared);
}

// Exclusive mode counts only when the resolution is also set.
bool DisplayState_Exclusive() { return Options.setResolution && Options.exclusive; }

void DisplayState_Reset() {
  DisplayState = TDisplayState();
  DisplayState.full = Options.fullScreen || DisplayState_Exclusive();
  // The option is a percentage, so 200 becomes a scale of 2.0.
  DisplayState.windowScale = Options_WindowScalePercent(Options) / 100.0;
  DisplayState.fullScale = Options.scaleFull / 100.0;
}

void DrawSettings_Reset() { DrawSettings = TDrawSettings(); }
