// The table of rooms, the room order, the last ids handed out, and the
// game-wide room state: the current room, the live state of every room,
// the carried persistent instances and the room commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../Support/Support_Table.h"
#include "Room_Class.h"
#include "Room_State.h"
#include "World_Resources.h"

constexpr int32_t kRoomSectionVersion = 420;
constexpr int32_t kRoomOrderVersion = 500;

bool Rooms_Read(CStream& s);
void Rooms_Write(CStream& s);
// Accepts versions 400 to 500; at least one room is required.
bool RoomOrder_Read(CStream& s);
void RoomOrder_Write(CStream& s, const std::vector<int32_t>& order);

// ---- The current room -------------------------------------------------

// The state of the room being played; null before the game starts.
CRoomState* Room_Current();
// The index of the current room (the variable `room`); -1 before the start.
int32_t Room_CurrentIndex();

// ---- Room commands (they only set the pending request) -----------------

// Requests the room; a missing room is the fatal "Unexisting room number: ".
void Room_Goto(int32_t index);
// Fatal "Moving to previous room before the first room." at the first room.
void Room_GotoPrevious();
// Fatal "Moving to next room after the last room." at the last room.
void Room_GotoNext();
void Room_Restart();
// The neighbours in the room order; -1 for a missing room, before the first
// and after the last.
int32_t Room_Previous(int32_t index);
int32_t Room_Next(int32_t index);

// Builds a fresh live state from the room resource (null for a missing room).
std::unique_ptr<CRoomState> Room_BuildState(int32_t index);

// ---- Live room states (saved games use these) --------------------------

// The live state kept for a room index, or null.
CRoomState* Room_GetState(int32_t index);
// Replaces the live state of a room index (null frees it); the state's
// per-object lists and id map are rebuilt. Replacing the current room's
// state also makes the new one current.
void Room_SetState(int32_t index, std::unique_ptr<CRoomState> state);
// Frees every live room state and the carry list; no room is current then.
void Room_FreeAllStates();
// Frees every room state and leaves no room current, as at start.
void Room_Reset();
// Makes the stored state of a room current without running any event
// (loading a saved game). False when the room has no live state.
bool Room_MakeCurrent(int32_t index);
// The persistent instances waiting for the next room.
std::vector<std::unique_ptr<CInstance>>& Room_CarryList();
// Brings the carried persistent instances into the room; each replaces an
// instance with its id, so it is never doubled.
void Room_BringCarried(CRoomState& room);
// Copies the room's live persistent instances to the carry list and marks
// them for removal.
void Room_CarryPersistent(CRoomState& room);
// Makes the room current (the instances' room too); null for none.
void Room_SetCurrent(int32_t index, CRoomState* state);
// The live state to enter for a room index, built fresh (isNew) when the
// room has none; null for a missing room.
CRoomState* Room_StateForEntry(int32_t index, bool& isNew);
// Frees the state of a room that is not persistent; no room is current then.
void Room_ReleaseIfNotPersistent(CRoomState& room);

// Removal pass over the current room: frees destroyed instances and
// rebuilds the per-object lists.
void Room_RemoveMarked();
// Stable sort of instances and tiles, larger depth first (done whenever the
// room is drawn).
void Room_DepthSort();
// Every background layer moves by its speeds (after each step's drawing).
void Room_MoveBackgrounds();
