// Event types, their sub-numbers and the key codes, each written once with
// every name it has: the number the runner uses, the constant of game code
// ("ev_" or "vk_" before the name), the name a project folder gives it and
// the display name that messages print. Everything else that names an event
// or a key looks it up here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "../Platform/Platform_Keys.h"

// Event types.
enum TEventType : int32_t {
  kEventCreate = 0,
  kEventDestroy = 1,
  kEventAlarm = 2,
  kEventStep = 3,
  kEventCollision = 4,
  kEventKeyboard = 5,
  kEventMouse = 6,
  kEventOther = 7,
  kEventDraw = 8,
  kEventKeyPress = 9,
  kEventKeyRelease = 10,
};
// Sub-numbers of step and other events.
enum TEventSub : int32_t {
  kStepNormal = 0,
  kStepBegin = 1,
  kStepEnd = 2,
  kOtherOutside = 0,
  kOtherBoundary = 1,
  kOtherGameStart = 2,
  kOtherGameEnd = 3,
  kOtherRoomStart = 4,
  kOtherRoomEnd = 5,
  kOtherNoMoreLives = 6,
  kOtherAnimationEnd = 7,
  kOtherEndOfPath = 8,
  kOtherNoMoreHealth = 9,
  kOtherUser0 = 10,
};
// The keyboard functions take -1 for "any key" (vk_anykey), where the key
// events use the sub-number 1.
constexpr int32_t kKeyCheckAny = -1;

// What the sub-number of an event type stands for.
enum class TEventSubKind {
  kNone,    // always 0
  kNumber,  // a plain number (the alarm)
  kStep,
  kObject,  // the other object of a collision
  kKey,
  kMouse,
  kOther,
};

struct TEventTypeEntry {
  int32_t type;
  const char* name;  // "create": the project's name; game code has ev_create
  TEventSubKind sub;
  // The display name: before, the sub-number's display name, after (only
  // before when the sub-number is not shown).
  const char* before;
  const char* after;
};

// A named sub-number or key code.
using TEventNameEntry = TNamedCode;

// Every event type, in type order (the index is the type).
std::span<const TEventTypeEntry> EventTable_Types();
// The type's entry; null outside the known types.
const TEventTypeEntry* EventTable_Type(int32_t type);
// The named values of a sub-number kind in value order (steps, keys, mouse
// and other events); empty for the other kinds.
std::span<const TEventNameEntry> EventTable_Names(TEventSubKind kind);
// The entry of a value; null when the kind does not name it.
const TEventNameEntry* EventTable_Find(TEventSubKind kind, int32_t value);

// The constants of game code the table gives, key constants first, then
// event types, mouse, other and step sub-numbers.
std::vector<std::pair<std::string, double>> EventTable_Constants();
