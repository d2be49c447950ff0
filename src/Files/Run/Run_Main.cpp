// The main loop and the step.
#include "Run_Main.h"

#include "../Graphics/Room_Draw.h"
#include "../Platform/Platform_Main.h"
#include "../Platform/Platform_Process.h"
#include "../Platform/Platform_Time.h"
#include "../Sound/Sound_Main.h"
#include "../Values/Value_RValue.h"
#include "../World/Game_State.h"
#include "../World/Instance_Main.h"
#include "../World/Option_Main.h"
#include "../World/Room_Main.h"
#include "Event_Main.h"
#include "Run_Command.h"
#include "Run_Game.h"
#include "Run_Handle_Collision.h"
#include "Run_Handle_Interaction.h"
#include "Run_Handle_Others.h"
#include "Run_Variables.h"

namespace {
// How the loop runs and who watches it: set by the program that plays (per process).
TLoopOptions g_options;
TStepHook g_stepHook = nullptr;
// Whether the game window has the focus: the window's, so it outlives a game.
bool g_windowActive = true;
// Handed in once at start (true per process).
TInfoWindow g_infoWindow = nullptr;

// What an event changes of the input the game sees. Closing the window
// counts as pressing Escape (whether that ends the game is a setting).
void FeedEvent(const TPlatformEvent& e) {
  switch (e.kind) {
    case TPlatformEventKind::Quit:
      Input_CloseAsked();
      break;
    case TPlatformEventKind::KeyDown:
      Input_KeyDown(e.code);
      break;
    case TPlatformEventKind::KeyUp:
      Input_KeyUp(e.code);
      break;
    case TPlatformEventKind::Char:
      Input_Char(e.code);
      break;
    case TPlatformEventKind::MouseMove:
      Input_MouseMove(e.x, e.y);
      break;
    case TPlatformEventKind::MouseDown:
      Input_MouseDown(e.code);
      break;
    case TPlatformEventKind::MouseUp:
      Input_MouseUp(e.code);
      break;
    case TPlatformEventKind::FocusGained:
      g_windowActive = true;
      break;
    case TPlatformEventKind::FocusLost:
      g_windowActive = false;
      break;
  }
}

// The window's events reach the input here, those meant for the coming step
// included. A stop signal from the terminal ends the game like the end-game
// request.
void ProcessMessages() { Run_ProcessMessages(); }

// Whether the game window has the focus.
bool WindowActive() { return g_windowActive; }

// Presents the frame with the transition settings, which apply once.
void PresentFrame() {
  Room_PresentFrame(GameValues.transitionKind, GameValues.transitionTime, GameValues.transitionSteps);
  GameValues.transitionKind = 0;
}

bool Requested() { return Game.request != kRequestNone; }

bool StepLimitReached() { return g_options.maxSteps >= 0 && Game.stepCount >= g_options.maxSteps; }

// The loop of frames; returns when the game ended or was paused.
void Loop() {
  if (!Game_ServeRequest()) return;
  int64_t last = Time_Milliseconds();
  int64_t mark = last;
  int32_t count = 0;
  Game.fps = 0;
  while (Game.running && !Game.paused) {
    if (StepLimitReached()) {
      Game.running = false;
      return;
    }
    ProcessMessages();
    if (g_stepHook) g_stepHook();
    Run_Step();
    ++Game.stepCount;
    // The vertical-blank wait comes with the display.
    int64_t now = Time_Milliseconds();
    CRoomState* room = Room_Current();
    if (room && room->speed <= 0) room->speed = 1;
    int32_t delay = Run_FrameDelay(room ? room->speed : 1, now - last);
    last = Time_WaitFrame(delay, g_options.fast) ? now + delay : now;
    if (now / 1000 != mark / 1000) {
      Game.fps = count;
      count = 0;
      mark = now;
    }
    ++count;
    if (!Requested()) PresentFrame();
    if (!Game_ServeRequest()) return;
    ProcessMessages();
  }
}
}  // namespace

void Run_SetLoopOptions(const TLoopOptions& options) { g_options = options; }

