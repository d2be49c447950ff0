// Deferred results: a run's result slot refers to the variable it assigned last.
#pragma once

#include <utility>

#include "../Values/Value_RValue.h"
#include "../Values/Variable_Class.h"

// An assignment of a string leaves the result of the run in the variable
// instead of copying it into the result slot; the list of that variable
// copies it over before the variable could change or go away (see
// TVariableWatch), and the run does when it ends. So `s += "x"` in a loop
// never copies s, however long it grows.
//
// A declared local lives in the run's own slots rather than in a list, so
// the run watches it itself: every change to a slot first calls
// BeforeLocalChange, and the end of the run moves the value out, since the
// slot goes away with the run.
struct TDeferredResult {
  TVariableWatch watch;
  // The element of a declared local that holds the result, or null.
  RValue* local = nullptr;
  RValue* localResult = nullptr;

  // The result now lives in element `index` of variable `id`; nothing may be
  // deferred already.
  void Set(CVariableList& list, int32_t id, int32_t index, RValue* result) {
    list.Watch(watch, id, index, result);
  }
  // The result now lives in an element of a declared local of the run;
  // nothing may be deferred already.
  void SetLocal(RValue& element, RValue* result) {
    local = &element;
    localResult = result;
  }
  // Forgets the deferred result without copying it: the caller is about to
  // overwrite the result slot.
  void Drop() {
    local = nullptr;
    if (watch.list) watch.list->Unwatch(watch);
  }
  // A declared local is about to change: a result held in it is copied
  // into the result slot first.
  void BeforeLocalChange() {
    if (local) [[unlikely]] {
      *localResult = *local;
      local = nullptr;
    }
  }
  // Copies the deferred result into the result slot at the end of a run;
  // the locals go away with the run, so their value is moved.
  void Resolve() {
    if (local) {
      *localResult = std::move(*local);
      local = nullptr;
    }
    if (watch.list) watch.list->Settle(watch);
  }
};
