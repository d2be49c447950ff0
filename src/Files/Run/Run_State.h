// The state this floor keeps for the running game: the prepared form of every
// event, the events found for each object, how deep events perform events,
// and the key and button states. The runtime replaces it whole to start
// afresh.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "../Code/Code_Main.h"
#include "../World/Action_Class.h"
#include "../World/Event_Class.h"

// What running an action needs, made once from its CAction.
struct TPreparedAction {
  int32_t kind = kActionNormal;  // set-variable and code actions become normal
  bool mayBeRelative = false;
  bool isQuestion = false;
  bool usesAppliesTo = false;
  int32_t executionType = kExecuteNothing;
  int32_t functionIndex = -1;
  int32_t appliesTo = -1;
  bool relative = false;
  bool notFlag = false;
  int32_t argumentCount = 0;
  std::unique_ptr<CCode> code;
  // Per argument: a constant value, or the compiled expression (null for a
  // constant).
  std::array<RValue, kMaxActionArguments> values;
  std::array<std::unique_ptr<CCode>, kMaxActionArguments> codes;
};

struct TPreparedEvent {
  std::vector<TPreparedAction> actions;
};

struct TFound {
  const CEvent* event = nullptr;
  const TPreparedEvent* prepared = nullptr;
};

struct TEventCaches {
  // (object, type, sub) -> the event found with inheritance.
  std::unordered_map<uint64_t, TFound> found;
  // (type, sub) -> the objects that have the event.
  std::unordered_map<uint64_t, std::vector<int32_t>> objects;
};

constexpr int32_t kKeyCount = 256;
constexpr int32_t kButtonCount = 3;

struct TKeyStates {
  std::array<uint8_t, kKeyCount> key{};
  std::array<bool, kKeyCount> pressed{};
  std::array<bool, kKeyCount> released{};
  // Index 1..3; 0 unused.
  std::array<uint8_t, kButtonCount + 1> button{};
  std::array<bool, kButtonCount + 1> buttonPressed{};
  std::array<bool, kButtonCount + 1> buttonReleased{};
  std::array<int32_t, kKeyCount> map{};
  // The mouse in the window, and where the last mouse stage found it in
  // the room (the enter and leave events compare with that).
  int32_t windowX = 0, windowY = 0;
  int32_t stageX = 0, stageY = 0;

  TKeyStates() {
    for (int32_t i = 0; i < kKeyCount; ++i) map[i] = i;
  }
};

struct TRunState {
  // Prepared forms by the event they came from. Objects and time lines do not
  // change while a game runs, so their events stay where they are.
  std::unordered_map<const CEvent*, TPreparedEvent> prepared;
  TEventCaches events;
  // Events performing events (event_perform in a loop of parents, say) end
  // at a depth rather than at the end of the stack.
  int performDepth = 0;
  TKeyStates keys;
};

extern TRunState RunState;
