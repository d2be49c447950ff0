// The one table of event types, sub-numbers and key codes.
#include "Event_Table.h"

#include "Object_Class.h"

namespace {
using enum TEventSubKind;

// The index of each entry must equal its type, as the asserts below check, because EventTable_Type
// indexes this array directly by type.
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
// A type added to the enum without a row here, or a row added without its type, fails to compile.
static_assert(std::size(kTypes) == kEventTypeCount);
// Runs at compile time: the first entry whose type differs from its position stops the build.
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

// Ten fixed sub-numbers take 0 to 9, and the eight user events take 10 to 17.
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
  // Equal neighbours fail too, so a value named twice stops the build.
  for (size_t i = 1; i < names.size(); ++i)
    if (names[i - 1].value >= names[i].value) return false;
  return true;
}
static_assert(Rising(kStepNames) && Rising(kMouseNames) && Rising(kOtherNames));

// Step constants take "ev_step_" and keys "vk_"; mouse and other sub-numbers take plain "ev_", so
// mouse 0 becomes ev_left_button and step 1 becomes ev_step_begin.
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

// Types below 0 or past the last entry, such as -1 or 11, give null.
const TEventTypeEntry* EventTable_Type(int32_t type) {
  return type >= 0 && type < static_cast<int32_t>(std::size(kTypes)) ? &kTypes[type] : nullptr;
}

// Key names come from the platform's key list. Plain numbers, objects and kinds with no sub-number
// give an empty span, so EventTable_Find returns null for them.
std::span<const TEventNameEntry> EventTable_Names(TEventSubKind kind) {
  switch (kind) {
    case kStep:
      return kStepNames;
    case kKey:
      return Keys_Names();
    case kMouse:
      return kMouseNames;
    case kOther:
      return kOtherNames;
    default:
      return {};
  }
}

// A linear search that returns the first match. The rising order asserted above means there is at
// most one match.
const TEventNameEntry* EventTable_Find(TEventSubKind kind, int32_t value) {
  for (const auto& e : EventTable_Names(kind))
    if (e.value == value) return &e;
  return nullptr;
}

std::vector<std::pair<std::string, double>> EventTable_Constants() {
  std::vector<std::pair<std::string, double>> out;
  auto add = [&](TEventSubKind kind) {
    for (const auto& e : EventTable_Names(kind)) {
      // Entries marked without a constant, such as the global mouse press and release, are still
      // named for display, but game code gets no constant for them.
      if (!e.constant) continue;
      out.emplace_back(ConstantPrefix(kind) + std::string(e.name), e.value);
      // An alias is a second constant name with the same value.
      if (e.alias) out.emplace_back(ConstantPrefix(kind) + std::string(e.alias), e.value);
    }
  };
  add(kKey);
  // vk_anykey is -1, the value the keyboard functions take for any key, not the key event's
  // sub-number.
  out.emplace_back("vk_anykey", kKeyCheckAny);
  // Gives ev_create = 0 through ev_keyrelease = 10 from the project names.
  for (const auto& t : kTypes) out.emplace_back("ev_" + std::string(t.name), t.type);
  add(kMouse);
  add(kOther);
  // Step constants come last: ev_step_normal 0, ev_step_begin 1, ev_step_end 2.
  add(kStep);
  return out;
}
