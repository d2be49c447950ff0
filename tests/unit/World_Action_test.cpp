// Preparing actions and walking action lists: questions and else, nested
// questions, blocks, repeat, exit, applies-to and NOT.
#include "World_Fixture.h"

namespace world_test {
namespace {

// obj_test carries the event under test. obj_none never gets an instance, obj_pair gets instances
// in the applies-to cases, and self_ is the single obj_test instance.
class WorldAction : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    test_ = AddObject("obj_test");
    none_ = AddObject("obj_none");
    pair_ = AddObject("obj_pair");
    self_ = Instance_Add(test_, 0, 0);
  }

  // Runs the list as user event 0 of obj_test and returns the trace.
  std::string Walk(CEvent event) {
    // Cleared so that the new list is prepared again and an earlier list prepared for the same
    // object and event is not reused.
    Action_ClearPrepared();
    SetEvent(test_, kEventOther, kOtherUser0, std::move(event));
    Trace().clear();
    // self_ is both self and other here.
    Event_Perform(self_, self_, kEventOther, kOtherUser0);
    return Trace();
  }

  int32_t test_ = 0, none_ = 0, pair_ = 0;
  CInstance* self_ = nullptr;
};

struct TWalkCase {
  const char* what;
  CEvent event;
  const char* trace;
};

