// Input state and the input stages of the step.
#include "Run_Handle_Interaction.h"

#include <array>

#include "../Graphics/Graphics_Main.h"
#include "../Platform/Platform_Main.h"
#include "../World/Collision_Main.h"
#include "../World/Game_State.h"
#include "../World/Instance_Class.h"
#include "../World/Instance_Main.h"
#include "../World/Option_Main.h"
#include "../World/Room_State.h"
#include "Event_Main.h"
#include "Run_Variables.h"

namespace {
constexpr int32_t kKeyCount = 256;
constexpr int32_t kButtonCount = 3;
// Keyboard events exist for these codes only.
constexpr int32_t kFirstEventKey = 8;
constexpr int32_t kLastEventKey = 127;
// Sub-numbers of the keyboard events and of the mouse events.
constexpr int32_t kNoKey = 0;
constexpr int32_t kAnyKey = 1;
constexpr int32_t kMouseNoButton = 3;
constexpr int32_t kMouseEnter = 10;
constexpr int32_t kMouseLeave = 11;
constexpr int32_t kMouseGlobalPress = 12;
constexpr int32_t kMouseGlobalRelease = 13;
// Joystick events: left, right, up, down, then the first button's.
constexpr int32_t kJoystickBase[2] = {16, 31};
constexpr int32_t kJoystickFirstButton = 5;
constexpr int32_t kJoystickButtons = 8;
constexpr int32_t kStickLow = 20000;
constexpr int32_t kStickHigh = 44000;

struct TKeyStates {
  std::array<uint8_t, kKeyCount> key{};
  std::array<bool, kKeyCount> pressed{};
  std::array<bool, kKeyCount> released{};
  // Index 1..3; 0 unused.
  std::array<uint8_t, kButtonCount + 1> button{};
  std::array<bool, kButtonCount + 1> buttonPressed{};
  std::array<bool, kButtonCount + 1> buttonReleased{};
  std::array<int32_t, kKeyCount> map{};
  // The mouse in the window, and where the last mouse stage found it in
  // the room (the enter and leave events compare with that).
  int32_t windowX = 0, windowY = 0;
  int32_t stageX = 0, stageY = 0;

  TKeyStates() {
    for (int32_t i = 0; i < kKeyCount; ++i) map[i] = i;
  }
};
TKeyStates g_keys;

bool KeyInRange(int32_t code) { return code >= 0 && code < kKeyCount; }
bool ButtonInRange(int32_t button) { return button >= 1 && button <= kButtonCount; }

// The window position becomes a room position through the display's regions.
void MouseToRoom(int32_t windowX, int32_t windowY, int32_t& roomX, int32_t& roomY) {
  Display_MouseToRoom(windowX, windowY, roomX, roomY);
}

void DispatchUnderMouse(int32_t sub) {
  const double x = g_keys.stageX, y = g_keys.stageY;
  Event_Dispatch(kEventMouse, sub, [&](const CInstance& i) { return Collision_PointOnInstance(i, x, y); });
}

// One of the three kinds of keyboard events: the keys that count, then no
// key or any key once.
template <class Counts>
void KeyboardEvents(int32_t type, Counts counts) {
  bool any = false;
  for (int32_t code = kFirstEventKey; code <= kLastEventKey; ++code) {
    if (!counts(code)) continue;
    any = true;
    Event_Dispatch(type, code);
  }
  Event_Dispatch(type, any ? kAnyKey : kNoKey);
}
}  // namespace

// ---- what the window feeds ------------------------------------------------

void Input_KeyDown(int32_t code) {
  code = Input_GetMap(code);
  InputState.keyboardLastKey = code;
  InputState.keyboardKey = code;
  if (!KeyInRange(code)) return;
  if (g_keys.key[code] == 0) g_keys.pressed[code] = true;
  g_keys.key[code] = kInputWentDown | kInputHeld;
}

void Input_KeyUp(int32_t code) {
  code = Input_GetMap(code);
  if (InputState.keyboardKey == code) InputState.keyboardKey = 0;
  if (!KeyInRange(code)) return;
  g_keys.key[code] &= kInputWentDown;
  g_keys.released[code] = true;
}

void Input_Char(int32_t c) {
  constexpr size_t kKept = 80;
  const char ch = static_cast<char>(c & 0xFF);
  InputState.keyboardLastChar = std::string(1, ch);
  std::string& typed = InputState.keyboardString;
  if (typed.size() > kKept) typed.erase(0, typed.size() - kKept);
  if ((c & 0xFF) == 8) {
    if (!typed.empty()) typed.pop_back();
  } else if ((c & 0xFF) > 31) {
    typed += ch;
  }
}

void Input_MouseDown(int32_t button) {
  if (!ButtonInRange(button)) return;
  InputState.mouseButton = button;
  g_keys.button[button] = kInputWentDown | kInputHeld;
  g_keys.buttonPressed[button] = true;
}

void Input_MouseUp(int32_t button) {
  if (!ButtonInRange(button)) return;
  InputState.mouseButton = 0;
  g_keys.button[button] &= kInputWentDown;
  g_keys.buttonReleased[button] = true;
}

void Input_MouseMove(int32_t windowX, int32_t windowY) {
  g_keys.windowX = windowX;
  g_keys.windowY = windowY;
  Input_UpdateMousePosition();
}

