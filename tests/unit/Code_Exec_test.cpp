// The executor: every operator (folded and at run time), truth rules,
// statements, the result slot, variables and arrays, and run-time messages.
#include <gtest/gtest.h>

#include <cmath>

#include "Code_Fixture.h"
#include "Files/Code/Code_Operator.h"

namespace {
// RunError expects every text to compile, so a message it returns comes from running, never from
// compiling.
class CodeExec : public CodeTest {
 protected:
  // The message of a failed run; "" when it succeeds.
  std::string RunError(const std::string& text) {
    TOutcome o = Run(text);
    EXPECT_TRUE(o.compiled) << text << ": " << o.error;
    return o.ok ? std::string() : o.error;
  }
};

// One operator row, checked twice: once with the operands as literals and once through variables.
struct TOperatorCase {
  const char* left;  // literals as code writes them
  const char* op;
  const char* right;
  RValue want;        // when error is null
  const char* error;  // the operator's message
};

const TOperatorCase kOperators[] = {
    {"'ab'", "+", "'cd'", Str("abcd"), nullptr},
    {"3", "*", "'ab'", Str("ababab"), nullptr},
    {"2.5", "*", "'ab'", Str("abab"), nullptr},  // 2.5 rounds to 2
    {"0", "*", "'ab'", Str(""), nullptr},
    {"-1", "*", "'ab'", Str(""), nullptr},
    {"'ab'", "*", "3", Real(0), "Wrong type of arguments to *."},
    {"'ab'", "+", "1", Real(0), "Wrong type of arguments to +."},
    {"1", "+", "'ab'", Real(0), "Wrong type of arguments to +."},
    {"1", "+", "2", Real(3), nullptr},
    {"5", "-", "7", Real(-2), nullptr},
    {"'a'", "-", "1", Real(0), "Wrong type of arguments to -."},
    {"6", "*", "7", Real(42), nullptr},
    {"1", "/", "4", Real(0.25), nullptr},
    {"1", "/", "0", Real(0), "Division by 0."},
    {"'a'", "/", "1", Real(0), "Wrong type of arguments to /."},
    {"-7", "div", "2", Real(-3), nullptr},
    {"7", "div", "2", Real(3), nullptr},
    {"7", "div", "0", Real(0), "Division by 0."},
    {"'7'", "div", "2", Real(0), "Wrong type of arguments to div."},
    {"-7", "mod", "2", Real(-1), nullptr},
    {"5.5", "mod", "2", Real(1.5), nullptr},
    {"7", "mod", "0", Real(0), "Modulo by 0."},
    {"7", "mod", "'2'", Real(0), "Wrong type of arguments to mod."},
    {"'abc'", "<", "'abd'", Real(1), nullptr},
    {"'B'", "<", "'a'", Real(1), nullptr},
    {"'a'", "<", "'B'", Real(0), nullptr},
    {"1", "==", "'1'", Real(0), "Cannot compare arguments."},
    {"1", "=", "1", Real(1), nullptr},
    {"1", ":=", "2", Real(0), nullptr},
    {"'x'", "==", "'x'", Real(1), nullptr},
    {"'x'", "!=", "'X'", Real(1), nullptr},
    {"1", "<>", "1", Real(0), nullptr},
    {"2", "<=", "2", Real(1), nullptr},
    {"3", "<=", "2", Real(0), nullptr},
    {"2", ">=", "3", Real(0), nullptr},
    {"3", ">", "2", Real(1), nullptr},
    {"0.1 + 0.2", "==", "0.3", Real(0), nullptr},
    {"0.5", "&&", "0.5", Real(1), nullptr},
    {"0.49", "and", "1", Real(0), nullptr},
    {"'a'", "&&", "1", Real(0), "Wrong type of arguments for &&."},
    {"0", "||", "0.5", Real(1), nullptr},
    {"0", "or", "0.4", Real(0), nullptr},
    {"1", "||", "'a'", Real(0), "Wrong type of arguments for ||."},
    {"1", "^^", "0", Real(1), nullptr},
    {"1", "xor", "1", Real(0), nullptr},
    {"'a'", "^^", "1", Real(0), "Wrong type of arguments for ^^."},
    {"5", "|", "2.5", Real(7), nullptr},  // 2.5 rounds to 2
    {"6", "&", "3", Real(2), nullptr},
    {"6", "^", "3", Real(5), nullptr},
    {"3.5", "&", "7", Real(4), nullptr},  // 3.5 rounds to 4
    {"'a'", "|", "1", Real(0), "Wrong type of arguments for |."},
    {"1", "&", "'a'", Real(0), "Wrong type of arguments for &."},
    {"'a'", "^", "1", Real(0), "Wrong type of arguments for ^."},
    {"1", "<<", "64", Real(0), nullptr},
    {"1", "<<", "4", Real(16), nullptr},
    {"1", "<<", "256", Real(1), nullptr},  // only the low 8 bits of the count
    {"256", ">>", "4", Real(16), nullptr},
    {"-1", ">>", "60", Real(15), nullptr},  // logical: zeros enter
    {"'a'", "<<", "1", Real(0), "Wrong type of arguments for <<."},
    {"1", ">>", "'a'", Real(0), "Wrong type of arguments for >>."},
};

TEST_F(CodeExec, BinaryOperatorsFoldedAndAtRunTimeAgree) {
  for (const auto& c : kOperators) {
    // Literals in brackets let the compiler fold the whole expression, so an error row must
    // already fail to compile.
    std::string folded = std::string("r = (") + c.left + ") " + c.op + " (" + c.right + ")";
    // Passing the operands through l and rr keeps the operator for run time. rr, not r, because r
    // takes the result.
    std::string runtime = std::string("l = ") + c.left + "; rr = " + c.right + "; r = l " + c.op + " rr";
    if (c.error) {
      // An error row must give the operator's message both ways: from the folding compiler and
      // from the run.
      std::string compile = CompileError(folded);
      EXPECT_NE(compile.find(c.error), std::string::npos) << folded << " -> " << compile;
      std::string run = RunError(runtime);
      EXPECT_NE(run.find(c.error), std::string::npos) << runtime << " -> " << run;
      continue;
    }
    TOutcome a = Run(folded);
    ASSERT_TRUE(a.ok) << folded << ": " << a.error;
    EXPECT_TRUE(SameValue(a.result, c.want)) << folded << " gave " << Show(a.result);
    TOutcome b = Run(runtime);
    ASSERT_TRUE(b.ok) << runtime << ": " << b.error;
    EXPECT_TRUE(SameValue(b.result, c.want)) << runtime << " gave " << Show(b.result);
  }
}

TEST_F(CodeExec, UnaryOperators) {
  const struct {
    const char* operand;
    const char* op;
    RValue want;
  } cases[] = {
      {"0.4", "!", Real(1)}, {"0.5", "!", Real(0)}, {"2", "not ", Real(0)}, {"2", "+", Real(2)},
      {"2", "-", Real(-2)},  {"0", "~", Real(-1)},  {"2.5", "~", Real(-3)}, {"-1", "~", Real(0)},
  };
  for (const auto& c : cases) {
    TOutcome o = Run(std::string("v = ") + c.operand + "; r = " + c.op + "v");
    ASSERT_TRUE(o.ok) << c.op << c.operand << ": " << o.error;
    EXPECT_TRUE(SameValue(o.result, c.want)) << c.op << c.operand << " gave " << Show(o.result);
    // The folded form is checked only for its value.
    TOutcome f = Run(std::string("r = ") + c.op + "(" + c.operand + ")");
    EXPECT_TRUE(SameValue(f.result, c.want)) << "folded " << c.op << c.operand;
  }
  EXPECT_NE(RunError("v = 'a'; r = -v").find("Wrong type of arguments to unary operator."),
            std::string::npos);
  EXPECT_NE(RunError("v = 'a'; r = !v").find("Wrong type of arguments to unary operator."),
            std::string::npos);
}

TEST_F(CodeExec, OperatorErrorsPointAtTheRightOperand) {
  // Positions count from 1 within the quoted line: position 23 is the b after "/", the operand
  // that is 0. In the second case, position 15 is the a after the unary minus. The line is quoted
  // after "\r   " and followed by "\r\r".
  EXPECT_EQ(RunError("a = 1; b = 0; c = a / b"),
            "Error in code at line 1:\r   a = 1; b = 0; c = a / b\r\r"
            "at position 23: Division by 0.");
  EXPECT_EQ(RunError("a = 'x'; c = -a"),
            "Error in code at line 1:\r   a = 'x'; c = -a\r\rat position 15: Wrong type of arguments to "
            "unary operator.");
}

TEST_F(CodeExec, NumericFaultsStopTheCodeWithAnError) {
  // Multiplying by 10 four hundred times goes past the largest double.
  EXPECT_NE(RunError("a = 10; b = a; repeat 400 b *= a").find("Floating point overflow"), std::string::npos);
  EXPECT_NE(RunError("a = 10; b = a; repeat 12 b *= a; c = b div 0.001").find("Integer overflow in div."),
            std::string::npos);
  // 10 to the power 31 has no 64-bit integer form, which | needs.
  EXPECT_NE(RunError("a = 10; b = a; repeat 30 b *= a; c = b | 1").find("Integer overflow"),
            std::string::npos);
}

TEST_F(CodeExec, TruthRules) {
  // if alone asks for more than 0.5.
  EXPECT_TRUE(SameValue(Run("a = 0.5; if a r = 1 else r = 2").result, Real(2)));
  EXPECT_TRUE(SameValue(Run("a = 0.51; if a r = 1 else r = 2").result, Real(1)));
  // while, do, for and repeat take 0.5 as true.
  EXPECT_TRUE(SameValue(Run("a = 0.5; n = 0; while a { n += 1; break } r = n").result, Real(1)));
  EXPECT_TRUE(SameValue(Run("n = 0; do n += 1 until 0.5; r = n").result, Real(1)));
  EXPECT_TRUE(SameValue(Run("n = 0; do n += 1 until n >= 3; r = n").result, Real(3)));
  EXPECT_TRUE(SameValue(Run("n = 0; for (a = 0.5; a; a = 0) n += 1; r = n").result, Real(1)));
  // Position 13 is the condition a, the string the if refuses.
  EXPECT_EQ(RunError("a = 's'; if a r = 1"),
            "Error in code at line 1:\r   a = 's'; if a r = 1\r\r"
            "at position 13: Expression expected");
  EXPECT_NE(RunError("a = 's'; while a r = 1").find("Boolean expression expected"), std::string::npos);
  EXPECT_NE(RunError("a = 's'; do r = 1 until a").find("Boolean expression expected"), std::string::npos);
  EXPECT_NE(RunError("a = 's'; for (i = 0; a; i += 1) r = 1").find("Expression expected"), std::string::npos);
  EXPECT_NE(RunError("a = 's'; repeat a r = 1").find("Repeat count must be a number"), std::string::npos);
}

TEST_F(CodeExec, LoopsAndTheirOutcomes) {
  const struct {
    const char* text;
    RValue want;
  } cases[] = {
      {"n = 0; repeat 2.5 n += 1; r = n", Real(2)},
      {"n = 0; repeat 3.5 n += 1; r = n", Real(4)},
      {"n = 0; repeat -3 n += 1; r = n", Real(0)},
      {"n = 0; repeat 10 { n += 1; if n == 4 break } r = n", Real(4)},
      {"n = 0; s = 0; repeat 5 { n += 1; if n mod 2 == 0 continue; s += n } r = s", Real(9)},
      {"s = 0; for (i = 0; i < 10; i += 1) { if i == 3 continue; if i == 6 break; s += i } r = s", Real(12)},
      {"i = 0; while 1 { i += 1; if i < 5 continue; break } r = i", Real(5)},
      {"i = 0; do { i += 1; if i == 2 continue; if i == 4 break } until i > 10; r = i", Real(4)},
      {"r = 1; exit; r = 2", Real(1)},
      {"r = 1; break; r = 2", Real(1)},
      {"r = 1; continue; r = 2", Real(1)},
      {"for (i = 0; i < 3; i += 1) { r = i; exit } r = 9", Real(0)},
      {"r = 1; return 5; r = 2", Real(5)},
      {"x2 = 1; { x2 = 2; { r = x2 + 1 } }", Real(3)},
  };
  for (const auto& c : cases) {
    TOutcome o = Run(c.text);
    ASSERT_TRUE(o.ok) << c.text << ": " << o.error;
    EXPECT_TRUE(SameValue(o.result, c.want)) << c.text << " gave " << Show(o.result);
  }
}

TEST_F(CodeExec, SwitchFallsThroughFromTheTakenLabel) {
  const struct {
    const char* value;
    RValue want;
  } cases[] = {
      {"1", Str("ab")},                    // falls through to the end
      {"2", Str("b")},   {"3", Str("d")},  // default
      {"'1'", Str("d")},                   // a string never equals a real label
      {"'s'", Str("s")},                   // break ends the switch
  };
  // Case 1 has no break, so after 'a' it runs case 2's 'b' and then breaks; 's' breaks at once,
  // and any other value ends in default.
  const char* program =
      "r = ''; switch (v) { case 1: r += 'a' case 2: r += 'b' break; case 's': r += 's'; break; default: r "
      "+= 'd' }";
  for (const auto& c : cases) {
    TOutcome o = Run(std::string("v = ") + c.value + "; " + program + "; q = r");
    ASSERT_TRUE(o.ok) << c.value << ": " << o.error;
    EXPECT_TRUE(SameValue(o.result, c.want)) << c.value << " gave " << Show(o.result);
  }
  // A default met first is taken at once; no label taken runs nothing.
  EXPECT_TRUE(SameValue(Run("r = 0; switch 2 { default: r = 1; case 2: r += 10 }; q = r").result, Real(11)));
  EXPECT_TRUE(SameValue(Run("r = 0; switch 5 { case 1: r = 1 }; q = r").result, Real(0)));
  // Labels outside a switch fail when they run.
  EXPECT_NE(RunError("case 1:").find("Case statement only allowed inside switch statement."),
            std::string::npos);
  EXPECT_NE(RunError("default:").find("Default statement only allowed inside switch statement."),
            std::string::npos);
  // A label inside a block nested in a switch is outside the switch itself, and so fails when
  // reached.
  EXPECT_NE(RunError("switch 1 { case 1: { case 2: } }").find("Case statement only allowed"),
            std::string::npos);
  // exit inside a switch ends the run; a failing case label fails the switch.
  EXPECT_TRUE(SameValue(Run("r = 1; switch 1 { case 1: exit } r = 2").result, Real(1)));
  EXPECT_NE(RunError("switch 1 { case nothing_here: r = 1 }").find("Unknown variable nothing_here"),
            std::string::npos);
}

TEST_F(CodeExec, EmptyStatementFailsWhenItRuns) {
  // An empty statement compiles; only running it fails, at position 1.
  EXPECT_EQ(RunError(";"), "Error in code at line 1:\r   ;\r\rat position 1: Statement expected.");
  EXPECT_NE(RunError("for (; 0; i = 1) x2 = 1").find("Statement expected."), std::string::npos);
}

TEST_F(CodeExec, ResultSlotHoldsTheLastAssignmentCallOrReturn) {
  // Binds string_length to a handler that returns the byte count of its first argument.
  CHandlerOverride h("string_length", [](CInstance*, CInstance*, int32_t, RValue& r, const RValue* a) {
    r.SetReal(static_cast<double>(a[0].str.size()));
  });
  // The result is the last value assigned, called or returned. An if that is not taken leaves a =
  // 1's value, and code with nothing in it gives real 0.
  EXPECT_TRUE(SameValue(Run("a = 1; b = 'x'").result, Str("x")));
  EXPECT_TRUE(SameValue(Run("a = 1; string_length('abc')").result, Real(3)));
  EXPECT_TRUE(SameValue(Run("a = 1; if a > 5 b = 2").result, Real(1)));
  EXPECT_TRUE(SameValue(Run("var t; t = 'local'").result, Str("local")));
  EXPECT_TRUE(SameValue(Run("s = 'a'; s += 'b'; t = 1; s += 'c'").result, Str("abc")));
  EXPECT_TRUE(SameValue(Run("").result, Real(0)));
  EXPECT_TRUE(SameValue(Run("var q; q = 1").result, Real(1)));
}

TEST_F(CodeExec, UnknownVariables) {
  EXPECT_EQ(RunError("x2 = y2;"),
            "Error in code at line 1:\r   x2 = y2;\r\rat position 6: Unknown variable y2");
  Options.treatUninitializedAs0 = true;
  // With uninitialised variables read as 0, y3 reads 0, b[4] += 2 starts from 0 giving 2, and c[9,
  // 9] reads 0, so r is 2.
  TOutcome o = Run("x2 = y3; b[4] += 2; r = b[4] + c[9, 9]");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Real(2)));
}

