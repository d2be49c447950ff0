// The clock and sleeping. Everything measured in game time (frame budgets,
// current_time, sound lengths) reads this clock, so that a stepped clock
// makes a run repeatable: under --fast the headless backend steps it by
// each frame's budget instead of sleeping.
#pragma once

#include <cstdint>
#include <ctime>

// The monotonic clock: time since the machine started, including time spent
// suspended (what games know as the tick count).
int64_t Time_Milliseconds();
int64_t Time_Microseconds();

// Sleeps; a stepped clock is advanced instead.
void Time_Sleep(int64_t milliseconds);
// Waits out the rest of a frame. With fast on, a real clock is not waited
// for; a stepped clock still advances by the budget. True when the clock
// moved on by the budget (the next frame counts from there).
bool Time_WaitFrame(int64_t milliseconds, bool fast);

// A stepped clock stands still until a sleep or a frame wait advances it. It
// starts where the real clock stood when stepping was switched on.
void Time_SetStepped(bool stepped);
bool Time_Stepped();
// Sets or advances a stepped clock (tests); no effect on the real clock.
void Time_Set(int64_t microseconds);
void Time_Advance(int64_t microseconds);

// Microseconds since 1970 by the wall clock (seeds that differ between runs).
int64_t Time_WallMicroseconds();
// Whole seconds since 1970 by the wall clock (dates and times for the game).
int64_t Time_WallSeconds();
// The wall-clock date and time in the local time zone.
std::tm Time_LocalNow();
// Seconds east of UTC of the local time zone at time t.
long Time_LocalOffset(std::time_t t);
