// Instances made, copied, changed and destroyed by game code, with the
// create and destroy events these run.
#pragma once

#include <cstdint>

class CInstance;

// Adds an instance and performs its create event; a missing object is
// reported ("Creating instance for non-existing object: ") and gives null.
CInstance* Instance_CreateWithEvent(int32_t objectIndex, double x, double y);
// Performs the destroy event, then marks the instance removed.
void Instance_Destroy(CInstance* instance);
// A copy with a new id, same object, position and every other field.
CInstance* Instance_Copy(CInstance* instance, bool performCreate);
// Turns the instance into another object, keeping its id (the old record is
// marked removed and a new one takes its place). Returns the new record, or
// null after reporting a missing object.
CInstance* Instance_Change(CInstance* instance, int32_t objectIndex, bool performEvents);
void Instance_ChangeAt(double x, double y, int32_t objectIndex, bool performEvents);
void Instance_DestroyAt(double x, double y);