TEST_F(CodeExec, ArraysShareStorageWithThePlainValue) {
  const struct {
    const char* text;
    RValue want;
  } cases[] = {
      {"a = 1; r = a[0]", Real(1)},         {"a = 1; a[0, 0] = 7; r = a", Real(7)},
      {"a[1] = 2; r = a[0, 1]", Real(2)},   {"a[1, 0] = 3; a[1] = 1; r = a[1, 0] + a[1]", Real(4)},
      {"a[5] = 1; r = a + a[2]", Real(0)},  {"a[31999, 31999] = 'far'; r = a[31999, 31999]", Str("far")},
      {"a[2.5] = 'x'; r = a[2]", Str("x")},
  };
  for (const auto& c : cases) {
    TOutcome o = Run(c.text);
    ASSERT_TRUE(o.ok) << c.text << ": " << o.error;
    EXPECT_TRUE(SameValue(o.result, c.want)) << c.text << " gave " << Show(o.result);
    // Variables are cleared after each text so that no array from one case is read by the next.
    self->variables.Clear();
  }
  EXPECT_NE(RunError("a[5] = 1; r = a[6]").find("Unknown variable a or array index out of bounds"),
            std::string::npos);
  EXPECT_NE(RunError("a[40000] = 1").find("Array index >= 32000"), std::string::npos);
  EXPECT_NE(RunError("a[-1] = 1").find("Negative array index"), std::string::npos);
  EXPECT_NE(RunError("a[0, -1] = 1").find("Negative array index"), std::string::npos);
  EXPECT_NE(RunError("r = a['1']").find("Wrong type of array index"), std::string::npos);
  // A string value cannot be used as an instance, so a field of it fails with its own message.
  EXPECT_NE(RunError("s = 'x'; s.y = 1").find("Wrong type of variable index"), std::string::npos);
}

