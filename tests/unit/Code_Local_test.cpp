// Declared locals: each run keeps them in slots of its own, found by
// position. They must behave as variables of a list of their own: unknown
// until assigned, arrays, shadowing, with blocks, recursion, owners computed
// at run time, and a string result that stays right when its local changes
// or the run ends.
#include <gtest/gtest.h>

#include "Code_Fixture.h"

namespace {
class CodeLocal : public CodeTest {
 protected:
  // The same program with its variables declared as locals, and as
  // instance variables: both must give the same result, or the same
  // message at the same position.
  void ExpectLocalsAgree(const std::string& names, const std::string& text) {
    std::string declaration = "var " + names + ";";
    TOutcome general = Run(std::string(declaration.size(), ' ') + text);
    self->variables.Clear();
    TOutcome local = Run(declaration + text);
    self->variables.Clear();
    ASSERT_TRUE(general.compiled && local.compiled) << text << ": " << local.error;
    EXPECT_EQ(general.ok, local.ok) << text << ": " << general.error << " / " << local.error;
    // Messages quote the line, which differs; the rest must not.
    auto tail = [](const std::string& e) { return e.substr(std::min(e.find("at position"), e.size())); };
    EXPECT_EQ(tail(general.error), tail(local.error)) << text;
    EXPECT_TRUE(SameValue(general.result, local.result))
        << text << ": " << Show(general.result) << " against " << Show(local.result);
  }
};

TEST_F(CodeLocal, LocalsBehaveAsInstanceVariablesWithinARun) {
  const char* const cases[] = {
      // Reading, or changing, before the first assignment.
      "r = xv",
      "xv += 1",
      "xv = 1; r = yv",
      "r = xv[3]",
      "xv[2] = 1; r = xv[3]",
      "xv[2] = 1; r = xv[1, 2]",
      "xv[2] = 'a'; xv[2] += 1",
      // Plain values, compound operators and strings.
      "xv = 2; xv *= 3; xv -= 1; xv /= 2; r = xv",
      "xv = 6; xv |= 1; xv &= 5; xv ^= 3; r = xv",
      "xv = 'a'; xv += 'b'; yv = xv; xv = 'c'; r = yv + xv",
      "xv = 'ab'; yv = 3 * xv; xv = 0; r = yv",
      "xv = 1; xv = 'now text'; r = xv",
      "xv = 'text'; xv = 2; r = xv + 1",
      "xv = 'text'; xv -= 1",
      // Arrays share storage with the plain value, as any variable's do.
      "xv = 4; r = xv[0] + xv[0, 0]",
      "xv[3] = 2; r = xv + xv[1] + xv[3]",
      "xv[1, 0] = 3; xv[1] = 1; r = xv[1, 0] * 10 + xv[1]",
      "xv[2, 3] = 'q'; xv[2, 3] += 'r'; r = xv[2, 3]",
      "xv[2.5] = 7; r = xv[2]",
      "yv = 'i'; xv[1] = 0; r = xv[yv]",
      "xv[40000] = 1",
      "xv[-1] = 1",
      "xv[0, 31999] = 5; yv = 31999; r = xv[0, yv]",
      // Loops over locals, as counting loops and as general ones.
      "s = 0; for (i = 0; i < 5; i += 1) { xv[i] = i * i; s += xv[i] } r = s",
      "s = 0; i = 10; while i > 0 { s += i; i -= 3 } r = s * 100 + i",
      "s = 0; for (i = 0; i < 4; i += 1) for (j = 0; j < 4; j += 1) xv[i, j] = i - j; "
      "for (i = 0; i < 4; i += 1) for (j = 0; j < 4; j += 1) s += xv[j, i] * xv[i, j]; r = s",
      "s = ''; for (i = 0; i < 3; i += 1) s += 'ab'; r = s",
      "s = 0; i = 0; repeat 4 { i += 1; if i == 2 continue; s += i } r = s",
      "s = 0; switch 2 { case 2: s = 'two' } r = s",
  };
  for (const char* text : cases) ExpectLocalsAgree("xv, yv, s, i, j, r", text);
  // The same with uninitialised variables reading as 0.
  Options.treatUninitializedAs0 = true;
  for (const char* text : {"r = xv", "xv += 1; r = xv", "xv[3] += 2; r = xv[3] + xv[2] + xv", "r = xv[5, 5]"})
    ExpectLocalsAgree("xv, r", text);
  Options.treatUninitializedAs0 = false;
}

TEST_F(CodeLocal, UnknownLocalsKeepTheirMessage) {
  EXPECT_EQ(Run("var xv; r = xv").error,
            "Error in code at line 1:\r   var xv; r = xv\r\rat position 13: Unknown variable xv");
  EXPECT_EQ(
      Run("var xv; xv[2] = 1; r = xv[4]").error,
      "Error in code at line 1:\r   var xv; xv[2] = 1; r = xv[4]\r\rat position 24: Unknown variable xv or "
      "array index "
      "out of bounds");
  EXPECT_EQ(Run("var xv; xv += 1").error,
            "Error in code at line 1:\r   var xv; xv += 1\r\rat position 9: Unknown variable xv");
}

TEST_F(CodeLocal, LocalsShadowInstanceVariablesFromTheirDeclarationOn) {
  TOutcome o = Run("xv = 5; var xv; xv = 1; xv += self.xv; self.xv += 10; r = xv * 100 + self.xv");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Real(615)));
  RValue v;
  ASSERT_TRUE(UserVariable(self, "xv", v));
  EXPECT_TRUE(SameValue(v, Real(15)));
  // local.xv is the local; a second declaration changes nothing.
  o = Run("var xv; xv = 'a'; var xv; local.xv += 'b'; r = xv");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Str("ab")));
  // Locals belong to one run only: the next run does not see them, and a
  // local never written leaves the instance variable alone.
  EXPECT_NE(Run("r = x2_never").error.find("Unknown variable x2_never"), std::string::npos);
  ASSERT_TRUE(Run("var q; q = 3").ok);
  EXPECT_FALSE(UserVariable(self, "q", v));
  EXPECT_NE(Run("r = q").error.find("Unknown variable q"), std::string::npos);
}