void Input_CloseAsked() {
  g_keys.key[Vk::Escape] = kInputWentDown;
  InputState.keyboardLastKey = Vk::Escape;
}

// ---- what the functions read and change -----------------------------------

uint8_t Input_KeyState(int32_t code) { return KeyInRange(code) ? g_keys.key[code] : 0; }

uint8_t Input_ButtonState(int32_t button) { return ButtonInRange(button) ? g_keys.button[button] : 0; }

int32_t Input_GetMap(int32_t code) { return KeyInRange(code) ? g_keys.map[code] : code; }

void Input_SetMap(int32_t from, int32_t to) {
  if (KeyInRange(from)) g_keys.map[from] = to;
}

void Input_UnsetMap() {
  for (int32_t i = 0; i < kKeyCount; ++i) g_keys.map[i] = i;
}

void Input_ClearKey(int32_t code) {
  if (!KeyInRange(code)) return;
  g_keys.key[code] = 0;
  g_keys.pressed[code] = false;
  g_keys.released[code] = false;
}

void Input_ClearButton(int32_t button) {
  if (!ButtonInRange(button)) return;
  g_keys.button[button] = 0;
  g_keys.buttonPressed[button] = false;
  g_keys.buttonReleased[button] = false;
}

void Input_UpdateMousePosition() {
  MouseToRoom(g_keys.windowX, g_keys.windowY, InputState.mouseX, InputState.mouseY);
}

void Input_Reset() { g_keys = TKeyStates(); }

// ---- the stages -------------------------------------------------------------

void Run_HandleKeyboard() {
  const bool continuous = Options.keyboardContinuous;
  KeyboardEvents(kEventKeyboard, [&](int32_t code) {
    uint8_t s = g_keys.key[code];
    return (s & kInputWentDown) != 0 || (continuous && s != 0);
  });
  KeyboardEvents(kEventKeyPress, [](int32_t code) {
    if (!g_keys.pressed[code]) return false;
    g_keys.pressed[code] = false;
    return true;
  });
  KeyboardEvents(kEventKeyRelease, [](int32_t code) {
    if (!g_keys.released[code]) return false;
    g_keys.released[code] = false;
    return true;
  });
}

void Run_HandleJoystick() {
  CPlatform& platform = Platform();
  for (int32_t id = 1; id <= 2; ++id) {
    TJoystickState s;
    if (!platform.JoystickRead(id, s)) continue;
    const int32_t base = kJoystickBase[id - 1];
    if (s.x < kStickLow) Event_Dispatch(kEventMouse, base);
    if (s.x > kStickHigh) Event_Dispatch(kEventMouse, base + 1);
    if (s.y < kStickLow) Event_Dispatch(kEventMouse, base + 2);
    if (s.y > kStickHigh) Event_Dispatch(kEventMouse, base + 3);
    for (int32_t b = 0; b < kJoystickButtons; ++b)
      if (s.buttons & (1u << b)) Event_Dispatch(kEventMouse, base + kJoystickFirstButton + b);
  }
}

void Run_HandleMouse() {
  const double px = g_keys.stageX, py = g_keys.stageY;
  Input_UpdateMousePosition();
  g_keys.stageX = InputState.mouseX;
  g_keys.stageY = InputState.mouseY;
  const bool continuous = Options.mouseContinuous;
  bool any = false;
  for (int32_t b = 1; b <= kButtonCount; ++b) {
    uint8_t s = g_keys.button[b];
    if ((s & kInputWentDown) == 0 && !(continuous && s != 0)) continue;
    any = true;
    DispatchUnderMouse(b - 1);
  }
  if (!any) DispatchUnderMouse(kMouseNoButton);
  for (int32_t b = 1; b <= kButtonCount; ++b) {
    if (!g_keys.buttonPressed[b]) continue;
    DispatchUnderMouse(b + 3);
    Event_Dispatch(kEventMouse, kMouseGlobalPress);
    g_keys.buttonPressed[b] = false;
  }
  for (int32_t b = 1; b <= kButtonCount; ++b) {
    if (!g_keys.buttonReleased[b]) continue;
    DispatchUnderMouse(b + 6);
    Event_Dispatch(kEventMouse, kMouseGlobalRelease);
    g_keys.buttonReleased[b] = false;
  }
  const double x = g_keys.stageX, y = g_keys.stageY;
  Event_Dispatch(kEventMouse, kMouseEnter, [&](const CInstance& i) {
    return Collision_PointOnInstance(i, x, y) && !Collision_PointOnInstance(i, px, py);
  });
  Event_Dispatch(kEventMouse, kMouseLeave, [&](const CInstance& i) {
    return Collision_PointOnInstance(i, px, py) && !Collision_PointOnInstance(i, x, y);
  });
}

void Run_EndStepInput() {
  for (uint8_t& s : g_keys.key) s &= kInputHeld;
  for (uint8_t& s : g_keys.button) s &= kInputHeld;
}

void Run_ClearKeyStates() {
  g_keys.key.fill(0);
  g_keys.pressed.fill(false);
  g_keys.released.fill(false);
  g_keys.button.fill(0);
  g_keys.buttonPressed.fill(false);
  g_keys.buttonReleased.fill(false);
}
