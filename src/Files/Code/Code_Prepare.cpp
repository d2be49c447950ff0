// Compiling the game's code before it starts.
//
// The compiler is not part of the runner yet: every piece of code is kept as
// text and nothing is rejected here, so loading a game gets as far as it can.
#include "Code_Prepare.h"

bool TimeLines_Compile() { return true; }
bool Scripts_Compile() { return true; }
bool Objects_Compile() { return true; }
