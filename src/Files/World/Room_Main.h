// The table of rooms, the room order, the last ids handed out, and the
// game-wide room state: the current room, the live state of every room,
// the carried persistent instances, the room commands, entering and leaving
// rooms, and starting and ending the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../Support/Support_Table.h"
#include "Room_Class.h"
#include "Room_State.h"

constexpr int32_t kRoomSectionVersion = 420;
constexpr int32_t kRoomOrderVersion = 500;

extern TResourceTable<CRoom> Rooms;
extern std::vector<int32_t> RoomOrder;
extern int32_t LastInstanceId;
extern int32_t LastTileId;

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

// ---- Entering and leaving ----------------------------------------------

// Builds a fresh live state from the room resource (null for a missing room).
std::unique_ptr<CRoomState> Room_BuildState(int32_t index);
// The entry sequence: carried instances, creation code and create events
// for a new state, game start, room creation code, room start, first frame.
void Room_Enter(int32_t index, bool gameStart);
// The exit sequence: removal pass, room end (and game end), persistent
// instances carried, a non-persistent room's state freed.
void Room_Leave(bool gameEnd);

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

// Removal pass over the current room: frees destroyed instances and
// rebuilds the per-object lists.
void Room_RemoveMarked();
// Stable sort of instances and tiles, larger depth first (done whenever the
// room is drawn).
void Room_DepthSort();
// Every background layer moves by its speeds (after each step's drawing).
void Room_MoveBackgrounds();

// ---- The game ----------------------------------------------------------

// Clears globals and game values, seeds the random generator, runs the
// library initialisation code, empties every room state and enters the
// first room of the order with game start.
void Game_Start();
// Leaves the current room with game end and frees every room state.
void Game_End();
// End, then start again (the restart request).
void Game_Restart();
// Serves the pending request between frames. Returns false when the game
// has ended (end request or error stop).
bool Game_ServeRequest();
