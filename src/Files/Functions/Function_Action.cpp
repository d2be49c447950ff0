// The functions behind the editor's actions. Most are thin: the relative flag
// of the running action decides whether coordinates count from the instance
// and values add to the current ones.
#include "Function_Action.h"

#include <algorithm>

#include "../Code/Code_Exec.h"
#include "../Code/Variable_BuiltIn.h"
#include "../Graphics/Graphics_Draw.h"
#include "../Graphics/Graphics_Sprites.h"
#include "../Graphics/Graphics_Text.h"
#include "../Graphics/Room_Draw.h"
#include "../Platform/Platform_Time.h"
#include "../Run/Event_Main.h"
#include "../Run/Run_Handle_Interaction.h"
#include "../Run/Run_Instance.h"
#include "../Run/Run_Variables.h"
#include "../Support/Support_Error.h"
#include "../Values/Variable_Main.h"
#include "../Windows/Forms_Help.h"
#include "../Windows/Forms_Message.h"
#include "../World/Background_Main.h"
#include "../World/Game_State.h"
#include "../World/Instance_Main.h"
#include "../World/Motion_Main.h"
#include "../World/Option_Main.h"
#include "../World/Room_Main.h"
#include "../World/Sprite_Main.h"
#include "Function_Args.h"
#include "Function_Math.h"

