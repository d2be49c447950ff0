// Display names of events and keys.
#include "Event_Name.h"

#include "../World/Object_Main.h"

namespace {
// Numbers 0..13 index kFirst; for joystick 1 the directions are 16..19 and Button 1..8 are 21..28,
// for joystick 2 the directions are 31..34 and the buttons 36..43, so 37 gives "Joystick 2 Button
// 2". Numbers 14, 15, 20, 29, 30, 35, anything past 43 and anything below 0 give "<unknown>".
std::string MouseName(int32_t n) {
  static const char* const kFirst[] = {"Left Button",    "Right Button",    "Middle Button",  "No Button",
                                       "Left Pressed",   "Right Pressed",   "Middle Pressed", "Left Released",
                                       "Right Released", "Middle Released", "Mouse Enter",    "Mouse Leave",
                                       "Global Pressed", "Global Released"};
  static const char* const kDirections[] = {"Left", "Right", "Up", "Down"};
  if (n >= 0 && n <= 13) return kFirst[n];
  for (int stick = 1; stick <= 2; ++stick) {
    int32_t base = stick == 1 ? 16 : 31;
    std::string prefix = "Joystick " + std::to_string(stick) + " ";
    if (n >= base && n < base + 4) return prefix + kDirections[n - base];
    if (n >= base + 5 && n < base + 13) return prefix + "Button " + std::to_string(n - base - 4);
  }
  return "<unknown>";
}

// Numbers 10..17 become User Defined 0..7, so 13 gives "User Defined 3".
std::string OtherName(int32_t n) {
  static const char* const kNames[] = {"Outside Room", "Intersect Boundary", "Game Start",    "Game End",
                                       "Room Start",   "Room End",           "No More Lives", "Animation End",
                                       "End Of Path",  "No More Health"};
  if (n >= 0 && n <= 9) return kNames[n];
  if (n >= 10 && n <= 17) return "User Defined " + std::to_string(n - 10);
  return "<unknown>";
}

// Number 0 gives an empty prefix, so Event_Name returns " Step Event" starting with a space; 1 and
// 2 give the Begin and End forms.
std::string StepPrefix(int32_t n) {
  switch (n) {
    case 0:
      return "";
    case 1:
      return "Begin";
    case 2:
      return "End";
    default:
      return "<unknown>";
  }
}
}  // namespace

std::string Event_KeyName(int32_t code) {
  switch (code) {
    case 0:
      return "<no key>";
    case 1:
      return "<any key>";
    case 8:
      return "<Backspace>";
    case 9:
      return "<Tab>";
    case 13:
      return "<Enter>";
    case 16:
      return "<Shift>";
    case 17:
      return "<Ctrl>";
    case 18:
      return "<Alt>";
    case 27:
      return "<Escape>";
    case 32:
      return "<Space>";
    case 33:
      return "<Page Up>";
    case 34:
      return "<Page Down>";
    case 35:
      return "<End>";
    case 36:
      return "<Home>";
    case 37:
      return "<Left>";
    case 38:
      return "<Up>";
    case 39:
      return "<Right>";
    case 40:
      return "<Down>";
    case 45:
      return "<Insert>";
    case 46:
      return "<Delete>";
    case 106:
      return "Keypad *";
    case 107:
      return "Keypad +";
    case 109:
      return "Keypad -";
    case 110:
      return "Keypad .";
    case 111:
      return "Keypad /";
    default:
      break;
  }
  // Digits and capital letters show their own character: 65 gives "A-key", 48 gives "0-key".
  if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90)) return std::string(1, char(code)) + "-key";
  // Keypad digits count from 96, so 100 gives "Keypad 4".
  if (code >= 96 && code <= 105) return "Keypad " + std::to_string(code - 96);
  // Function keys count from 112 as F1, so 123 gives "F12".
  if (code >= 112 && code <= 123) return "F" + std::to_string(code - 111);
  return "<unknown>";
}

// The type picks the wording, and the number either goes to the helper for that type or is printed
// as it is, as for alarms; type 5 with number 37 gives "Keyboard Event for <Left> Key".
std::string Event_Name(int32_t type, int32_t number) {
  switch (type) {
    case 0:
      return "Create Event";
    case 1:
      return "Destroy Event";
    case 2:
      return "Alarm Event for alarm " + std::to_string(number);
    case 3:
      return StepPrefix(number) + " Step Event";
    case 4:
      return "Collision Event with object " + Objects.Name(number);
    case 5:
      return "Keyboard Event for " + Event_KeyName(number) + " Key";
    case 6:
      return "Mouse Event for " + MouseName(number);
    case 7:
      return "Other Event: " + OtherName(number);
    case 8:
      return "Draw Event";
    case 9:
      return "Key Press Event for " + Event_KeyName(number) + " Key";
    case 10:
      return "Key Release Event for " + Event_KeyName(number) + " Key";
    default:
      return "<Unknown Event>";
  }
}
