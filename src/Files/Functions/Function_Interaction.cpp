// Keyboard, mouse and joystick functions: the input state that the window
// feeds, read and changed by game code, and the joysticks read directly.
#include "Function_Interaction.h"

#include "../Graphics/Graphics_Sprites.h"
#include "../Graphics/Graphics_Text.h"
#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Keys.h"
#include "../Platform/Platform_Main.h"
#include "../Run/Run_Handle_Interaction.h"
#include "../Run/Run_Main.h"
#include "../Run/Run_Score.h"
#include "../Run/Run_Variables.h"
#include "../Support/Support_Error.h"
#include "../Windows/Forms_Chooser.h"
#include "../Windows/Forms_Help.h"
#include "../Windows/Forms_Menu.h"
#include "../Windows/Forms_Message.h"
#include "../Windows/Forms_Splash.h"
#include "../World/Background_Main.h"
#include "../World/Event_Table.h"
#include "../World/Option_Main.h"
#include "../World/Sprite_Main.h"
#include "Function_Args.h"

namespace {
// Key codes 0 to 255 are the ones KeyboardCheck scans for "any key held"; a single key outside 1
// to 255 counts as not held.
constexpr int32_t kKeyCount = 256;
// Raw axis readings below this count as left (x) or its opposite end (y) in JoystickDirection.
// JoystickAxis maps a raw 32767 to 0, so this and kStickHigh mark a dead zone around the centre.
constexpr int32_t kStickLow = 20000;
constexpr int32_t kStickHigh = 44000;

using builtin::Flag;
using builtin::Int;
// Script truth values are reals: 1 for yes, 0 for no.
void Answer(RValue& result, bool yes) { result.SetReal(yes ? 1 : 0); }

// Id 2 is the second joystick; anything else the first.
int32_t JoystickId(const RValue& v) { return Int(v) == 2 ? 2 : 1; }

// Queues a key event on the platform's event queue, the same path the window's own key messages
// take.
void PushKey(TPlatformEventKind kind, int32_t code) {
  TPlatformEvent e;
  e.kind = kind;
  e.code = code;
  Platform().PushEvent(e);
}

// Only the held bit is tested here; other bits in a key or button state byte are ignored.
bool Held(uint8_t state) { return (state & kInputHeld) != 0; }

// ---- the keyboard ----

void KeyboardGetNumlock(BUILTIN_ARGS) { Answer(result, Platform().NumLock()); }

// The key goes down and up as if pressed, so the game sees it too.
void KeyboardSetNumlock(BUILTIN_ARGS) {
  CPlatform& platform = Platform();
  bool on = Flag(args[0]);
  // Already in the wanted state: no simulated key press, so the game sees nothing.
  if (platform.NumLock() == on) return;
  // Down then up, in that order, so the simulated key is not left held.
  PushKey(TPlatformEventKind::KeyDown, Vk::NumLock);
  PushKey(TPlatformEventKind::KeyUp, Vk::NumLock);
  platform.SetNumLock(on);
}

// Simulated keys arrive with the next window messages, as real ones do.
void KeyboardKeyPress(BUILTIN_ARGS) { PushKey(TPlatformEventKind::KeyDown, Int(args[0])); }

void KeyboardKeyRelease(BUILTIN_ARGS) { PushKey(TPlatformEventKind::KeyUp, Int(args[0])); }

// Delegates to the input state: from then on key args[0] acts as key args[1].
void KeyboardSetMap(BUILTIN_ARGS) { Input_SetMap(Int(args[0]), Int(args[1])); }

void KeyboardGetMap(BUILTIN_ARGS) { result.SetReal(Input_GetMap(Int(args[0]))); }

// Drops every mapping at once; there is no way to unset a single key here.
void KeyboardUnsetMap(BUILTIN_ARGS) { Input_UnsetMap(); }

void KeyboardCheck(BUILTIN_ARGS) {
  // Pending window messages are handled first, so the key states read below are current.
  Run_ProcessMessages();
  int32_t key = Int(args[0]);
  bool any = false;
  // Stops at the first held key; the scan runs for every call, even when one key is asked for.
  for (int32_t k = 0; k < kKeyCount && !any; ++k) any = Held(Input_KeyState(k));
  // Key 0 asks whether no key is held, kKeyCheckAny whether some key is. E.g. with only key 65
  // held: 0 gives 0, kKeyCheckAny gives 1, 65 gives 1, 300 gives 0.
  if (key == 0)
    Answer(result, !any);
  else if (key == kKeyCheckAny)
    Answer(result, any);
  else
    Answer(result, key > 0 && key < kKeyCount && Held(Input_KeyState(key)));
}

// Asks the platform directly rather than the input state the window feeds, so no messages are
// processed first.
void KeyboardCheckDirect(BUILTIN_ARGS) { Answer(result, Platform().KeyDown(Int(args[0]))); }

void KeyboardClear(BUILTIN_ARGS) { Input_ClearKey(Int(args[0])); }

// ---- the mouse ----

void MouseCheckButton(BUILTIN_ARGS) {
  // As in KeyboardCheck, messages are handled before the button states are read.
  Run_ProcessMessages();
  int32_t button = Int(args[0]);
  // Buttons 1 to 3 are the only ones checked; 0 asks for none held, -1 for any held, and any other
  // number outside 1 to 3 answers 0.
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
  // Clears both the input state and the run's own key states; ClearInputAfterWindow pairs the same
  // two calls.
  InputState_Clear();
  Run_ClearKeyStates();
}

void IoHandle(BUILTIN_ARGS) { Run_ProcessMessages(); }

void KeyboardWait(BUILTIN_ARGS) { Run_WaitForKey(); }

// ---- joysticks ----

bool ReadStick(const RValue& id, TJoystickState& s) { return Platform().JoystickRead(JoystickId(id), s); }

// The joystick counts as present exactly when a read of its state succeeds.
void JoystickExists(BUILTIN_ARGS) {
  TJoystickState s;
  Answer(result, ReadStick(args[0], s));
}

// The numeric keypad's codes: 97 down-left ... 105 up-right, 101 centred.
void JoystickDirection(BUILTIN_ARGS) {
  TJoystickState s;
  // An unreadable joystick answers 101, the centred code.
  if (!ReadStick(args[0], s)) {
    result.SetReal(101);
    return;
  }
  // h is 1, 2 or 3 for low, middle or high x; v is 6, 3 or 0 for low, middle or high y. Note that
  // a y of exactly kStickHigh still counts as middle, while x must exceed it to count as high.
  int32_t h = s.x < kStickLow ? 1 : s.x > kStickHigh ? 3 : 2;
  int32_t v = s.y < kStickLow ? 6 : s.y <= kStickHigh ? 3 : 0;
  // Worked values: centred x = y = 32767 gives 96 + 2 + 3 = 101; x = 10000, y = 10000 gives 96 + 1
  // + 6 = 103; x = 50000, y = 50000 gives 96 + 3 + 0 = 99.
  result.SetReal(96 + h + v);
}

void JoystickName(BUILTIN_ARGS) {
  constexpr size_t kLongest = 32;
  TJoystickCaps caps;
  // When the capabilities cannot be read the name is emptied, so the script gets an empty string.
  if (!Platform().JoystickCaps(JoystickId(args[0]), caps)) caps.name.clear();
  // At most 32 characters reach the script; substr copes with shorter names.
  result.SetString(caps.name.substr(0, kLongest));
}

void JoystickAxes(BUILTIN_ARGS) {
  TJoystickCaps caps;
  // An unreadable joystick reports 0 axes; JoystickButtons below does the same for buttons.
  result.SetReal(Platform().JoystickCaps(JoystickId(args[0]), caps) ? caps.axes : 0);
}

void JoystickButtons(BUILTIN_ARGS) {
  TJoystickCaps caps;
  result.SetReal(Platform().JoystickCaps(JoystickId(args[0]), caps) ? caps.buttons : 0);
}

void JoystickHasPov(BUILTIN_ARGS) {
  TJoystickCaps caps;
  // Short-circuit: hasPov is only looked at when the capabilities were read.
  Answer(result, Platform().JoystickCaps(JoystickId(args[0]), caps) && caps.hasPov);
}

void JoystickCheckButton(BUILTIN_ARGS) {
  TJoystickState s;
  int32_t n = Int(args[1]);
  // The range check comes first, so the shift is at most 31 and the joystick is not read for a bad
  // number. Button n is bit n - 1: n = 3 tests mask 4.
  Answer(result, n >= 1 && n <= 32 && ReadStick(args[0], s) && (s.buttons & (1u << (n - 1))) != 0);
}

// The pointer to a member picks the axis at compile time; the binding table makes one instance for
// each of x, y, z, r, u and v.
template <int32_t TJoystickState::*Axis>
void JoystickAxis(BUILTIN_ARGS) {
  TJoystickState s;
  // Raw 0 maps to -1, 32767 to 0 and 65534 to 1; an unreadable joystick gives 0.
  result.SetReal(ReadStick(args[0], s) ? s.*Axis / 32767.0 - 1 : 0);
}

void JoystickPov(BUILTIN_ARGS) {
  TJoystickState s;
  // The hat reading is divided by 100, so 9000 becomes 90 degrees; a failed read gives -1.
  double angle = ReadStick(args[0], s) ? s.pov / 100.0 : -1;
  // Any angle above 360 counts as centred: a raw 65535 gives 655.35 and so -1.
  result.SetReal(angle > 360 ? -1 : angle);
}

// ---- the game information window ----

void ShowInfo(BUILTIN_ARGS) { HelpForm_ShowInfo(); }

// Answers whether loading from the file named by args[0] worked.
void LoadInfo(BUILTIN_ARGS) { Answer(result, GameInfo_LoadFromFile(args[0].str)); }

// ---- the message box and the error box ----

// With the exclusive graphics mode on, no window opens: the functions answer
// their defaults at once.
bool WindowsKeptAway() { return Options.exclusive; }

// After a window the key that closed it must not reach the game.
void ClearInputAfterWindow() {
  InputState_Clear();
  Run_ClearKeyStates();
}

// The second argument is the abort flag: set, the report ends the game.
void ShowError(BUILTIN_ARGS) { Error_ReportWithContext(args[0].str, Flag(args[1])); }

void ShowMessageExt(BUILTIN_ARGS) {
  if (WindowsKeptAway()) {
    result.SetReal(1);  // what Enter answers
    return;
  }
  // Only the message text goes through Text_Prepare; the three button captions are passed as
  // given.
  result.SetReal(
      Message_Form().ShowMessage(Text_Prepare(args[0].str), args[1].str, args[2].str, args[3].str));
  // Cleared after the box closes, so the key or click that closed it is not seen by the game.
  ClearInputAfterWindow();
}

// A whole number as typed: optional blanks around an optional sign and
// decimal digits, within 32 bits.
bool ParseInteger(const std::string& text, int64_t& out) {
  // Leading blanks are spaces and tabs only; other whitespace makes the text fail.
  size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // A lone sign with no digits still fails below, since digits stays 0.
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  size_t digits = 0;
  int64_t value = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
    // Checked on every digit, so a long string of digits cannot overflow int64. The bound is one
    // past INT32_MAX so that "-2147483648" can pass.
    if (value > 2147483648LL) return false;
  }
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  // Anything left after the trailing blanks fails: "12a" and "1 2" are both rejected.
  if (digits == 0 || i != n) return false;
  value = negative ? -value : value;
  // Only the positive side needs this: "2147483648" passes the loop but fails here, while
  // "-2147483648" is accepted. E.g. "  -12 " gives -12.
  if (value > 2147483647LL) return false;
  out = value;
  return true;
}

