// The state this floor keeps for the running game: its scripts and the
// initialisation code of the action libraries, the string limit of the
// operators, and what the executor keeps between runs. The runtime replaces
// it whole to start afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../Support/Support_Table.h"
#include "../Values/Variable_Class.h"
#include "Code_Main.h"
#include "Script_Class.h"

struct TFunctionRecord;

// Strings longer than this are refused by the operators that build them
// ("String too long."); the fuzz target lowers it to keep memory bounded.
constexpr size_t kMaxStringLength = size_t(64) << 20;

// The 16 argument values of one call, reused by every call at the same
// depth: evaluating arguments needs no allocation, and addresses stay put
// while deeper calls add frames.
struct TArgumentFrame {
  RValue values[kMaxCallArguments];
  // The values from here on are known to read as 0 (real, zero, no text),
  // so a script call only has to look at the ones below.
  int32_t clean = 0;
};

struct TFramePool {
  std::vector<std::unique_ptr<TArgumentFrame>> frames;
  size_t depth = 0;
  TArgumentFrame& Acquire() {
    if (depth == frames.size()) [[unlikely]]
      Grow();
    return *frames[depth++];
  }
  void Release() { --depth; }
  [[gnu::noinline]] void Grow() { frames.push_back(std::make_unique<TArgumentFrame>()); }
};

// Everything the executor keeps between runs (Code_ResetExecutor restores it).
struct TExecutorState {
  int64_t steps = INT64_MAX;  // statements left when budgetOn
  bool budgetOn = false;
  int32_t scriptDepth = 0;
  int32_t maxArrayIndex = kArrayRowLength;
  // Counts the writes of code to argument variables, so that a script call
  // can tell whether its frame still holds only what it put there.
  uint64_t argumentWrites = 0;
  const TFunctionRecord* functions = nullptr;
  TFramePool frames;
};

struct TCodeState {
  TResourceTable<CScript> scripts;
  // Pieces of code run once at every game start.
  std::vector<std::string> libraryInitCode;
  size_t maxStringLength = kMaxStringLength;
  TExecutorState executor;
};

extern TCodeState CodeState;

inline TResourceTable<CScript>& Scripts = CodeState.scripts;
inline std::vector<std::string>& LibraryInitCode = CodeState.libraryInitCode;
inline size_t& Operator_MaxStringLength = CodeState.maxStringLength;
inline TExecutorState& Executor = CodeState.executor;
