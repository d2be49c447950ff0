// An object: the template of instances, with its events.
#pragma once

#include <map>
#include <memory>

#include "../Support/Support_Fields.h"
#include "Event_Class.h"

constexpr int kEventTypeCount = 11;

class CObject {
 public:
  static constexpr int32_t kVersion = 430;
  static constexpr int32_t kOldVersion = 400;  // carries event types 0..8 only
  int32_t sprite = -1;
  bool solid = false;
  bool visible = true;
  int32_t depth = 0;
  bool persistent = false;
  int32_t parent = -1;
  int32_t mask = -1;
  // Per event type, the events by sub-number. Sub-numbers can be sparse
  // (collision events are numbered by the other object), so a map keeps
  // memory proportional to the events the object really has.
  std::map<int32_t, CEvent> events[kEventTypeCount];

  // The event for reading: null when the type is out of range, the
  // sub-number has no event, or the event has no actions.
  const CEvent* GetEvent(int32_t type, int32_t sub) const;

  // The fields in their order in the file, before the events.
  static TFields<CObject> Fields();
  bool Read(CStream& s);
  void Write(CStream& s) const;
};