namespace {
using builtin::Flag;
using builtin::Int;
// Every action reads the shared ArgumentRelative flag through this at the moment it runs; nothing
// here sets or resets it.
bool Relative() { return ArgumentRelative; }

// Writes a built-in variable as an assignment in code would, so that the
// actions and the variables share one behaviour (the no-more-lives event,
// the score shown once assigned, the full-screen rules).
void WriteVariable(const char* name, const RValue& value) {
  // A name not in the built-in table writes nothing; the write uses a null instance and element 0,
  // and its result is ignored, so a refused value is dropped without a message.
  int32_t id = BuiltinVar_Find(name);
  if (id >= 0) BuiltinVar_Write(nullptr, id, 0, value);
}

// ---- motion ----

void ActionMove(BUILTIN_ARGS) {
  if (!self) return;
  const std::string& grid = args[0].str;
  // Any length other than nine is reported, and the action stops before the speed changes.
  if (grid.size() != 9) {
    Error_ReportWithContext("Wrong argument to action_move().", false);
    return;
  }
  // Without any '1' the draw loop below would never end, so the action returns here with speed and
  // direction unchanged.
  if (grid.find('1') == std::string::npos) return;
  // The speed is set before the cell is chosen; relative adds the argument to the current speed.
  self->SetSpeed(Relative() ? args[1].real + self->speed : args[1].real);
  int32_t cell;
  // Draws cells until one holds '1', so each marked cell is equally likely; with "000010000" it
  // always lands on cell 4.
  do cell = Random_Below(9);
  while (grid[cell] != '1');
  double direction = Action_MoveDirection(cell);
  // Cell 4 maps to -1, which stops the instance: direction 0 and speed 0 replace the speed set
  // above.
  if (direction < 0) {
    self->SetDirection(0);
    self->SetSpeed(0);
  } else {
    self->SetDirection(direction);
  }
}

void ActionReverseXdir(BUILTIN_ARGS) {
  if (self) self->SetHspeed(-self->hspeed);
}

void ActionReverseYdir(BUILTIN_ARGS) {
  if (self) self->SetVspeed(-self->vspeed);
}

void ActionMoveStart(BUILTIN_ARGS) {
  if (self) self->SetPosition(self->xstart, self->ystart);
}

void ActionMoveTo(BUILTIN_ARGS) {
  if (!self) return;
  double x = args[0].real, y = args[1].real;
  // Relative treats x and y as offsets from the current position, so (8, 0) moves the instance
  // eight along x.
  if (Relative()) {
    x += self->x;
    y += self->y;
  }
  self->SetPosition(x, y);
}

void ActionSetHspeed(BUILTIN_ARGS) {
  // Relative adds the argument to the current horizontal speed, so -2 relative to 5 gives 3.
  if (self) self->SetHspeed(Relative() ? self->hspeed + args[0].real : args[0].real);
}

void ActionSetVspeed(BUILTIN_ARGS) {
  if (self) self->SetVspeed(Relative() ? self->vspeed + args[0].real : args[0].real);
}

void ActionSetGravity(BUILTIN_ARGS) {
  if (!self) return;
  if (Relative()) {
    // Relative adds to both the direction and the strength; the direction is not wrapped into any
    // range here.
    self->gravityDirection += args[0].real;
    self->gravity += args[1].real;
  } else {
    self->gravityDirection = args[0].real;
    self->gravity = args[1].real;
  }
}

void ActionSetFriction(BUILTIN_ARGS) {
  // Friction is written to the field directly, not through a setter as the speeds are.
  if (self) self->friction = Relative() ? self->friction + args[0].real : args[0].real;
}

void ActionSetMotion(BUILTIN_ARGS) {
  if (!self) return;
  // Relative adds the given direction and speed to the current motion through AddMotion instead of
  // replacing them.
  if (Relative())
    self->AddMotion(args[0].real, args[1].real);
  else
    self->SetMotion(args[0].real, args[1].real);
}

void ActionSnap(BUILTIN_ARGS) {
  if (self) Motion_MoveSnap(*self, args[0].real, args[1].real);
}

void ActionMovePoint(BUILTIN_ARGS) {
  if (!self) return;
  double x = args[0].real, y = args[1].real;
  if (Relative()) {
    x += self->x;
    y += self->y;
  }
  // The speed, the third argument, is never offset; only the target point is relative.
  Motion_MoveTowardsPoint(*self, x, y, args[2].real);
}

// The path starts at a whole position: the action offers only the start
// (0) and the end (1).
void ActionPath(BUILTIN_ARGS) {
  if (!self) return;
  // Nothing here checks that the path index names an existing path; the speed is set first, then
  // the index and the position.
  self->SetSpeed(args[1].real);
  self->pathIndex = Int(args[0]);
  self->pathPosition = Int(args[2]);
}

// ---- instances ----

void ActionKillObject(BUILTIN_ARGS) { Instance_Destroy(self); }

void ActionCreateObject(BUILTIN_ARGS) {
  double x = args[1].real, y = args[2].real;
  // Relative needs an instance: with no self the coordinates are used as absolute.
  if (Relative() && self) {
    x += self->x;
    y += self->y;
  }
  Instance_CreateWithEvent(Int(args[0]), x, y);
}

// The events run when the second argument, rounded, is above 0.5.
void ActionChangeObject(BUILTIN_ARGS) {
  if (self) Instance_Change(self, Int(args[0]), Int(args[1]) > 0);
}

void ActionKillPosition(BUILTIN_ARGS) {
  double x = args[0].real, y = args[1].real;
  // As for creation, a missing self leaves the point absolute.
  if (Relative() && self) {
    x += self->x;
    y += self->y;
  }
  Instance_DestroyAt(x, y);
}

// The scale changes only to a positive value, whether the sprite exists or not.
void ActionSetSprite(BUILTIN_ARGS) {
  // This call is made even when self is null; only the scale step checks self.
  Instance_SetSpriteChecked(self, Int(args[0]));
  if (self && args[1].real > 0) self->SetImageScale(args[1].real);
}

// ---- rooms ----

// The room actions take the transition as their argument, with a fixed
// time and number of steps.
void SetTransition(const RValue& kind) {
  // Every room action stores the kind together with 1000 and 40 before it asks for the room
  // change.
  GameValues.transitionKind = Int(kind);
  GameValues.transitionTime = 1000;
  GameValues.transitionSteps = 40;
}

void ActionAnotherRoom(BUILTIN_ARGS) {
  SetTransition(args[1]);
  Room_Goto(Int(args[0]));
}

void ActionCurrentRoom(BUILTIN_ARGS) {
  SetTransition(args[0]);
  Room_Restart();
}

void ActionPreviousRoom(BUILTIN_ARGS) {
  SetTransition(args[0]);
  Room_GotoPrevious();
}

void ActionNextRoom(BUILTIN_ARGS) {
  SetTransition(args[0]);
  Room_GotoNext();
}

void ActionIfPreviousRoom(BUILTIN_ARGS) {
  // Compares the current room with the first entry of RoomOrder; 1 means a previous room exists,
  // and an empty order also answers 1.
  bool first = !RoomOrder.empty() && RoomOrder.front() == Room_CurrentIndex();
  result.SetReal(first ? 0 : 1);
}

void ActionIfNextRoom(BUILTIN_ARGS) {
  // The same test against the last room: the answer is 0 only when the current room is last.
  bool last = !RoomOrder.empty() && RoomOrder.back() == Room_CurrentIndex();
  result.SetReal(last ? 0 : 1);
}

// ---- timing ----

void ActionSetAlarm(BUILTIN_ARGS) {
  if (!self) return;
  int32_t k = Int(args[1]);
  // An alarm number outside 0..7 writes alarm 0, as the variable does.
  int32_t& alarm = self->alarm[k >= 0 && k < kAlarmCount ? k : 0];
  int32_t steps = Int(args[0]);
  // Relative adds only to a running alarm; a negative one is replaced, so 30 relative on -1 gives
  // 30, not 29.
  alarm = Relative() && alarm >= 0 ? alarm + steps : steps;
}

void ActionSleep(BUILTIN_ARGS) {
  // With redraw set the room is drawn and presented before the pause, so the screen is current
  // while the game waits; zero or negative milliseconds still redraw but skip the sleep.
  if (Flag(args[1])) {
    Room_Draw();
    Room_PresentFrame(0, 0, 0);
  }
  int32_t ms = Int(args[0]);
  if (ms > 0) Time_Sleep(ms);
}

void ActionSetTimeline(BUILTIN_ARGS) {
  if (!self) return;
  // Index and position are both stored through Int, so a position of 2.6 becomes 3.
  self->timelineIndex = Int(args[0]);
  self->timelinePosition = Int(args[1]);
}

void ActionSetTimelinePosition(BUILTIN_ARGS) {
  if (!self) return;
  // The position is made whole before the relative add, so 2.6 relative to 10 gives 13.
  double position = Int(args[0]);
  self->timelinePosition = Relative() ? self->timelinePosition + position : position;
}

// ---- the game ----

// Each "show" value counts only when it is exactly 1.
void ActionSetCaption(BUILTIN_ARGS) {
  // Only show_score goes through the variable write, so it gets the behaviour an assignment has;
  // the other two flags and the three captions go straight into CaptionValues.
  WriteVariable("show_score", RValue(args[0].real == 1 ? 1.0 : 0.0));
  CaptionValues.captionScore = args[1].str;
  CaptionValues.showLives = args[2].real == 1;
  CaptionValues.captionLives = args[3].str;
  CaptionValues.showHealth = args[4].real == 1;
  CaptionValues.captionHealth = args[5].str;
}

void ActionFullscreen(BUILTIN_ARGS) {
  int32_t mode = Int(args[0]);
  // Mode 1 means a window, 2 full screen, and anything else the opposite of DisplayState.full;
  // mode 0 while windowed writes 1.
  bool full = mode == 1 ? false : mode == 2 ? true : !DisplayState.full;
  WriteVariable("full_screen", RValue(full ? 1.0 : 0.0));
}

// Only records the request in Game.request; the action returns at once and ends nothing itself.
void ActionEndGame(BUILTIN_ARGS) { Game.request = kRequestEnd; }
void ActionRestartGame(BUILTIN_ARGS) { Game.request = kRequestRestart; }

// ---- questions ----

void Answer(RValue& result, bool yes) { result.SetReal(yes ? 1 : 0); }

// Copies the argument as it is, string or real, as the answer; nothing converts it to 0 or 1.
void ActionIf(BUILTIN_ARGS) { result = args[0]; }

void ActionIfNumber(BUILTIN_ARGS) {
  // The object's instance count is compared with the second argument, using the operation given in
  // the third.
  Answer(result, Action_Compare(Instance_Number(Int(args[0])), args[1].real, Int(args[2])));
}

// Always yes for one side or fewer; otherwise 1001 draws out of sides * 1000.
void ActionIfDice(BUILTIN_ARGS) {
  double sides = args[0].real;
  if (sides <= 1) {
    Answer(result, true);
    return;
  }
  Answer(result, Random_Below(Value_Round(sides * 1000)) <= 1000);
}

void ActionIfMouse(BUILTIN_ARGS) {
  int32_t button = Int(args[0]);
  // Buttons 1..3 ask Input_ButtonState; any other number, such as 0, answers whether
  // InputState.mouseButton is 0.
  if (button >= 1 && button <= 3)
    Answer(result, Input_ButtonState(button) != 0);
  else
    Answer(result, InputState.mouseButton == 0);
}

void ActionIfAligned(BUILTIN_ARGS) {
  // Without an instance the answer is no.
  Answer(result, self && Motion_Snapped(*self, args[0].real, args[1].real));
}

void ActionIfVariable(BUILTIN_ARGS) {
  Answer(result, Action_Compare(args[0].real, args[1].real, Int(args[2])));
}

void ActionIfScore(BUILTIN_ARGS) {
  Answer(result, Action_Compare(GameValues.score, args[0].real, Int(args[1])));
}

void ActionIfLife(BUILTIN_ARGS) {
  Answer(result, Action_Compare(GameValues.lives, args[0].real, Int(args[1])));
}

void ActionIfHealth(BUILTIN_ARGS) {
  Answer(result, Action_Compare(GameValues.health, args[0].real, Int(args[1])));
}

// ---- code and the game values ----

void ActionExecuteScript(BUILTIN_ARGS) {
  // The script gets the five arguments that follow its id and writes into this action's result; on
  // failure the message held in ErrorState is reported and the error flag cleared.
  if (!Script_Call(Int(args[0]), self, other, result, args + 1, 5)) {
    Error_ReportWithContext(ErrorState.message, false);
    Error_ClearFlag();
  }
}

void ActionInherited(BUILTIN_ARGS) { Event_PerformInherited(self, other); }

void ActionSetScore(BUILTIN_ARGS) {
  // Relative adds to the current GameValues.score, and the sum is written through the score
  // variable rather than into GameValues directly, so assigning score behaves the same from an
  // action as from code.
  double v = Relative() ? GameValues.score + args[0].real : args[0].real;
  WriteVariable("score", RValue(v));
}

void ActionSetLife(BUILTIN_ARGS) {
  // Lives and health follow the same path: lives 3 with relative -1 writes 2 through the lives
  // variable.
  double v = Relative() ? GameValues.lives + args[0].real : args[0].real;
  WriteVariable("lives", RValue(v));
}

void ActionSetHealth(BUILTIN_ARGS) {
  double v = Relative() ? GameValues.health + args[0].real : args[0].real;
  WriteVariable("health", RValue(v));
}

// ---- drawing ----

// A point of a drawing action: relative counts from self's position.
double AtX(CInstance* self, const RValue& v) { return Relative() && self ? v.real + self->x : v.real; }
double AtY(CInstance* self, const RValue& v) { return Relative() && self ? v.real + self->y : v.real; }

// A value as the drawing actions write it: strings as they are, whole
// reals without decimals, other reals with two; then "#" makes line breaks.
std::string DrawnText(const RValue& v) {
  return Text_Prepare(v.IsString() ? v.str : Text_FormatReal(v.real));
}

void ActionDrawSprite(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  // A missing sprite is reported and nothing is drawn; the background action below does the same
  // for backgrounds.
  if (!Sprites.Exists(n)) {
    Error_ReportWithContext("Trying to draw a non-existing sprite: " + std::to_string(n), false);
    return;
  }
  double image = args[3].real;
  // A negative image takes the instance's own: imageSingle when it is 0 or more, else imageIndex,
  // and image 0 when there is no instance.
  if (image < 0) image = !self ? 0 : self->imageSingle >= 0 ? self->imageSingle : self->imageIndex;
  // Image and position are rounded to whole numbers, and the sprite is drawn at scale 1 on both
  // axes.
  Draw_Sprite(n, Value_Round(image), Value_Round(AtX(self, args[1])), Value_Round(AtY(self, args[2])), 1, 1);
}

void ActionDrawBackground(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (!Backgrounds.Exists(n)) {
    Error_ReportWithContext("Trying to draw a non-existing background: " + std::to_string(n), false);
    return;
  }
  int32_t x = Value_Round(AtX(self, args[1])), y = Value_Round(AtY(self, args[2]));
  if (Flag(args[3])) {
    CRoomState* room = Room_Current();
    // Tiling covers the room's area from (0, 0) to its width and height, or an empty rectangle
    // when there is no current room.
    TRect area = room ? TRect{0, 0, room->width, room->height} : TRect{};
    Draw_BackgroundTiled(n, x, y, area, true, true, 1, 1);
  } else {
    Draw_Background(n, x, y, 1, 1);
  }
}

void ActionDrawText(BUILTIN_ARGS) {
  // The text and variable actions share DrawnText, so either one writes a string or a real the
  // same way.
  Canvas_DrawText(AtX(self, args[1]), AtY(self, args[2]), DrawnText(args[0]), -1, -1);
}

void ActionDrawVariable(BUILTIN_ARGS) {
  Canvas_DrawText(AtX(self, args[1]), AtY(self, args[2]), DrawnText(args[0]), -1, -1);
}

void ActionDrawScore(BUILTIN_ARGS) {
  // The caption comes first, unchanged, and the joined text then goes through Text_Prepare, so '#'
  // in the caption breaks the line.
  std::string text = args[2].str + std::to_string(GameValues.score);
  Canvas_DrawText(AtX(self, args[0]), AtY(self, args[1]), Text_Prepare(text), -1, -1);
}

void ActionDrawLife(BUILTIN_ARGS) {
  std::string text = args[2].str + std::to_string(GameValues.lives);
  Canvas_DrawText(AtX(self, args[0]), AtY(self, args[1]), Text_Prepare(text), -1, -1);
}

void ActionDrawLifeImages(BUILTIN_ARGS) {
  // An unknown sprite id draws nothing; otherwise image 0 is drawn once per life, each copy one
  // sprite width further right, and zero or negative lives draw nothing.
  const CSprite* sprite = Sprites.Get(Int(args[2]));
  if (!sprite) return;
  int32_t x = Value_Round(AtX(self, args[0])), y = Value_Round(AtY(self, args[1]));
  // Each offset is summed in 64-bit arithmetic before it is converted back to int32_t.
  for (int32_t i = 0; i < GameValues.lives; ++i)
    Draw_Sprite(Int(args[2]), 0, int32_t(int64_t(x) + int64_t(i) * sprite->width), y, 1, 1);
}

// The named colours of the health bar (red in the low byte).
constexpr int32_t kBlack = 0, kGray = 8421504, kSilver = 12632256, kWhite = 16777215, kMaroon = 128,
                  kGreen = 32768, kOlive = 32896, kNavy = 8388608, kPurple = 8388736, kTeal = 8421376,
                  kRed = 255, kLime = 65280, kYellow = 65535, kBlue = 16711680, kFuchsia = 16711935,
                  kAqua = 16776960;
// The table order sets the numbers: back colour 1 picks kBlack, bar colour 12 picks kRed.
constexpr int32_t kNamedColors[16] = {kBlack,  kGray, kSilver, kWhite, kMaroon, kGreen, kOlive,   kNavy,
                                      kPurple, kTeal, kRed,    kLime,  kYellow, kBlue,  kFuchsia, kAqua};

// Colour c1 mixed into c2 by t, channel by channel. Health outside 0..100
// takes t past the ends; the channels stay within 0..255 then.
int32_t MixColors(int32_t c1, int32_t c2, double t) {
  int32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // Shifts 0, 8 and 16 take the low, middle and high byte; the top byte of the result stays 0.
    double a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
    // Health 20 mixes kRed into kYellow by 0.4: the low byte stays 255, the middle byte goes from
    // 0 to 102, and the high byte stays 0.
    int32_t channel = std::clamp(Value_Round((1 - t) * a + t * b), 0, 255);
    out |= channel << shift;
  }
  return out;
}

