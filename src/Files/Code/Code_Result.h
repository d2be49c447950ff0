// Deferred results: a run's result slot refers to the variable it assigned last.
#pragma once

#include "Code_Value.h"
#include "Variable_Class.h"

// An assignment of a string leaves the result of the run in the variable
// instead of copying it into the result slot; the list of that variable
// copies it over before the variable could change or go away (see
// TVariableWatch), and the run does when it ends. So `s += "x"` in a loop
// never copies s, however long it grows.
struct TDeferredResult {
  TVariableWatch watch;

  // The result now lives in element `index` of variable `id`; nothing may be
  // deferred already.
  void Set(CVariableList& list, int32_t id, int32_t index, RValue* result) {
    list.Watch(watch, id, index, result);
  }
  // Forgets the deferred result without copying it: the caller is about to
  // overwrite the result slot.
  void Drop() {
    if (watch.list) watch.list->Unwatch(watch);
  }
  // Copies the deferred result into the result slot.
  void Resolve() {
    if (watch.list) watch.list->Settle(watch);
  }
};