TEST_F(CodeLocal, AnOwnerComputedAsLocalReachesTheSameLocals) {
  const struct {
    const char* text;
    RValue want;
  } cases[] = {
      {"var xv; o = local; o.xv = 5; r = xv", Real(5)},
      {"var xv; xv = 3; o = local; r = o.xv", Real(3)},
      {"var xv; o = local; o.xv[2] = 4; xv[2] += 1; r = o.xv[2]", Real(5)},
      {"var xv; o = local; o.xv = 'p'; o.xv += 'q'", Str("pq")},
      // A name the code never declares lives with the run's other locals.
      {"o = local; o.zz_undeclared = 2; o.zz_undeclared += 1; r = o.zz_undeclared", Real(3)},
  };
  for (const auto& c : cases) {
    TOutcome o = Run(c.text);
    ASSERT_TRUE(o.ok) << c.text << ": " << o.error;
    EXPECT_TRUE(SameValue(o.result, c.want)) << c.text << " gave " << Show(o.result);
  }
  EXPECT_NE(Run("var xv; o = local; r = o.xv").error.find("Unknown variable xv"), std::string::npos);
  RValue v;
  EXPECT_FALSE(UserVariable(self, "zz_undeclared", v));
}

TEST_F(CodeLocal, WithBlocksKeepTheLocalsOfTheRun) {
  CInstance* second = Instance_Create(0);
  second->variables.Set(Variable_Id("k"), 0, RValue(100.0));
  self->variables.Set(Variable_Id("k"), 0, RValue(1000.0));
  // Inside with, k is still the local; unqualified names of instances are
  // the visited instance's.
  std::string text = "var k; k = 1; with (" + std::to_string(second->id) +
                     ") { k += 2; w = k; with (other) { k *= 10; w2 = k } k += 1 } r = k";
  TOutcome o = Run(text);
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Real(31)));
  RValue v;
  ASSERT_TRUE(UserVariable(second, "w", v));
  EXPECT_TRUE(SameValue(v, Real(3)));
  ASSERT_TRUE(UserVariable(self, "w2", v));
  EXPECT_TRUE(SameValue(v, Real(30)));
  ASSERT_TRUE(UserVariable(second, "k", v));
  EXPECT_TRUE(SameValue(v, Real(100)));
  ASSERT_TRUE(UserVariable(self, "k", v));
  EXPECT_TRUE(SameValue(v, Real(1000)));
  // A local declared inside a with block is a local of the run as well.
  o = Run("with (" + std::to_string(second->id) + ") { var m; m = 'in' } r = m");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Str("in")));
}

