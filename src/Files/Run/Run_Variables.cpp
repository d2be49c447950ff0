// The game-wide built-in variables: room, views and backgrounds of the
// current room, score, lives and health, the caption, input, display and
// drawing settings. The handlers of the language's own variables (script
// arguments, event context, errors, the clock) are bound by the table itself.
#include "Run_Variables.h"

#include <type_traits>
#include <utility>

#include "../Code/Instance_Variables.h"
#include "../Code/Variable_BuiltIn.h"
#include "../Graphics/Graphics_Main.h"
#include "../Support/Support_Error.h"
#include "../World/Background_Main.h"
#include "../World/Game_State.h"
#include "../World/Instance_Main.h"
#include "../World/Option_Main.h"
#include "../World/Room_Main.h"
#include "Event_Main.h"

namespace {

// ---- game-wide values of our own structs ----

// Each handler is bound to one member of one game-wide struct; the function
// that reaches the struct and the member are separate template arguments,
// which every compiler accepts.
TCaptionValues& CaptionValuesRef() { return CaptionValues; }
// These return references, never copies, so a setter built on one of them changes the global
// struct itself, and the next read sees the new value.
TDisplayState& DisplayStateRef() { return DisplayState; }
TDrawRoomValues& DrawRoomValuesRef() { return DrawRoomValues; }
TDrawSettings& DrawSettingsRef() { return DrawSettings; }
TGameValues& GameValuesRef() { return GameValues; }
TInputState& InputStateRef() { return InputState; }
TOptions& OptionsRef() { return Options; }

// Reads an int32_t member of the struct that S returns and hands it out as a real. The instance
// and array index are ignored, so every instance sees the same game-wide value. M must be declared
// exactly int32_t in that struct, or the row naming it does not compile.
template <auto S, int32_t std::remove_reference_t<decltype(S())>::*M>
bool GetInt(CInstance*, int32_t, RValue& out) {
  out.SetReal(S().*M);
  return true;
}
// The incoming real is rounded through Value_Round before it is stored, so an integer setting
// never keeps a fraction a script assigned.
template <auto S, int32_t std::remove_reference_t<decltype(S())>::*M>
bool SetInt(CInstance*, int32_t, const RValue& v) {
  (S().*M) = Value_Round(v.real);
  // Integer setters accept any value: nothing here checks a range, unlike brush_style or
  // room_speed below.
  return true;
}

// The real counterpart of GetInt: the member is handed out unchanged.
template <auto S, double std::remove_reference_t<decltype(S())>::*M>
bool GetReal(CInstance*, int32_t, RValue& out) {
  out.SetReal(S().*M);
  return true;
}
// Stores the real as given, without rounding, so health or font_angle keep their fractions.
template <auto S, double std::remove_reference_t<decltype(S())>::*M>
bool SetReal(CInstance*, int32_t, const RValue& v) {
  (S().*M) = v.real;
  return true;
}

// Booleans read as 1 or 0, never as any other number.
template <auto S, bool std::remove_reference_t<decltype(S())>::*M>
bool GetBool(CInstance*, int32_t, RValue& out) {
  out.SetReal((S().*M) ? 1 : 0);
  return true;
}
// What counts as true is left to Variable_AsBool, so every boolean setting in the table converts
// the same way.
template <auto S, bool std::remove_reference_t<decltype(S())>::*M>
bool SetBool(CInstance*, int32_t, const RValue& v) {
  (S().*M) = Variable_AsBool(v);
  return true;
}

// The member is handed out as a string, so these rows read as text in the language.
template <auto S, std::string std::remove_reference_t<decltype(S())>::*M>
bool GetString(CInstance*, int32_t, RValue& out) {
  out.SetString(S().*M);
  return true;
}
// Takes v.str as it stands; the real part of the value is not looked at.
template <auto S, std::string std::remove_reference_t<decltype(S())>::*M>
bool SetString(CInstance*, int32_t, const RValue& v) {
  (S().*M) = v.str;
  return true;
}

// ---- the current room ----

// Without a current room (before the game starts) the variables read as an
// empty room would, and writes go nowhere.
const CRoomState& RoomOrDefault() {
  // Built once on first call and kept for the life of the program, so the reference returned below
  // never dangles. Its members hold whatever a default CRoomState holds.
  static const CRoomState kNoRoom;
  const CRoomState* r = Room_Current();
  return r ? *r : kNoRoom;
}

// F points to a member of TRoomSettings and is applied to the current room state, or to the empty
// default before a room exists.
template <int32_t TRoomSettings::*F>
bool GetRoomInt(CInstance*, int32_t, RValue& out) {
  out.SetReal(RoomOrDefault().*F);
  return true;
}
// With no current room the value is dropped, yet true is returned, so the assignment does not
// fail.
template <int32_t TRoomSettings::*F>
bool SetRoomInt(CInstance*, int32_t, const RValue& v) {
  if (CRoomState* r = Room_Current()) r->*F = Value_Round(v.real);
  return true;
}
template <bool TRoomSettings::*F>
bool GetRoomBool(CInstance*, int32_t, RValue& out) {
  out.SetReal(RoomOrDefault().*F ? 1 : 0);
  return true;
}
template <bool TRoomSettings::*F>
bool SetRoomBool(CInstance*, int32_t, const RValue& v) {
  if (CRoomState* r = Room_Current()) r->*F = Variable_AsBool(v);
  return true;
}

// Reads the index of the current room as Room_CurrentIndex gives it.
bool GetRoom(CInstance*, int32_t, RValue& out) {
  out.SetReal(Room_CurrentIndex());
  return true;
}
// Assigning room is room_goto: the change happens between frames, with the
// transition settings of that moment.
bool SetRoom(CInstance*, int32_t, const RValue& v) {
  // Only the rounded index is passed on. Whether that room exists is left to Room_Goto, and this
  // setter always succeeds.
  Room_Goto(Value_Round(v.real));
  return true;
}
// room_first and room_last come from RoomOrder, not from room numbers: for RoomOrder {3, 0, 5}
// they read 3 and 5. With no rooms, both read -1.
bool GetRoomFirst(CInstance*, int32_t, RValue& out) {
  out.SetReal(RoomOrder.empty() ? -1 : RoomOrder.front());
  return true;
}
bool GetRoomLast(CInstance*, int32_t, RValue& out) {
  out.SetReal(RoomOrder.empty() ? -1 : RoomOrder.back());
  return true;
}

bool GetRoomCaption(CInstance*, int32_t, RValue& out) {
  out.SetString(RoomOrDefault().caption);
  return true;
}
// Like the other room setters, writing before a room exists changes nothing and still succeeds.
bool SetRoomCaption(CInstance*, int32_t, const RValue& v) {
  if (CRoomState* r = Room_Current()) r->caption = v.str;
  return true;
}

// The only setter with a message of its own; failing makes the assignment
// fail as well.
bool SetRoomSpeed(CInstance*, int32_t, const RValue& v) {
  // The value is rounded before the check, so the check sees the speed that would be stored.
  int32_t speed = Value_Round(v.real);
  // For example, -3 and 0 are refused with the message, and so is 0.4 when Value_Round takes it to
  // 0.
  if (speed <= 0) {
    Error_Report("Trying to set the room speed to a value <= 0.", false);
    return false;
  }
  // A valid speed with no current room is dropped silently, as in the other room setters.
  if (CRoomState* r = Room_Current()) r->speed = speed;
  return true;
}

// ---- background layers and views: arrays 0..7 of the current room ----

const TRoomBackground& Layer(int32_t index) {
  // The index passes through Variable_Element with kRoomLayers before the array is indexed, both
  // for reading and for writing.
  return RoomOrDefault().backgrounds[Variable_Element(index, kRoomLayers)];
}
// Null when there is no current room; each layer setter then writes nothing and still succeeds.
TRoomBackground* WritableLayer(int32_t index) {
  CRoomState* r = Room_Current();
  return r ? &r->backgrounds[Variable_Element(index, kRoomLayers)] : nullptr;
}

template <bool TRoomBackground::*F>
bool GetLayerBool(CInstance*, int32_t index, RValue& out) {
  out.SetReal(Layer(index).*F ? 1 : 0);
  return true;
}
template <bool TRoomBackground::*F>
bool SetLayerBool(CInstance*, int32_t index, const RValue& v) {
  if (TRoomBackground* b = WritableLayer(index)) b->*F = Variable_AsBool(v);
  return true;
}
template <double TRoomBackground::*F>
bool GetLayerReal(CInstance*, int32_t index, RValue& out) {
  out.SetReal(Layer(index).*F);
  return true;
}
template <double TRoomBackground::*F>
bool SetLayerReal(CInstance*, int32_t index, const RValue& v) {
  if (TRoomBackground* b = WritableLayer(index)) b->*F = v.real;
  return true;
}
// The layer's background index is stored rounded on write; it is not checked against Backgrounds
// here.
bool GetLayerIndex(CInstance*, int32_t index, RValue& out) {
  out.SetReal(Layer(index).background);
  return true;
}
bool SetLayerIndex(CInstance*, int32_t index, const RValue& v) {
  if (TRoomBackground* b = WritableLayer(index)) b->background = Value_Round(v.real);
  return true;
}
// The width or height of the background resource the layer shows. When Backgrounds.Get finds none
// for the layer's index, the size reads 0. These rows have no setter.
template <int32_t CBackground::*F>
bool GetLayerSize(CInstance*, int32_t index, RValue& out) {
  const CBackground* b = Backgrounds.Get(Layer(index).background);
  out.SetReal(b ? b->*F : 0);
  return true;
}

// Views follow the same pattern as layers, bounded by kRoomViews. Without a room, reads come from
// the empty default room.
const TRoomView& View(int32_t index) { return RoomOrDefault().views[Variable_Element(index, kRoomViews)]; }
TRoomView* WritableView(int32_t index) {
  CRoomState* r = Room_Current();
  return r ? &r->views[Variable_Element(index, kRoomViews)] : nullptr;
}

bool GetViewVisible(CInstance*, int32_t index, RValue& out) {
  out.SetReal(View(index).visible ? 1 : 0);
  return true;
}
bool SetViewVisible(CInstance*, int32_t index, const RValue& v) {
  if (TRoomView* view = WritableView(index)) view->visible = Variable_AsBool(v);
  return true;
}
template <int32_t TRoomView::*F>
bool GetViewInt(CInstance*, int32_t index, RValue& out) {
  out.SetReal(View(index).*F);
  return true;
}
// View fields are integers, so written values are rounded through Value_Round.
template <int32_t TRoomView::*F>
bool SetViewInt(CInstance*, int32_t index, const RValue& v) {
  if (TRoomView* view = WritableView(index)) view->*F = Value_Round(v.real);
  return true;
}

// ---- the instances of the room ----

bool GetInstanceCount(CInstance*, int32_t, RValue& out) {
  // Counts the instances as Instance_Count reports them; this row is read-only.
  out.SetReal(Instance_Count());
  return true;
}
// Past the end there is no instance: noone.
bool GetInstanceId(CInstance*, int32_t index, RValue& out) {
  // index is the element asked for in instance_id[index].
  const CInstance* inst = Instance_At(index);
  out.SetReal(inst ? inst->id : -4);
  return true;
}

// ---- score, lives and health ----

// Running out fires the event once, when the value drops to 0 or below
// from above 0; the value is stored first so the event sees it.
bool SetLives(CInstance*, int32_t, const RValue& v) {
  // The old value is kept to tell a real crossing from a value that was already at or below 0.
  int32_t old = GameValues.lives;
  GameValues.lives = Value_Round(v.real);
  // For example, lives 1 set to 0 fires the event, lives 0 set to -1 does not, and 3 set to -2
  // fires. The event runs for all instances right here, inside the assignment, before the script's
  // next statement.
  if (old > 0 && GameValues.lives <= 0) Event_PerformForAll(kEventOther, kOtherNoMoreLives);
  return true;
}
bool SetHealth(CInstance*, int32_t, const RValue& v) {
  double old = GameValues.health;
  GameValues.health = v.real;
  // Written as not-greater-than-0, so a value that compares false with 0 (NaN) also counts as
  // running out. Health 10 set to 0 or to -5 fires the event; 0 set to -5 does not.
  if (old > 0 && !(GameValues.health > 0)) Event_PerformForAll(kEventOther, kOtherNoMoreHealth);
  return true;
}

bool SetShowScore(CInstance*, int32_t, const RValue& v) {
  CaptionValues.showScore = Variable_AsBool(v);
  // Only show_score records that the game assigned it; show_lives and show_health store the flag
  // alone.
  CaptionValues.showScoreAssigned = true;
  return true;
}

// ---- display ----

// Switching the window itself is the display's; here the flag follows,
// except in exclusive mode, where the screen is always full.
bool SetFullScreen(CInstance*, int32_t, const RValue& v) {
  // In exclusive mode the assignment is ignored but still succeeds.
  if (!DisplayState_Exclusive()) DisplayState.full = Variable_AsBool(v);
  return true;
}

// The scales read and write as percentages of the stored factors.
template <auto S, double std::remove_reference_t<decltype(S())>::*M>
bool GetPercent(CInstance*, int32_t, RValue& out) {
  // A stored factor of 1.5 reads as 150.
  out.SetReal((S().*M) * 100);
  return true;
}
// Writing 50 stores 0.5, with no range check.
template <auto S, double std::remove_reference_t<decltype(S())>::*M>
bool SetPercent(CInstance*, int32_t, const RValue& v) {
  (S().*M) = v.real / 100;
  return true;
}

// scale_screen and scale_full share fullScale: a factor at or below 0 reads as 1 here. Writing
// scale_screen 1 stores 0, which scale_full then reads as 0; writing 0 stores 1, which scale_full
// reads as 100.
bool GetScaleScreen(CInstance*, int32_t, RValue& out) {
  out.SetReal(DisplayState.fullScale <= 0 ? 1 : 0);
  return true;
}
bool SetScaleScreen(CInstance*, int32_t, const RValue& v) {
  DisplayState.fullScale = Variable_AsBool(v) ? 0 : 1;
  return true;
}

// The cursor itself is shown or hidden by the window, following the flag.
bool SetShowCursor(CInstance*, int32_t, const RValue& v) {
  Options.showCursor = Variable_AsBool(v);
  return true;
}

// Writing one side of the drawing area resizes the back buffer, keeping the
// other side; a size the display cannot make keeps the buffer it had.
bool SetScreenWidth(CInstance*, int32_t, const RValue& v) {
  // Once the display is ready, the stored width is not written here. The new width goes with the
  // current height to Display_SetBufferSize. Before that, only the stored value changes.
  if (Display_Ready())
    Display_SetBufferSize(Value_Round(v.real), DisplayState.screenHeight);
  else
    DisplayState.screenWidth = Value_Round(v.real);
  return true;
}
// Mirrors SetScreenWidth for the other side, keeping the current width.
bool SetScreenHeight(CInstance*, int32_t, const RValue& v) {
  if (Display_Ready())
    Display_SetBufferSize(DisplayState.screenWidth, Value_Round(v.real));
  else
    DisplayState.screenHeight = Value_Round(v.real);
  return true;
}

// The frame rate held in Game; this row is read-only.
bool GetFps(CInstance*, int32_t, RValue& out) {
  out.SetReal(Game.fps);
  return true;
}

// ---- drawing settings ----

bool SetBrushStyle(CInstance*, int32_t, const RValue& v) {
  int32_t style = Value_Round(v.real);
  // A style outside 0..7, such as 8 or -1, leaves the brush style as it was, and the assignment
  // still succeeds.
  if (style >= 0 && style <= 7) DrawSettings.brushStyle = style;
  return true;
}

// Each of the four style bits is taken from the value; a negative value
// sets none of them.
bool SetFontStyle(CInstance*, int32_t, const RValue& v) {
  int32_t bits = Value_Round(v.real);
  // Bits outside the four style flags are dropped. -1, which has every bit set, gives 0 rather
  // than all four styles.
  DrawSettings.fontStyle = bits < 0 ? 0 : bits & (kFontBold | kFontItalic | kFontUnderline | kFontStrikeout);
  return true;
}

// In the order of the table; the language's own rows are left out.
const TVariableBinding kBindings[] = {
    // The room, its views and backgrounds.
    {"room", GetRoom, SetRoom},
    {"room_first", GetRoomFirst, nullptr},
    {"room_last", GetRoomLast, nullptr},
    {"transition_kind", GetInt<GameValuesRef, &TGameValues::transitionKind>,
     SetInt<GameValuesRef, &TGameValues::transitionKind>},
    {"transition_time", GetInt<GameValuesRef, &TGameValues::transitionTime>,
     SetInt<GameValuesRef, &TGameValues::transitionTime>},
    {"transition_steps", GetInt<GameValuesRef, &TGameValues::transitionSteps>,
     SetInt<GameValuesRef, &TGameValues::transitionSteps>},
    {"room_width", GetRoomInt<&CRoomState::width>, nullptr},
    {"room_height", GetRoomInt<&CRoomState::height>, nullptr},
    {"room_caption", GetRoomCaption, SetRoomCaption},
    {"room_speed", GetRoomInt<&CRoomState::speed>, SetRoomSpeed},
    {"room_persistent", GetRoomBool<&CRoomState::persistent>, SetRoomBool<&CRoomState::persistent>},
    {"background_color", GetRoomInt<&CRoomState::backgroundColor>, SetRoomInt<&CRoomState::backgroundColor>},
    {"background_showcolor", GetRoomBool<&CRoomState::showBackgroundColor>,
     SetRoomBool<&CRoomState::showBackgroundColor>},
    {"background_visible", GetLayerBool<&TRoomBackground::visible>, SetLayerBool<&TRoomBackground::visible>},
    {"background_foreground", GetLayerBool<&TRoomBackground::foreground>,
     SetLayerBool<&TRoomBackground::foreground>},
    {"background_htiled", GetLayerBool<&TRoomBackground::tileH>, SetLayerBool<&TRoomBackground::tileH>},
    {"background_vtiled", GetLayerBool<&TRoomBackground::tileV>, SetLayerBool<&TRoomBackground::tileV>},
    {"background_index", GetLayerIndex, SetLayerIndex},
    {"background_x", GetLayerReal<&TRoomBackground::x>, SetLayerReal<&TRoomBackground::x>},
    {"background_y", GetLayerReal<&TRoomBackground::y>, SetLayerReal<&TRoomBackground::y>},
    {"background_hspeed", GetLayerReal<&TRoomBackground::hspeed>, SetLayerReal<&TRoomBackground::hspeed>},
    {"background_vspeed", GetLayerReal<&TRoomBackground::vspeed>, SetLayerReal<&TRoomBackground::vspeed>},
    {"background_alpha", GetLayerReal<&TRoomBackground::alpha>, SetLayerReal<&TRoomBackground::alpha>},
    {"background_width", GetLayerSize<&CBackground::width>, nullptr},
    {"background_height", GetLayerSize<&CBackground::height>, nullptr},
    {"view_enabled", GetRoomBool<&CRoomState::viewsEnabled>, SetRoomBool<&CRoomState::viewsEnabled>},
    {"view_current", GetInt<DrawRoomValuesRef, &TDrawRoomValues::viewCurrent>, nullptr},
    {"view_visible", GetViewVisible, SetViewVisible},
    {"view_left", GetViewInt<&TRoomView::left>, SetViewInt<&TRoomView::left>},
    {"view_top", GetViewInt<&TRoomView::top>, SetViewInt<&TRoomView::top>},
    {"view_width", GetViewInt<&TRoomView::width>, SetViewInt<&TRoomView::width>},
    {"view_height", GetViewInt<&TRoomView::height>, SetViewInt<&TRoomView::height>},
    {"view_x", GetViewInt<&TRoomView::portX>, SetViewInt<&TRoomView::portX>},
    {"view_y", GetViewInt<&TRoomView::portY>, SetViewInt<&TRoomView::portY>},
    {"view_hborder", GetViewInt<&TRoomView::hborder>, SetViewInt<&TRoomView::hborder>},
    {"view_vborder", GetViewInt<&TRoomView::vborder>, SetViewInt<&TRoomView::vborder>},
    {"view_hspeed", GetViewInt<&TRoomView::hspeed>, SetViewInt<&TRoomView::hspeed>},
    {"view_vspeed", GetViewInt<&TRoomView::vspeed>, SetViewInt<&TRoomView::vspeed>},
    {"view_object", GetViewInt<&TRoomView::follow>, SetViewInt<&TRoomView::follow>},
    {"instance_count", GetInstanceCount, nullptr},
    {"instance_id", GetInstanceId, nullptr},

    // Score, input and display.
    {"score", GetInt<GameValuesRef, &TGameValues::score>, SetInt<GameValuesRef, &TGameValues::score>},
    {"lives", GetInt<GameValuesRef, &TGameValues::lives>, SetLives},
    {"health", GetReal<GameValuesRef, &TGameValues::health>, SetHealth},
    {"show_score", GetBool<CaptionValuesRef, &TCaptionValues::showScore>, SetShowScore},
    {"show_lives", GetBool<CaptionValuesRef, &TCaptionValues::showLives>,
     SetBool<CaptionValuesRef, &TCaptionValues::showLives>},
    {"show_health", GetBool<CaptionValuesRef, &TCaptionValues::showHealth>,
     SetBool<CaptionValuesRef, &TCaptionValues::showHealth>},
    {"caption_score", GetString<CaptionValuesRef, &TCaptionValues::captionScore>,
     SetString<CaptionValuesRef, &TCaptionValues::captionScore>},
    {"caption_lives", GetString<CaptionValuesRef, &TCaptionValues::captionLives>,
     SetString<CaptionValuesRef, &TCaptionValues::captionLives>},
    {"caption_health", GetString<CaptionValuesRef, &TCaptionValues::captionHealth>,
     SetString<CaptionValuesRef, &TCaptionValues::captionHealth>},
    {"mouse_x", GetInt<InputStateRef, &TInputState::mouseX>, nullptr},
    {"mouse_y", GetInt<InputStateRef, &TInputState::mouseY>, nullptr},
    {"mouse_button", GetInt<InputStateRef, &TInputState::mouseButton>,
     SetInt<InputStateRef, &TInputState::mouseButton>},
    {"keyboard_key", GetInt<InputStateRef, &TInputState::keyboardKey>,
     SetInt<InputStateRef, &TInputState::keyboardKey>},
    {"keyboard_lastkey", GetInt<InputStateRef, &TInputState::keyboardLastKey>,
     SetInt<InputStateRef, &TInputState::keyboardLastKey>},
    {"keyboard_lastchar", GetString<InputStateRef, &TInputState::keyboardLastChar>,
     SetString<InputStateRef, &TInputState::keyboardLastChar>},
    {"keyboard_string", GetString<InputStateRef, &TInputState::keyboardString>,
     SetString<InputStateRef, &TInputState::keyboardString>},
    {"keyboard_continuous", GetBool<OptionsRef, &TOptions::keyboardContinuous>,
     SetBool<OptionsRef, &TOptions::keyboardContinuous>},
    {"mouse_continuous", GetBool<OptionsRef, &TOptions::mouseContinuous>,
     SetBool<OptionsRef, &TOptions::mouseContinuous>},
    {"full_screen", GetBool<DisplayStateRef, &TDisplayState::full>, SetFullScreen},
    {"scale_screen", GetScaleScreen, SetScaleScreen},
    {"scale_window", GetPercent<DisplayStateRef, &TDisplayState::windowScale>,
     SetPercent<DisplayStateRef, &TDisplayState::windowScale>},
    {"scale_full", GetPercent<DisplayStateRef, &TDisplayState::fullScale>,
     SetPercent<DisplayStateRef, &TDisplayState::fullScale>},
    {"show_cursor", GetBool<OptionsRef, &TOptions::showCursor>, SetShowCursor},
    {"screen_width", GetInt<DisplayStateRef, &TDisplayState::screenWidth>, SetScreenWidth},
    {"screen_height", GetInt<DisplayStateRef, &TDisplayState::screenHeight>, SetScreenHeight},
    {"monitor_width", GetInt<DisplayStateRef, &TDisplayState::monitorWidth>, nullptr},
    {"monitor_height", GetInt<DisplayStateRef, &TDisplayState::monitorHeight>, nullptr},
    {"fps", GetFps, nullptr},

    // Drawing settings.
    {"brush_color", GetInt<DrawSettingsRef, &TDrawSettings::brushColor>,
     SetInt<DrawSettingsRef, &TDrawSettings::brushColor>},
    {"pen_color", GetInt<DrawSettingsRef, &TDrawSettings::penColor>,
     SetInt<DrawSettingsRef, &TDrawSettings::penColor>},
    {"font_color", GetInt<DrawSettingsRef, &TDrawSettings::fontColor>,
     SetInt<DrawSettingsRef, &TDrawSettings::fontColor>},
    {"brush_style", GetInt<DrawSettingsRef, &TDrawSettings::brushStyle>, SetBrushStyle},
    {"pen_size", GetInt<DrawSettingsRef, &TDrawSettings::penSize>,
     SetInt<DrawSettingsRef, &TDrawSettings::penSize>},
    {"font_size", GetInt<DrawSettingsRef, &TDrawSettings::fontSize>,
     SetInt<DrawSettingsRef, &TDrawSettings::fontSize>},
    {"font_style", GetInt<DrawSettingsRef, &TDrawSettings::fontStyle>, SetFontStyle},
    {"font_angle", GetReal<DrawSettingsRef, &TDrawSettings::fontAngle>,
     SetReal<DrawSettingsRef, &TDrawSettings::fontAngle>},
    {"font_name", GetString<DrawSettingsRef, &TDrawSettings::fontName>,
     SetString<DrawSettingsRef, &TDrawSettings::fontName>},
    {"font_align", GetInt<DrawSettingsRef, &TDrawSettings::fontAlign>,
     SetInt<DrawSettingsRef, &TDrawSettings::fontAlign>},
};

}  // namespace

// Instance variables are registered first, then the game-wide rows under "game". The texts both
// calls return are joined in that order and handed back.
std::string Variables_Register() {
  std::string unknown = InstanceVariables_Register();
  unknown += BuiltinVar_Bind(kBindings, "game");
  return unknown;
}