// The default is shown as a whole number; an answer that is not one gives
// the default back as it was passed.
void GetInteger(BUILTIN_ARGS) {
  // Set first, so in the exclusive mode or on an answer that does not parse the result is args[1]
  // unchanged, fraction and all.
  result.SetReal(args[1].real);
  if (WindowsKeptAway()) return;
  // The default shown in the box goes through Int, while the result kept above is the raw real.
  std::string answer = Message_Form().Ask(Text_Prepare(args[0].str), std::to_string(Int(args[1])));
  ClearInputAfterWindow();
  int64_t value = 0;
  // Only a parsed answer replaces the default; an empty answer does not parse.
  if (ParseInteger(answer, value)) result.SetReal(static_cast<double>(value));
}

void GetString(BUILTIN_ARGS) {
  if (WindowsKeptAway()) {
    // In the exclusive mode the default text is the answer.
    result.SetString(args[1].str);
    return;
  }
  // The answer is taken as typed, with no check.
  result.SetString(Message_Form().Ask(Text_Prepare(args[0].str), args[1].str));
  ClearInputAfterWindow();
}

// A score that reaches the last place asks for the player's name. (An equal
// score is asked for too, but only a higher one enters the table.)
void HighscoreAddCurrent(BUILTIN_ARGS) {
  if (WindowsKeptAway()) return;
  // The current score is compared with the value at the last place of the table.
  int32_t score = GameValues.score;
  if (score < Score_Value(kScorePlaces)) return;
  std::string name =
      Message_Form().Ask("You reached a place in the highscore table.\nPlease provide your name.", "player");
  // Input is cleared before the score is stored, as after every other window here.
  ClearInputAfterWindow();
  Score_Add(name, score);
}