TEST_F(CodeLocal, EveryScriptCallHasLocalsOfItsOwn) {
  // Each level keeps its k and s while the deeper levels use theirs.
  AddScript("rec", "var k, s; k = argument0; if k <= 0 return 0; s = rec(k - 1); return s * 10 + k");
  // The result of a script may be held in one of its locals when it ends.
  AddScript("word", "var w; w = ''; repeat argument0 w += 'ab'");
  AddScript("clobber", "var k, w; k = 99; w = 'zz'; return 0");
  ASSERT_TRUE(Scripts_Compile());
  EXPECT_TRUE(SameValue(Value("rec(6)"), Real(123456)));
  TOutcome o = Run("var k, w; k = 7; w = word(2); clobber(); r = w + 'xv' + word(1)");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Str("ababxvab")));
  o = Run("var k; k = 'mine'; clobber(); word(3)");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Str("ababab")));
  o = Run("var k; k = 'mine'; clobber(); r = k");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Str("mine")));
}

TEST_F(CodeLocal, AStringResultInALocalStaysRight) {
  const struct {
    const char* text;
    RValue want;
  } cases[] = {
      // The run ends with its result held in a local.
      {"var s; s = 'abc'", Str("abc")},
      {"var s; s = 'a'; s += 'bc'", Str("abc")},
      {"var a; a[3] = 'el'", Str("el")},
      {"var a; a[1, 2] = 'e'; a[1, 2] += 'l'", Str("el")},
      // A statement that assigns nothing leaves it there.
      {"var s; s = 'abc'; if 0 s = 1", Str("abc")},
      {"var s, i; s = 'abc'; repeat 0 i = 1", Str("abc")},
      // Reassigned, the local no longer holds the result; nor do other
      // variables that took its value.
      {"var s, t; s = 'abc'; t = s; s = 'xv'", Str("xv")},
      {"var s, t; s = 'abc'; t = s; s += 'd'; r = t", Str("abc")},
      {"var s; s = 'abc'; s = 5", Real(5)},
      {"var s; s = 'abc'; s[4] = 'big'; s[5000] = 'grown'; r = s + s[4]", Str("abcbig")},
      {"var a; a[2] = 'one'; a[3000] = 'two'", Str("two")},
      {"var s; s = 'abc'; self.s = s; s = 'd'; r = self.s", Str("abc")},
      {"var s; s = 'abc'; return s", Str("abc")},
      {"var s; s = 'abc'; exit", Str("abc")},
      {"var s; s = 'abc'; with (self) { s += 'w' }", Str("abcw")},
  };
  for (const auto& c : cases) {
    TOutcome o = Run(c.text);
    ASSERT_TRUE(o.ok) << c.text << ": " << o.error;
    EXPECT_TRUE(SameValue(o.result, c.want)) << c.text << " gave " << Show(o.result);
  }
  // A failing statement after it does not disturb the message.
  EXPECT_NE(Run("var s; s = 'abc'; s -= 1").error.find("Wrong type of arguments to -."), std::string::npos);
}

TEST_F(CodeLocal, ExpressionsAndNestedRunsHaveTheirOwnLocals) {
  // execute_string compiles and runs other code: its locals are its own.
  TOutcome o =
      Run("var xv; xv = 1; execute_string('var xv; xv = 2; global.seen = xv'); r = xv * 10 + global.seen");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Real(12)));
  // Code without locals runs with none.
  CCode code("a_plain = 1", false);
  ASSERT_TRUE(code.Compile());
  EXPECT_TRUE(code.localIds.empty());
  CCode declared("var p, q; p = 1; q = p; local.p += q; o = local; o.p = 2", false);
  ASSERT_TRUE(declared.Compile());
  EXPECT_EQ(declared.localIds.size(), 2u);
}
}  // namespace