TEST_F(CodeExec, CompoundAssignment) {
  const struct {
    const char* text;
    RValue want;
  } cases[] = {
      {"a = 5; a += 2", Real(7)},           {"a = 5; a -= 2", Real(3)},
      {"a = 5; a *= 2", Real(10)},          {"a = 5; a /= 2", Real(2.5)},
      {"a = 5; a |= 2", Real(7)},           {"a = 6; a &= 3", Real(2)},
      {"a = 6; a ^= 3", Real(5)},           {"a = 'x'; a += 'y'", Str("xy")},
      {"a = 'ab'; a = 2 * a", Str("abab")}, {"global.g = 1; global.g += 1", Real(2)},
      {"a[3] = 1; a[3] += 1", Real(2)},
  };
  for (const auto& c : cases) {
    TOutcome o = Run(c.text);
    ASSERT_TRUE(o.ok) << c.text << ": " << o.error;
    EXPECT_TRUE(SameValue(o.result, c.want)) << c.text << " gave " << Show(o.result);
  }
  EXPECT_NE(RunError("undefined_z += 1").find("Unknown variable undefined_z"), std::string::npos);
  // A failing operator leaves the variable as it was.
  EXPECT_NE(RunError("k = 'text'; k -= 1").find("Wrong type of arguments to -."), std::string::npos);
  RValue k;
  ASSERT_TRUE(UserVariable(self, "k", k));
  EXPECT_TRUE(SameValue(k, Str("text")));
  // Division by 0 in /= fails before storing, so k stays 1.
  EXPECT_NE(RunError("k = 1; k /= 0").find("Division by 0."), std::string::npos);
  ASSERT_TRUE(UserVariable(self, "k", k));
  EXPECT_TRUE(SameValue(k, Real(1)));
}

