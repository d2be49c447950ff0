// The final pass over a parsed tree: declared locals, fixed owners and
// constant folding.
#pragma once

#include <string>

#include "Code_Main.h"

bool Code_Finish(RToken& root, int32_t& errorPosition, std::string& errorMessage);
