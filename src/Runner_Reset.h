// Starting the runtime afresh: every unit's state back to where a new
// process has it, so that a second game can be loaded and played in the
// same process, and tests start from a clean world.
#pragma once

// Frees every loaded resource and the tables that come with a game file
// (what a load replaces).
void Runtime_ClearResources();
// Closes the game window and replaces the state object of every floor with
// a fresh one: the world (rooms, instances, prepared events), the loaded
// resources, the settings, the error state, the variables, the built-in
// values, the random generator, the open text file and the executor.
// What a program hands in once at start (sinks, hooks, the platform
// backend) is not state of a game and is kept.
void Runtime_Reset();