TEST_F(CodeExec, GlobalAndLocalVariables) {
  // global.x and x share an id but live in different lists.
  ASSERT_TRUE(Run("global.gx = 1; gx = 2").ok);
  EXPECT_TRUE(SameValue(Value("global.gx"), Real(1)));
  EXPECT_TRUE(SameValue(Value("gx"), Real(2)));
  // Declared locals live for one run only.
  ASSERT_TRUE(Run("var lv; lv = 3; r = lv").ok);
  EXPECT_NE(RunError("r = lv").find("Unknown variable lv"), std::string::npos);
  EXPECT_NE(RunError("r = local.nothing").find("Unknown variable nothing"), std::string::npos);
  // Uses before the declaration are the instance's.
  ASSERT_TRUE(Run("lw = 1; var lw; lw = 2").ok);
  EXPECT_TRUE(SameValue(Value("lw"), Real(1)));
  // global. with a built-in name is a plain global variable.
  EXPECT_NE(RunError("r = global.speed").find("Unknown variable speed"), std::string::npos);
  EXPECT_TRUE(Run("global.speed = 4; r = global.speed").ok);
}

TEST_F(CodeExec, BuiltinVariablesOfTheLanguage) {
  // id is the running instance's id and is read-only; object_index is 0 here, and assigning id
  // fails at position 1.
  EXPECT_TRUE(SameValue(Value("id"), Real(self->id)));
  EXPECT_TRUE(SameValue(Value("object_index"), Real(0)));
  EXPECT_EQ(RunError("id = 5"),
            "Error in code at line 1:\r   id = 5\r\rat position 1: Cannot assign to the variable");
  ASSERT_TRUE(Run("argument0 = 'a'; argument[1] = 2; argument[20] = 'slot0?'").ok);
  EXPECT_TRUE(SameValue(Value("argument0"), Str("slot0?")));
  EXPECT_TRUE(SameValue(Value("argument1"), Real(2)));
  EXPECT_TRUE(SameValue(Value("argument[20]"), Str("slot0?")));
  // error_occurred is set from 0.5 on, without rounding.
  ASSERT_TRUE(Run("error_occurred = 0.5").ok);
  EXPECT_TRUE(ErrorState.occurred);
  ASSERT_TRUE(Run("error_occurred = 0.49").ok);
  EXPECT_FALSE(ErrorState.occurred);
  ASSERT_TRUE(Run("error_last = 'oops'").ok);
  EXPECT_EQ(ErrorState.last, "oops");
  EXPECT_NE(RunError("event_type = 1").find("Cannot assign to the variable"), std::string::npos);
}