TEST_F(WorldAction, WalksControlFlowAsTheEditorLaidItOut) {
  // A question governs only the next action, which may itself be a question with its own else. In
  // the fourth case Q1 is true, so Q2 prints q and answers 0; A is skipped, the else is Q2's, and
  // the trace is qBC. Repeat counts round half to even (2.5→2, 3.5→4), and a count of 0 or below
  // runs nothing.
  const TWalkCase cases[] = {
      {"question true runs A, skips else part", EventOf({Yes(), Say("A"), Else(), Say("B")}), "A"},
      {"question false runs the else part", EventOf({No(), Say("A"), Else(), Say("B")}), "B"},
      {"Q1 false skips Q2 and A; the else is Q1's",
       EventOf({No(), Question("show_debug_message('q'); return 1;"), Say("A"), Else(), Say("B")}), "B"},
      {"Q1 true: the else belongs to Q2",
       EventOf({Yes(), Question("show_debug_message('q'); return 0;"), Say("A"), Else(), Say("B"), Say("C")}),
       "qBC"},
      {"Q1 true, Q2 true: A, and B is skipped", EventOf({Yes(), Yes(), Say("A"), Else(), Say("B"), Say("C")}),
       "AC"},
      {"a question guards a whole block",
       EventOf({No(), Begin(), Say("A"), Begin(), Say("B"), End(), End(), Say("C")}), "C"},
      {"a block after a true question runs", EventOf({Yes(), Begin(), Say("A"), Say("B"), End(), Say("C")}),
       "ABC"},
      {"repeat 2.5 rounds to 2", EventOf({Repeat("2.5"), Say("A"), Say("B")}), "AAB"},
      {"repeat 3.5 rounds to 4", EventOf({Repeat("3.5"), Say("A")}), "AAAA"},
      {"repeat 0 runs nothing", EventOf({Repeat("0"), Say("A"), Say("B")}), "B"},
      {"repeat -2 runs nothing", EventOf({Repeat("-2"), Say("A"), Say("B")}), "B"},
      {"repeat counts from an expression", EventOf({Code("n = 3;"), Repeat("n - 1"), Say("A")}), "AA"},
      {"repeat of a block", EventOf({Repeat("2"), Begin(), Say("A"), Say("B"), End(), Say("C")}), "ABABC"},
      {"repeat of a question repeats the question and its action",
       EventOf({Repeat("2"), Yes(), Say("A"), Say("B")}), "AAB"},
      {"exit inside a block inside a repeat ends the event",
       EventOf({Repeat("3"), Begin(), Say("A"), Exit(), End(), Say("B")}), "A"},
      {"exit at the top level", EventOf({Say("A"), Exit(), Say("B")}), "A"},
      {"an else or end met on its own does nothing", EventOf({Else(), Say("A"), End(), Say("B")}), "AB"},
      {"a block without an end runs to the end of the list", EventOf({Begin(), Say("A"), Say("B")}), "AB"},
      {"a question that runs nothing answers false, NOT or not",
       EventOf({[] {
                  // A question that runs nothing answers false, and with NOT set it still answers
                  // false, so the else part runs.
                  CAction q = Question("");
                  q.executionType = kExecuteNothing;
                  q.notFlag = true;
                  return q;
                }(),
                Say("A"), Else(), Say("B")}),
       "B"},
      {"NOT inverts a question", EventOf({Question("return 1;", true), Say("A"), Else(), Say("B")}), "B"},
      {"an answer counts from 0.5",
       EventOf({Question("return 0.5;"), Say("A"), Question("return 0.49;"), Say("B")}), "A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Walk(c.event), c.trace) << c.what;
}

TEST_F(WorldAction, QuestionAppliedToAnObjectNeedsEveryInstanceToAgree) {
  // No instance at all: true, with or without NOT.
  EXPECT_EQ(Walk(EventOf({Question("return 0;", false, none_), Say("A"), Question("return 1;", true, none_),
                          Say("B")})),
            "AB");
  // Instances at x 10 and 100: x > 50 is false for the first and true for the second.
  Instance_Add(pair_, 10, 0);
  Instance_Add(pair_, 100, 0);
  // NOT with two instances: true only when the question is false for both.
  EXPECT_EQ(Walk(EventOf({Question("return x > 50;", true, pair_), Say("A"), Else(), Say("B")})), "B");
  EXPECT_EQ(Walk(EventOf({Question("return x > 500;", true, pair_), Say("A"), Else(), Say("B")})), "A");
  // The walk stops at the first instance that answers false.
  EXPECT_EQ(
      Walk(EventOf({Question("show_debug_message(string(x)); return x > 50;", false, pair_), Say("A")})),
      "10");
  // An object beyond the table has no instances.
  EXPECT_EQ(Walk(EventOf({Question("return 0;", false, 5000), Say("A")})), "A");
}

TEST_F(WorldAction, AppliesToRunsForOtherAndForEveryInstanceOfAFamily) {
  // obj_child has obj_pair as its parent, so an action applied to obj_pair also reaches c.
  int32_t child = AddObject("obj_child", pair_);
  CInstance* p = Instance_Add(pair_, 1, 0);
  CInstance* c = Instance_Add(child, 2, 0);
  CAction forPair = Code("show_debug_message(string(x));");
  forPair.appliesTo = pair_;
  EXPECT_EQ(Walk(EventOf({forPair})), "12");
  // Destroyed instances are skipped.
  c->marked = true;
  EXPECT_EQ(Walk(EventOf({forPair})), "1");
  // Other: self and other swap.
  CAction forOther = Code("show_debug_message(string(x) + ',' + string(other.x));");
  forOther.appliesTo = kSelectOther;
  // Set up by hand rather than through Walk, which would pass self_ as other. Inside the action p
  // becomes self and self_ becomes other, hence "1,7".
  Action_ClearPrepared();
  SetEvent(test_, kEventOther, kOtherUser0, EventOf({forOther}));
  self_->x = 7;
  Trace().clear();
  Event_Perform(self_, p, kEventOther, kOtherUser0);
  EXPECT_EQ(Trace(), "1,7");
  // Without the applies-to flag an action always runs for self.
  forPair.usesAppliesTo = false;
  EXPECT_EQ(Walk(EventOf({forPair})), "7");
}

TEST_F(WorldAction, ARequestEndsTheWalkAndTheRestOfTheFamily) {
  // The code after game_end in the same action still prints B, but the next action, C, never runs.
  EXPECT_EQ(Walk(EventOf({Say("A"), Code("game_end(); show_debug_message('B');"), Say("C")})), "AB");
  EXPECT_EQ(Game.request, kRequestEnd);
  // Reset so that the second walk starts without a pending request.
  Game.request = kRequestNone;
  Instance_Add(pair_, 1, 0);
  Instance_Add(pair_, 2, 0);
  CAction each = Code("show_debug_message(string(x)); game_end();");
  each.appliesTo = pair_;
  // The first obj_pair instance prints 1 and requests the end, so the second instance and the
  // following action are skipped.
  EXPECT_EQ(Walk(EventOf({each, Say("C")})), "1");
}

TEST_F(WorldAction, SetVariableAndCodeActionsPassTheirArgumentsAndRelativeFlag) {
  CAction set;
  set.kind = kActionVariable;
  set.executionType = kExecuteCode;
  set.usesAppliesTo = true;
  set.argumentCount = 2;
  // Argument 0 is the variable name and argument 1 is its value, so set makes v 5 and the relative
  // add makes it 7.
  set.argumentKinds = {1, 0};
  set.argumentTexts[0] = "v";
  set.argumentTexts[1] = "5";
  CAction add = set;
  add.relative = true;
  add.argumentTexts[1] = "2";
  CAction show;
  show.executionType = kExecuteCode;
  show.usesAppliesTo = true;
  show.mayBeRelative = true;
  show.relative = true;
  show.code =
      "show_debug_message(argument0 + argument1 + string(v) + string(argument_relative) + "
      "string(argument2));";
  show.argumentCount = 2;
  show.argumentKinds = {1, 0};
  show.argumentTexts[0] = "p";
  show.argumentTexts[1] = "'q' + 'r'";
  // Set to 9 before the walk, so that the value after the walk shows the argument was restored.
  Variable_Arguments()[1] = RValue(9.0);
  // argument0 is the text p, argument1 is 'q' + 'r' evaluated to qr, then v is 7,
  // argument_relative is 1 and argument2 is 0.
  EXPECT_EQ(Walk(EventOf({set, add, show})), "pqr710");
  // The script arguments and the flag are put back afterwards.
  EXPECT_EQ(Variable_Arguments()[1].real, 9.0);
  EXPECT_FALSE(ArgumentRelative);
}

TEST_F(WorldAction, PreparationFoldsConstantsAndChoosesStringOrExpression) {
  CAction a;
  a.executionType = kExecuteFunction;
  a.argumentCount = 5;
  // One kind per argument. Kind 0 is an expression, kind 2 is a string unless it holds a quote,
  // and kind 15 is taken literally.
  a.argumentKinds = {0, 0, 2, 2, 15};
  a.argumentTexts = {"1 + 2", "x", "plain", "'quoted' + 's'", "x + y"};
  CEvent e = EventOf({a});
  ASSERT_TRUE(Action_PrepareEvent(e, test_, kEventStep, 0));
  const TPreparedEvent* p = Action_Prepared(e, test_, kEventStep, 0);
  ASSERT_NE(p, nullptr);
  const TPreparedAction& pa = p->actions[0];
  EXPECT_EQ(pa.codes[0], nullptr);  // folded
  EXPECT_EQ(pa.values[0].real, 3);
  EXPECT_NE(pa.codes[1], nullptr);  // needs self
  EXPECT_EQ(pa.codes[2], nullptr);  // kind 2 without a quote: a string
  EXPECT_EQ(pa.values[2].str, "plain");
  EXPECT_EQ(pa.codes[3], nullptr);  // kind 2 with a quote: an expression, constant here
  EXPECT_EQ(pa.values[3].str, "quoteds");
  EXPECT_EQ(pa.values[4].str, "x + y");  // kind 15 is literal
}

TEST_F(WorldAction, CompileErrorsAreFatalAndNameTheActionAndArgument) {
  CAction bad;
  bad.executionType = kExecuteFunction;
  bad.argumentCount = 2;
  bad.argumentTexts = {"1", "1 +"};
  CEvent e = EventOf({Say("fine"), bad});
  // The second text, "1 +", fails to compile, so the whole event fails to prepare.
  EXPECT_FALSE(Action_PrepareEvent(e, test_, kEventStep, kStepEnd));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_TRUE(Reports()[0].fatal);
  const std::string& m = Reports()[0].message;
  // A prefix check: the action number counts from 1 (action 2), while the failing second text is
  // called argument 1, and kStepEnd is named End Step Event.
  EXPECT_EQ(m.rfind("FATAL ERROR in\r\naction number 2\r\nof End Step Event\r\nfor object obj_test:\r\n\r\n"
                    "COMPILATION ERROR in argument 1\rError in expression:1 +",
                    0),
            0u)
      << m;
  // The context is put back after preparing.
  EXPECT_FALSE(EventContext.inEvent);

  // The fatal report left the error state stopping, and the reports are cleared so that the next
  // report is counted alone.
  ErrorState.stopping = false;
  Reports().clear();
  CEvent e2 = EventOf({Code("x = ;")});
  EXPECT_FALSE(Action_PrepareEvent(e2, test_, kEventCreate, 0));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].message.find(
                "Create Event\r\nfor object obj_test:\r\n\r\nCOMPILATION ERROR in code action\r"
                "Error in code at line 1:"),
            std::string::npos)
      << Reports()[0].message;
}

TEST_F(WorldAction, RunTimeErrorsNameTheRunningActionOneBased) {
  // The third action fails only when it runs. The report is not fatal and names action 3 of the
  // user event that Walk performs.
  Walk(EventOf({Say("A"), Say("B"), Code("y = undefined_thing + 1;")}));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_FALSE(Reports()[0].fatal);
  EXPECT_EQ(Reports()[0].message.rfind("ERROR in\r\naction number 3\r\nof Other Event: User Defined 0\r\n"
                                       "for object obj_test:",
                                       0),
            0u)
      << Reports()[0].message;
}

}  // namespace
}  // namespace world_test
