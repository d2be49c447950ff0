// How a game takes its errors: its settings say whether they are shown,
// logged or always fatal; headings name the running action, event and object
// (or time line moment); a fatal error asks the game to stop.
#pragma once

#include "../Support/Support_Error.h"

// The hooks for the error reporter.
TErrorHooks GameErrors_Hooks();
