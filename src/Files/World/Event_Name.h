// The display names of events and keys that messages and the debug window print.
#pragma once

#include <cstdint>
#include <string>

// "Create Event", "Alarm Event for alarm 3", "Collision Event with object
// obj_wall", ...; "<Unknown Event>" for a type outside 0..10.
std::string Event_Name(int32_t type, int32_t number);
// "<Left>", "A-key", "Keypad 5", "F12", ...; "<unknown>" for other codes.
std::string Event_KeyName(int32_t code);
