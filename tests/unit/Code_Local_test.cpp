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
      "r = x",
      "x += 1",
      "x = 1; r = y",
      "r = x[3]",
      "x[2] = 1; r = x[3]",
      "x[2] = 1; r = x[1, 2]",
      "x[2] = 'a'; x[2] += 1",
      // Plain values, compound operators and strings.
      "x = 2; x *= 3; x -= 1; x /= 2; r = x",
      "x = 6; x |= 1; x &= 5; x ^= 3; r = x",
      "x = 'a'; x += 'b'; y = x; x = 'c'; r = y + x",
      "x = 'ab'; y = 3 * x; x = 0; r = y",
      "x = 1; x = 'now text'; r = x",
      "x = 'text'; x = 2; r = x + 1",
      "x = 'text'; x -= 1",
      // Arrays share storage with the plain value, as any variable's do.
      "x = 4; r = x[0] + x[0, 0]",
      "x[3] = 2; r = x + x[1] + x[3]",
      "x[1, 0] = 3; x[1] = 1; r = x[1, 0] * 10 + x[1]",
      "x[2, 3] = 'q'; x[2, 3] += 'r'; r = x[2, 3]",
      "x[2.5] = 7; r = x[2]",
      "y = 'i'; x[1] = 0; r = x[y]",
      "x[40000] = 1",
      "x[-1] = 1",
      "x[0, 31999] = 5; y = 31999; r = x[0, y]",
      // Loops over locals, as counting loops and as general ones.
      "s = 0; for (i = 0; i < 5; i += 1) { x[i] = i * i; s += x[i] } r = s",
      "s = 0; i = 10; while i > 0 { s += i; i -= 3 } r = s * 100 + i",
      "s = 0; for (i = 0; i < 4; i += 1) for (j = 0; j < 4; j += 1) x[i, j] = i - j; "
      "for (i = 0; i < 4; i += 1) for (j = 0; j < 4; j += 1) s += x[j, i] * x[i, j]; r = s",
      "s = ''; for (i = 0; i < 3; i += 1) s += 'ab'; r = s",
      "s = 0; i = 0; repeat 4 { i += 1; if i == 2 continue; s += i } r = s",
      "s = 0; switch 2 { case 2: s = 'two' } r = s",
  };
  for (const char* text : cases) ExpectLocalsAgree("x, y, s, i, j, r", text);
  // The same with uninitialised variables reading as 0.
  Options.treatUninitializedAs0 = true;
  for (const char* text : {"r = x", "x += 1; r = x", "x[3] += 2; r = x[3] + x[2] + x", "r = x[5, 5]"})
    ExpectLocalsAgree("x, r", text);
  Options.treatUninitializedAs0 = false;
}

TEST_F(CodeLocal, UnknownLocalsKeepTheirMessage) {
  EXPECT_EQ(Run("var x; r = x").error,
            "Error in code at line 1:\r   var x; r = x\r\rat position 12: Unknown variable x");
  EXPECT_EQ(Run("var x; x[2] = 1; r = x[4]").error,
            "Error in code at line 1:\r   var x; x[2] = 1; r = x[4]\r\rat position 22: Unknown variable x or "
            "array index "
            "out of bounds");
  EXPECT_EQ(Run("var x; x += 1").error,
            "Error in code at line 1:\r   var x; x += 1\r\rat position 8: Unknown variable x");
}

TEST_F(CodeLocal, LocalsShadowInstanceVariablesFromTheirDeclarationOn) {
  TOutcome o = Run("x = 5; var x; x = 1; x += self.x; self.x += 10; r = x * 100 + self.x");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Real(615)));
  RValue v;
  ASSERT_TRUE(UserVariable(self, "x", v));
  EXPECT_TRUE(SameValue(v, Real(15)));
  // local.x is the local; a second declaration changes nothing.
  o = Run("var x; x = 'a'; var x; local.x += 'b'; r = x");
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
      {"var x; o = local; o.x = 5; r = x", Real(5)},
      {"var x; x = 3; o = local; r = o.x", Real(3)},
      {"var x; o = local; o.x[2] = 4; x[2] += 1; r = o.x[2]", Real(5)},
      {"var x; o = local; o.x = 'p'; o.x += 'q'", Str("pq")},
      // A name the code never declares lives with the run's other locals.
      {"o = local; o.zz_undeclared = 2; o.zz_undeclared += 1; r = o.zz_undeclared", Real(3)},
  };
  for (const auto& c : cases) {
    TOutcome o = Run(c.text);
    ASSERT_TRUE(o.ok) << c.text << ": " << o.error;
    EXPECT_TRUE(SameValue(o.result, c.want)) << c.text << " gave " << Show(o.result);
  }
  EXPECT_NE(Run("var x; o = local; r = o.x").error.find("Unknown variable x"), std::string::npos);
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
  AddScript("word", "var w, i; w = ''; for (i = 0; i < argument0; i += 1) w += 'ab'");
  AddScript("clobber", "var k, w; k = 99; w = 'zz'; return 0");
  ASSERT_TRUE(Scripts_Compile());
  EXPECT_TRUE(SameValue(Value("rec(6)"), Real(123456)));
  TOutcome o = Run("var k, w; k = 7; w = word(2); clobber(); r = w + 'x' + word(1)");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Str("ababxab")));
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
      {"var s, t; s = 'abc'; t = s; s = 'x'", Str("x")},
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
  TOutcome o = Run("var x; x = 1; execute_string('var x; x = 2; global.seen = x'); r = x * 10 + global.seen");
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
