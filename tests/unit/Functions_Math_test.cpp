// The math and string functions, called through the function registry as
// game code calls them, and the random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Files/Code/Code_Exec.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Lexer.h"
#include "Files/Code/Code_Operator.h"
#include "Files/Functions/Function_Math.h"
#include "Files/Support/Support_Error.h"
#include "Files/Values/Variable_Class.h"
#include "Files/World/Game_State.h"
#include "Files/World/Option_Main.h"
#include "Function_Fixture.h"

namespace {

using function_test::Call;

constexpr double kPi = 3.14159265358979323846;

struct Case {
  const char* function;
  std::vector<RValue> args;
  RValue expected;
  const char* error = nullptr;  // the message the call reports, if any
};

// A string value whose real field also holds a number: handlers read the
// field they expect without checking the kind.
RValue StringWithReal(const char* s, double r) {
  RValue v(s);
  v.real = r;
  return v;
}

// Shared fixture for the table tests and the registry-binding test; each test starts with every
// library registered and error state cleared.
class FunctionsMath : public ::testing::Test {
 protected:
  // Registers every library before each test, then clears errors and turns off displaying, writing
  // and aborting on errors, so each error case can be checked afterwards through ErrorState.
  void SetUp() override {
    Functions_RegisterAll();
    Error_Reset();
    Options.displayErrors = false;
    Options.writeErrors = false;
    Options.abortOnError = false;
  }
  // Puts the options back with Options_Reset so the switched-off error handling set in SetUp does
  // not carry into later tests.
  void TearDown() override { Options_Reset(); }

  // Runs one table of rows in order: for each row it calls the function through the registry as
  // game code does, compares the result's kind, then its value, then the error expectation.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // Cleared per row so an error left by an earlier row can neither satisfy nor spoil the error
      // check of this one.
      Error_Reset();
      // The row index comes from the pointer difference against cases.data(), which works because
      // c refers into the vector itself; the fifth row of NumbersTable is labelled "abs case 4".
      std::string where = std::string(c.function) + " case " + std::to_string(&c - cases.data());
      RValue r = Call(c.function, c.args);
      // ASSERT rather than EXPECT: once the kinds differ, comparing str or real below would be
      // meaningless, so the rest of the table is skipped.
      ASSERT_EQ(r.kind, c.expected.kind) << where;
      // Strings must match exactly; reals only within an absolute 1e-12, which the trigonometric
      // rows such as sin(kPi / 2) rely on.
      if (r.IsString())
        EXPECT_EQ(r.str, c.expected.str) << where;
      else
        EXPECT_NEAR(r.real, c.expected.real, 1e-12) << where;
      // An expected error must both have occurred and carry exactly the given text as
      // ErrorState.last.
      if (c.error) {
        EXPECT_TRUE(ErrorState.occurred) << where;
        EXPECT_EQ(ErrorState.last, c.error) << where;
      } else {
        // On an unexpected error the last message is printed with the failure, naming what went
        // wrong.
        EXPECT_FALSE(ErrorState.occurred) << where << ": " << ErrorState.last;
      }
    }
  }
};

