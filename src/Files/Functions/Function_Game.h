// The script functions and actions over instances, rooms, events and the
// game as a whole.
#pragma once

// Binds the instance, room, event and game functions and their actions.
void Function_Game_Register();
