// The executor: runs a compiled CCode for an instance by walking its tree.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Code_Main.h"

class CInstance;

// Marks the nodes of a finished tree that the executor can take shortcuts
// for (simple numeric operands, variables with fixed owners), and gives the
// declared locals their slots (CCode::localIds).
void Code_Annotate(CCode& code);

// Runs the code with self and other; the result slot receives the value of
// the last assignment, call statement or return (real 0 if none). Clears
// the error flag first; on failure the flag holds the composed message.
bool Code_Run(CInstance* self, CInstance* other, const CCode& code, RValue& result);
// Runs, and on failure reports the message with the event context as a
// non-fatal error and clears the flag.
bool Code_RunAndReport(CInstance* self, CInstance* other, const CCode& code, RValue& result);
// Runs; on failure the result becomes the string "ERROR".
bool Code_Evaluate(CInstance* self, CInstance* other, const CCode& code, RValue& result);

// Calls script `index` with the given arguments as argument0 onwards (the
// other slots read 0 inside it); its failure adds the "In script" heading.
bool Script_Call(int32_t index, CInstance* self, CInstance* other, RValue& result, const RValue* args,
                 int32_t argc);

// A limit on the statements that code may execute from now on (for fuzzing
// and tests); a negative budget means no limit. Running out is a run error.
void Code_SetStepBudget(int64_t steps);
// Tighter limits for fuzzing: the longest string the operators build and
// the largest array index (both default to what games may use).
void Code_SetLimits(size_t maxStringLength, int32_t maxArrayIndex);
// Puts the executor back in its start state: no step budget, the default
// limits, no script depth, no argument frames. Not while code runs.
void Code_ResetExecutor();
