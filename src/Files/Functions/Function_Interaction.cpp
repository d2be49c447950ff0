// Keyboard, mouse and joystick functions: the input state that the window
// feeds, read and changed by game code, and the joysticks read directly.
#include "Function_Interaction.h"

#include "../Platform/Platform_Main.h"
#include "../Run/Run_Handle_Interaction.h"
#include "../Run/Run_Main.h"
#include "../Run/Run_Variables.h"
#include "../World/Event_Table.h"

namespace {
constexpr int32_t kKeyNumLock = 144;
constexpr int32_t kKeyCount = 256;
constexpr int32_t kStickLow = 20000;
constexpr int32_t kStickHigh = 44000;

int32_t Int(const RValue& v) { return Value_Round(v.real); }
bool Flag(const RValue& v) { return v.real >= 0.5; }
void Answer(RValue& result, bool yes) { result.SetReal(yes ? 1 : 0); }

// Id 2 is the second joystick; anything else the first.
int32_t JoystickId(const RValue& v) { return Int(v) == 2 ? 2 : 1; }

void PushKey(TPlatformEventKind kind, int32_t code) {
  TPlatformEvent e;
  e.kind = kind;
  e.code = code;
  Platform().PushEvent(e);
}

bool Held(uint8_t state) { return (state & kInputHeld) != 0; }

// ---- the keyboard ----

void KeyboardGetNumlock(BUILTIN_ARGS) { Answer(result, Platform().NumLock()); }

// The key goes down and up as if pressed, so the game sees it too.
void KeyboardSetNumlock(BUILTIN_ARGS) {
  CPlatform& platform = Platform();
  bool on = Flag(args[0]);
  if (platform.NumLock() == on) return;
  PushKey(TPlatformEventKind::KeyDown, kKeyNumLock);
  PushKey(TPlatformEventKind::KeyUp, kKeyNumLock);
  platform.SetNumLock(on);
}

// Simulated keys arrive with the next window messages, as real ones do.
void KeyboardKeyPress(BUILTIN_ARGS) { PushKey(TPlatformEventKind::KeyDown, Int(args[0])); }

void KeyboardKeyRelease(BUILTIN_ARGS) { PushKey(TPlatformEventKind::KeyUp, Int(args[0])); }

void KeyboardSetMap(BUILTIN_ARGS) { Input_SetMap(Int(args[0]), Int(args[1])); }

void KeyboardGetMap(BUILTIN_ARGS) { result.SetReal(Input_GetMap(Int(args[0]))); }

void KeyboardUnsetMap(BUILTIN_ARGS) { Input_UnsetMap(); }

void KeyboardCheck(BUILTIN_ARGS) {
  Run_ProcessMessages();
  int32_t key = Int(args[0]);
  bool any = false;
  for (int32_t k = 0; k < kKeyCount && !any; ++k) any = Held(Input_KeyState(k));
  if (key == 0)
    Answer(result, !any);
  else if (key == kKeyCheckAny)
    Answer(result, any);
  else
    Answer(result, key > 0 && key < kKeyCount && Held(Input_KeyState(key)));
}

void KeyboardCheckDirect(BUILTIN_ARGS) { Answer(result, Platform().KeyDown(Int(args[0]))); }

void KeyboardClear(BUILTIN_ARGS) { Input_ClearKey(Int(args[0])); }

// ---- the mouse ----

void MouseCheckButton(BUILTIN_ARGS) {
  Run_ProcessMessages();
  int32_t button = Int(args[0]);
  bool any = Held(Input_ButtonState(1)) || Held(Input_ButtonState(2)) || Held(Input_ButtonState(3));
  if (button == 0)
    Answer(result, !any);
  else if (button == -1)
    Answer(result, any);
  else
    Answer(result, button >= 1 && button <= 3 && Held(Input_ButtonState(button)));
}

void MouseClear(BUILTIN_ARGS) { Input_ClearButton(Int(args[0])); }

// ---- both ----

void IoClear(BUILTIN_ARGS) {
  InputState_Clear();
  Run_ClearKeyStates();
}

void IoHandle(BUILTIN_ARGS) { Run_ProcessMessages(); }

void KeyboardWait(BUILTIN_ARGS) { Run_WaitForKey(); }

// ---- joysticks ----

bool ReadStick(const RValue& id, TJoystickState& s) { return Platform().JoystickRead(JoystickId(id), s); }

void JoystickExists(BUILTIN_ARGS) {
  TJoystickState s;
  Answer(result, ReadStick(args[0], s));
}

// The numeric keypad's codes: 97 down-left ... 105 up-right, 101 centred.
void JoystickDirection(BUILTIN_ARGS) {
  TJoystickState s;
  if (!ReadStick(args[0], s)) {
    result.SetReal(101);
    return;
  }
  int32_t h = s.x < kStickLow ? 1 : s.x > kStickHigh ? 3 : 2;
  int32_t v = s.y < kStickLow ? 6 : s.y <= kStickHigh ? 3 : 0;
  result.SetReal(96 + h + v);
}

void JoystickName(BUILTIN_ARGS) {
  constexpr size_t kLongest = 32;
  TJoystickCaps caps;
  if (!Platform().JoystickCaps(JoystickId(args[0]), caps)) caps.name.clear();
  result.SetString(caps.name.substr(0, kLongest));
}

void JoystickAxes(BUILTIN_ARGS) {
  TJoystickCaps caps;
  result.SetReal(Platform().JoystickCaps(JoystickId(args[0]), caps) ? caps.axes : 0);
}

void JoystickButtons(BUILTIN_ARGS) {
  TJoystickCaps caps;
  result.SetReal(Platform().JoystickCaps(JoystickId(args[0]), caps) ? caps.buttons : 0);
}

void JoystickHasPov(BUILTIN_ARGS) {
  TJoystickCaps caps;
  Answer(result, Platform().JoystickCaps(JoystickId(args[0]), caps) && caps.hasPov);
}

void JoystickCheckButton(BUILTIN_ARGS) {
  TJoystickState s;
  int32_t n = Int(args[1]);
  Answer(result, n >= 1 && n <= 32 && ReadStick(args[0], s) && (s.buttons & (1u << (n - 1))) != 0);
}

template <int32_t TJoystickState::*Axis>
void JoystickAxis(BUILTIN_ARGS) {
  TJoystickState s;
  result.SetReal(ReadStick(args[0], s) ? s.*Axis / 32767.0 - 1 : 0);
}

void JoystickPov(BUILTIN_ARGS) {
  TJoystickState s;
  double angle = ReadStick(args[0], s) ? s.pov / 100.0 : -1;
  result.SetReal(angle > 360 ? -1 : angle);
}

constexpr TFunctionBinding kBindings[] = {
    {"keyboard_get_numlock", KeyboardGetNumlock},
    {"keyboard_set_numlock", KeyboardSetNumlock},
    {"keyboard_key_press", KeyboardKeyPress},
    {"keyboard_key_release", KeyboardKeyRelease},
    {"keyboard_set_map", KeyboardSetMap},
    {"keyboard_get_map", KeyboardGetMap},
    {"keyboard_unset_map", KeyboardUnsetMap},
    {"keyboard_check", KeyboardCheck},
    {"keyboard_check_direct", KeyboardCheckDirect},
    {"mouse_check_button", MouseCheckButton},
    {"joystick_exists", JoystickExists},
    {"joystick_direction", JoystickDirection},
    {"joystick_name", JoystickName},
    {"joystick_axes", JoystickAxes},
    {"joystick_buttons", JoystickButtons},
    {"joystick_has_pov", JoystickHasPov},
    {"joystick_check_button", JoystickCheckButton},
    {"joystick_xpos", JoystickAxis<&TJoystickState::x>},
    {"joystick_ypos", JoystickAxis<&TJoystickState::y>},
    {"joystick_zpos", JoystickAxis<&TJoystickState::z>},
    {"joystick_rpos", JoystickAxis<&TJoystickState::r>},
    {"joystick_upos", JoystickAxis<&TJoystickState::u>},
    {"joystick_vpos", JoystickAxis<&TJoystickState::v>},
    {"joystick_pov", JoystickPov},
    {"keyboard_clear", KeyboardClear},
    {"mouse_clear", MouseClear},
    {"io_clear", IoClear},
    {"io_handle", IoHandle},
    {"keyboard_wait", KeyboardWait},
};
}  // namespace

TFunctionBindings Function_Interaction_Bindings() { return kBindings; }
