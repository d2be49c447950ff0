// The executor's globals: the reused argument frames of calls and the state
// kept between runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "../Values/Variable_Class.h"
#include "Code_Main.h"

struct TFunctionRecord;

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
extern TExecutorState Executor;

// Holds a frame of the pool for one call.
struct TFrameGuard {
  TArgumentFrame& frame;
  TFrameGuard() : frame(Executor.frames.Acquire()) {}
  ~TFrameGuard() { Executor.frames.Release(); }
  TFrameGuard(const TFrameGuard&) = delete;
  TFrameGuard& operator=(const TFrameGuard&) = delete;
};
