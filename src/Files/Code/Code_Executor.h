// The executor's globals: the reused argument frames of calls and the state
// kept between runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "../Values/Variable_Class.h"
#include "Code_Main.h"
#include "Code_State.h"

// Holds a frame of the pool for one call.
struct TFrameGuard {
  TArgumentFrame& frame;
  TFrameGuard() : frame(Executor.frames.Acquire()) {}
  ~TFrameGuard() { Executor.frames.Release(); }
  TFrameGuard(const TFrameGuard&) = delete;
  TFrameGuard& operator=(const TFrameGuard&) = delete;
};
