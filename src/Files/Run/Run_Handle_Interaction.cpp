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
#include "Run_State.h"
#include "Run_Variables.h"

namespace {
// Keyboard events exist for these codes only.
constexpr int32_t kFirstEventKey = 8;
// Only codes 8 to 127 get per-key events, so KeyboardEvents calls its test 120 times per kind,
// though KeyDown keeps states for all in-range codes.
constexpr int32_t kLastEventKey = 127;
// Sub-numbers of the keyboard events and of the mouse events.
constexpr int32_t kNoKey = 0;
constexpr int32_t kAnyKey = 1;
// Buttons 1 to 3 give held events 0 to 2 (b - 1), presses 4 to 6 (b + 3) and releases 7 to 9 (b +
// 6), which leaves 3 for no button.
constexpr int32_t kMouseNoButton = 3;
constexpr int32_t kMouseEnter = 10;
constexpr int32_t kMouseLeave = 11;
constexpr int32_t kMouseGlobalPress = 12;
constexpr int32_t kMouseGlobalRelease = 13;
// Joystick events: left, right, up, down, then the first button's.
constexpr int32_t kJoystickBase[2] = {16, 31};
// Joystick 1 gives 16 left, 17 right, 18 up, 19 down and buttons 21 to 28 (base + 5 + bit);
// joystick 2 the same from 31.
constexpr int32_t kJoystickFirstButton = 5;
constexpr int32_t kJoystickButtons = 8;
constexpr int32_t kStickLow = 20000;
constexpr int32_t kStickHigh = 44000;

bool KeyInRange(int32_t code) { return code >= 0 && code < kKeyCount; }
bool ButtonInRange(int32_t button) { return button >= 1 && button <= kButtonCount; }

// The window position becomes a room position through the display's regions.
void MouseToRoom(int32_t windowX, int32_t windowY, int32_t& roomX, int32_t& roomY) {
  Display_MouseToRoom(windowX, windowY, roomX, roomY);
}

// Tests the point Run_HandleMouse stored for this step, so every mouse event of one step sees the
// same position even if a move message arrives meanwhile.
void DispatchUnderMouse(int32_t sub) {
  const double x = RunState.keys.stageX, y = RunState.keys.stageY;
  Event_Dispatch(kEventMouse, sub, [&](const CInstance& i) { return Collision_PointOnInstance(i, x, y); });
}

// One of the three kinds of keyboard events: the keys that count, then no
// key or any key once.
template <class Counts>
void KeyboardEvents(int32_t type, Counts counts) {
  bool any = false;
  // The test is called once per code in ascending order; for press and release it also clears the
  // flag, so each is reported once.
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
  // The press flag rises only from the fully released state 0, so repeated key-down messages while
  // held give no second press event.
  if (RunState.keys.key[code] == 0) RunState.keys.pressed[code] = true;
  RunState.keys.key[code] = kInputWentDown | kInputHeld;
}

void Input_KeyUp(int32_t code) {
  code = Input_GetMap(code);
  if (InputState.keyboardKey == code) InputState.keyboardKey = 0;
  if (!KeyInRange(code)) return;
  // Drops held but keeps went-down, so a key pressed and released within one step still gets its
  // keyboard event before Run_EndStepInput clears it to 0.
  RunState.keys.key[code] &= kInputWentDown;
  RunState.keys.released[code] = true;
}

void Input_Char(int32_t c) {
  constexpr size_t kKept = 80;
  const char ch = static_cast<char>(c & 0xFF);
  InputState.keyboardLastChar = std::string(1, ch);
  std::string& typed = InputState.keyboardString;
  // Trimming comes before appending, so the string can reach 81 characters: at 90 it is cut to the
  // last 80, then one more is added.
  if (typed.size() > kKept) typed.erase(0, typed.size() - kKept);
  // Only the low byte counts (0x141 acts as 0x41); 8 removes the last character, and other codes
  // below 32 change only the last character.
  if ((c & 0xFF) == 8) {
    if (!typed.empty()) typed.pop_back();
  } else if ((c & 0xFF) > 31) {
    typed += ch;
  }
}

void Input_MouseDown(int32_t button) {
  if (!ButtonInRange(button)) return;
  InputState.mouseButton = button;
  RunState.keys.button[button] = kInputWentDown | kInputHeld;
  RunState.keys.buttonPressed[button] = true;
}

void Input_MouseUp(int32_t button) {
  if (!ButtonInRange(button)) return;
  InputState.mouseButton = 0;
  RunState.keys.button[button] &= kInputWentDown;
  RunState.keys.buttonReleased[button] = true;
}

void Input_MouseMove(int32_t windowX, int32_t windowY) {
  RunState.keys.windowX = windowX;
  RunState.keys.windowY = windowY;
  Input_UpdateMousePosition();
}

void Input_CloseAsked() {
  // Only went-down is set, with no held bit and no press flag, so Escape gives one keyboard event
  // and no key-press event; the last key lets the special keys see it.
  RunState.keys.key[Vk::Escape] = kInputWentDown;
  InputState.keyboardLastKey = Vk::Escape;
}

// ---- what the functions read and change -----------------------------------

uint8_t Input_KeyState(int32_t code) { return KeyInRange(code) ? RunState.keys.key[code] : 0; }

uint8_t Input_ButtonState(int32_t button) { return ButtonInRange(button) ? RunState.keys.button[button] : 0; }

int32_t Input_GetMap(int32_t code) { return KeyInRange(code) ? RunState.keys.map[code] : code; }

void Input_SetMap(int32_t from, int32_t to) {
  if (KeyInRange(from)) RunState.keys.map[from] = to;
}

void Input_UnsetMap() {
  for (int32_t i = 0; i < kKeyCount; ++i) RunState.keys.map[i] = i;
}

// Clearing the flags too keeps a pending press or release event from running at the next step.
void Input_ClearKey(int32_t code) {
  if (!KeyInRange(code)) return;
  RunState.keys.key[code] = 0;
  RunState.keys.pressed[code] = false;
  RunState.keys.released[code] = false;
}

void Input_ClearButton(int32_t button) {
  if (!ButtonInRange(button)) return;
  RunState.keys.button[button] = 0;
  RunState.keys.buttonPressed[button] = false;
  RunState.keys.buttonReleased[button] = false;
}

void Input_UpdateMousePosition() {
  MouseToRoom(RunState.keys.windowX, RunState.keys.windowY, InputState.mouseX, InputState.mouseY);
}

// ---- the stages -------------------------------------------------------------

void Run_HandleKeyboard() {
  const bool continuous = Options.keyboardContinuous;
  // With continuous keys any nonzero state counts, so a held key fires every step; without, only a
  // key that went down since the last step's end.
  KeyboardEvents(kEventKeyboard, [&](int32_t code) {
    uint8_t s = RunState.keys.key[code];
    return (s & kInputWentDown) != 0 || (continuous && s != 0);
  });
  KeyboardEvents(kEventKeyPress, [](int32_t code) {
    if (!RunState.keys.pressed[code]) return false;
    RunState.keys.pressed[code] = false;
    return true;
  });
  KeyboardEvents(kEventKeyRelease, [](int32_t code) {
    if (!RunState.keys.released[code]) return false;
    RunState.keys.released[code] = false;
    return true;
  });
}

void Run_HandleJoystick() {
  CPlatform& platform = Platform();
  for (int32_t id = 1; id <= 2; ++id) {
    // Each of joysticks 1 and 2 is read once per step and skipped when the read fails; its events
    // go out as type kEventMouse.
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
  // The previous point is saved before the update, since the enter and leave tests compare it with
  // the new one.
  const double px = RunState.keys.stageX, py = RunState.keys.stageY;
  Input_UpdateMousePosition();
  RunState.keys.stageX = InputState.mouseX;
  RunState.keys.stageY = InputState.mouseY;
  const bool continuous = Options.mouseContinuous;
  bool any = false;
  for (int32_t b = 1; b <= kButtonCount; ++b) {
    uint8_t s = RunState.keys.button[b];
    if ((s & kInputWentDown) == 0 && !(continuous && s != 0)) continue;
    any = true;
    DispatchUnderMouse(b - 1);
  }
  if (!any) DispatchUnderMouse(kMouseNoButton);
  for (int32_t b = 1; b <= kButtonCount; ++b) {
    if (!RunState.keys.buttonPressed[b]) continue;
    // A press runs its event on the instances under the mouse, then the global press without the
    // position test, before its flag is cleared.
    DispatchUnderMouse(b + 3);
    Event_Dispatch(kEventMouse, kMouseGlobalPress);
    RunState.keys.buttonPressed[b] = false;
  }
  for (int32_t b = 1; b <= kButtonCount; ++b) {
    if (!RunState.keys.buttonReleased[b]) continue;
    DispatchUnderMouse(b + 6);
    Event_Dispatch(kEventMouse, kMouseGlobalRelease);
    RunState.keys.buttonReleased[b] = false;
  }
  const double x = RunState.keys.stageX, y = RunState.keys.stageY;
  // Enter needs the point on the instance now but not at the last point; leave is the reverse, so
  // an instance under both gets neither.
  Event_Dispatch(kEventMouse, kMouseEnter, [&](const CInstance& i) {
    return Collision_PointOnInstance(i, x, y) && !Collision_PointOnInstance(i, px, py);
  });
  Event_Dispatch(kEventMouse, kMouseLeave, [&](const CInstance& i) {
    return Collision_PointOnInstance(i, px, py) && !Collision_PointOnInstance(i, x, y);
  });
}

void Run_EndStepInput() {
  // A held key's state 3 becomes 2, while one pressed and released within the step (1) becomes 0.
  for (uint8_t& s : RunState.keys.key) s &= kInputHeld;
  for (uint8_t& s : RunState.keys.button) s &= kInputHeld;
}

void Run_ClearKeyStates() {
  RunState.keys.key.fill(0);
  RunState.keys.pressed.fill(false);
  RunState.keys.released.fill(false);
  RunState.keys.button.fill(0);
  RunState.keys.buttonPressed.fill(false);
  RunState.keys.buttonReleased.fill(false);
}
