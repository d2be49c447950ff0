// The walk of the tree as the executor's entry points reach it: annotating
// nodes, running compiled code and scripts, and the native stack's limit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Code_Main.h"

class CInstance;
struct TArgumentFrame;

namespace CodeRun {
// Sets the node's shortcut and numeric handler; its children are done
// (Code_Numeric.cpp).
void AnnotateNumber(RToken& n);
// The statement a node runs as (Code_Statement.cpp).
TNodeStatement StatementOf(const RToken& n);

// ---- calls (Code_Call.cpp) ----

// Runs a compiled program or expression; the checks of Code_Run are done.
bool RunCompiled(CInstance* self, CInstance* other, const CCode& code, RValue& result);
// Runs script `index` with its arguments in the first `argc` values of a frame.
bool RunScript(int32_t index, CInstance* self, CInstance* other, RValue& result, TArgumentFrame& frame,
               int32_t argc);
// Whether the native stack is too deep to go on; `slack` lets a check that
// sits deeper in the same call chain (the entry of a run) leave the error
// to the one above it (the script call), which can name the script.
bool StackTooDeep(size_t slack = 0);
}  // namespace CodeRun
