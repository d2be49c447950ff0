// Display names of events and keys, as error messages print them.
#include <gtest/gtest.h>

#include "Files/World/Event_Name.h"
#include "Files/World/Object_Main.h"

namespace {
// Slot 1 holds obj_wall, so a collision with object 1 is named after it. Slot 0 is empty and
// prints as undefined. Step number 0 has an empty prefix, which leaves a leading space. Mouse
// number 16 is Joystick 1 Left, and 21 to 28 are its buttons 1 to 8. 34 is Joystick 2 Down and 43
// its button 8. The numbers 14, 29, 35, 44 and above are unknown. User Defined n is other event 10
// + n, so 17 gives 7. Types below 0 or above 10 are unknown.
TEST(EventName, EveryKind) {
  Objects.Clear();
  Objects.Resize(2);
  Objects.items[1] = std::make_unique<CObject>();
  Objects.names[1] = "obj_wall";
  const struct {
    int32_t type, number;
    const char* name;
  } cases[] = {
      {0, 0, "Create Event"},
      {1, 0, "Destroy Event"},
      {2, 7, "Alarm Event for alarm 7"},
      {3, 0, " Step Event"},
      {3, 1, "Begin Step Event"},
      {3, 2, "End Step Event"},
      {3, 5, "<unknown> Step Event"},
      {4, 1, "Collision Event with object obj_wall"},
      {4, 0, "Collision Event with object <undefined>"},
      {5, 65, "Keyboard Event for A-key Key"},
      {5, 0, "Keyboard Event for <no key> Key"},
      {9, 1, "Key Press Event for <any key> Key"},
      {10, 112, "Key Release Event for F1 Key"},
      {6, 0, "Mouse Event for Left Button"},
      {6, 13, "Mouse Event for Global Released"},
      {6, 14, "Mouse Event for <unknown>"},
      {6, 16, "Mouse Event for Joystick 1 Left"},
      {6, 21, "Mouse Event for Joystick 1 Button 1"},
      {6, 28, "Mouse Event for Joystick 1 Button 8"},
      {6, 29, "Mouse Event for <unknown>"},
      {6, 34, "Mouse Event for Joystick 2 Down"},
      {6, 35, "Mouse Event for <unknown>"},
      {6, 43, "Mouse Event for Joystick 2 Button 8"},
      {6, 44, "Mouse Event for <unknown>"},
      {7, 0, "Other Event: Outside Room"},
      {7, 9, "Other Event: No More Health"},
      {7, 17, "Other Event: User Defined 7"},
      {7, 18, "Other Event: <unknown>"},
      {8, 0, "Draw Event"},
      {11, 0, "<Unknown Event>"},
      {-1, 0, "<Unknown Event>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Event_Name(c.type, c.number), c.name) << c.type << "," << c.number;
  // Cleared so the named object does not leak into other tests.
  Objects.Clear();
}

// Letters and digits print as "X-key". Codes 96 to 105 are keypad digits, and 106, 110 and 111 are
// keypad operators. Code 108, which lies inside that range, is unknown, as are 2 and anything
// above F12 (123).
TEST(EventName, Keys) {
  const struct {
    int32_t code;
    const char* name;
  } cases[] = {{8, "<Backspace>"},  {13, "<Enter>"},   {17, "<Ctrl>"},    {32, "<Space>"},
               {34, "<Page Down>"}, {46, "<Delete>"},  {48, "0-key"},     {57, "9-key"},
               {90, "Z-key"},       {96, "Keypad 0"},  {105, "Keypad 9"}, {106, "Keypad *"},
               {110, "Keypad ."},   {111, "Keypad /"}, {123, "F12"},      {108, "<unknown>"},
               {124, "<unknown>"},  {2, "<unknown>"}};
  for (const auto& c : cases) EXPECT_EQ(Event_KeyName(c.code), c.name) << c.code;
}
}  // namespace