// The rows fix edge behaviour: round takes halves to the even neighbour (2.5 gives 2, 3.5 gives 4,
// -2.5 gives -2), sign of 0 gives -1, and floor of 1e12 stops at 2147483647. sqrt(-4), sqr(1e200)
// and exp(1e6) give 0 with no error, while out-of-domain ln, log2, log10, arcsin, arccos, power
// and logn report one.
TEST_F(FunctionsMath, NumbersTable) {
  // point_direction counts degrees with y growing downward: (0,0) to (10,-10) gives 45, to (0,5)
  // gives 270, and two equal points give 0.
  Check({
      {"is_real", {3.0}, 1.0},
      {"is_real", {"3"}, 0.0},
      {"is_string", {"3"}, 1.0},
      {"is_string", {3.0}, 0.0},
      {"abs", {-2.5}, 2.5},
      {"abs", {StringWithReal("x", -5)}, 5.0},
      {"round", {2.5}, 2.0},
      {"round", {3.5}, 4.0},
      {"round", {-2.5}, -2.0},
      {"round", {0.5}, 0.0},
      {"round", {-3.7}, -4.0},
      {"floor", {-0.5}, -1.0},
      {"floor", {2.7}, 2.0},
      {"floor", {1e12}, 2147483647.0},
      {"ceil", {2.1}, 3.0},
      {"ceil", {-2.1}, -2.0},
      {"sign", {0.0}, -1.0},
      {"sign", {3.0}, 1.0},
      {"sign", {-0.1}, -1.0},
      {"frac", {-1.25}, -0.25},
      {"frac", {3.75}, 0.75},
      {"sqrt", {16.0}, 4.0},
      {"sqrt", {-4.0}, 0.0},
      {"sqr", {-3.0}, 9.0},
      {"sqr", {1e200}, 0.0},
      {"exp", {1.0}, std::exp(1.0)},
      {"exp", {1e6}, 0.0},
      {"ln", {std::exp(2.0)}, 2.0},
      {"ln", {0.0}, 0.0, "Error in function ln()."},
      {"ln", {-1.0}, 0.0, "Error in function ln()."},
      {"log2", {8.0}, 3.0},
      {"log2", {0.0}, 0.0, "Error in function log2()."},
      {"log10", {1000.0}, 3.0},
      {"log10", {-5.0}, 0.0, "Error in function log10()."},
      {"sin", {kPi / 2}, 1.0},
      {"cos", {0.0}, 1.0},
      {"tan", {kPi / 4}, 1.0},
      {"arcsin", {1.0}, kPi / 2},
      {"arcsin", {1.5}, 0.0, "Error in function arcsin()."},
      {"arccos", {-1.0}, kPi},
      {"arccos", {-1.01}, 0.0, "Error in function arccos()."},
      {"arctan", {1.0}, kPi / 4},
      {"arctan2", {1.0, 0.0}, kPi / 2},
      {"arctan2", {0.0, -1.0}, kPi},
      {"arctan2", {std::nan(""), 1.0}, 0.0, "Error in function arctan2()."},
      {"degtorad", {180.0}, kPi},
      {"radtodeg", {kPi / 2}, 90.0},
      {"power", {2.0, 10.0}, 1024.0},
      {"power", {-2.0, 3.0}, -8.0},
      {"power", {-8.0, 1.0 / 3}, 0.0, "Error in function power()."},
      {"power", {0.0, -1.0}, 0.0, "Error in function power()."},
      {"power", {1e300, 2.0}, 0.0, "Error in function power()."},
      {"logn", {2.0, 8.0}, 3.0},
      {"logn", {1.0, 5.0}, 0.0, "Error in function logn()."},
      {"logn", {10.0, 0.0}, 0.0, "Error in function logn()."},
      {"logn", {-2.0, 4.0}, 0.0, "Error in function logn()."},
      {"min", {3.0, -5.0}, -5.0},
      {"max", {3.0, -5.0}, 3.0},
      {"min3", {4.0, 2.0, 9.0}, 2.0},
      {"max3", {4.0, 12.0, 9.0}, 12.0},
      {"mean", {3.0, 4.0}, 3.5},
      {"point_distance", {1.0, 1.0, 4.0, 5.0}, 5.0},
      {"point_direction", {0.0, 0.0, 10.0, -10.0}, 45.0},
      {"point_direction", {0.0, 0.0, 0.0, 5.0}, 270.0},
      {"point_direction", {0.0, 0.0, 0.0, -5.0}, 90.0},
      {"point_direction", {3.0, 3.0, 3.0, 3.0}, 0.0},
      {"point_direction", {0.0, 0.0, 10.0, 0.0}, 0.0},
      {"point_direction", {0.0, 0.0, -10.0, 0.0}, 180.0},
      {"point_direction", {0.0, 0.0, -10.0, 10.0}, 225.0},
      {"point_direction", {0.0, 0.0, 10.0, 10.0}, 315.0},
  });
}

