// Preparing actions at load and walking action lists.
#include "Event_Action.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "../Code/Code_Exec.h"
#include "../Code/Code_Function.h"
#include "../Support/Support_Error.h"
#include "../Values/Variable_Main.h"
#include "../World/Game_State.h"
#include "../World/Instance_Class.h"
#include "../World/Instance_Main.h"
#include "../World/Object_Main.h"

namespace {
// Prepared events are keyed by the address of their CEvent, so an entry is only good while that
// CEvent stays where it is.
std::unordered_map<const CEvent*, TPreparedEvent>& PreparedTable() { return RunState.prepared; }

// An argument of kind 2 is a string unless it is written as a quoted one.
int32_t ArgumentKindFor(int32_t kind, const std::string& text) {
  if (kind != 2) return kind;
  // A quoted text becomes kind 0 and is compiled as an expression; an unquoted or empty one
  // becomes kind 1 and is kept as a plain string. So 'abc' gives 0 and abc gives 1.
  return text.empty() || (text[0] != '\'' && text[0] != '"') ? 1 : 0;
}

bool PrepareAction(const CAction& source, TPreparedAction& a) {
  a.kind = source.kind;
  a.mayBeRelative = source.mayBeRelative;
  a.isQuestion = source.isQuestion;
  a.usesAppliesTo = source.usesAppliesTo;
  a.executionType = source.executionType;
  a.functionIndex = source.functionIndex;
  a.appliesTo = source.appliesTo;
  a.relative = source.relative;
  a.notFlag = source.notFlag;
  // The clamp keeps every index into values, codes and argumentTexts below kMaxActionArguments,
  // and a negative count becomes 0.
  a.argumentCount = std::clamp<int32_t>(source.argumentCount, 0, kMaxActionArguments);
  std::string text = source.code;
  if (a.kind == kActionVariable) {
    // A variable action becomes code text: the arguments "x" and "5" give "x = 5", or "x += 5"
    // when relative.
    text = source.argumentTexts[0] + (source.relative ? " += " : " = ") + source.argumentTexts[1];
    a.kind = kActionNormal;
  } else if (a.kind == kActionCode) {
    text = source.argumentTexts[0];
    a.kind = kActionNormal;
  }
  // Only code execution compiles the text; with any other execution type the text built above goes
  // unused.
  if (a.executionType == kExecuteCode) {
    a.code = std::make_unique<CCode>(text, false);
    if (!a.code->Compile()) {
      // The first compile failure is reported and stops the preparation of this action.
      Error_ReportWithContext("COMPILATION ERROR in code action\r" + ErrorState.message, true);
      return false;
    }
  }
  for (int32_t i = 0; i < a.argumentCount; ++i) {
    const std::string& argument = source.argumentTexts[i];
    int32_t kind = ArgumentKindFor(source.argumentKinds[i], argument);
    // Kinds 1 and 15 are stored as the literal text; every other kind is compiled as an
    // expression.
    if (kind == 1 || kind == 15) {
      a.values[i].SetString(argument);
      continue;
    }
    auto code = std::make_unique<CCode>(argument, true);
    if (!code->Compile()) {
      Error_ReportWithContext(
          "COMPILATION ERROR in argument " + std::to_string(i) + "\r" + ErrorState.message, true);
      return false;
    }
    // A constant expression is kept as a value and codes[i] stays null, so EvaluateArgument copies
    // it without running any code.
    if (code->mode == CCode::kModeConstant)
      a.values[i] = code->constant;
    else
      a.codes[i] = std::move(code);
  }
  return true;
}

// ---- running ----

constexpr int32_t kCallValues = 7;  // a function action passes at most this many values
// Nesting of blocks deeper than this in one list is treated as its end: only
// a broken file gets there, and the walk must not run out of stack.
constexpr int kMaxNesting = 1000;

bool RequestPending() { return Game.request != kRequestNone; }

void EvaluateArgument(const TPreparedAction& a, int32_t i, CInstance* self, CInstance* other, RValue& out) {
  if (!a.codes[i]) {
    out = a.values[i];
    return;
  }
  Code_RunAndReport(self, other, *a.codes[i], out);
}

// Runs one action for one self; returns whether a result was produced.
bool RunOne(const TPreparedAction& a, CInstance* self, CInstance* other, RValue& result) {
  if (!self || !other) return false;
  if (a.executionType == kExecuteFunction) {
    // ArgumentRelative is set from this action just before its handler runs.
    ArgumentRelative = a.mayBeRelative && a.relative;
    // Every slot a handler may read exists, whatever the record says.
    RValue args[kMaxCallArguments];
    int32_t argc = std::min(a.argumentCount, kCallValues);
    for (int32_t i = 0; i < argc; ++i) EvaluateArgument(a, i, self, other, args[i]);
    const auto& table = Function_Table();
    // An index outside the table runs nothing but still counts as run, so a question reads the
    // default result.
    if (a.functionIndex < 0 || a.functionIndex >= static_cast<int32_t>(table.size())) return true;
    const TFunctionRecord& f = table[a.functionIndex];
    if (!f.handler) {
      Function_ReportMissing(a.functionIndex);
      return true;
    }
    f.handler(self, other, argc, result, args);
    return true;
  }
  if (a.executionType == kExecuteCode && a.code) {
    // A code action passes its arguments through the script argument slots. The caller's values
    // and ArgumentRelative are saved first and put back afterwards, so an action run inside
    // another code leaves that code's arguments unchanged.
    RValue* slots = Variable_Arguments();
    int32_t n = std::min(a.argumentCount, kScriptArgumentCount);
    RValue saved[kMaxActionArguments];
    for (int32_t i = 0; i < n; ++i) saved[i] = slots[i];
    bool savedRelative = ArgumentRelative;
    ArgumentRelative = a.mayBeRelative && a.relative;
    for (int32_t i = 0; i < n; ++i) {
      RValue v;
      EvaluateArgument(a, i, self, other, v);
      slots[i] = std::move(v);
    }
    Code_RunAndReport(self, other, *a.code, result);
    for (int32_t i = 0; i < n; ++i) slots[i] = std::move(saved[i]);
    ArgumentRelative = savedRelative;
    return true;
  }
  return false;
}

// A question's answer for one self, NOT applied.
bool AnswerOne(const TPreparedAction& a, CInstance* self, CInstance* other) {
  RValue result;
  if (!RunOne(a, self, other, result)) return false;
  // A result of 0.5 or more means true (0.4 is false), and notFlag inverts that. When nothing
  // runs, the answer is false whatever notFlag says.
  bool answer = result.real >= 0.5;
  return a.notFlag ? !answer : answer;
}

// Runs a normal action or a question with its applies-to; returns the answer
// (meaningless for a normal action).
bool Apply(const TPreparedAction& a, CInstance* self, CInstance* other) {
  auto run = [&](CInstance* s, CInstance* o) {
    if (a.isQuestion) return AnswerOne(a, s, o);
    RValue ignored;
    RunOne(a, s, o, ignored);
    return true;
  };
  // Self and other run as they are; other swaps the two roles; any other negative target runs as
  // self.
  if (!a.usesAppliesTo || a.appliesTo == kSelectSelf) return run(self, other);
  if (a.appliesTo == kSelectOther) return run(other, self);
  if (a.appliesTo < 0) return run(self, other);
  // Every instance of the object and its descendants; an object beyond the
  // table has none, and an instance id is not an object.
  bool answer = true;
  // Values from kFirstInstanceId up are instance ids, not objects, so nothing runs and the answer
  // is true.
  if (a.appliesTo >= kFirstInstanceId) return answer;
  Instance_ForEach(a.appliesTo, [&](CInstance* inst) {
    if (!run(inst, other)) answer = false;
    // The answer is the AND over all instances. The loop stops at the first false answer or as
    // soon as a request is pending.
    return answer && !RequestPending();
  });
  return answer;
}

// Walks a prepared list by position: each Execute returns the position to go on from, or kWalkEnd.
// A question or a repeat governs only the single action or block after it, and begin and end block
// actions bracket a block.
class CWalk {
 public:
  CWalk(const TPreparedEvent& event, CInstance* self, CInstance* other)
      : list_(event.actions), n_(static_cast<int32_t>(event.actions.size())), self_(self), other_(other) {}

