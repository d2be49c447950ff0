// Drawing the current room into the back buffer, once per step, at every
// room start and on request.
#pragma once

#include <cstdint>
#include <string>

class CRoomState;

class CInstance;

// Runs an instance's draw event: the events of the step loop, handed in at
// start so that drawing does not reach up to them.
using TDrawEventRunner = void (*)(CInstance* instance);
void Room_SetDrawEventRunner(TDrawEventRunner run);

// Moves the views that follow an instance, sorts the room by depth, clears
// the back buffer with the room's colour and draws the background layers,
// instances (or their draw events, once per visible view) and tiles, then
// sets the window caption.
void Room_Draw();
// The caption: the room's, then score, lives and health as the game asks.
std::string Room_Caption(const std::string& roomCaption);
// The back-buffer size of a room: the room, or the visible views' ports.
void Room_ScreenSize(const CRoomState& room, int32_t& width, int32_t& height);
// Sizes the back buffer for the current room.
void Room_SetScreenSize();
// Shows the frame drawn last with a transition of that kind (0 none).
void Room_PresentFrame(int32_t kind, int32_t time, int32_t steps);
