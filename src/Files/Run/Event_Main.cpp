// Performing and dispatching events, and the step stages built on them.
#include "Event_Main.h"

#include <unordered_map>

#include "../Support/Support_Error.h"
#include "../World/Game_State.h"
#include "../World/Instance_Class.h"
#include "../World/Instance_Main.h"
#include "../World/Object_Main.h"
#include "../World/Room_State.h"
#include "../World/TimeLine_Main.h"
#include "Event_Action.h"
#include "Run_State.h"

namespace {
// Both caches live in RunState, so one Event_ResetCaches clears them for every caller.
TEventCaches& Caches() { return RunState.events; }

// Type fills the high 32 bits and sub the low 32. Each is cast to uint32_t first, so a negative
// sub cannot sign-extend into the type half. For example, type 3 and sub 1 give
// 0x0000000300000001.
uint64_t Key(int32_t type, int32_t sub) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) | static_cast<uint32_t>(sub);
}

// Events performing events (event_perform in a loop of parents, say) end
// here rather than at the end of the stack.
constexpr int kMaxPerformDepth = 1000;

// Misses are cached as well, as an entry with a null event, so asking again for an event an object
// lacks costs one map search. An out-of-range type or a missing object gets the static empty
// result and is not cached. The returned reference stays valid until the cache is cleared, because
// unordered_map never moves its elements.
const TFound& Lookup(int32_t object, int32_t type, int32_t sub) {
  static const TFound kNone;
  if (type < 0 || type >= kEventTypeCount || !Objects.Exists(object)) return kNone;
  // The object index starts at bit 36 and is XORed over the (type, sub) key. For example, object
  // 1, type 2 and sub 0 give (1 << 36) ^ (2 << 32).
  uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(object)) << 36) ^ Key(type, sub);
  auto& found = Caches().found;
  auto it = found.find(key);
  if (it != found.end()) return it->second;
  TFound f;
  f.event = Object_FindEvent(object, type, sub);
  if (f.event) {
    // The context names the object that defines the event when it is
    // prepared late; at load every event is prepared under its own object.
    f.prepared = Action_Prepared(*f.event, object, type, sub);
    // If preparation fails, the entry is cached as having no event. Later lookups then do not try
    // to prepare it again, and Event_Objects leaves the object out.
    if (!f.prepared) f.event = nullptr;
  }
  return found.emplace(key, f).first->second;
}

// The whole EventContext is saved and restored around the walk. An event performed from inside an
// action therefore returns its caller's object, type, sub and action number. Past kMaxPerformDepth
// nested runs, the event is silently skipped.
void RunFound(const TFound& f, CInstance* self, CInstance* other, int32_t object, int32_t type, int32_t sub) {
  if (!f.prepared || RunState.performDepth >= kMaxPerformDepth) return;
  TEventContext saved = EventContext;
  EventContext.inEvent = true;
  EventContext.objectIndex = object;
  EventContext.eventType = type;
  EventContext.eventNumber = sub;
  EventContext.actionNumber = 0;
  ++RunState.performDepth;
  Action_RunList(*f.prepared, self, other);
  --RunState.performDepth;
  EventContext = saved;
}

// A pending room change, restart, load or end stops new events from starting. Events already
// running are left to finish.
bool RequestPending() { return Game.request != kRequestNone; }

// The index of the first moment whose time is at least x (the count when
// there is none).
int32_t FirstMomentFrom(const CTimeLine& t, double x) {
  // This is a linear scan in list order; the first moment whose step is at least x wins.
  int32_t n = static_cast<int32_t>(t.moments.size());
  for (int32_t i = 0; i < n; ++i)
    if (t.moments[i].step >= x) return i;
  return n;
}
}  // namespace

// self's own object is used for the lookup, so a child object with no event of its own gets the
// inherited one that Object_FindEvent returns.
void Event_Perform(CInstance* self, CInstance* other, int32_t type, int32_t sub) {
  if (RequestPending() || !self) return;
  int32_t object = self->objectIndex;
  const TFound& f = Lookup(object, type, sub);
  RunFound(f, self, other, object, type, sub);
}

// The count is taken once, so instances created during the loop are not visited this time. A null
// slot or a marked (removed) instance is skipped.
void Event_PerformForAll(int32_t type, int32_t sub) {
  int32_t count = Instance_Count();
  for (int32_t i = 0; i < count && !RequestPending(); ++i) {
    CInstance* inst = Instance_At(i);
    if (inst && !inst->marked) Event_Perform(inst, inst, type, sub);
  }
}

void Event_PerformObject(int32_t object, CInstance* self, CInstance* other, int32_t type, int32_t sub) {
  if (RequestPending() || !self) return;
  RunFound(Lookup(object, type, sub), self, other, object, type, sub);
}

void Event_PerformInherited(CInstance* self, CInstance* other) {
  if (RequestPending() || !self) return;
  // The parent is taken from the object of the running event, not from self's object. RunFound
  // then sets objectIndex to that parent, so each nested inherited call climbs one more level.
  // Time-line events stop here because their objectIndex holds a time line index.
  int32_t parent = Object_ExistingParent(EventContext.objectIndex);
  if (parent < 0 || EventContext.eventType == kEventTypeTimeLine) return;
  int32_t type = EventContext.eventType, sub = EventContext.eventNumber;
  RunFound(Lookup(parent, type, sub), self, other, parent, type, sub);
}

