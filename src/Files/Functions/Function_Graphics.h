// The script functions of drawing: colours, images, shapes, text and its
// measures, sprite fonts, the screen, run-time images and tiles.
#pragma once

#include "../Code/Code_Function.h"

TFunctionBindings Function_Graphics_Bindings();