void MessageBackground(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  // A missing background is reported without ending the game, and the current background stays.
  if (!Backgrounds.Exists(n)) {
    Error_ReportWithContext("Trying to set a non-existing message background", false);
    return;
  }
  Message_Form().SetBackground(BackgroundImage_Copy(n));
}

// Sub-images 0, 1 and 2; a missing one is a copy of the one before.
void MessageButton(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  const CSprite* sprite = Sprites.Get(n);
  // A missing sprite counts as having no sub-images.
  int32_t count = sprite ? sprite->Count() : 0;
  CBitmap24 pictures[3];
  if (count > 0) pictures[0] = SpriteImage_Copy(n, 0);
  // Empty here when the sprite is missing, has no sub-images or its first image copies as empty;
  // in all other cases sprite is not null from here on, since count > 0.
  if (pictures[0].Empty()) {
    Error_ReportWithContext("Trying to set a non-existing message button", false);
    return;
  }
  for (int32_t k = 1; k < 3; ++k) {
    // Worked cases: count 1 gives three copies of image 0; count 2 gives images 0, 1 and a second
    // copy of 1.
    if (k < count) pictures[k] = SpriteImage_Copy(n, k);
    if (pictures[k].Empty()) pictures[k] = pictures[k - 1];
  }
  // The sprite's transparency setting goes along with the three pictures.
  Message_Form().SetButtonPictures(pictures[0], pictures[1], pictures[2], sprite->transparent);
}