// real accepts surrounding whitespace, an empty string as 0, one leading sign, digits missing on
// either side of the point and exponents; "1e-400" underflows quietly to 0, whereas "1e999",
// "inf", hex, two signs and an inner space are errors.
TEST_F(FunctionsMath, ConversionsTable) {
  // string prints whole numbers without a point and -0 as "0", other values with two decimals, and
  // 12345678901.5 in exponent form; string_format keeps the same forms. chr truncates and wraps,
  // so 321 becomes 321 - 256 = 65, "A"; ord of "" gives 0.
  Check({
      {"real", {7.5}, 7.5},
      {"real", {" 12.5 "}, 12.5},
      {"real", {""}, 0.0},
      {"real", {" \t\r\n"}, 0.0},
      {"real", {"-.5"}, -0.5},
      {"real", {"+3"}, 3.0},
      {"real", {"5."}, 5.0},
      {"real", {"1e3"}, 1000.0},
      {"real", {"1.23456789E10"}, 12345678900.0},
      {"real", {"0.0001e5"}, 10.0},
      {"real", {"1e-400"}, 0.0},
      {"real", {"+-5"}, 0.0, "Error in function real()."},
      {"real", {"abc"}, 0.0, "Error in function real()."},
      {"real", {"1.5.2"}, 0.0, "Error in function real()."},
      {"real", {"0x10"}, 0.0, "Error in function real()."},
      {"real", {"inf"}, 0.0, "Error in function real()."},
      {"real", {"1e999"}, 0.0, "Error in function real()."},
      {"real", {"1 2"}, 0.0, "Error in function real()."},
      {"string", {3.0}, "3"},
      {"string", {-3.0}, "-3"},
      {"string", {-0.0}, "0"},
      {"string", {1e20}, "100000000000000000000"},
      {"string", {3.14159}, "3.14"},
      {"string", {-0.5}, "-0.50"},
      {"string", {-0.001}, "0.00"},
      {"string", {123456789.123}, "123456789.10"},
      {"string", {12345678901.5}, "1.23456789E10"},
      {"string", {"text"}, "text"},
      {"string_format", {3.0, 10.0, 2.0}, "3.00"},
      {"string_format", {3.14159, 10.0, 4.0}, "3.1416"},
      {"string_format", {-2.75, 10.0, 1.0}, "-2.8"},
      {"string_format", {1234.5678, 3.0, 2.0}, "1.23E3"},
      {"string_format", {0.00012345, 2.0, 6.0}, "0.000120"},
      {"string_format", {0.5, 1.0, 3.0}, "0.500"},
      {"string_format", {"text", 3.0, 2.0}, "text"},
      {"chr", {65.0}, "A"},
      {"chr", {65.4}, "A"},
      {"chr", {321.0}, "A"},
      {"ord", {"A"}, 65.0},
      {"ord", {"\xff"}, 255.0},
      {"ord", {""}, 0.0},
  });
}