void ActionDrawHealth(BUILTIN_ARGS) {
  double x1 = AtX(self, args[0]), y1 = AtY(self, args[1]), x2 = AtX(self, args[2]), y2 = AtY(self, args[3]);
  const double health = GameValues.health;
  // w is the full width and f the filled part, capped at w: x1 10, x2 110 and health 40 give w 100
  // and f 40, while health 150 gives f 100.
  int32_t w = Value_Round(x2 - x1);
  int32_t f = std::min(Value_Round((x2 - x1) * health / 100), w);
  // Both colours are saved because the back and the bar change them; they are put back at the end.
  const int32_t savedFill = DrawSettings.brushColor, savedLine = DrawSettings.penColor;
  // Both rectangles get a black outline.
  DrawSettings.penColor = kBlack;
  // Back colour: 0 none, 1..16 the named colours, others the current fill.
  int32_t back = Int(args[4]);
  // Back 0 skips the back rectangle, 1..16 picks from the table, and any other number draws it
  // with the fill already set.
  if (back >= 1 && back <= 16) DrawSettings.brushColor = kNamedColors[back - 1];
  if (back != 0) Canvas_DrawRectangle(x1, y1, x2, y2);
  // Bar colour: 0 red to yellow to green, 1 black to white, 2..17 the named colours.
  int32_t bar = Int(args[5]);
  // Health 75 mixes kYellow into kLime by 0.5, health 25 mixes kRed into kYellow by 0.5, and
  // health 50 gives exactly kYellow; a bar number outside 0..17 keeps whatever fill the back step
  // left.
  if (bar == 0)
    DrawSettings.brushColor =
        health > 50 ? MixColors(kYellow, kLime, (health - 50) / 50) : MixColors(kRed, kYellow, health / 50);
  else if (bar == 1)
    DrawSettings.brushColor = MixColors(kBlack, kWhite, health / 100);
  else if (bar >= 2 && bar <= 17)
    DrawSettings.brushColor = kNamedColors[bar - 2];
  // A negative f, from negative health or from x2 lying left of x1, is clamped so the bar never
  // reaches left of x1.
  Canvas_DrawRectangle(x1, y1, x1 + std::max(f, 0), y2);
  DrawSettings.brushColor = savedFill;
  DrawSettings.penColor = savedLine;
}