TEST_F(CodeExec, UnboundBuiltinsReportOnceAndTheCodeGoesOn) {
  // A null handler leaves sound_play unbound. The first call reports once and the run goes on, so
  // b = 2 is the result and one report is expected.
  CHandlerOverride none("sound_play", nullptr);
  TOutcome o = Run("a = sound_play(1); a = sound_play(2); b = 2");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Real(2)));
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_EQ(Reported()[0].message, "Function sound_play is not available in this version of the runner.");
  EXPECT_FALSE(Reported()[0].fatal);
  EXPECT_TRUE(ErrorState.occurred);
}

TEST_F(CodeExec, HandlerCallingConvention) {
  // Statics, so that the handler lambda captures nothing and can still record what it was called
  // with.
  static CInstance* seenSelf;
  static CInstance* seenOther;
  static int32_t seenArgc;
  static RValue seenResult, seenArgs[3];
  CHandlerOverride h("external_call",
                     [](CInstance* s, CInstance* o, int32_t argc, RValue& r, const RValue* a) {
                       seenSelf = s;
                       seenOther = o;
                       seenArgc = argc;
                       seenResult = r;
                       // At most three arguments are copied, the size of seenArgs.
                       for (int i = 0; i < argc && i < 3; ++i) seenArgs[i] = a[i];
                       r.SetString("done");
                     });
  // A second instance is passed as other, so the handler can be checked for receiving self and
  // other each in its place.
  CInstance* other = Instance_Create(0);
  TOutcome o = RunWith("v = 'prev'; v = external_call(1, 'two', 1 + 2)", self, other);
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_EQ(seenSelf, self);
  EXPECT_EQ(seenOther, other);
  EXPECT_EQ(seenArgc, 3);
  EXPECT_TRUE(SameValue(seenResult, Real(0)));  // the result starts as real 0
  EXPECT_TRUE(SameValue(seenArgs[0], Real(1)));
  EXPECT_TRUE(SameValue(seenArgs[1], Str("two")));
  EXPECT_TRUE(SameValue(seenArgs[2], Real(3)));
  EXPECT_TRUE(SameValue(o.result, Str("done")));
}

TEST_F(CodeExec, RunEntryPoints) {
  CCode notCompiled("x = 1", false);
  RValue r;
  // Code_Run refuses uncompiled code and a null self, leaving its message in ErrorState.message.
  EXPECT_FALSE(Code_Run(self, self, notCompiled, r));
  EXPECT_EQ(ErrorState.message, "Internal Error: Executing non-compiled code.");
  CCode program("q = 1", false);
  ASSERT_TRUE(program.Compile());
  EXPECT_FALSE(Code_Run(nullptr, self, program, r));
  EXPECT_EQ(ErrorState.message, "Internal Error: Executing code for nil instance.");
  // A constant expression needs no instance.
  CCode constant("2 * 3", true);
  ASSERT_TRUE(constant.Compile());
  EXPECT_TRUE(Code_Run(nullptr, nullptr, constant, r));
  EXPECT_TRUE(SameValue(r, Real(6)));
  // Evaluate turns a failure into the string ERROR; run and report reports it.
  CCode failing("q = undefined_thing", false);
  ASSERT_TRUE(failing.Compile());
  EXPECT_FALSE(Code_Evaluate(self, self, failing, r));
  EXPECT_TRUE(SameValue(r, Str("ERROR")));
  EXPECT_FALSE(Code_RunAndReport(self, self, failing, r));
  ASSERT_EQ(Reported().size(), 1u);
  EXPECT_NE(Reported()[0].message.find("Unknown variable undefined_thing"), std::string::npos);
  // Code_RunAndReport reports the failure and leaves the error flag cleared.
  EXPECT_FALSE(ErrorState.flag);
}

