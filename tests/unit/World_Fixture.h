// A clean game world for the World_* tests: objects, rooms and time lines
// made on demand (sprites with AddSprite from Sprite_Fixture.h), actions
// built in a line each, debug messages collected into a trace, and every
// reported error kept.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Code/Code_ExecString.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Script_Main.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Run/Event_Action.h"
#include "Files/Run/Event_Main.h"
#include "Files/Run/Run_Variables.h"
#include "Files/Support/Support_Error.h"
#include "Files/Values/Variable_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Instance_Main.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Room_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Files/World/TimeLine_Main.h"
#include "Runner_Reset.h"
#include "Sprite_Fixture.h"

namespace world_test {

// Function-local static shared by every test. SetUp clears it and points the debug message sink at
// it, so messages join with no separator, as in o1o2.
inline std::string& Trace() {
  static std::string trace;
  return trace;
}

// One reported error as the echo receives it: its text and whether it was fatal.
struct TReport {
  std::string message;
  bool fatal;
};

// Filled by the error echo set in SetUp, and emptied before each test.
inline std::vector<TReport>& Reports() {
  static std::vector<TReport> reports;
  return reports;
}

// ---- actions ----

// A code action that adds its text to the trace: Say("A").
inline CAction Say(const std::string& text) {
  // The text goes between the single quotes of the generated show_debug_message call.
  CAction a;
  a.kind = kActionCode;
  a.executionType = kExecuteCode;
  a.usesAppliesTo = true;
  a.argumentCount = 1;
  a.argumentKinds[0] = 1;
  a.argumentTexts[0] = "show_debug_message('" + text + "');";
  return a;
}

// A code action running the program.
inline CAction Code(const std::string& program) {
  // Keeps Say's settings and swaps in the whole program as the argument.
  CAction a = Say("");
  a.argumentTexts[0] = program;
  return a;
}

// A question whose answer is the value of the program's return.
inline CAction Question(const std::string& program, bool notFlag = false, int32_t appliesTo = -1) {
  // Unlike Code, the program sits in the code field rather than in an argument, and notFlag can
  // invert the answer.
  CAction a;
  a.kind = kActionNormal;
  a.isQuestion = true;
  a.executionType = kExecuteCode;
  a.usesAppliesTo = true;
  a.code = program;
  a.notFlag = notFlag;
  a.appliesTo = appliesTo;
  return a;
}

// Questions that answer true and false.
inline CAction Yes() { return Question("return 1;"); }
inline CAction No() { return Question("return 0;"); }

// Only the kind is set; every other field keeps its default.
inline CAction Control(int32_t kind) {
  CAction a;
  a.kind = kind;
  return a;
}

inline CAction Begin() { return Control(kActionBeginBlock); }
inline CAction End() { return Control(kActionEndBlock); }
inline CAction Else() { return Control(kActionElse); }
inline CAction Exit() { return Control(kActionExit); }

// The count is the action's one argument text.
inline CAction Repeat(const std::string& count) {
  CAction a = Control(kActionRepeat);
  a.argumentCount = 1;
  a.argumentKinds[0] = 0;
  a.argumentTexts[0] = count;
  return a;
}

// Copies the actions in their given order.
inline CEvent EventOf(std::initializer_list<CAction> actions) {
  CEvent e;
  e.actions.assign(actions.begin(), actions.end());
  return e;
}

class WorldTest : public ::testing::Test {
 protected:
  // Functions are registered before the reset. The sinks are set after it, onto a cleared trace
  // and report list, so both collect only what the test itself causes.
  void SetUp() override {
    Platform_SetHeadless(true);
    Functions_RegisterAll();
    Runtime_Reset();
    Options.displayErrors = false;
    Options.writeErrors = false;
    Trace().clear();
    Reports().clear();
    Code_SetDebugMessageSink([](const std::string& text) { Trace() += text; });
    Error_SetEcho([](const std::string& m, bool fatal) { Reports().push_back({m, fatal}); });
  }

  // Unhooks the trace and report sinks, then resets the runtime tables.
  void TearDown() override {
    Code_SetDebugMessageSink(nullptr);
    Error_SetEcho(nullptr);
    ClearTables();
  }

  static void ClearTables() { Runtime_Reset(); }

  // Adds an object and returns its index.
  static int32_t AddObject(const std::string& name, int32_t parent = -1) {
    // Appends, so the new index is the previous count.
    int32_t i = Objects.Count();
    Objects.Resize(i + 1);
    Objects.items[i] = std::make_unique<CObject>();
    Objects.items[i]->parent = parent;
    Objects.names[i] = name;
    // Event caches are reset after every change to objects or events, so later lookups and
    // dispatches see the new tables.
    Event_ResetCaches();
    return i;
  }

  static void SetEvent(int32_t object, int32_t type, int32_t sub, CEvent event) {
    // Events are indexed by type, then sub-number; an existing event is replaced.
    Objects.items[object]->events[type][sub] = std::move(event);
    Event_ResetCaches();
  }

  static int32_t AddRoom(const std::string& name, std::vector<TRoomInstance> instances = {},
                         bool persistent = false, const std::string& code = "") {
    int32_t i = Rooms.Count();
    Rooms.Resize(i + 1);
    auto r = std::make_unique<CRoom>();
    r->instances = std::move(instances);
    r->persistent = persistent;
    r->creationCode = code;
    Rooms.items[i] = std::move(r);
    Rooms.names[i] = name;
    // Each room is also appended to RoomOrder.
    RoomOrder.push_back(i);
    return i;
  }
};

}  // namespace world_test