void ActionDrawRectangle(BUILTIN_ARGS) {
  // Relative shifts both corners by self's position; the rectangle, ellipse and line work the same
  // way.
  Canvas_DrawRectangle(AtX(self, args[0]), AtY(self, args[1]), AtX(self, args[2]), AtY(self, args[3]));
}

void ActionDrawEllipse(BUILTIN_ARGS) {
  Canvas_DrawEllipse(AtX(self, args[0]), AtY(self, args[1]), AtX(self, args[2]), AtY(self, args[3]));
}

void ActionDrawLine(BUILTIN_ARGS) {
  Canvas_DrawLine(AtX(self, args[0]), AtY(self, args[1]), AtX(self, args[2]), AtY(self, args[3]));
}

// Colours are taken as whole numbers through Int.
void ActionFillColor(BUILTIN_ARGS) { DrawSettings.brushColor = Int(args[0]); }
void ActionLineColor(BUILTIN_ARGS) { DrawSettings.penColor = Int(args[0]); }
void ActionColor(BUILTIN_ARGS) {
  DrawSettings.brushColor = Int(args[0]);
  DrawSettings.penColor = Int(args[1]);
}

void ActionDrawFont(BUILTIN_ARGS) { Canvas_SetFontDescription(args[0].str); }

// Name, size and colour, and the three styles the old action knew.
void ActionDrawFontOld(BUILTIN_ARGS) {
  DrawSettings.fontName = args[0].str;
  DrawSettings.fontSize = Int(args[1]);
  DrawSettings.fontColor = Int(args[2]);
  // Each style counts when its argument is above 0.5, and the chosen flags are combined with OR.
  DrawSettings.fontStyle = (args[3].real > 0.5 ? kFontBold : 0) | (args[4].real > 0.5 ? kFontItalic : 0) |
                           (args[5].real > 0.5 ? kFontUnderline : 0);
}