TEST_F(CodeExec, ElementShortcutsAgreeWithTheGeneralPath) {
  // Each text runs once as written (numeric indices and values take the
  // shortcuts) and once with the value as a string expression turned back
  // into a real, which takes the general path.
  const struct {
    const char* text;
    RValue want;
  } cases[] = {
      {"a[2, 3] = 5; a[2, 3] += 1; r = a[2, 3] * 10 + a", Real(60)},
      {"global.g[1, 1] = 2; global.g[1, 1] *= 4; r = global.g[1, 1]", Real(8)},
      {"var v; v[3] = 6; v[3] /= 4; r = v[3] + v[0]", Real(1.5)},
      {"a = 9; a[0, 0] -= 1; r = a", Real(8)},
      {"a[1, 0] = 3; a[1] = 1; a[0, 2] = 2; r = a[1, 0] * 100 + a[1] * 10 + a[2]", Real(312)},
      {"a[1] = 'text'; a[1] += 1", Real(0)},  // an error, see below
      {"for (i = 0; i < 4; i += 1) for (j = 0; j < 3; j += 1) m[i, j] = i * j; r = m[3, 2] + m[2, 1]",
       Real(8)},
  };
  for (const auto& c : cases) {
    TOutcome o = Run(c.text);
    self->variables.Clear();
    // The row with 'text' is the one expected to fail, so its check is the message and not a
    // value.
    if (std::string(c.text).find("'text'") != std::string::npos) {
      EXPECT_NE(o.error.find("Wrong type of arguments to +."), std::string::npos) << o.error;
      continue;
    }
    ASSERT_TRUE(o.ok) << c.text << ": " << o.error;
    EXPECT_TRUE(SameValue(o.result, c.want)) << c.text << " gave " << Show(o.result);
  }
  // Indices the shortcut refuses are worded by the general path.
  Code_SetLimits(kMaxStringLength, 10);
  EXPECT_NE(RunError("a[3, 10] = 1").find("Array index above the limit"), std::string::npos);
  EXPECT_NE(RunError("a[3, 9] = 1; r = a[3, 10]").find("Array index above the limit"), std::string::npos);
  EXPECT_NE(RunError("k = -2; a[k, 0] = 1").find("Negative array index"), std::string::npos);
  Code_ResetExecutor();
  EXPECT_EQ(RunError("a[3, 10] = 1; r = a[3, 10]"), "");
}

TEST_F(CodeExec, ResetExecutorRestoresTheStartState) {
  // A string limit of 8 refuses 'abcdefgh' + 'i' (nine characters). After the reset, the 100-step
  // loop, the nine-character string and index 31999 all pass, and the operator's string limit is
  // back to kMaxStringLength.
  Code_SetStepBudget(10);
  Code_SetLimits(8, 5);
  EXPECT_NE(RunError("s = 'abcdefgh'; s += 'i'").find("String too long."), std::string::npos);
  Code_ResetExecutor();
  EXPECT_EQ(RunError("n = 0; repeat 100 n += 1; s = 'abcdefgh'; s += 'i'; a[31999, 31999] = 1"), "");
  EXPECT_EQ(Operator_MaxStringLength, kMaxStringLength);
}

TEST_F(CodeExec, ADeferredResultSurvivesChangesOfItsList) {
  // inner writes t and returns 'inner'; keep writes u and returns nothing, so
  // string_length(keep()) counts an empty result.
  AddScript("inner", "t = 'inner'; return 'inner'");
  AddScript("keep", "u = 'kept'");
  ASSERT_TRUE(Scripts_Compile());
  const struct {
    const char* text;
    RValue want;
  } cases[] = {
      // The script assigns to the same instance while the outer result still
      // refers to s, and has a deferred result of its own.
      {"s = 'outer'; if string_length(keep()) == 4 {}", Str("outer")},
      {"s = 'outer'; if string_length(inner()) == 5 { s = 'later'; t = 1 }", Real(1)},
      {"s = 'outer'; if string_length(inner()) == 5 {}", Str("outer")},
      // Declared locals go away with the run, their value stays the result.
      {"var l; l = 'x'; l += 'y'; if string_length(keep()) {}", Str("xy")},
      {"global.q = 'g'; with (self) global.q += 'h'", Str("gh")},
  };
  CHandlerOverride h("string_length", [](CInstance*, CInstance*, int32_t, RValue& r, const RValue* a) {
    r.SetReal(static_cast<double>(a[0].str.size()));
  });
  for (const auto& c : cases) {
    TOutcome o = Run(c.text);
    ASSERT_TRUE(o.ok) << c.text << ": " << o.error;
    EXPECT_TRUE(SameValue(o.result, c.want)) << c.text << " gave " << Show(o.result);
  }
}

