// Transitions: the new frame replaces the picture on the screen step by step.
#pragma once

#include <cstdint>

#include "Graphics_Surface.h"

constexpr int32_t kTransitionKinds = 17;

// Draws step i of n (1..n, n already doubled for the stripe kinds) of the
// given kind onto the screen: the frame at output position (x, y) with the
// scale, clipped to the screen's clip rectangle.
void Transition_Step(DDSurface& screen, const DDSurface& frame, int32_t x, int32_t y, double scale,
                     int32_t kind, int32_t i, int32_t n);
// The number of steps a transition takes (0 when it does nothing).
int32_t Transition_StepCount(int32_t kind, int32_t steps);

// Runs a whole transition: every step is drawn, shown, and followed by a
// sleep of time / n milliseconds. Kinds outside 1..17 or steps below 1 do
// nothing.
using TTransitionShow = void (*)();
void Transition_Run(DDSurface& screen, const DDSurface& frame, int32_t x, int32_t y, int32_t steps,
                    int32_t time, int32_t kind, double scale, TTransitionShow show);