// The game information window, then the input is cleared.
void ActionShowInfo(BUILTIN_ARGS) { HelpForm_ShowInfo(); }

// ---- the message box ----

// After the box, the key that closed it must not reach the game. With the
// exclusive graphics mode on no box opens: a message is skipped and a
// question answers yes.
void ClearInputAfterBox() {
  InputState_Clear();
  Run_ClearKeyStates();
}

void ActionMessage(BUILTIN_ARGS) {
  if (Options.exclusive) return;
  Message_Form().ShowMessage(Text_Prepare(args[0].str), "", "OK", "");
  ClearInputAfterBox();
}

void ActionIfQuestion(BUILTIN_ARGS) {
  if (Options.exclusive) {
    Answer(result, true);
    return;
  }
  // Yes is the first button and No the third; any return other than 1 answers no.
  int32_t chosen = Message_Form().ShowMessage(Text_Prepare(args[0].str), "Yes", "", "No");
  ClearInputAfterBox();
  Answer(result, chosen == 1);
}

// show_message, show_question and event_inherited share handlers with their action_ names, so each
// behaves the same as its counterpart.
constexpr TFunctionBinding kFunctions[] = {
    {"action_show_info", ActionShowInfo, "shows the game information window"},
    {"action_move", ActionMove,
     "starts moving at speed in a random one of the directions marked 1 in a 3 x 3 grid of 9 characters "
     "(middle: stop)"},
    {"action_reverse_xdir", ActionReverseXdir, "reverses the horizontal speed"},
    {"action_reverse_ydir", ActionReverseYdir, "reverses the vertical speed"},
    {"action_move_start", ActionMoveStart, "puts the instance back at its start position"},
    {"action_move_to", ActionMoveTo, "puts the instance at (x, y)"},
    {"action_set_hspeed", ActionSetHspeed, "sets the horizontal speed"},
    {"action_set_vspeed", ActionSetVspeed, "sets the vertical speed"},
    {"action_set_gravity", ActionSetGravity, "sets the direction and the strength of gravity"},
    {"action_set_friction", ActionSetFriction, "sets the friction"},
    {"action_set_motion", ActionSetMotion, "sets the direction and the speed of motion"},
    {"action_snap", ActionSnap, "snaps the position to a grid of hsnap by vsnap"},
    {"action_move_point", ActionMovePoint, "starts moving towards (x, y) at speed"},
    {"action_path", ActionPath, "starts following path at speed from position"},
    {"action_kill_object", ActionKillObject, "destroys the instance"},
    {"action_create_object", ActionCreateObject, "creates an instance of object at (x, y)"},
    {"action_change_object", ActionChangeObject,
     "turns the instance into object, running the destroy and create events when perform is set"},
    {"action_kill_position", ActionKillPosition, "destroys every instance at the point (x, y)"},
    {"action_set_sprite", ActionSetSprite, "changes the sprite, and the image scale when scale is above 0"},
    {"action_another_room", ActionAnotherRoom, "goes to room with transition"},
    {"action_current_room", ActionCurrentRoom, "restarts the current room with transition"},
    {"action_previous_room", ActionPreviousRoom, "goes to the previous room with transition"},
    {"action_next_room", ActionNextRoom, "goes to the next room with transition"},
    {"action_if_previous_room", ActionIfPreviousRoom, "whether there is a room before the current one"},
    {"action_if_next_room", ActionIfNextRoom, "whether there is a room after the current one"},
    {"action_set_alarm", ActionSetAlarm, "sets alarm clock number to steps"},
    {"action_sleep", ActionSleep,
     "pauses the game for milliseconds, redrawing the screen first when redraw is set"},
    {"action_set_timeline", ActionSetTimeline, "starts running time line from position"},
    {"action_set_timeline_position", ActionSetTimelinePosition, "sets the position in the running time line"},
    {"action_set_caption", ActionSetCaption,
     "chooses whether the window caption shows score, lives and health, and their captions"},
    {"action_fullscreen", ActionFullscreen,
     "1 shows the game in a window, 2 full screen, anything else switches between them"},
    {"action_end_game", ActionEndGame, "ends the game"},
    {"action_restart_game", ActionRestartGame, "restarts the game"},
    {"action_message", ActionMessage, "shows text in a message box with an OK button (# starts a new line)"},
    {"show_message", ActionMessage, "shows text in a message box with an OK button (# starts a new line)"},
    {"action_if_question", ActionIfQuestion, "asks text in a box with Yes and No; 1 for Yes"},
    {"show_question", ActionIfQuestion, "asks text in a box with Yes and No; 1 for Yes"},
    {"action_if", ActionIf, "the value itself, as the answer of a question"},
    {"action_if_number", ActionIfNumber,
     "compares the number of instances of object with number (operation 0 equal, 1 smaller, 2 larger)"},
    {"action_if_dice", ActionIfDice, "true with a chance of one in sides"},
    {"action_if_mouse", ActionIfMouse,
     "whether mouse button (1 left, 2 right, 3 middle) is held; any other value: whether none is"},
    {"action_if_aligned", ActionIfAligned, "whether the position lies on a grid of hsnap by vsnap"},
    {"action_if_variable", ActionIfVariable, "compares two values (operation 0 equal, 1 smaller, 2 larger)"},
    {"action_if_score", ActionIfScore,
     "compares the score with value (operation 0 equal, 1 smaller, 2 larger)"},
    {"action_if_life", ActionIfLife,
     "compares the lives with value (operation 0 equal, 1 smaller, 2 larger)"},
    {"action_if_health", ActionIfHealth,
     "compares the health with value (operation 0 equal, 1 smaller, 2 larger)"},
    {"action_execute_script", ActionExecuteScript, "runs script with five arguments; its result"},
    {"action_inherited", ActionInherited, "performs the same event of the parent object"},
    {"event_inherited", ActionInherited, "performs the same event of the parent object"},
    {"action_set_score", ActionSetScore, "sets the score"},
    {"action_set_life", ActionSetLife, "sets the number of lives"},
    {"action_set_health", ActionSetHealth, "sets the health (0 to 100)"},
    {"action_draw_sprite", ActionDrawSprite,
     "draws image of sprite at (x, y) (image -1: the instance's current image)"},
    {"action_draw_background", ActionDrawBackground,
     "draws background at (x, y), tiled over the room when tiled is set"},
    {"action_draw_text", ActionDrawText, "draws text at (x, y)"},
    {"action_draw_variable", ActionDrawVariable,
     "draws a value at (x, y), reals with two decimals unless whole"},
    {"action_draw_score", ActionDrawScore, "draws caption followed by the score at (x, y)"},
    {"action_draw_life", ActionDrawLife, "draws caption followed by the lives at (x, y)"},
    {"action_draw_life_images", ActionDrawLifeImages, "draws sprite once per life, side by side from (x, y)"},
    {"action_draw_health", ActionDrawHealth,
     "draws the health bar in (x1, y1)-(x2, y2) with a numbered back colour and bar colour"},
    {"action_draw_rectangle", ActionDrawRectangle,
     "draws the rectangle (x1, y1)-(x2, y2) in the fill and line colours"},
    {"action_draw_ellipse", ActionDrawEllipse,
     "draws the ellipse inside (x1, y1)-(x2, y2) in the fill and line colours"},
    {"action_draw_line", ActionDrawLine, "draws a line from (x1, y1) to (x2, y2) in the line colour"},
    {"action_fill_color", ActionFillColor, "sets the fill colour"},
    {"action_line_color", ActionLineColor, "sets the line colour"},
    {"action_color", ActionColor, "sets the fill colour and the line colour"},
    {"action_draw_font", ActionDrawFont,
     "sets the drawing font from a font text (lines of name, size, colour, bold, italic, underline, "
     "strikeout)"},
    {"action_draw_font_old", ActionDrawFontOld,
     "sets the drawing font's name, size and colour, and whether it is bold, italic and underlined"},
};
}  // namespace

double Action_MoveDirection(int32_t cell) {
  static constexpr double kDirections[9] = {225, 270, 315, 180, -1, 0, 135, 90, 45};
  // Any cell outside 0..8 also gives -1, which ActionMove treats as stop.
  return cell >= 0 && cell < 9 ? kDirections[cell] : -1;
}

bool Action_Compare(double a, double b, int32_t operation) {
  // Operation 1 tests a < b and 2 tests a > b; any other value, including 0, tests exact equality
  // of the doubles.
  if (operation == 1) return a < b;
  if (operation == 2) return a > b;
  return a == b;
}

// Hands out the static table above, which lasts for the whole run.
TFunctionBindings Function_Action_Bindings() { return kFunctions; }
