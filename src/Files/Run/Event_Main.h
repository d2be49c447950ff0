// Running events: performing an event for an instance (with inheritance
// through parents), for all instances, for another object's event, the
// inherited event; dispatching an event to the objects that have it; and the
// step stages built only on these (step events, alarms, time lines).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "../World/Event_Table.h"

class CInstance;
class CEvent;

// Runs the event that the instance's object has (or inherits) with self =
// instance and other = other. Nothing happens while a request is pending.
void Event_Perform(CInstance* self, CInstance* other, int32_t type, int32_t sub);
// Performs the event for every instance of the current room in room list
// order (the count taken first), with other = self, skipping removed ones.
void Event_PerformForAll(int32_t type, int32_t sub);
// Runs the event found for the given object instead of self's own object.
void Event_PerformObject(int32_t object, CInstance* self, CInstance* other, int32_t type, int32_t sub);
// Runs the running event of the parent of the running event's object.
void Event_PerformInherited(CInstance* self, CInstance* other);
// Walks an event's action list with the context set to (object, type, sub).
void Event_Run(const CEvent& event, CInstance* self, CInstance* other, int32_t object, int32_t type,
               int32_t sub);

// The objects, in index order, that have (or inherit) the event; built on
// first use and kept until Event_ResetCaches.
const std::vector<int32_t>& Event_Objects(int32_t type, int32_t sub);
// Performs (type, sub) for every live instance of every object of its list,
// object by object, each instance with other = itself; with a test, only for
// the instances for which it holds (asked as each one's turn comes). Once a
// request is pending no further turn comes: the rest of the instances are
// neither asked nor performed.
void Event_Dispatch(int32_t type, int32_t sub, const std::function<bool(const CInstance&)>& test = {});
// Forgets the inheritance lookups and object lists (the objects changed).
void Event_ResetCaches();

// Step stages.
void Event_StepStage(int32_t sub);
// Alarms count down for the instances whose object has the alarm event;
// the event fires when a count reaches 0.
void Event_AlarmStage();
// Every instance with a time line runs the moments its position passes.
void Event_TimeLineStage();
// Runs one moment of a time line for the instance (self = other).
void Event_RunMoment(CInstance* instance, int32_t timeline, int32_t moment);