void MessageTextFont(BUILTIN_ARGS) {
  // Arguments are the font name, size, colour and style, in that order; the two setters below take
  // the same four.
  Message_Form().SetTextFont(args[0].str, Int(args[1]), Int(args[2]), Int(args[3]));
}
void MessageButtonFont(BUILTIN_ARGS) {
  Message_Form().SetButtonFont(args[0].str, Int(args[1]), Int(args[2]), Int(args[3]));
}
void MessageInputFont(BUILTIN_ARGS) {
  Message_Form().SetInputFont(args[0].str, Int(args[1]), Int(args[2]), Int(args[3]));
}
// The script's integer colour is reinterpreted as an unsigned value, bits unchanged.
void MessageMouseColor(BUILTIN_ARGS) { Message_Form().SetMouseColor(static_cast<uint32_t>(Int(args[0]))); }
void MessageInputColor(BUILTIN_ARGS) { Message_Form().SetInputColor(static_cast<uint32_t>(Int(args[0]))); }
void MessagePosition(BUILTIN_ARGS) { Message_Form().SetPosition(Int(args[0]), Int(args[1])); }
void MessageSize(BUILTIN_ARGS) { Message_Form().SetSize(Int(args[0]), Int(args[1])); }
// The flag says whether boxes have a caption; the string is its text.
void MessageCaption(BUILTIN_ARGS) { Message_Form().SetCaption(Flag(args[0]), args[1].str); }