void Run_ProcessMessages() {
  if (Process_TakeStopRequest()) Game.request = kRequestEnd;
  CPlatform& platform = Platform();
  platform.PumpEvents(Game.stepCount);
  TPlatformEvent e;
  while (platform.PollEvent(e)) FeedEvent(e);
  Sounds_Poll();
}

bool Run_WaitForKey() {
  InputState.keyboardLastKey = 0;
  CPlatform& platform = Platform();
  for (;;) {
    if (Process_TakeStopRequest()) {
      Game.request = kRequestEnd;
      return false;
    }
    bool more = platform.PumpWaiting();
    TPlatformEvent e;
    while (platform.PollEvent(e)) FeedEvent(e);
    if (InputState.keyboardLastKey != 0) return true;
    if (!more) return false;
    Time_Sleep(50);
  }
}

void Run_SetStepHook(TStepHook hook) { g_stepHook = hook; }

int32_t Run_FrameDelay(int32_t speed, int64_t elapsed) {
  if (speed <= 0) speed = 1;
  return Value_Round(1000.0 / speed - static_cast<double>(elapsed));
}

void Run_Run() {
  if (!Game.running) {
    Game.running = true;
    Game_Start();
  }
  Game.running = true;
  Game.paused = false;
  Loop();
  if (!Game.running) Game_End();
}

void Run_SingleStep() {
  ProcessMessages();
  Run_Step();
  ++Game.stepCount;
  if (!Requested()) PresentFrame();
  if (!Game_ServeRequest() && !Game.running) Game_End();
  ProcessMessages();
}

void Run_Pause() { Game.paused = true; }

void Run_Stop() {
  if (Game.paused) Game_End();
  Game.running = false;
  Game.paused = false;
}

void Run_Restart() {
  Game.request = kRequestRestart;
  if (Game.paused) Run_Run();
}

void Run_SetInfoWindow(TInfoWindow show) { g_infoWindow = show; }

void Run_HandleSpecialKeys() {
  int32_t& key = InputState.keyboardLastKey;
  if (key == Vk::F1 && Options.f1ShowsInfo) {
    key = 0;
    if (!Options.exclusive && g_infoWindow) g_infoWindow();
    Run_ClearKeyStates();
  } else if (key == Vk::Escape && Options.escEndsGame) {
    key = 0;
    Game.request = kRequestEnd;
  } else if (key == Vk::F4 && Options.f4SwitchesFullScreen) {
    key = 0;
    if (!DisplayState_Exclusive()) DisplayState.full = !DisplayState.full;
  } else if (key == Vk::F5 && Options.f5SavesF6Loads) {
    key = 0;
    Game_Save(Game_SaveFileName());
  } else if (key == Vk::F6 && Options.f5SavesF6Loads) {
    key = 0;
    Game_Load(Game_SaveFileName());
  }
}

void Run_Step() {
  if (Options.freezeWhenInactive && !WindowActive()) return;
  Run_HandleSpecialKeys();
  int32_t count = Instance_Count();
  for (int32_t i = 0; i < count; ++i) {
    CInstance* inst = Instance_At(i);
    inst->xprevious = inst->x;
    inst->yprevious = inst->y;
  }
  Event_StepStage(kStepBegin);
  if (Requested()) return;
  Event_TimeLineStage();
  if (Requested()) return;
  Event_AlarmStage();
  if (Requested()) return;
  Run_HandleKeyboard();
  if (Requested()) return;
  Run_HandleJoystick();
  if (Requested()) return;
  Run_HandleMouse();
  if (Requested()) return;
  Event_StepStage(kStepNormal);
  if (Requested()) return;
  Run_HandleMotion();
  Run_HandleBoundary();
  if (Requested()) return;
  Run_HandleCollisions();
  if (Requested()) return;
  Event_StepStage(kStepEnd);
  if (Requested()) return;
  Room_RemoveMarked();
  Room_Draw();
  Room_MoveBackgrounds();
  Run_HandleAnimation();
  // The debug window is refreshed here in debug mode (with the window).
  Run_EndStepInput();
}
