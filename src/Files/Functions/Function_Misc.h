// Script functions that reach the game window and the system clipboard.
#pragma once

#include "../Code/Code_Function.h"

// window_handle, clipboard_has_text, clipboard_get_text, clipboard_set_text.
TFunctionBindings Function_Misc_Bindings();
