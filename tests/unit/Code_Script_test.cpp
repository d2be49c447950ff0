// Scripts: compiling at load, arguments, results, nested error headings,
// runaway recursion, execute_string and execute_file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Code_Fixture.h"
#include "Files/Code/Code_ExecString.h"
#include "TestGame.h"

namespace {
class CodeScript : public CodeTest {
 protected:
  // A failed compile stops only this helper, not the whole test; the message shown is the newest
  // report, or empty text when nothing was reported.
  void Compile() { ASSERT_TRUE(Scripts_Compile()) << (Reported().empty() ? "" : Reported().back().message); }
};

TEST_F(CodeScript, RecursionSeesItsOwnArguments) {
  // fib(15) comes to 610 only if each recursive level keeps its own argument0; if all levels
  // shared one slot, the inner calls would overwrite the value the outer call still needs for its
  // second branch.
  AddScript("fib", "if argument0 < 2 return argument0; return fib(argument0 - 1) + fib(argument0 - 2)");
  // outer copies argument0 into a0 before inner overwrites its own argument0, so
  // string_cat(argument0, a0) gives "xx" only if outer's slot comes back unchanged after inner
  // returns.
  AddScript("outer", "a0 = argument0; inner(argument0, 1); return string_cat(argument0, a0)");
  AddScript("inner", "argument0 = 'clobbered'; return 0");
  AddScript("string_cat", "return argument0 + argument1");
  Compile();
  EXPECT_TRUE(SameValue(Value("fib(15)"), Real(610)));
  // After the inner call the outer level's arguments are back.
  EXPECT_TRUE(SameValue(Value("outer('x')"), Str("xx")));
}

TEST_F(CodeScript, MissingArgumentsReadZeroAndTheCallersSlotsComeBack) {
  // probe reads all sixteen slots through the argument array, and chr_of turns each one into 'x'
  // for a nonzero value or '0' for zero. Called with two arguments, it gives "xx" followed by
  // fourteen '0' characters.
  AddScript("probe", "r = ''; for (i = 0; i < 16; i += 1) r += chr_of(argument[i]); return r");
  AddScript("chr_of", "if argument0 == 0 return '0'; return 'x'");
  Compile();
  // The caller's slots 2 and 15 are set before the call, so the checks after it show that probe's
  // zeroed slots, and the nested chr_of calls, leave the caller's values as they were.
  ASSERT_TRUE(Run("argument2 = 'old'; argument15 = 'old'").ok);
  EXPECT_TRUE(SameValue(Value("probe(1, 1)"), Str("xx00000000000000")));
  EXPECT_TRUE(SameValue(Value("argument2"), Str("old")));
  EXPECT_TRUE(SameValue(Value("argument15"), Str("old")));
}

TEST_F(CodeScript, ResultIsTheLastAssignmentWithoutReturn) {
  // A script without return gives the last value assigned in it, so noreturn gives 'last'; nothing
  // never assigns anything and gives real 0; in appends, repeat 3 of s += 'ab' makes "ababab", so
  // += counts as an assignment.
  AddScript("noreturn", "a = 1; b = 'last'");
  AddScript("nothing", "if 0 a = 1");
  AddScript("appends", "var s; s = ''; repeat argument0 s += 'ab'");
  Compile();
  EXPECT_TRUE(SameValue(Value("noreturn()"), Str("last")));
  EXPECT_TRUE(SameValue(Value("nothing()"), Real(0)));
  EXPECT_TRUE(SameValue(Value("appends(3)"), Str("ababab")));
}

TEST_F(CodeScript, TheResultIsTheValueAssignedEvenIfTheVariableChangesLater) {
  AddScript("change_s", "global.s = 'changed'; s2 = 1");
  AddScript("grow", "global.t += 'more'; return 0");
  Compile();
  // The last assignment of the run wrote "orig"; a script called inside a
  // condition changes the variable afterwards.
  EXPECT_TRUE(SameValue(Run("global.s = 'orig'; if change_s() == 1 {}").result, Str("orig")));
  EXPECT_TRUE(SameValue(Value("global.s"), Str("changed")));
  // global.t becomes 'a' and then 'ab', which is the run's last assignment and so its result. The
  // += inside each grow call belongs to grow's own run and does not replace it, although global.t
  // ends as "abmoremore".
  EXPECT_TRUE(SameValue(Run("global.t = 'a'; global.t += 'b'; repeat 2 if grow() {}").result, Str("ab")));
  EXPECT_TRUE(SameValue(Value("global.t"), Str("abmoremore")));
}

TEST_F(CodeScript, NestedFailuresReadOutermostFirst) {
  AddScript("scr_outer", "x2 = 1;\r\nreturn scr_inner()");
  AddScript("scr_inner", "return undefined_var");
  Compile();
  TOutcome o = Run("v = scr_outer()");
  ASSERT_FALSE(o.ok);
  // Each script level adds its own "In script name:\r" heading, with the outermost first. Position
  // 8 is the column of undefined_var in "return undefined_var": seven characters for "return " and
  // then 'u'.
  EXPECT_EQ(
      o.error,
      "In script scr_outer:\rIn script scr_inner:\rError in code at line 1:\r   return undefined_var\r\r"
      "at position 8: Unknown variable undefined_var");
  CCode code("scr_outer()", true);
  ASSERT_TRUE(code.Compile());
  RValue r;
  // A failing script makes Code_Evaluate return false and sets the result to the string "ERROR".
  EXPECT_FALSE(Code_Evaluate(self, self, code, r));
  EXPECT_TRUE(SameValue(r, Str("ERROR")));
}

TEST_F(CodeScript, ACompileErrorStopsTheGameStartAndLeavesLaterScriptsUncompiled) {
  AddScript("good", "return 1");
  AddScript("bad", "x = ");
  AddScript("later", "return 2");
  // Scripts compile in order and stop at the first failure: good gets compiled, bad fails, and
  // later is never reached.
  EXPECT_FALSE(Scripts_Compile());
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].message,
            "COMPILATION ERROR in Script: bad\rError in code at line 1:\r   x = \r\rat position 4: "
            "Unexpected symbol in expression.");
  // A script compile error is fatal and asks the game to stop with an error.
  EXPECT_TRUE(Reported()[0].fatal);
  EXPECT_EQ(Game.request, kRequestErrorStop);
  EXPECT_NE(Scripts.Get(0)->code, nullptr);
  EXPECT_EQ(Scripts.Get(2)->code, nullptr);
}