// Positions are 1-based and 0 means not found: "lo" in "hello" is at 4. string_copy treats an
// index below 1 as 1 and rounds fractions to even, so 2.5 starts at 2 ("bc") and 3.5 at 4 ("d");
// string_delete with index 0 deletes nothing.
TEST_F(FunctionsMath, StringsTable) {
  // Case changes and the letter and digit filters touch only ASCII, leaving bytes such as 0xC4 and
  // 0xE9 unchanged or dropped. string_replace_all scans left to right without rescanning its
  // output: "aaaa" with "aa" to "a" gives "aa". string_count does not overlap: "aa" occurs once in
  // "aaa".
  Check({
      {"string_length", {"hello"}, 5.0},
      {"string_length", {""}, 0.0},
      {"string_pos", {"lo", "hello"}, 4.0},
      {"string_pos", {"l", "hello"}, 3.0},
      {"string_pos", {"x", "hello"}, 0.0},
      {"string_pos", {"", "hello"}, 0.0},
      {"string_copy", {"abc", 0.0, 2.0}, "ab"},
      {"string_copy", {"abcdef", 2.0, 3.0}, "bcd"},
      {"string_copy", {"abc", 3.0, 10.0}, "c"},
      {"string_copy", {"abc", 4.0, 1.0}, ""},
      {"string_copy", {"abc", 2.0, 0.0}, ""},
      {"string_copy", {"abc", 2.0, -1.0}, ""},
      {"string_copy", {"abcdef", 2.5, 2.0}, "bc"},
      {"string_copy", {"abcdef", 3.5, 1.0}, "d"},
      {"string_char_at", {"abc", 1.0}, "a"},
      {"string_char_at", {"abc", -5.0}, "a"},
      {"string_char_at", {"abc", 3.0}, "c"},
      {"string_char_at", {"abc", 4.0}, ""},
      {"string_char_at", {"", 1.0}, ""},
      {"string_delete", {"abcdef", 2.0, 3.0}, "aef"},
      {"string_delete", {"abc", 0.0, 1.0}, "abc"},
      {"string_delete", {"abc", 4.0, 1.0}, "abc"},
      {"string_delete", {"abc", 2.0, 10.0}, "a"},
      {"string_delete", {"abc", 2.0, 0.0}, "abc"},
      {"string_insert", {"XY", "abc", 1.0}, "XYabc"},
      {"string_insert", {"XY", "abc", 2.0}, "aXYbc"},
      {"string_insert", {"XY", "abc", 0.0}, "XYabc"},
      {"string_insert", {"XY", "abc", 4.0}, "abcXY"},
      {"string_insert", {"XY", "abc", 99.0}, "abcXY"},
      {"string_lower", {"AbC1-\xC4z"}, "abc1-\xC4z"},
      {"string_upper", {"AbC1-\xE4z"}, "ABC1-\xE4Z"},
      {"string_repeat", {"ab", 3.0}, "ababab"},
      {"string_repeat", {"ab", 2.5}, "abab"},
      {"string_repeat", {"ab", 0.0}, ""},
      {"string_repeat", {"ab", -2.0}, ""},
      {"string_repeat", {"ab", 2e9}, "", "String too long."},  // refused: far too long
      {"string_letters", {"a1-B2 c\xE9"}, "aBc"},
      {"string_digits", {"a1-B2 c\xE9"}, "12"},
      {"string_lettersdigits", {"a1-B2 c\xE9"}, "a1B2c"},
      {"string_replace", {"aXbXc", "X", "--"}, "a--bXc"},
      {"string_replace", {"abc", "B", "z"}, "abc"},
      {"string_replace", {"abc", "", "z"}, "abc"},
      {"string_replace_all", {"aXbXc", "X", "--"}, "a--b--c"},
      {"string_replace_all", {"aaaa", "aa", "a"}, "aa"},
      {"string_replace_all", {"aaa", "a", "aa"}, "aaaaaa"},
      {"string_replace_all", {"abc", "", "z"}, "abc"},
      {"string_count", {"aa", "aaaa"}, 2.0},
      {"string_count", {"aa", "aaa"}, 1.0},
      {"string_count", {"b", "abcb"}, 2.0},
      {"string_count", {"", "abc"}, 0.0},
  });
}

