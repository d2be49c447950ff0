// The script functions of the keyboard, the mouse and the joysticks.
#pragma once

#include "../Code/Code_Function.h"

// keyboard_*, mouse_check_button, mouse_clear, joystick_*, io_clear,
// io_handle and keyboard_wait.
TFunctionBindings Function_Interaction_Bindings();
