// Drawing the current room. Until the display exists only the parts that
// game code can observe are done: the depth order and the draw events.
#include "Room_Draw.h"

#include "../Run/Run_Variables.h"
#include "../World/Event_Main.h"
#include "../World/Instance_Main.h"
#include "../World/Room_Main.h"

namespace {
void DrawContents() {
  // The sorted list; draw events may create instances, which wait for the
  // next frame.
  int32_t count = Instance_Count();
  for (int32_t i = 0; i < count; ++i) {
    CInstance* inst = Instance_At(i);
    if (!inst || inst->marked || !inst->visible) continue;
    Event_Perform(inst, inst, kEventDraw, 0);
  }
}
}  // namespace

void Room_Draw() {
  CRoomState* room = Room_Current();
  if (!room) return;
  Room_DepthSort();
  if (room->viewsEnabled) {
    for (int32_t v = 0; v < kRoomViews; ++v) {
      DrawRoomValues.viewCurrent = v;
      if (room->views[v].visible) DrawContents();
    }
  } else {
    DrawRoomValues.viewCurrent = 0;
    DrawContents();
  }
  DrawRoomValues.viewCurrent = 0;
}

void Room_SetScreenSize() {}

void Room_PresentFrame(int32_t, int32_t, int32_t) {}
