// Script functions that define and call functions of the shared libraries a
// game ships: external_define, external_call and their fixed forms.
#pragma once

#include "../Code/Code_Function.h"

// external_define, external_call, external_define0..8, external_call0..8.
TFunctionBindings Function_External_Bindings();

// Defines a function of a library: its id (from 0), or -1 when the library
// or the function cannot be found or the kinds break the limits. Every kind
// is 1 for a string, anything else for a real; the convention is kept but
// both call the system's C convention.
int32_t External_Define(const std::string& library, const std::string& function, int32_t convention,
                        int32_t resultKind, int32_t count, const int32_t* kinds);