// Every function that builds a string stops at the operators' limit with
// their message and the empty string; up to the limit it builds as usual.
TEST_F(FunctionsMath, StringBuildingStopsAtTheOperatorsLimit) {
  // Lowers the string limit to 100 so short strings reach it; the program's limit is restored at
  // the end of the test.
  Code_SetLimits(100, kArrayRowLength);
  const std::string a60(60, 'a'), b30(30, 'b'), b50(50, 'b');
  // Every refused build is expected to return an empty string.
  RValue tooLong = RValue(std::string());
  std::string ab50;
  for (int i = 0; i < 50; ++i) ab50 += "ab";
  // Worked limits: "ab" repeated 50 times is exactly 100 and passes, 51 times is 102 and is
  // refused; a60 inserted into a60 is 120; replacing one "a" with b30 gives 60 - 1 + 30 = 89, with
  // b50 109; "aaaa" with b30 for each "a" gives 120.
  Check({
      {"string_repeat", {"ab", 50.0}, RValue(ab50), nullptr},
      {"string_repeat", {"ab", 51.0}, tooLong, "String too long."},
      {"string_repeat", {"x", 1e12}, tooLong, "String too long."},
      {"string_insert", {"b", a60, 1.0}, RValue("b" + a60), nullptr},
      {"string_insert", {a60, a60, 1.0}, tooLong, "String too long."},
      {"string_replace", {a60, "a", b30}, RValue(b30 + std::string(59, 'a')), nullptr},
      {"string_replace", {a60, "a", b50}, tooLong, "String too long."},
      {"string_replace_all", {"aaa", "a", "bbb"}, RValue(std::string(9, 'b')), nullptr},
      {"string_replace_all", {"aaaa", "a", b30}, tooLong, "String too long."},
  });
  // The operator's own message is the same.
  RValue left(a60);
  // Operator_Binary returns a message on failure; checking it is not null first keeps the string
  // comparison below from reading a null pointer. Both a60 + a60 results are 120 characters, over
  // the limit of 100.
  ASSERT_NE(Operator_Binary(kTokPlus, left, RValue(a60)), nullptr);
  EXPECT_STREQ(Operator_Binary(kTokPlus, left, RValue(a60)), "String too long.");
  // Back to the program's string limit for the tests that follow.
  Code_SetLimits(kMaxStringLength, kArrayRowLength);
}

// With actionNumber 2 stored, the message heads "action number 3", one more than the stored value;
// lines end in CR LF. Game.request must stay kRequestNone with abortOnError off.
TEST_F(FunctionsMath, ErrorsNameTheRunningAction) {
  EventContext.inEvent = true;
  EventContext.actionNumber = 2;
  Call("ln", {-1.0});
  // rfind from position 0 returns 0 only when the message starts with the text, so this is a
  // prefix test.
  EXPECT_EQ(ErrorState.last.rfind("ERROR in\r\naction number 3\r\n", 0), 0u) << ErrorState.last;
  EXPECT_TRUE(ErrorState.last.ends_with(":\r\n\r\nError in function ln().")) << ErrorState.last;
  EXPECT_EQ(Game.request, kRequestNone);
}