  void Run() {
    int32_t p = 0;
    while (p < n_ && p != kWalkEnd) p = Execute(p);
  }

 private:
  const TPreparedAction& At(int32_t p) const { return list_[p]; }

  // The position after the action or block at p, without running it.
  int32_t Skip(int32_t p, int depth = 0) const {
    for (;;) {
      // The depth limit also ends Skip, so a broken, deeply nested list cannot exhaust the stack.
      if (p >= n_ || depth >= kMaxNesting) return kWalkEnd;
      const TPreparedAction& a = At(p);
      if (a.kind == kActionBeginBlock) {
        int32_t q = p + 1;
        while (q < n_ && At(q).kind != kActionEndBlock) q = Skip(q, depth + 1);
        return q < n_ ? q + 1 : kWalkEnd;
      }
      // A question or a repeat is skipped together with what it governs: from [question, A, B],
      // Skip(0) returns 2.
      if (a.isQuestion || a.kind == kActionRepeat) {
        ++p;
        continue;
      }
      return p + 1;
    }
  }

  int32_t Execute(int32_t p) {
    // A pending request is checked before and after each action, and it ends the whole walk.
    if (p >= n_ || RequestPending()) return kWalkEnd;
    if (depth_ >= kMaxNesting) return kWalkEnd;
    ++depth_;
    int32_t r = ExecuteAt(p);
    --depth_;
    return RequestPending() ? kWalkEnd : r;
  }

