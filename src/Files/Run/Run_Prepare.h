// Compiling what the game carries before it starts: time line actions,
// scripts and object actions.
#pragma once

bool TimeLines_Compile();
bool Scripts_Compile();
bool Objects_Compile();
