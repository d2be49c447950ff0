// The compiler: parse rules, compile error messages with their positions,
// the final pass (locals, fixed owners, folding) and nesting limits.
#include <gtest/gtest.h>

#include "Code_Fixture.h"
#include "Files/Code/Code_Lexer.h"

namespace {
// Tree compiles text and expects success, then returns the code so tests can inspect root, mode
// and constant. Shape prints a tree as text.
class CodeParser : public CodeTest {
 protected:
  // The tree of a compiled program, for shape checks.
  std::unique_ptr<CCode> Tree(const std::string& text, bool expression = false) {
    auto code = std::make_unique<CCode>(text, expression);
    // On failure the code is still returned, and ErrorState.message explains why.
    EXPECT_TRUE(code->Compile()) << text << ": " << ErrorState.message;
    return code;
  }

  // Node kinds and operator codes, positions left out.
  static std::string Shape(const RToken& n) {
    // Works recursively. A constant adds "=value", a fixed variable adds "@owner", and binary,
    // unary and assign nodes add ":index". Children follow in parentheses. For example, "x |= 4"
    // gives 1000(101:114(8@-6 5=4.000000)).
    std::string s = std::to_string(n.kind);
    if (n.kind == kNodeConstant) s += "=" + Show(n.value);
    if (n.kind == kNodeFixedVariable) s += "@" + std::to_string(n.owner);
    if (n.kind == kNodeBinary || n.kind == kNodeUnary || n.kind == kNodeAssign)
      s += ":" + std::to_string(n.index);
    if (n.children.empty()) return s;
    s += "(";
    for (size_t i = 0; i < n.children.size(); ++i) s += (i ? " " : "") + Shape(n.children[i]);
    return s + ")";
  }
};

// The composed message ends with "at position N: message" for programs.
struct TErrorCase {
  const char* text;
  const char* tail;
};

// Errors found while folding point at the right operand. In "x = 'a' - 1" that is the 1 at column
// 11, and in "x = 1/0" the 0 at column 7. At the end of the text, the last column is reported:
// "if" gives 2 and "return" gives 6.
const TErrorCase kProgramErrors[] = {
    {"{ x = 1 } y = 2", "at position 11: Program ends before end of the code."},
    {"{ x = 1 };", "at position 10: Program ends before end of the code."},
    {"x = 1/0", "at position 7: Division by 0."},
    {"x = 'a' - 1", "at position 11: Wrong type of arguments to -."},
    {"x = -'a'", "at position 6: Wrong type of arguments to unary operator."},
    {"x = 'a' * 2", "at position 11: Wrong type of arguments to *."},
    {"x = 1 < 'a'", "at position 9: Cannot compare arguments."},
    {"x = 7 mod 0", "at position 11: Modulo by 0."},
    {"a[1,2,3] = 0", "at position 7: Only 1- and 2-dimensional arrays are supported."},
    {"var speed", "at position 5: Cannot redeclare a builtin variable."},
    {"var self", "at position 5: Variable name expected."},
    {"x = ", "at position 4: Unexpected symbol in expression."},
    {"x = )", "at position 5: Unexpected symbol in expression."},
    {"do x = 1", "at position 8: Keyword until expected."},
    {"for i = 0", "at position 5: Symbol ( expected."},
    {"for (i = 0; i < 3; i += 1 y = 1", "at position 27: Symbol ) expected."},
    {"switch x y = 1", "at position 10: Symbol { expected."},
    {"switch x { case 1: y = 1", "at position 24: Symbol } expected."},
    {"case 1 y = 1", "at position 8: Symbol : expected."},
    {"default y = 1", "at position 9: Symbol : expected."},
    {"{ x = 1", "at position 7: Symbol } expected."},
    {"x + 1", "at position 3: Assignment operator expected."},
    {"5 = 1", "at position 1: Variable name expected."},
    {"abs(1", "at position 5: Symbol ) expected."},
    {"abs(", "at position 4: Symbol ) expected."},
    {"abs(1 2)", "at position 7: Symbol , or ) expected."},
    {"abs(1, 2)", "at position 9: Wrong number of arguments to function or script."},
    {"abs()", "at position 5: Wrong number of arguments to function or script."},
    {"a[1 2] = 0", "at position 5: Symbol , or ] expected."},
    {"a[1", "at position 3: Symbol ] expected."},
    {"x = (1", "at position 6: Symbol ) expected."},
    {"if", "at position 2: Unexpected symbol in expression."},
    {"return", "at position 6: Unexpected symbol in expression."},
    {"'s'.x = 1", "at position 1: Left hand side must be a real value."},
    {"no_such_function(1)", "at position 1: Unknown function or script: no_such_function"},
    {"x = a.abs(1)", "at position 7: Variable name expected."},
    {"x = self.c_red", "at position 10: Variable name expected."},
};

TEST_F(CodeParser, CompileErrorMessages) {
  for (const auto& c : kProgramErrors) {
    std::string got = CompileError(c.text);
    std::string tail = c.tail;
    ASSERT_FALSE(got.empty()) << c.text << " compiled";
    // Only the tail is compared, since the prefix quotes the failing line. ASSERT stops the loop
    // at the first case that compiles.
    EXPECT_EQ(got.substr(got.size() >= tail.size() ? got.size() - tail.size() : 0), tail) << c.text;
  }
}

TEST_F(CodeParser, ProgramMessageQuotesTheLineAndCountsColumnsFromTheCarriageReturn) {
  // The line feed after a carriage return counts as a column of the next line.
  EXPECT_EQ(CompileError("a = 1\r\nb = 1/0"),
            "Error in code at line 2:\r   \nb = 1/0\r\rat position 8: Division by 0.");
  EXPECT_EQ(CompileError("a = 1\rb = (\rc = 2"),
            "Error in code at line 3:\r   c = 2\r\rat position 5: Symbol ) expected.");
}

TEST_F(CodeParser, ExpressionMessageQuotesTheWholeText) {
  // Expression messages have their own form: the whole text after "Error in expression:", then "\r
  // position P: ...".
  EXPECT_EQ(CompileError("1 +", true),
            "Error in expression:1 +\r position 3: Unexpected symbol in expression.");
  EXPECT_EQ(CompileError("2 / 0", true), "Error in expression:2 / 0\r position 5: Division by 0.");
}

// An empty program has an empty-program root and still runs. In expression mode, empty text folds
// to the constant 0.
TEST_F(CodeParser, EmptyTextIsAnEmptyProgramOrTheConstantZero) {
  auto program = Tree("");
  EXPECT_EQ(program->root.kind, kNodeEmptyProgram);
  EXPECT_EQ(program->mode, CCode::kModeProgram);
  auto expr = Tree("", true);
  EXPECT_EQ(expr->mode, CCode::kModeConstant);
  EXPECT_TRUE(SameValue(expr->constant, Real(0)));
  EXPECT_TRUE(Run("").ok);
}

// Each declared name adds a -1 child, and the comma is optional, as "var a b, c;" shows. The owner
// codes seen here are -6 for unqualified, -7 after var, -1 self, -5 global and -2 other. Using the
// lexer's codes (202 for ||, 201 for &&), "a || b && c" groups as (a || b) && c. Likewise "a | b <
// c" compares (a | b) with c, and in "a << 1 + 2" the 1 + 2 folds first.
TEST_F(CodeParser, ProgramShapes) {
  const struct {
    const char* text;
    const char* shape;
  } cases[] = {
      // Folding happens children first, so 2 + 3 * 4 is one constant.
      {"x = 2 + 3 * 4", "1000(101:101(8@-6 5=14.000000))"},
      {"x = -2 * 3", "1000(101:101(8@-6 5=-6.000000))"},
      // A single = inside an expression compares.
      {"a = b = c", "1000(101:101(8@-6 1011:101(8@-6 8@-6)))"},
      {"x |= 4", "1000(101:114(8@-6 5=4.000000))"},
      {"self.x = 1", "1000(101:101(8@-1 5=1.000000))"},
      {"global.a = other.b", "1000(101:101(8@-5 8@-2))"},
      {"a[i] = 1", "1000(101:101(7(5=-6.000000 8@-6) 5=1.000000))"},
      {"a[] = 1", "1000(101:101(8@-6 5=1.000000))"},
      {"(1 + 2).x = 1", "1000(101:101(8@3 5=1.000000))"},
      {"a.b.c = 1", "1000(101:101(7(7(8@-6)) 5=1.000000))"},
      // A declaration makes only the later uses local.
      {"a = 1; var a; a = 2", "1000(101:101(8@-6 5=1.000000) 29(-1) 101:101(8@-7 5=2.000000))"},
      {"var a b, c;", "1000(29(-1 -1 -1))"},
      {"if x then y = 1 else y = 2", "1000(13(8@-6 101:101(8@-6 5=1.000000) 101:101(8@-6 5=2.000000)))"},
      {"if (x) {y = 1} else {y = 2}",
       "1000(13(8@-6 1000(101:101(8@-6 5=1.000000)) 1000(101:101(8@-6 5=2.000000))))"},
      {"while x do y = 1", "1000(16(8@-6 101:101(8@-6 5=1.000000)))"},
      {"do y = 1 until x", "1000(17(101:101(8@-6 5=1.000000) 8@-6))"},
      {"for (i = 0; i < 3; i += 1) y = i",
       "1000(18(101:101(8@-6 5=0.000000) 1011:204(8@-6 5=3.000000) 101:102(8@-6 5=1.000000) "
       "101:101(8@-6 8@-6)))"},
      {"repeat 3 exit", "1000(20(5=3.000000 21))"},
      {"with other break", "1000(24(5=-2.000000 22))"},
      {"switch x { case 1: continue default: return 2 }",
       "1000(26(8@-6 27(5=1.000000) 23 28 25(5=2.000000)))"},
      {";;", "1000(-1)"},
      {"begin x = 1 end", "1000(101:101(8@-6 5=1.000000))"},
      // Unary binds tighter than any binary operator, but after the dots.
      {"z = -a * b", "1000(101:101(8@-6 1011:212(1010:211(8@-6) 8@-6)))"},
      {"z = !a == b", "1000(101:101(8@-6 1011:206(1010:203(8@-6) 8@-6)))"},
      {"z = -a.x", "1000(101:101(8@-6 1010:211(7(8@-6))))"},
      {"z = a || b && c", "1000(101:101(8@-6 1011:201(1011:202(8@-6 8@-6) 8@-6)))"},
      {"z = a | b < c", "1000(101:101(8@-6 1011:204(1011:217(8@-6 8@-6) 8@-6)))"},
      {"z = a << 1 + 2", "1000(101:101(8@-6 1011:221(8@-6 5=3.000000)))"},
      {"z = 'a' + \"b\"", "1000(101:101(8@-6 5=\"ab\"))"},
  };
  for (const auto& c : cases) {
    auto code = Tree(c.text);
    EXPECT_EQ(Shape(code->root), c.shape) << c.text;
  }
}

// A fully folded expression gives kModeConstant. Otherwise the mode is kModeExpression, and any
// text after the first complete expression is not parsed.
TEST_F(CodeParser, ExpressionModeFoldsToAConstantAndIgnoresLeftovers) {
  auto c = Tree("2 + 3 * 4", true);
  EXPECT_EQ(c->mode, CCode::kModeConstant);
  EXPECT_TRUE(SameValue(c->constant, Real(14)));
  auto e = Tree("a + 1 junk junk", true);
  EXPECT_EQ(e->mode, CCode::kModeExpression);
  EXPECT_EQ(Shape(e->root), "1011:210(8@-6 5=1.000000)");
}

TEST_F(CodeParser, ArgumentCountsOfScriptsAndFunctions) {
  AddScript("scr", "return argument0");
  std::string sixteen, seventeen = "scr(1";
  // sixteen is "scr(1" plus fifteen ",1", which is 16 arguments. seventeen has 17, one past the
  // limit.
  for (int i = 0; i < 16; ++i) sixteen += (i ? ",1" : "scr(1");
  for (int i = 1; i < 17; ++i) seventeen += ",1";
  EXPECT_EQ(CompileError(sixteen + ")"), "");
  EXPECT_NE(CompileError(seventeen + ")").find("Wrong number of arguments to function or script."),
            std::string::npos);
  EXPECT_EQ(CompileError("scr()"), "");
  // Functions registered with -1 take 0 to 16.
  EXPECT_EQ(CompileError("external_call()"), "");
  // substr(4) drops "scr(", leaving the sixteen arguments "1,1,...".
  EXPECT_EQ(CompileError("external_call(" + sixteen.substr(4) + ")"), "");
}

// c_red is now object 1 instead of a built-in. c_blue, which is not an object, keeps its built-in
// value. obj_like on its own is object index 2, but followed by ( it calls the script.
TEST_F(CodeParser, NamesResolveToResourcesFirst) {
  AddObject("speed");
  AddObject("c_red");
  // speed is now the constant 0, not a variable.
  EXPECT_NE(CompileError("speed = 3").find("Variable name expected."), std::string::npos);
  EXPECT_TRUE(SameValue(Value("c_red"), Real(1)));
  EXPECT_TRUE(SameValue(Value("c_blue"), Real(16711680)));
  // A script shadowed by a built-in function of the same name is unreachable.
  AddScript("abs", "return 99");
  CHandlerOverride abs("abs", [](CInstance*, CInstance*, int32_t, RValue& r, const RValue* a) {
    r.SetReal(std::fabs(a[0].real));
  });
  EXPECT_TRUE(SameValue(Value("abs(-2)"), Real(2)));
  // A name followed by ( is a call even if it names a resource.
  AddObject("obj_like");
  AddScript("obj_like", "return 5");
  // The script must be compiled before a call to it can be evaluated.
  ASSERT_TRUE(Scripts_Compile());
  EXPECT_TRUE(SameValue(Value("obj_like()"), Real(5)));
  EXPECT_TRUE(SameValue(Value("obj_like"), Real(2)));
}

TEST_F(CodeParser, RecompilingFails) {
  CCode code("x = 1", false);
  ASSERT_TRUE(code.Compile());
  // Compiling the same CCode a second time fails with an internal error.
  EXPECT_FALSE(code.Compile());
  EXPECT_NE(ErrorState.message.find("Internal Error: Recompiling compiled code."), std::string::npos);
}

// Parentheses, blocks, unary operators and ifs nested 5000 deep all hit the nesting limit. Chains
// of 20000 + or . also hit it, because the limit counts tree depth, not parser recursion. Fifty
// levels are accepted.
TEST_F(CodeParser, DeepNestingIsACompileErrorNotACrash) {
  const std::string tooDeep = "Code too deeply nested.";
  std::string parens = "x = " + std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_NE(CompileError(parens).find(tooDeep), std::string::npos);
  std::string blocks = std::string(5000, '{') + std::string(5000, '}');
  EXPECT_NE(CompileError(blocks).find(tooDeep), std::string::npos);
  std::string unary = "x = " + std::string(5000, '-') + "1";
  EXPECT_NE(CompileError(unary).find(tooDeep), std::string::npos);
  std::string ifs;
  for (int i = 0; i < 5000; ++i) ifs += "if a ";
  EXPECT_NE(CompileError(ifs + "b = 1").find(tooDeep), std::string::npos);
  // Long chains are built by loops in the parser but are just as deep a tree.
  std::string chain = "x = a";
  for (int i = 0; i < 20000; ++i) chain += "+a";
  EXPECT_NE(CompileError(chain).find(tooDeep), std::string::npos);
  std::string dots = "x = a";
  for (int i = 0; i < 20000; ++i) dots += ".a";
  EXPECT_NE(CompileError(dots).find(tooDeep), std::string::npos);
  // Ordinary nesting is fine.
  std::string fine = "x = " + std::string(50, '(') + "1" + std::string(50, ')');
  EXPECT_EQ(CompileError(fine), "");
}
}  // namespace
