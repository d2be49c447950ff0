// The one table of event types, sub-numbers and key codes.
#include "Event_Table.h"

#include "Object_Class.h"

namespace {
using enum TEventSubKind;

constexpr TEventTypeEntry kTypes[] = {
    {kEventCreate, "create", kNone, "Create Event", ""},
    {kEventDestroy, "destroy", kNone, "Destroy Event", ""},
    {kEventAlarm, "alarm", kNumber, "Alarm Event for alarm ", ""},
    {kEventStep, "step", kStep, "", " Step Event"},
    {kEventCollision, "collision", kObject, "Collision Event with object ", ""},
    {kEventKeyboard, "keyboard", kKey, "Keyboard Event for ", " Key"},
    {kEventMouse, "mouse", kMouse, "Mouse Event for ", ""},
    {kEventOther, "other", kOther, "Other Event: ", ""},
    {kEventDraw, "draw", kNone, "Draw Event", ""},
    {kEventKeyPress, "keypress", kKey, "Key Press Event for ", " Key"},
    {kEventKeyRelease, "keyrelease", kKey, "Key Release Event for ", " Key"},
};
static_assert(std::size(kTypes) == kEventTypeCount);
static_assert([] {
  for (size_t i = 0; i < std::size(kTypes); ++i)
    if (kTypes[i].type != static_cast<int32_t>(i)) return false;
  return true;
}());

// The normal step has an empty display name: its event is " Step Event".
constexpr TEventNameEntry kStepNames[] = {
    {kStepNormal, "normal", "", true},
    {kStepBegin, "begin", "Begin", true},
    {kStepEnd, "end", "End", true},
};

// Windows virtual-key codes.
constexpr TEventNameEntry kKeyNames[] = {
    {0, "nokey", "<no key>", true},
    {1, "anykey", "<any key>", false},
    {8, "backspace", "<Backspace>", true},
    {9, "tab", "<Tab>", true},
    {13, "enter", "<Enter>", true, "return"},
    {16, "shift", "<Shift>", true},
    {17, "control", "<Ctrl>", true},
    {18, "alt", "<Alt>", true},
    {19, "pause", nullptr, true},
    {27, "escape", "<Escape>", true},
    {32, "space", "<Space>", true},
    {33, "pageup", "<Page Up>", true},
    {34, "pagedown", "<Page Down>", true},
    {35, "end", "<End>", true},
    {36, "home", "<Home>", true},
    {37, "left", "<Left>", true},
    {38, "up", "<Up>", true},
    {39, "right", "<Right>", true},
    {40, "down", "<Down>", true},
    {44, "printscreen", nullptr, true},
    {45, "insert", "<Insert>", true},
    {46, "delete", "<Delete>", true},
    {48, "digit0", "0-key", false},
    {49, "digit1", "1-key", false},
    {50, "digit2", "2-key", false},
    {51, "digit3", "3-key", false},
    {52, "digit4", "4-key", false},
    {53, "digit5", "5-key", false},
    {54, "digit6", "6-key", false},
    {55, "digit7", "7-key", false},
    {56, "digit8", "8-key", false},
    {57, "digit9", "9-key", false},
    {65, "A", "A-key", false},
    {66, "B", "B-key", false},
    {67, "C", "C-key", false},
    {68, "D", "D-key", false},
    {69, "E", "E-key", false},
    {70, "F", "F-key", false},
    {71, "G", "G-key", false},
    {72, "H", "H-key", false},
    {73, "I", "I-key", false},
    {74, "J", "J-key", false},
    {75, "K", "K-key", false},
    {76, "L", "L-key", false},
    {77, "M", "M-key", false},
    {78, "N", "N-key", false},
    {79, "O", "O-key", false},
    {80, "P", "P-key", false},
    {81, "Q", "Q-key", false},
    {82, "R", "R-key", false},
    {83, "S", "S-key", false},
    {84, "T", "T-key", false},
    {85, "U", "U-key", false},
    {86, "V", "V-key", false},
    {87, "W", "W-key", false},
    {88, "X", "X-key", false},
    {89, "Y", "Y-key", false},
    {90, "Z", "Z-key", false},
    {96, "numpad0", "Keypad 0", true},
    {97, "numpad1", "Keypad 1", true},
    {98, "numpad2", "Keypad 2", true},
    {99, "numpad3", "Keypad 3", true},
    {100, "numpad4", "Keypad 4", true},
    {101, "numpad5", "Keypad 5", true},
    {102, "numpad6", "Keypad 6", true},
    {103, "numpad7", "Keypad 7", true},
    {104, "numpad8", "Keypad 8", true},
    {105, "numpad9", "Keypad 9", true},
    {106, "multiply", "Keypad *", true},
    {107, "add", "Keypad +", true},
    {109, "subtract", "Keypad -", true},
    {110, "decimal", "Keypad .", true},
    {111, "divide", "Keypad /", true},
    {112, "f1", "F1", true},
    {113, "f2", "F2", true},
    {114, "f3", "F3", true},
    {115, "f4", "F4", true},
    {116, "f5", "F5", true},
    {117, "f6", "F6", true},
    {118, "f7", "F7", true},
    {119, "f8", "F8", true},
    {120, "f9", "F9", true},
    {121, "f10", "F10", true},
    {122, "f11", "F11", true},
    {123, "f12", "F12", true},
    {160, "lshift", nullptr, true},
    {161, "rshift", nullptr, true},
    {162, "lcontrol", nullptr, true},
    {163, "rcontrol", nullptr, true},
    {164, "lalt", nullptr, true},
    {165, "ralt", nullptr, true},
};

// 14, 15, 20, 29, 30, 35 and above 43 have no event source.
constexpr TEventNameEntry kMouseNames[] = {
    {0, "left_button", "Left Button", true},
    {1, "right_button", "Right Button", true},
    {2, "middle_button", "Middle Button", true},
    {3, "no_button", "No Button", true},
    {4, "left_press", "Left Pressed", true},
    {5, "right_press", "Right Pressed", true},
    {6, "middle_press", "Middle Pressed", true},
    {7, "left_release", "Left Released", true},
    {8, "right_release", "Right Released", true},
    {9, "middle_release", "Middle Released", true},
    {10, "mouse_enter", "Mouse Enter", true},
    {11, "mouse_leave", "Mouse Leave", true},
    {12, "global_press", "Global Pressed", false},
    {13, "global_release", "Global Released", false},
    {16, "joystick1_left", "Joystick 1 Left", true},
    {17, "joystick1_right", "Joystick 1 Right", true},
    {18, "joystick1_up", "Joystick 1 Up", true},
    {19, "joystick1_down", "Joystick 1 Down", true},
    {21, "joystick1_button1", "Joystick 1 Button 1", true},
    {22, "joystick1_button2", "Joystick 1 Button 2", true},
    {23, "joystick1_button3", "Joystick 1 Button 3", true},
    {24, "joystick1_button4", "Joystick 1 Button 4", true},
    {25, "joystick1_button5", "Joystick 1 Button 5", true},
    {26, "joystick1_button6", "Joystick 1 Button 6", true},
    {27, "joystick1_button7", "Joystick 1 Button 7", true},
    {28, "joystick1_button8", "Joystick 1 Button 8", true},
    {31, "joystick2_left", "Joystick 2 Left", true},
    {32, "joystick2_right", "Joystick 2 Right", true},
    {33, "joystick2_up", "Joystick 2 Up", true},
    {34, "joystick2_down", "Joystick 2 Down", true},
    {36, "joystick2_button1", "Joystick 2 Button 1", true},
    {37, "joystick2_button2", "Joystick 2 Button 2", true},
    {38, "joystick2_button3", "Joystick 2 Button 3", true},
    {39, "joystick2_button4", "Joystick 2 Button 4", true},
    {40, "joystick2_button5", "Joystick 2 Button 5", true},
    {41, "joystick2_button6", "Joystick 2 Button 6", true},
    {42, "joystick2_button7", "Joystick 2 Button 7", true},
    {43, "joystick2_button8", "Joystick 2 Button 8", true},
};

constexpr TEventNameEntry kOtherNames[] = {
    {0, "outside", "Outside Room", true},        {1, "boundary", "Intersect Boundary", true},
    {2, "game_start", "Game Start", true},       {3, "game_end", "Game End", true},
    {4, "room_start", "Room Start", true},       {5, "room_end", "Room End", true},
    {6, "no_more_lives", "No More Lives", true}, {7, "animation_end", "Animation End", true},
    {8, "end_of_path", "End Of Path", true},     {9, "no_more_health", "No More Health", true},
    {10, "user0", "User Defined 0", true},       {11, "user1", "User Defined 1", true},
    {12, "user2", "User Defined 2", true},       {13, "user3", "User Defined 3", true},
    {14, "user4", "User Defined 4", true},       {15, "user5", "User Defined 5", true},
    {16, "user6", "User Defined 6", true},       {17, "user7", "User Defined 7", true},
};

// Each list in strictly rising order: a value is named once, and the
// project's name lists read in number order.
constexpr bool Rising(std::span<const TEventNameEntry> names) {
  for (size_t i = 1; i < names.size(); ++i)
    if (names[i - 1].value >= names[i].value) return false;
  return true;
}
static_assert(Rising(kStepNames) && Rising(kKeyNames) && Rising(kMouseNames) && Rising(kOtherNames));

const char* ConstantPrefix(TEventSubKind kind) {
  switch (kind) {
    case kStep:
      return "ev_step_";
    case kKey:
      return "vk_";
    default:
      return "ev_";
  }
}
}  // namespace

