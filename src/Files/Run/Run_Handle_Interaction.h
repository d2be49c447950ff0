// Input: the key and mouse-button states that the window feeds, the key map,
// and the keyboard, joystick and mouse stages of the step with the clearing
// of the states at its end.
#pragma once

#include <cstdint>

// Key and button state bits: went down since the end of the last step, held.
constexpr uint8_t kInputWentDown = 1;
constexpr uint8_t kInputHeld = 2;

// ---- what the window feeds (codes are virtual-key codes) ----------------

// The code goes through the key map first.
void Input_KeyDown(int32_t code);
void Input_KeyUp(int32_t code);
// A typed character (8 is backspace).
void Input_Char(int32_t c);
// Buttons 1 left, 2 right, 3 middle; others are ignored.
void Input_MouseDown(int32_t button);
void Input_MouseUp(int32_t button);
// The mouse in window coordinates; mouse_x and mouse_y follow in the room.
void Input_MouseMove(int32_t windowX, int32_t windowY);
// The window's close button: refused, and taken as a press of Escape.
void Input_CloseAsked();

// ---- what the functions read and change ---------------------------------

// The state bits of a key 0..255 or a button 1..3; 0 outside.
uint8_t Input_KeyState(int32_t code);
uint8_t Input_ButtonState(int32_t button);
// Key code to key code; codes outside 0..255 map to themselves.
int32_t Input_GetMap(int32_t code);
void Input_SetMap(int32_t from, int32_t to);
void Input_UnsetMap();
// The state and both flags of one key or button.
void Input_ClearKey(int32_t code);
void Input_ClearButton(int32_t button);
// Reads the mouse position into mouse_x and mouse_y (room coordinates).
void Input_UpdateMousePosition();

// ---- the stages of the step ---------------------------------------------

// Keyboard, key-press and key-release events.
void Run_HandleKeyboard();
// Joystick events.
void Run_HandleJoystick();
// Mouse button, press, release, enter and leave events.
void Run_HandleMouse();
// The end of a step: key and button states keep only "held".
void Run_EndStepInput();
// Every key and button state and flag cleared (after the game information
// window, on entering a room).
void Run_ClearKeyStates();
