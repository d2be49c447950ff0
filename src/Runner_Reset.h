// Starting the runtime afresh: every unit's state back to where a new
// process has it, so that a second game can be loaded and played in the
// same process, and tests start from a clean world.
#pragma once

// Frees every loaded resource and the tables that come with a game file
// (what a load replaces).
void Runtime_ClearResources();
// Ends whatever is being played and resets every unit of the runtime: the
// world (rooms, instances, prepared events), the loaded resources, the
// settings, the error state, the variables, the built-in values, the game
// values, the random generator, the open text file and the executor.
// Sinks set by the caller (debug messages, error echo, message boxes) and
// the platform backend are not state of a game and are kept.
void Runtime_Reset();
