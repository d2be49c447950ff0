// The game-wide values behind the built-in variables (score, lives, health,
// the window caption, transitions, input, display, drawing settings), and
// the registration of every built-in variable's handlers.
#pragma once

#include <cstdint>
#include <string>

#include "../World/Game_Values.h"

// Binds the getters and setters of all built-in variables, the instance
// ones included. Called once at start-up; calling it again changes nothing.
// Returns one line for each bound name that is not a listed variable (empty
// when all are).
std::string Variables_Register();
