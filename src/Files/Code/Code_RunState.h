// One run of one piece of code: its self and other, its declared locals and
// where its result goes.
#pragma once

#include <cstdint>
#include <vector>

#include "../Values/Variable_Class.h"
#include "../World/Instance_Class.h"
#include "Code_Main.h"
#include "Code_Result.h"

// A declared local of a run: its value, its array rows (kept as RVariable
// keeps them: row r holds the elements r * 32000 onwards, and element 0 of
// row 0 is the plain value), and whether it exists yet, since reading a
// local before anything was assigned to it is an unknown variable.
struct TLocal {
  RValue value;
  std::vector<std::vector<RValue>> rows;
  bool set = false;
};

// One run of one piece of code.
struct TCodeRunState {
  CInstance* self;
  CInstance* other;
  // The declared locals, one slot for each entry of the code's localIds;
  // nodes that name them carry their slot (RToken::slot). Null when the
  // code has none.
  TLocal* slots = nullptr;
  // The locals that only an owner computed at run time names (`o.x` with
  // o equal to local), for ids the code does not name as locals itself;
  // created when first written.
  CVariableList* locals = nullptr;
  const CCode* code;
  RValue* result;
  TDeferredResult pending;

  TCodeRunState(CInstance* self, CInstance* other, const CCode& code, RValue& result)
      : self(self), other(other), code(&code), result(&result) {
    if (!code.localIds.empty()) slots = new TLocal[code.localIds.size()];
  }
  // The result must have been resolved (pending.Resolve) before.
  ~TCodeRunState() {
    if (slots || locals) [[unlikely]]
      Release();
  }
  TCodeRunState(const TCodeRunState&) = delete;
  TCodeRunState& operator=(const TCodeRunState&) = delete;

  CVariableList& LocalList() {
    if (!locals) locals = new CVariableList();
    return *locals;
  }

 private:
  [[gnu::noinline]] void Release() {
    delete[] slots;
    delete locals;
  }
};

namespace CodeRun {
using TRun = TCodeRunState;
}  // namespace CodeRun
