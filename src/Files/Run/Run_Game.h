// The game's life cycle: starting and ending the game, entering and leaving
// rooms, and serving the request that the world left pending between frames.
#pragma once

#include <cstdint>

// The entry sequence: carried instances, creation code and create events
// for a new state, game start, room creation code, room start, first frame.
void Room_Enter(int32_t index, bool gameStart);
// The exit sequence: removal pass, room end (and game end), persistent
// instances carried, a non-persistent room's state freed.
void Room_Leave(bool gameEnd);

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
