// The state this floor keeps for the running game: the error record, the
// event that is running (what error headings name) and the random generator.
// The runtime owns one object of each floor's state and replaces it whole to
// start afresh; the names below stay bound to the same place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TErrorState {
  // Functions without a handler whose absence was reported already.
  std::vector<bool> missingFunctionReported;
  bool flag = false;          // set by the first compile or run error
  std::string message;        // the composed text of that error
  std::string last;           // error_last
  bool occurred = false;      // error_occurred
  bool firstLogWrite = true;  // the log is emptied by the first write of a run
  bool stopping = false;      // set by the first fatal error
  bool gameUnderWay = false;  // error boxes are kept away in exclusive mode then
};

// The event type that marks a running time line moment in the context.
constexpr int32_t kEventTypeTimeLine = 100000;

// Which action of which event is running: what error headings name.
struct TEventContext {
  bool inEvent = false;      // false while no event or moment runs: no heading then
  int32_t objectIndex = -1;  // or the time line index
  int32_t eventType = 0;     // kEventTypeTimeLine while a moment runs
  int32_t eventNumber = 0;   // sub-number, or the moment's step
  int32_t actionNumber = 0;  // 0-based
};

struct TRandomState {
  uint32_t seed = 0;
  bool fixed = false;      // every seeding uses fixedSeed instead of the clock
  uint32_t fixedSeed = 0;  // (the play tool's --seed, and tests)
};

struct TSupportState {
  TErrorState error;
  TEventContext eventContext;
  TRandomState random;
};

extern TSupportState SupportState;

inline TErrorState& ErrorState = SupportState.error;
inline TEventContext& EventContext = SupportState.eventContext;
inline TRandomState& RandomState = SupportState.random;

// Puts a fresh object of its type where the old one was: the old one is
// destroyed first, and every name and pointer to the place stays valid.
template <class T>
void State_Replace(T& state) {
  std::destroy_at(&state);
  std::construct_at(&state);
}
