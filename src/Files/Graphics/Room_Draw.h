// Drawing the current room into the back buffer, once per step, at every
// room start and on request.
#pragma once

#include <cstdint>

// Sorts the room by depth, then draws it: the draw events of the visible
// instances run in depth order, once per visible view. The pixels of
// backgrounds, sprites and tiles, the views that follow an instance and
// the window caption come with the display.
void Room_Draw();
// Sizes the back buffer for the current room (with the display).
void Room_SetScreenSize();
// Shows the frame drawn last with a transition (with the display).
void Room_PresentFrame(int32_t kind, int32_t time, int32_t steps);