void Event_Run(const CEvent& event, CInstance* self, CInstance* other, int32_t object, int32_t type,
               int32_t sub) {
  if (RequestPending()) return;
  // This bypasses the lookup cache. The event is prepared under the given context if it has not
  // been prepared yet.
  TFound f{&event, Action_Prepared(event, object, type, sub)};
  RunFound(f, self, other, object, type, sub);
}

// The list is built by asking Lookup for every object once per (type, sub). For example, if only
// objects 0 and 3 have or inherit the event, the list is {0, 3}.
const std::vector<int32_t>& Event_Objects(int32_t type, int32_t sub) {
  auto& lists = Caches().objects;
  uint64_t key = Key(type, sub);
  auto it = lists.find(key);
  if (it != lists.end()) return it->second;
  std::vector<int32_t> list;
  for (int32_t o = 0; o < Objects.Count(); ++o)
    if (Lookup(o, type, sub).prepared) list.push_back(o);
  return lists.emplace(key, std::move(list)).first->second;
}

void Event_Dispatch(int32_t type, int32_t sub, const std::function<bool(const CInstance&)>& test) {
  for (int32_t object : Event_Objects(type, sub)) {
    // The list may grow while its instances run; those new ones wait for
    // the next dispatch.
    CRoomState* room = Instance_Room();
    // The instance list is fetched again on every turn, because a running event can add or remove
    // instances and reallocate the vector. The count is fixed up front, so newly added instances
    // wait for the next dispatch.
    const std::vector<CInstance*>* list = room->Exact(object);
    size_t count = list ? list->size() : 0;
    for (size_t i = 0; i < count; ++i) {
      if (RequestPending()) return;
      list = room->Exact(object);
      // If the list has shrunk below i, the rest of this object's instances are skipped.
      if (!list || i >= list->size()) break;
      CInstance* inst = (*list)[i];
      if (!inst->marked && (!test || test(*inst))) Event_Perform(inst, inst, type, sub);
    }
  }
}

// This must be called whenever the objects change; otherwise lookups return events and lists for
// the old objects.
void Event_ResetCaches() {
  Caches().found.clear();
  Caches().objects.clear();
}

void Event_StepStage(int32_t sub) { Event_Dispatch(kEventStep, sub); }

// A negative alarm is switched off. A positive alarm is decremented and fires only on reaching
// exactly 0: a value of 2 becomes 1 this step, then 0 the next step and fires. A value already at
// 0 goes to -1 the step after without firing. The countdown runs even while a request is pending;
// only the firing is held back, by Event_Perform.
void Event_AlarmStage() {
  for (int32_t k = 0; k < kAlarmCount; ++k) {
    for (int32_t object : Event_Objects(kEventAlarm, k)) {
      CRoomState* room = Instance_Room();
      const std::vector<CInstance*>* list = room->Exact(object);
      size_t count = list ? list->size() : 0;
      for (size_t i = 0; i < count; ++i) {
        list = room->Exact(object);
        if (!list || i >= list->size()) break;
        CInstance* inst = (*list)[i];
        if (inst->marked || inst->alarm[k] < 0) continue;
        if (--inst->alarm[k] == 0) Event_Perform(inst, inst, kEventAlarm, k);
      }
    }
  }
}

void Event_TimeLineStage() {
  int32_t count = Instance_Count();
  for (int32_t i = 0; i < count; ++i) {
    if (RequestPending()) return;
    CInstance* inst = Instance_At(i);
    if (!inst || inst->marked || inst->timelineIndex < 0) continue;
    int32_t index = inst->timelineIndex;
    const CTimeLine* t = TimeLines.Get(index);
    if (!t || t->moments.empty()) continue;
    // Moments whose step lies in [old position, new position) run, in list order. For example,
    // with moments at steps 0, 5 and 10, position 4 and speed 2: first is 1, the position becomes
    // 6, end is 2, and only the moment at step 5 runs. A negative speed makes end no larger than
    // first, so no moment runs.
    int32_t first = FirstMomentFrom(*t, inst->timelinePosition);
    inst->timelinePosition += inst->timelineSpeed;
    int32_t end = FirstMomentFrom(*t, inst->timelinePosition);
    for (int32_t m = first; m < end; ++m) Event_RunMoment(inst, index, m);
  }
}

// The time line index stands in as the object and the moment's step as the sub, both for
// preparation and for the context. Moments with no actions return before anything is prepared.
void Event_RunMoment(CInstance* instance, int32_t timeline, int32_t moment) {
  if (RequestPending() || !instance) return;
  const CTimeLine* t = TimeLines.Get(timeline);
  if (!t || moment < 0 || moment >= static_cast<int32_t>(t->moments.size())) return;
  const TMoment& m = t->moments[moment];
  if (m.event.actions.empty()) return;
  TFound f{&m.event, Action_Prepared(m.event, timeline, kEventTypeTimeLine, m.step)};
  RunFound(f, instance, instance, timeline, kEventTypeTimeLine, m.step);
}
