// The script functions and actions of sounds, music and the CD.
#pragma once

#include "../Code/Code_Function.h"

TFunctionBindings Function_Sound_Bindings();