TEST_F(CodeScript, RunawayRecursionIsARunErrorNotACrash) {
  AddScript("forever", "return forever(argument0 + 1)");
  AddScript("forever_local", "var a, b, c; a = 1; b = 2; c = a + b; forever_local(); return c");
  Compile();
  // forever has no base case. The executor has to turn the unbounded depth into an ordinary run
  // error instead of letting the native stack overflow.
  TOutcome o = Run("v = forever(0)");
  ASSERT_FALSE(o.ok);
  EXPECT_NE(o.error.find("Recursion too deep in script forever."), std::string::npos);
  EXPECT_EQ(o.error.rfind("In script forever:\r", 0), 0u);
  // Only the outer levels put their heading on, so the message stays short.
  EXPECT_LT(o.error.size(), 2000u);
  // forever_local also declares locals at every level, and it must fail the same way.
  EXPECT_FALSE(Run("forever_local()").ok);
  // The game goes on afterwards.
  EXPECT_TRUE(Run("v = 1").ok);
}

TEST_F(CodeScript, ExecuteStringRunsWithTheCallersInstancesAndGivesItsResult) {
  // execute_string runs for the caller's instances, so it can see zz = 4. Its result is its own
  // last assignment, q = 8, and that value then goes into r.
  TOutcome o = Run("zz = 4; r = execute_string('q = zz * 2')");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Real(8)));
  // A text that does not compile is reported and gives 0; the caller goes on.
  TOutcome bad = Run("r = execute_string('q = ') + 1; done = 1");
  ASSERT_TRUE(bad.ok) << bad.error;
  RValue r;
  ASSERT_TRUE(UserVariable(self, "r", r));
  EXPECT_TRUE(SameValue(r, Real(1)));
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].message,
            "COMPILATION ERROR in string to be executed\rError in code at line 1:\r   q = \r\r"
            "at position 4: Unexpected symbol in expression.");
  EXPECT_FALSE(Reported()[0].fatal);
  // A run error inside is reported there and the caller goes on too.
  Reported().clear();
  // A run error inside execute_string is reported once and is not passed on to the caller, whose
  // run still succeeds.
  TOutcome runFail = Run("execute_string('q = nowhere'); after = 1");
  ASSERT_TRUE(runFail.ok) << runFail.error;
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_NE(Reported()[0].message.find("Unknown variable nowhere"), std::string::npos);
  // A later error of the caller is its own, not a stale one.
  EXPECT_NE(Run("execute_string('q = '); w = nowhere2").error.find("nowhere2"), std::string::npos);
}

TEST_F(CodeScript, ExecuteFileReadsLinesEndedByCarriageReturns) {
  TScratchDir dir;
  ASSERT_FALSE(dir.Path().empty());
  std::string path = dir / "code.txt";
  {
    std::ofstream f(path, std::ios::binary);
    // The three lines end with \n, \r\n and end of file, and each is a separate statement. a1 = 1
    // and b1 = 2, so c1 = 20, which is both the run's result and r.
    f << "a1 = 1\nb1 = a1 + 1\r\nc1 = b1 * 10";
  }
  TOutcome o = Run("r = execute_file('" + path + "')");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Real(20)));
  {
    std::ofstream f(path, std::ios::binary);
    f << "a1 = 1\nb1 = (;\nc = 1";
  }
  ASSERT_TRUE(Run("execute_file('" + path + "')").ok);
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].message,
            "COMPILATION ERROR in file to be executed\rError in code at line 2:\r   b1 = (;\r\r"
            "at position 7: Unexpected symbol in expression.");
  Reported().clear();
  // A missing file is reported, but the run that called execute_file still succeeds.
  ASSERT_TRUE(Run("execute_file('" + dir / "missing.txt" + "')").ok);
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].message, "Trying to execute non-existing file.");
}

TEST_F(CodeScript, ScriptCallFromOutsideTheExecutor) {
  AddScript("sum2", "return argument0 + argument1");
  Compile();
  RValue args[2] = {Real(2), Real(40)};
  RValue result;
  // Script_Call takes the script's index, 0 here, and an argument array with its count: 2 + 40 =
  // 42.
  ASSERT_TRUE(Script_Call(0, self, self, result, args, 2));
  EXPECT_TRUE(SameValue(result, Real(42)));
  // Only index 0 exists, so index 7 fails and the result is set to the string "ERROR".
  EXPECT_FALSE(Script_Call(7, self, self, result, args, 2));
  EXPECT_TRUE(SameValue(result, Str("ERROR")));
}
}  // namespace