// ---- the splash window ----

// A missing file shows nothing; in the exclusive mode no window opens at
// all. After the window the keys and buttons start afresh.
template <typename TShow>
void ShowSplashFile(const std::string& name, const char* what, TShow show) {
  if (Options.exclusive) return;
  // The name is turned into a native path before the check, and the show callback gets that path.
  std::string native = File_NativePath(name);
  // Anything that is not a regular file, including a directory, is skipped without an error.
  if (!File_IsRegular(native)) return;
  std::string error;
  if (!show(native, error)) {
    // The report names the file as the script passed it, with the callback's error text appended.
    Error_ReportWithContext(std::string("Cannot ") + what + " " + name + ": " + error, false);
    return;
  }
  // Input is cleared only after a successful show; a failed one leaves the input state as it was.
  InputState_Clear();
  Run_ClearKeyStates();
}

void ShowImage(BUILTIN_ARGS) {
  bool full = Int(args[1]) != 0;
  int32_t delay = Int(args[2]);
  // The lambda captures locals by reference; it is called before ShowSplashFile returns, so they
  // are still alive.
  ShowSplashFile(args[0].str, "show image", [&](const std::string& path, std::string& error) {
    return Splash_ShowImage(path, full, delay, error);
  });
}

void ShowVideo(BUILTIN_ARGS) {
  bool full = Int(args[1]) != 0;
  bool loop = Int(args[2]) != 0;
  ShowSplashFile(args[0].str, "play video", [&](const std::string& path, std::string& error) {
    return Splash_ShowVideo(path, full, loop, error);
  });
}

void ShowText(BUILTIN_ARGS) {
  bool full = Int(args[1]) != 0;
  // The background colour is the script's integer reinterpreted as unsigned.
  uint32_t background = static_cast<uint32_t>(Int(args[2]));
  int32_t delay = Int(args[3]);
  ShowSplashFile(args[0].str, "show text", [&](const std::string& path, std::string& error) {
    return Splash_ShowText(path, full, background, delay, error);
  });
}

// ---- popup menus and choosers ----

// Shows a menu or chooser and clears the keys and buttons afterwards. False
// without showing it when the exclusive graphics mode keeps windows away;
// the caller's default result stands then.
bool ShowChooser(CForm& form) {
  // Callers check the option too before building a form, so in the exclusive mode no form is even
  // made.
  if (Options.exclusive) return false;
  Form_Show(form);
  InputState_Clear();
  Run_ClearKeyStates();
  return true;
}

// show_menu pops up at the mouse pointer; where the platform cannot say
// where that is, the menu is centred on the screen.
void MenuAt(RValue& result, const std::string& text, int32_t def, bool placed, int32_t x, int32_t y) {
  // Set to the default first, so the exclusive mode and an unshown menu both answer def.
  result.SetReal(def);
  if (Options.exclusive) return;
  CMenuForm menu(text, def);
  // Without a known position the menu keeps its own placement.
  if (placed) menu.PlaceAt(x, y);
  if (ShowChooser(menu)) result.SetReal(menu.Result());
}

void ShowMenu(BUILTIN_ARGS) {
  int32_t x = 0, y = 0;
  // The result says whether the platform could tell where the mouse is; x and y stay 0 otherwise.
  bool known = Platform().MouseOnScreen(x, y);
  MenuAt(result, args[0].str, Int(args[1]), known, x, y);
}

void ShowMenuPos(BUILTIN_ARGS) {
  // Argument order here is x, y, the menu text and then the default.
  MenuAt(result, args[2].str, Int(args[3]), true, Int(args[0]), Int(args[1]));
}

