// Input events: the keyboard, joystick and mouse stages of the step, and the
// clearing of key and button states.
#pragma once

// Keyboard, key-press and key-release events (with input handling).
void Run_HandleKeyboard();
// Joystick events (with input handling).
void Run_HandleJoystick();
// Mouse button, enter and leave events (with input handling).
void Run_HandleMouse();
// The end of a step: key and button states keep only "held" (with input
// handling).
void Run_EndStepInput();
// Every key and button state and flag cleared (after the game information
// window, on entering a room).
void Run_ClearKeyStates();
