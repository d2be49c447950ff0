// Instances made, copied, changed and destroyed by game code, with the
// create and destroy events these run.
#include "Run_Instance.h"

#include <string>

#include "../Support/Support_Error.h"
#include "../World/Collision_Main.h"
#include "../World/Instance_Class.h"
#include "../World/Instance_Main.h"
#include "../World/Object_Main.h"
#include "../World/Room_State.h"
#include "Event_Main.h"

CInstance* Instance_CreateWithEvent(int32_t objectIndex, double x, double y) {
  if (!Objects.Exists(objectIndex)) {
    Error_ReportWithContext("Creating instance for non-existing object: " + std::to_string(objectIndex),
                            false);
    return nullptr;
  }
  CInstance* inst = Instance_Add(objectIndex, x, y);
  // The create event runs with the new instance as both self and other.
  Event_Perform(inst, inst, kEventCreate, 0);
  return inst;
}

void Instance_Destroy(CInstance* instance) {
  if (!instance) return;
  // The destroy event runs while the instance is still unmarked; it is only marked here, and left
  // in place for the removal pass.
  Event_Perform(instance, instance, kEventDestroy, 0);
  instance->marked = true;
}

CInstance* Instance_Copy(CInstance* instance, bool performCreate) {
  if (!instance) return nullptr;
  CInstance* copy = Instance_Add(instance->objectIndex, instance->x, instance->y);
  // The whole record is copied over the new one, then the id Instance_Add gave is put back so the
  // copy keeps its own.
  int32_t id = copy->id;
  *copy = *instance;
  copy->id = id;
  if (performCreate) Event_Perform(copy, copy, kEventCreate, 0);
  return copy;
}

CInstance* Instance_Change(CInstance* instance, int32_t objectIndex, bool performEvents) {
  if (!instance) return nullptr;
  if (!Objects.Exists(objectIndex)) {
    Error_ReportWithContext("Asking to change into non-existing object: " + std::to_string(objectIndex),
                            false);
    return nullptr;
  }
  if (performEvents) Event_Perform(instance, instance, kEventDestroy, 0);
  CInstance* changed = Instance_Add(objectIndex, instance->x, instance->y);
  // The new record takes the old one's id: its own id's entry is erased, the record overwritten,
  // and the old id's entry made to point at it, so lookups by id find the new record.
  CRoomState& room = *Instance_Room();
  room.byId.erase(changed->id);
  *changed = *instance;
  changed->SetObject(objectIndex);
  room.byId[changed->id] = changed;
  // The old record is marked so the removal pass drops it; its destroy event already ran above
  // when events are on.
  instance->marked = true;
  if (performEvents) Event_Perform(changed, changed, kEventCreate, 0);
  return changed;
}

void Instance_ChangeAt(double x, double y, int32_t objectIndex, bool performEvents) {
  if (!Objects.Exists(objectIndex)) {
    Error_ReportWithContext("Asking to change into non-existing object: " + std::to_string(objectIndex),
                            false);
    return;
  }
  Instance_ForEach(kSelectAll, [&](CInstance* inst) {
    if (Instance_ContainsPoint(*inst, x, y)) Instance_Change(inst, objectIndex, performEvents);
    return true;
  });
}

void Instance_DestroyAt(double x, double y) {
  Instance_ForEach(kSelectAll, [&](CInstance* inst) {
    // Each instance holding the point runs its own destroy event before being marked.
    if (Instance_ContainsPoint(*inst, x, y)) Instance_Destroy(inst);
    return true;
  });
}