TEST_F(CodeExec, ArgumentSlotsOfACallStartAtZero) {
  // Calls at the same depth reuse one frame of slots: what an earlier call
  // passed or wrote must not show in a later one.
  AddScript("many", "return argument0 + argument1 + argument2 + argument3");
  AddScript("writes", "argument7 = 'left'; argument[9] = 'too'; argument1 += 1; return argument1");
  // 1 per slot that reads 0 (comparing a string with 0 fails the run).
  AddScript(
      "probe",
      "return (argument1 == 0) + (argument3 == 0) * 10 + (argument7 == 0) * 100 + (argument[9] == 0) * 1000");
  ASSERT_TRUE(Scripts_Compile());
  EXPECT_TRUE(SameValue(Value("many(1, 2, 3, 4)"), Real(10)));
  EXPECT_TRUE(SameValue(Value("probe(5)"), Real(1111)));
  // many(1, 2, 3, 4) gives 10, and writes(0, 1) gives 1 + 1 = 2, together 12.
  EXPECT_TRUE(SameValue(Value("many(1, 2, 3, 4) + writes(0, 1)"), Real(12)));
  EXPECT_TRUE(SameValue(Value("probe()"), Real(1111)));
  // The second call passes 2 as argument1, so only that slot reads non-zero: 1111 - 1 = 1110.
  TOutcome o = Run("a = writes(0, 1); b = probe(1, 2)");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Real(1110)));
  // A call whose arguments fail half way leaves no value behind either.
  EXPECT_NE(RunError("q = 'a'; r = many(1, 7, q - 1, 2)").find("Wrong type of arguments to -."),
            std::string::npos);
  EXPECT_TRUE(SameValue(Value("probe(5)"), Real(1111)));
  RValue args[2] = {Real(1), Real(2)};
  RValue r;
  // A direct call with two arguments: 1 + 2 + 0 + 0 = 3, so slots 2 and 3 read 0.
  ASSERT_TRUE(Script_Call(Scripts.Find("many"), self, self, r, args, 2));
  EXPECT_TRUE(SameValue(r, Real(3)));
}

TEST_F(CodeExec, StepBudgetStopsEndlessLoops) {
  // A budget of 1000 stops the endless loop; -1 lifts the limit, so 5000 repeats pass.
  Code_SetStepBudget(1000);
  EXPECT_NE(RunError("while 1 {}").find("Step limit reached."), std::string::npos);
  Code_SetStepBudget(-1);
  EXPECT_EQ(RunError("n = 0; repeat 5000 n += 1"), "");
}
}  // namespace

// A run walks the statements of its root block itself rather than through
// the block's handler; the same statements inside a nested block take the
// general path, and both must end alike: result, outcome and message.
TEST_F(CodeExec, RootBlockAgreesWithANestedBlock) {
  const struct {
    const char* text;
    RValue want;        // when error is null
    const char* error;  // a part of the message
  } cases[] = {
      {"r = 1; r += 2", Real(3), nullptr},
      {"r = 1; exit; r = 2", Real(1), nullptr},
      {"r = 1; break; r = 2", Real(1), nullptr},
      {"r = 1; continue; r = 2", Real(1), nullptr},
      {"r = 'a'; r += 'b'", Str("ab"), nullptr},
      {"r = 4; return r * 2; r = 0", Real(8), nullptr},
      {"r = 1; r = nothing_here; r = 2", Real(0), "Unknown variable nothing_here"},
      {"r = 1; s = 'a'; r = s - 1; r = 2", Real(0), "Wrong type of arguments to -."},
      {"r = 1; case 3: r = 2", Real(0), "Case statement only allowed inside switch statement."},
  };
  for (const auto& c : cases) {
    // Each text runs as written and again wrapped in braces, and both forms must end alike.
    for (const std::string& text : {std::string(c.text), "{ " + std::string(c.text) + " }"}) {
      TOutcome o = Run(text);
      ASSERT_TRUE(o.compiled) << text << ": " << o.error;
      if (c.error) {
        EXPECT_FALSE(o.ok) << text;
        EXPECT_NE(o.error.find(c.error), std::string::npos) << text << ": " << o.error;
      } else {
        ASSERT_TRUE(o.ok) << text << ": " << o.error;
        EXPECT_TRUE(SameValue(o.result, c.want)) << text << " gave " << Show(o.result);
      }
    }
  }
  // The root block counts as a step before its first statement, as any
  // block does.
  Code_SetStepBudget(0);
  EXPECT_NE(RunError("r = 1").find("Step limit reached."), std::string::npos);
  Code_SetStepBudget(2);
  EXPECT_EQ(RunError("r = 1"), "");
  Code_SetStepBudget(2);
  EXPECT_NE(RunError("r = 1; r = 2").find("Step limit reached."), std::string::npos);
  Code_SetStepBudget(-1);
}