// The list below is the single place naming every math and string function with its argument
// count.
TEST_F(FunctionsMath, EveryFunctionIsBoundWithItsCount) {
  const std::vector<std::pair<const char*, int32_t>> functions = {
      {"is_real", 1},
      {"is_string", 1},
      {"random", 1},
      {"abs", 1},
      {"round", 1},
      {"floor", 1},
      {"ceil", 1},
      {"sign", 1},
      {"frac", 1},
      {"sqrt", 1},
      {"sqr", 1},
      {"exp", 1},
      {"ln", 1},
      {"log2", 1},
      {"log10", 1},
      {"sin", 1},
      {"cos", 1},
      {"tan", 1},
      {"arcsin", 1},
      {"arccos", 1},
      {"arctan", 1},
      {"arctan2", 2},
      {"degtorad", 1},
      {"radtodeg", 1},
      {"power", 2},
      {"logn", 2},
      {"min", 2},
      {"max", 2},
      {"min3", 3},
      {"max3", 3},
      {"mean", 2},
      {"real", 1},
      {"string", 1},
      {"string_format", 3},
      {"chr", 1},
      {"ord", 1},
      {"string_length", 1},
      {"string_pos", 2},
      {"string_copy", 3},
      {"string_char_at", 2},
      {"string_delete", 3},
      {"string_insert", 3},
      {"string_lower", 1},
      {"string_upper", 1},
      {"string_repeat", 2},
      {"string_letters", 1},
      {"string_digits", 1},
      {"string_lettersdigits", 1},
      {"string_replace", 3},
      {"string_replace_all", 3},
      {"string_count", 2},
      {"point_distance", 4},
      {"point_direction", 4},
  };
  // The library's table binds exactly the functions above: none dropped, none
  // added without a line here.
  std::set<std::string> expected, bound;
  // Comparing the two sets catches a name dropped from the library's table as well as one added to
  // it.
  for (const auto& [name, count] : functions) expected.insert(name);
  for (const TFunctionBinding& b : Function_Math_Bindings()) bound.insert(b.name);
  EXPECT_EQ(bound, expected);
  // Each is listed with the count above, and the registry calls the library's
  // own handler (no other library took the name over).
  for (const TFunctionBinding& b : Function_Math_Bindings()) {
    // A name missing from the registry gives a negative index and stops the loop for this test.
    int32_t index = Function_Find(b.name);
    ASSERT_GE(index, 0) << b.name;
    auto row = std::find_if(functions.begin(), functions.end(),
                            [&](const auto& f) { return std::string(f.first) == b.name; });
    ASSERT_NE(row, functions.end()) << b.name;
    EXPECT_EQ(Function_ArgumentCount(index), row->second) << b.name;
    // Compares handler pointers, so a registration order that let another library overwrite the
    // name fails here.
    EXPECT_EQ(Function_Table()[index].handler, b.handler) << b.name;
  }
}

// ---- the random generator ----

TEST(RandomGenerator, FollowsTheCongruence) {
  // Each random test starts from Random_Reset, as plain TESTs have no fixture. Every value is the
  // new 32-bit seed divided by 2^32, exact in a double, so EXPECT_EQ is used and each value lies
  // in [0, 1).
  Random_Reset();
  Random_SetSeed(0);
  const uint32_t seeds[] = {1u, 134775814u, 3698175007u, 870078620u};
  for (uint32_t s : seeds) {
    EXPECT_EQ(Random_Next(), s / 4294967296.0);
    EXPECT_EQ(RandomState.seed, s);
  }
}

TEST(RandomGenerator, RandomScalesTheNextValue) {
  Functions_RegisterAll();
  Random_Reset();
  // 1655067934 / 2^32 is about 0.385, so random(10) gives about 3.85 and Random_Below(10)
  // truncates the same draw to 3.
  Random_SetSeed(12345);  // next seed 1655067934
  RValue arg(10.0), result;
  // Calls the registered handler directly with no instances and one argument, bypassing the
  // interpreter.
  Function_Table()[Function_Find("random")].handler(nullptr, nullptr, 1, result, &arg);
  EXPECT_EQ(result.real, 10 * (1655067934 / 4294967296.0));
  Random_SetSeed(12345);
  EXPECT_EQ(Random_Below(10), 3);
  // A bound of 0 gives 0.
  EXPECT_EQ(Random_Below(0), 0);
}

// With 6000 draws each of the six values expects about 1000; each must appear over 800 times.
TEST(RandomGenerator, BelowStaysInRangeAndCoversIt) {
  Random_Reset();
  Random_SetSeed(99);
  int seen[6] = {};
  for (int i = 0; i < 6000; ++i) {
    int32_t v = Random_Below(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++seen[v];
  }
  for (int n : seen) EXPECT_GT(n, 800);
}

// After Random_FixSeed, Random_Randomize goes back to seed 777, so the same five values repeat;
// Random_Reset clears the fixed flag.
TEST(RandomGenerator, FixedSeedRepeatsAfterEveryRandomize) {
  Random_Reset();
  Random_FixSeed(777);
  std::vector<double> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random_Next());
  Random_Randomize();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random_Next(), first[i]);
  Random_Reset();
  EXPECT_FALSE(RandomState.fixed);
}

}  // namespace
