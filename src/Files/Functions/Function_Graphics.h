// The script functions of drawing: colours, text and its measures so far;
// images, shapes, the screen and tiles join them later.
#pragma once

#include "../Code/Code_Function.h"

TFunctionBindings Function_Graphics_Bindings();