std::span<const TEventTypeEntry> EventTable_Types() { return kTypes; }

const TEventTypeEntry* EventTable_Type(int32_t type) {
  return type >= 0 && type < static_cast<int32_t>(std::size(kTypes)) ? &kTypes[type] : nullptr;
}

std::span<const TEventNameEntry> EventTable_Names(TEventSubKind kind) {
  switch (kind) {
    case kStep:
      return kStepNames;
    case kKey:
      return kKeyNames;
    case kMouse:
      return kMouseNames;
    case kOther:
      return kOtherNames;
    default:
      return {};
  }
}

const TEventNameEntry* EventTable_Find(TEventSubKind kind, int32_t value) {
  for (const auto& e : EventTable_Names(kind))
    if (e.value == value) return &e;
  return nullptr;
}

std::vector<std::pair<std::string, double>> EventTable_Constants() {
  std::vector<std::pair<std::string, double>> out;
  auto add = [&](TEventSubKind kind) {
    for (const auto& e : EventTable_Names(kind)) {
      if (!e.constant) continue;
      out.emplace_back(ConstantPrefix(kind) + std::string(e.name), e.value);
      if (e.alias) out.emplace_back(ConstantPrefix(kind) + std::string(e.alias), e.value);
    }
  };
  add(kKey);
  out.emplace_back("vk_anykey", kKeyCheckAny);
  for (const auto& t : kTypes) out.emplace_back("ev_" + std::string(t.name), t.type);
  add(kMouse);
  add(kOther);
  add(kStep);
  return out;
}