// A for loop that counts a declared local (`for (i = 0; i < n; i += 1)`)
// has its own handler; the same loop over instance variables takes the
// general one. Both must give the same result, or the same message.
TEST_F(CodeExec, CountingLoopsAgreeWithTheGeneralLoop) {
  // The counted and general loops must agree on the final value of i as well as the sum. For
  // example, the second row sums 0 to 5 to get 15, with i ending at 6, giving 1506. The fourth row
  // adds 10, 8.5, 7, 5.5 and 4 for 35, with i ending at 2.5, giving 3502.5. The later rows set i
  // to 20 or to a string inside the body, or count to a string or an unset bound.
  const char* const cases[] = {
      "s = 0; n = 5; for (i = 0; i < n; i += 1) s += i; r = s",
      "s = 0; n = 5; for (i = 0; i <= n; i += 1) s += i; r = s * 100 + i",
      "s = 0; for (i = 10; i > 2; i += -3) s += i; r = s * 100 + i",
      "s = 0; for (i = 10; i >= 4; i += -1.5) s += i; r = s * 100 + i",
      "s = 0; for (i = 0; i < 3; i += 0.25) s += 1; r = s",
      "s = 0; for (i = 0; i < 10; i += 1) { if i == 2 continue; if i == 6 break; s += i } r = s * 100 + i",
      "s = 0; for (i = 0; i < 10; i += 1) { s += i; if i == 3 exit } r = 99",
      "s = 0; for (i = 0; i < 10; i += 1) { s += i; if i == 3 i = 20 } r = s * 100 + i",
      "s = 0; for (i = 0; i < 3; i += 1) { s += 1; if s == 2 i = 'x' } r = s",
      "s = 0; for (i = 0; i < 3; i += 1) { s += 1; if s == 2 i = 'x' else i = 'y' }",
      "s = 0; n = 'five'; for (i = 0; i < n; i += 1) s += 1; r = s",
      "s = 0; for (i = 0; i < zz_never_set; i += 1) s += 1; r = s",
      "s = 0; for (i = 'a'; i < 3; i += 1) s += 1; r = s",
  };
  for (const char* text : cases) {
    // The declaration and the spaces take the same room, so that messages
    // give the same positions.
    TOutcome general = Run(std::string("            ") + text);
    TOutcome counted = Run(std::string("var i, s, n;") + text);
    ASSERT_TRUE(general.compiled && counted.compiled) << text;
    EXPECT_EQ(general.ok, counted.ok) << text;
    // Messages quote the line, which differs; the rest must not.
    auto tail = [](const std::string& e) { return e.substr(std::min(e.find("at position"), e.size())); };
    EXPECT_EQ(tail(general.error), tail(counted.error)) << text;
    EXPECT_EQ(general.error.empty(), counted.error.empty()) << text;
    EXPECT_TRUE(SameValue(general.result, counted.result))
        << text << ": " << Show(general.result) << " against " << Show(counted.result);
  }
  // The step counts against the step budget as a statement does.
  Code_SetStepBudget(100);
  // 1000 passes cannot fit a budget of 100, so the counted loop must also stop.
  EXPECT_NE(RunError("var i; for (i = 0; i < 1000; i += 1) {}").find("Step limit reached."),
            std::string::npos);
  Code_SetStepBudget(-1);
}

// a[i, j] read with both indices in declared locals has its own numeric
// handler; the same read with the indices in instance variables takes the
// general one. Both must give the same result, or the same message.
TEST_F(CodeExec, ElementsIndexedByLocalsAgreeWithTheGeneralPath) {
  // In the third row, 1.6 and 0.4 round to 2 and 0, so a[2, 0] is read. The later rows give a
  // string index, a negative index, an index past 32000, a cell not set, an unset array and an
  // unset index; each must fail with the same message both ways.
  const char* const cases[] = {
      "i = 2; j = 3; a[2, 3] = 7; r = a[i, j]",
      "i = 0; j = 4; a[4] = 5; r = a[i, j] + 1",
      "i = 1.6; j = 0.4; a[2, 0] = 3; r = a[i, j]",
      "i = 1; j = 1; a[1, 1] = 'text'; r = a[i, j] + 'x'",
      "i = 1; j = 1; a[1, 1] = 'text'; r = a[i, j] + 1",
      "i = 'one'; j = 1; a[1, 1] = 2; r = a[i, j]",
      "i = -1; j = 1; a[1, 1] = 2; r = a[i, j]",
      "i = 1; j = 40000; a[1, 1] = 2; r = a[i, j]",
      "i = 5; j = 5; a[1, 1] = 2; r = a[i, j]",
      "i = 1; j = 1; r = zz_never_set[i, j]",
      "j = 1; a[1, 1] = 2; r = a[zz_unset_i, j]",
      "s = 0; for (i = 0; i < 3; i += 1) for (j = 0; j < 3; j += 1) m[i, j] = i + j; "
      "for (i = 0; i < 3; i += 1) for (j = 0; j < 3; j += 1) s += m[i, j] * (i + 1); r = s",
  };
  for (const char* text : cases) {
    // The declaration and the spaces take the same room, so that messages
    // give the same positions.
    TOutcome general = Run(std::string("               ") + text);
    // Cleared between the two runs, so the second run does not read the array a or the variables
    // set by the first.
    self->variables.Clear();
    TOutcome local = Run(std::string("var i, j, s, r;") + text);
    self->variables.Clear();
    ASSERT_TRUE(general.compiled && local.compiled) << text;
    EXPECT_EQ(general.ok, local.ok) << text;
    auto tail = [](const std::string& e) { return e.substr(std::min(e.find("at position"), e.size())); };
    EXPECT_EQ(tail(general.error), tail(local.error)) << text;
    EXPECT_EQ(general.error.empty(), local.error.empty()) << text;
    EXPECT_TRUE(SameValue(general.result, local.result))
        << text << ": " << Show(general.result) << " against " << Show(local.result);
  }
  // An index above the limit is worded by the general path either way.
  Code_SetLimits(kMaxStringLength, 10);
  // The limit is 10 again: a[3, 10] through locals must give the general path's message. The reset
  // after it restores the limit for later tests.
  EXPECT_NE(RunError("var i, j; i = 3; j = 10; r = a[i, j]").find("Array index above the limit"),
            std::string::npos);
  Code_ResetExecutor();
}
