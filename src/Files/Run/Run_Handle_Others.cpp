// Motion, room edges and animation.
#include "Run_Handle_Others.h"

#include "../World/Instance_Class.h"
#include "../World/Instance_Main.h"
#include "../World/Motion_Main.h"
#include "../World/Path_Main.h"
#include "../World/Room_Main.h"
#include "../World/Sprite_Main.h"
#include "Event_Main.h"

bool Run_FollowPath(CInstance& instance) { return Path_Follow(instance); }

void Run_HandleMotion() {
  // The count is taken first, so instances added by end-of-path events are not moved this step.
  int32_t count = Instance_Count();
  for (int32_t i = 0; i < count; ++i) {
    CInstance* inst = Instance_At(i);
    if (!inst) continue;
    Motion_ApplyFrictionAndGravity(*inst);
    if (Run_FollowPath(*inst)) Event_Perform(inst, inst, kEventOther, kOtherEndOfPath);
    inst->SetPosition(inst->x + inst->hspeed, inst->y + inst->vspeed);
  }
}

void Run_HandleBoundary() {
  CRoomState* room = Room_Current();
  if (!room) return;
  const int32_t w = room->width, h = room->height;
  // Outside needs the whole box past an edge, e.g. with width 640 a left edge of 641; boundary
  // needs any part past one, so a box straddling an edge gets only boundary.
  Event_Dispatch(kEventOther, kOtherOutside, [&](const CInstance& i) {
    return i.bboxRight < 0 || i.bboxLeft > w || i.bboxBottom < 0 || i.bboxTop > h;
  });
  Event_Dispatch(kEventOther, kOtherBoundary, [&](const CInstance& i) {
    return !(i.bboxLeft >= 0 && i.bboxRight <= w && i.bboxTop >= 0 && i.bboxBottom <= h);
  });
}

void Run_HandleAnimation() {
  int32_t count = Instance_Count();
  for (int32_t i = 0; i < count; ++i) {
    CInstance* inst = Instance_At(i);
    if (!inst || inst->marked || inst->imageSingle >= 0) continue;
    inst->imageIndex += inst->imageSpeed;
    const CSprite* sprite = Sprites.Get(inst->spriteIndex);
    int32_t images = sprite ? sprite->Count() : 0;
    // With 4 images, an index reaching 3.6 rounds to 4: the event runs and the index restarts at
    // 0, the fraction dropped; no sprite means 0 images, so it fires each step.
    if (Value_Round(inst->imageIndex) >= images) {
      Event_Perform(inst, inst, kEventOther, kOtherAnimationEnd);
      inst->imageIndex = 0;
    }
  }
}