  int32_t ExecuteAt(int32_t p) {
    const TPreparedAction& a = At(p);
    // Recorded before the action runs, so the event context names the action being executed.
    EventContext.actionNumber = p;
    if (a.kind == kActionBeginBlock) {
      int32_t q = p + 1;
      while (q < n_ && At(q).kind != kActionEndBlock) {
        q = Execute(q);
        if (q == kWalkEnd) return kWalkEnd;
      }
      // A block with no end block ends the walk.
      return q < n_ ? q + 1 : kWalkEnd;
    }
    if (a.kind == kActionRepeat) {
      RValue count;
      EvaluateArgument(a, 0, self_, other_, count);
      // The count is rounded to an integer, and zero or a negative count runs nothing. The
      // governed action runs that many times, then Skip finds the position after it.
      int64_t times = Value_RoundToInt64(count.real);
      for (int64_t i = 0; i < times; ++i)
        if (Execute(p + 1) == kWalkEnd) return kWalkEnd;
      return Skip(p + 1);
    }
    if (a.isQuestion) {
      // A question with nothing to execute counts as false.
      bool answer = a.executionType != kExecuteNothing && Apply(a, self_, other_);
      int32_t r = answer ? Execute(p + 1) : Skip(p + 1);
      // For [question, A, else, B]: true runs A, then Skip(3) gives 4; false gives Skip(1) = 2,
      // then B runs through Execute(3).
      if (r < n_ && At(r).kind == kActionElse) return answer ? Skip(r + 1) : Execute(r + 1);
      return r;
    }
    if (a.kind == kActionExit) return kWalkEnd;
    // An else or end block with nothing in front to match is passed over.
    if (a.kind == kActionElse || a.kind == kActionEndBlock) return p + 1;
    Apply(a, self_, other_);
    return p + 1;
  }

  // Only a reference is held, so the TPreparedEvent must outlive the walk.
  const std::vector<TPreparedAction>& list_;
  int32_t n_;
  CInstance* self_;
  CInstance* other_;
  int depth_ = 0;
};
}  // namespace

bool Action_PrepareEvent(const CEvent& event, int32_t object, int32_t type, int32_t sub) {
  // The context is saved and restored, so preparing an event while another one runs leaves the
  // running event's context intact.
  TEventContext saved = EventContext;
  EventContext.inEvent = true;
  EventContext.objectIndex = object;
  EventContext.eventType = type;
  EventContext.eventNumber = sub;
  TPreparedEvent prepared;
  prepared.actions.resize(event.actions.size());
  bool ok = true;
  for (size_t i = 0; i < event.actions.size() && ok; ++i) {
    EventContext.actionNumber = static_cast<int32_t>(i);
    ok = PrepareAction(event.actions[i], prepared.actions[i]);
  }
  EventContext = saved;
  // Only a full success is stored, so a failed event is prepared again, and reported again, on its
  // next request.
  if (ok) PreparedTable()[&event] = std::move(prepared);
  return ok;
}

const TPreparedEvent* Action_Prepared(const CEvent& event, int32_t object, int32_t type, int32_t sub) {
  auto& table = PreparedTable();
  auto it = table.find(&event);
  if (it != table.end()) return &it->second;
  if (!Action_PrepareEvent(event, object, type, sub)) return nullptr;
  // The preparation has just stored this entry, so operator[] finds it instead of adding an empty
  // one.
  return &table[&event];
}

// Any pointer Action_Prepared returned before this call no longer points to a stored event.
void Action_ClearPrepared() { PreparedTable().clear(); }

void Action_RunList(const TPreparedEvent& event, CInstance* self, CInstance* other) {
  // Each list gets a fresh walk, so its nesting depth starts at 0.
  CWalk(event, self, other).Run();
}