void GetColor(BUILTIN_ARGS) {
  // -1 stands unless a chooser is actually shown.
  result.SetReal(-1);
  if (Options.exclusive) return;
  // The chooser starts from the colour passed as args[0].
  CColorChooserForm chooser(Int(args[0]));
  if (ShowChooser(chooser)) result.SetReal(chooser.Result());
}

void FileChooser(RValue& result, bool save, const std::string& filter, const std::string& fname) {
  // An empty string stands unless a chooser is actually shown.
  result.SetString("");
  if (Options.exclusive) return;
  // save picks the save chooser rather than the open one; filter and fname are passed through.
  CFileChooserForm chooser(save, filter, fname);
  if (ShowChooser(chooser)) result.SetString(chooser.Result());
}

void GetOpenFilename(BUILTIN_ARGS) { FileChooser(result, false, args[0].str, args[1].str); }

void GetSaveFilename(BUILTIN_ARGS) { FileChooser(result, true, args[0].str, args[1].str); }

void DirectoryChooser(RValue& result, const std::string& start, const std::string& prompt,
                      const std::string& root) {
  // As with files, an empty string stands unless the chooser is shown.
  result.SetString("");
  if (Options.exclusive) return;
  CDirectoryChooserForm chooser(start, prompt, root);
  if (ShowChooser(chooser)) result.SetString(chooser.Result());
}

// A fixed prompt and an empty root; the script gives only the start.
void GetDirectory(BUILTIN_ARGS) { DirectoryChooser(result, args[0].str, "Choose a folder:", ""); }

// The start is empty; the script gives the caption and the root.
void GetDirectoryAlt(BUILTIN_ARGS) { DirectoryChooser(result, "", args[0].str, args[1].str); }

