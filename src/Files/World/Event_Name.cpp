// Display names of events and keys, taken from the event table.
#include "Event_Name.h"

#include "Event_Table.h"
#include "Object_Main.h"

namespace {
// Step, key, mouse and other kinds are looked up in the event table; an entry that is missing or
// has a null display gives "<unknown>". The normal step's display is empty but not null, so its
// event reads " Step Event".
std::string SubName(TEventSubKind kind, int32_t number) {
  switch (kind) {
    case TEventSubKind::kNone:
      return "";
    case TEventSubKind::kNumber:
      return std::to_string(number);
    case TEventSubKind::kObject:
      return Objects.Name(number);
    default: {
      const TEventNameEntry* e = EventTable_Find(kind, number);
      return e && e->display ? e->display : "<unknown>";
    }
  }
}
}  // namespace

// Keys go through the same lookup as the key sub-numbers of keyboard events.
std::string Event_KeyName(int32_t code) { return SubName(TEventSubKind::kKey, code); }

std::string Event_Name(int32_t type, int32_t number) {
  const TEventTypeEntry* t = EventTable_Type(type);
  if (!t) return "<Unknown Event>";
  if (t->sub == TEventSubKind::kNone) return t->before;
  // For example, type 2 with number 3 gives "Alarm Event for alarm " + "3" + "", which is "Alarm
  // Event for alarm 3".
  return t->before + SubName(t->sub, number) + t->after;
}