// Each entry binds a script name to its function and a short description; the descriptions name
// the script's arguments.
constexpr TFunctionBinding kBindings[] = {
    {"keyboard_get_numlock", KeyboardGetNumlock, "whether Num Lock is on"},
    {"keyboard_set_numlock", KeyboardSetNumlock, "turns Num Lock on or off"},
    {"keyboard_key_press", KeyboardKeyPress, "acts as if key went down"},
    {"keyboard_key_release", KeyboardKeyRelease, "acts as if key went up"},
    {"keyboard_set_map", KeyboardSetMap, "makes key1 act as key2"},
    {"keyboard_get_map", KeyboardGetMap, "the key that key acts as"},
    {"keyboard_unset_map", KeyboardUnsetMap, "makes every key act as itself again"},
    {"keyboard_check", KeyboardCheck, "whether key is held (vk_nokey: no key is, vk_anykey: some key is)"},
    {"keyboard_check_direct", KeyboardCheckDirect, "whether key is down on the keyboard right now"},
    {"mouse_check_button", MouseCheckButton, "whether mouse button numb is held (an mb_ constant)"},
    {"joystick_exists", JoystickExists, "whether joystick id (1 or 2) is there"},
    {"joystick_direction", JoystickDirection,
     "the direction of joystick id as a key code of the numeric keypad (vk_numpad5 when centred)"},
    {"joystick_name", JoystickName, "the name of joystick id"},
    {"joystick_axes", JoystickAxes, "the number of axes of joystick id"},
    {"joystick_buttons", JoystickButtons, "the number of buttons of joystick id"},
    {"joystick_has_pov", JoystickHasPov, "whether joystick id has a point-of-view hat"},
    {"joystick_check_button", JoystickCheckButton, "whether button numb (1 to 32) of joystick id is pressed"},
    {"joystick_xpos", JoystickAxis<&TJoystickState::x>,
     "the position of joystick id on its x axis, from -1 to 1"},
    {"joystick_ypos", JoystickAxis<&TJoystickState::y>,
     "the position of joystick id on its y axis, from -1 to 1"},
    {"joystick_zpos", JoystickAxis<&TJoystickState::z>,
     "the position of joystick id on its z axis, from -1 to 1"},
    {"joystick_rpos", JoystickAxis<&TJoystickState::r>,
     "the position of joystick id on its rudder axis, from -1 to 1"},
    {"joystick_upos", JoystickAxis<&TJoystickState::u>,
     "the position of joystick id on its u axis, from -1 to 1"},
    {"joystick_vpos", JoystickAxis<&TJoystickState::v>,
     "the position of joystick id on its v axis, from -1 to 1"},
    {"joystick_pov", JoystickPov,
     "the direction of the point-of-view hat of joystick id in degrees; -1 when centred"},
    {"keyboard_clear", KeyboardClear,
     "clears the state of key so that it no longer counts as held, pressed or released"},
    {"mouse_clear", MouseClear,
     "clears the state of mouse button so that it no longer counts as held, pressed or released"},
    {"io_clear", IoClear, "clears the state of every key and mouse button, and the typed text"},
    {"io_handle", IoHandle, "handles the window's waiting input at once"},
    {"keyboard_wait", KeyboardWait, "waits until a key is pressed"},
    // popup menus and choosers
    {"show_menu", ShowMenu,
     "pops up a menu of the items in str (| between items, - a separator) at the mouse; the item chosen "
     "(from 0), or def"},
    {"show_menu_pos", ShowMenuPos, "as show_menu, with the menu at (x, y) on the screen"},
    {"get_color", GetColor, "lets the player choose a colour, starting from defcol; -1 when cancelled"},
    {"get_open_filename", GetOpenFilename,
     "lets the player choose a file to open, with the file filter and the name fname; empty when cancelled"},
    {"get_save_filename", GetSaveFilename,
     "lets the player choose a file to save to, with the file filter and the name fname; empty when "
     "cancelled"},
    {"get_directory", GetDirectory,
     "lets the player choose a directory, starting at dname; empty when cancelled"},
    {"get_directory_alt", GetDirectoryAlt,
     "lets the player choose a directory below root, with the caption capt; empty when cancelled"},
    // the splash window
    {"show_image", ShowImage,
     "shows the image file fname in a splash window for delay milliseconds (full: full screen)"},
    {"show_video", ShowVideo,
     "plays the video file fname in a splash window (full: full screen, loop: over and over)"},
    {"show_text", ShowText,
     "shows the rich-text file fname in a splash window on colour backcol for delay milliseconds (full: full "
     "screen)"},
    // the message box and the error box
    {"show_error", ShowError, "reports the error message str, ending the game when abort is set"},
    {"show_message_ext", ShowMessageExt,
     "shows str in a message box with buttons but1, but2, but3 (empty: none); the button chosen (1 to 3), 0 "
     "for Escape"},
    {"get_integer", GetInteger, "asks for a number with the question str and the default def"},
    {"get_string", GetString, "asks for a text with the question str and the default def"},
    {"highscore_add_current", HighscoreAddCurrent,
     "asks for a name and adds the current score when it enters the highscore table"},
    {"message_background", MessageBackground,
     "sets the background image of message boxes to background back"},
    {"message_button", MessageButton, "sets the button images of message boxes to the images of sprite spr"},
    {"message_text_font", MessageTextFont, "sets the font of message box texts (name, size, color, style)"},
    {"message_button_font", MessageButtonFont,
     "sets the font of message box buttons (name, size, color, style)"},
    {"message_input_font", MessageInputFont,
     "sets the font of message box input fields (name, size, color, style)"},
    {"message_mouse_color", MessageMouseColor,
     "sets the colour of a message box button's caption under the mouse"},
    {"message_input_color", MessageInputColor, "sets the background colour of message box input fields"},
    {"message_position", MessagePosition, "places message boxes at (x, y) on the screen"},
    {"message_size", MessageSize, "sets the size of message boxes to w by h (0: automatic)"},
    {"message_caption", MessageCaption, "whether message boxes have a caption, and its text str"},
    // the game information window
    {"show_info", ShowInfo, "shows the game information window"},
    {"load_info", LoadInfo, "loads the game information from the rich-text file fname; whether it worked"},
};
}  // namespace

// kBindings is a namespace-scope constant with static storage, so it outlives any caller of this
// function.
TFunctionBindings Function_Interaction_Bindings() { return kBindings; }
