// The lexer: token codes, literal rules, comments and the one lexical error.
#include "Files/Code/Code_Lexer.h"

#include <gtest/gtest.h>

#include "Code_Fixture.h"

namespace {
// Test-side view of a token. It keeps the kind, plus the text for names, numbers and strings only.
// Positions are dropped, so table cases compare kind and text alone.
struct TTok {
  int32_t kind;
  std::string text;
};

// Code_Lex's boolean result and error position are ignored here. A case that ends in the error
// token would still be compared token by token.
std::vector<TTok> Lex(const std::string& text) {
  RTokenList1 tokens;
  int32_t errorPosition = 0;
  Code_Lex(text, tokens, errorPosition);
  std::vector<TTok> out;
  for (const auto& t : tokens) {
    // Operators and keywords are checked by code; literal and name texts too.
    bool keepText = t.kind == kTokName || t.kind == kTokNumber || t.kind == kTokString;
    out.push_back({t.kind, keepText ? t.text : ""});
  }
  return out;
}

// Flattens tokens into one string so that a mismatch prints both whole sequences. For example,
// {0,"a"},{-2,""} becomes "0<a> -2 ". An empty text adds no brackets.
std::string Describe(const std::vector<TTok>& tokens) {
  std::string s;
  for (const auto& t : tokens) s += std::to_string(t.kind) + (t.text.empty() ? "" : "<" + t.text + ">") + " ";
  return s;
}

struct TLexCase {
  const char* text;
  std::vector<TTok> want;
};

const TLexCase kLexCases[] = {
    {"a<>b", {{0, "a"}, {207, ""}, {0, "b"}, {-2, ""}}},
    {"a=<b", {{0, "a"}, {101, ""}, {204, ""}, {0, "b"}, {-2, ""}}},
    {"x=.5", {{0, "x"}, {101, ""}, {1, ".5"}, {-2, ""}}},
    {"x=5.", {{0, "x"}, {101, ""}, {1, "5."}, {-2, ""}}},
    {"1.2.3", {{1, "1.2"}, {1, ".3"}, {-2, ""}}},
    {"12ab", {{1, "12"}, {0, "ab"}, {-2, ""}}},
    {"/*/ x = 1", {{0, "x"}, {101, ""}, {1, "1"}, {-2, ""}}},
    {"y /* never closed x = 1", {{0, "y"}, {-2, ""}}},
    {"a // to the end\r\nb", {{0, "a"}, {0, "b"}, {-2, ""}}},
    {"a // lf only\nb", {{0, "a"}, {0, "b"}, {-2, ""}}},
    {"'say \"hi\"'", {{2, "say \"hi\""}, {-2, ""}}},
    {"\"it's\"", {{2, "it's"}, {-2, ""}}},
    {"'two\r\nlines'", {{2, "two\r\nlines"}, {-2, ""}}},
    {"'open", {{2, "open   "}, {-2, ""}}},
    {"Var var Begin begin { End end }",
     {{0, "Var"}, {29, ""}, {0, "Begin"}, {11, ""}, {11, ""}, {0, "End"}, {12, ""}, {12, ""}, {-2, ""}}},
    {"if then else while do for until repeat exit break continue with return switch case default",
     {{13, ""},
      {14, ""},
      {15, ""},
      {16, ""},
      {17, ""},
      {18, ""},
      {19, ""},
      {20, ""},
      {21, ""},
      {22, ""},
      {23, ""},
      {24, ""},
      {25, ""},
      {26, ""},
      {27, ""},
      {28, ""},
      {-2, ""}}},
    {"and or not div mod xor", {{201, ""}, {202, ""}, {203, ""}, {214, ""}, {215, ""}, {216, ""}, {-2, ""}}},
    {":= += -= *= /= && || <= == != <> >= |= &= ^= << >> ^^",
     {{101, ""},
      {102, ""},
      {103, ""},
      {104, ""},
      {105, ""},
      {201, ""},
      {202, ""},
      {205, ""},
      {206, ""},
      {207, ""},
      {207, ""},
      {208, ""},
      {114, ""},
      {115, ""},
      {116, ""},
      {221, ""},
      {222, ""},
      {216, ""},
      {-2, ""}}},
    {"! & ( ) * + , - . / : ; < = > [ ] ^ { | } ~",
     {{203, ""}, {218, ""}, {106, ""}, {107, ""}, {212, ""}, {210, ""}, {109, ""}, {211, ""},
      {112, ""}, {213, ""}, {113, ""}, {108, ""}, {204, ""}, {101, ""}, {209, ""}, {110, ""},
      {111, ""}, {219, ""}, {11, ""},  {217, ""}, {12, ""},  {220, ""}, {-2, ""}}},
    {"a.b", {{0, "a"}, {112, ""}, {0, "b"}, {-2, ""}}},
    {"_x1 x_2", {{0, "_x1"}, {0, "x_2"}, {-2, ""}}},
    {"-3", {{211, ""}, {1, "3"}, {-2, ""}}},
    {"\t\x01\x1f x", {{0, "x"}, {-2, ""}}},
    {"", {{-2, ""}}},
};

// Comparing the Describe strings instead of the vectors makes gtest print the full got and wanted
// sequences, along with the source text.
TEST(CodeLexer, TokensOfTable) {
  for (const auto& c : kLexCases) {
    auto got = Lex(c.text);
    EXPECT_EQ(Describe(got), Describe(c.want)) << "text: " << c.text;
  }
}

// Columns count from 1. In "ab = 'xy'", "ab" is at 1, "=" at 4, and the string at 6, the column of
// its opening quote rather than of x.
TEST(CodeLexer, PositionsAreOneBasedAndStringsStartAtTheQuote) {
  RTokenList1 t;
  int32_t e = 0;
  ASSERT_TRUE(Code_Lex("ab = 'xy'", t, e));
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].position, 1);
  EXPECT_EQ(t[1].position, 4);
  EXPECT_EQ(t[2].position, 6);
  EXPECT_EQ(t[3].kind, kTokEnd);
}

// Lexing stops at the first byte outside whitespace, strings and comments that starts no token.
// Code_Lex then returns false, appends kTokError and reports that byte's column. In "x = #" the #
// is at column 5, and byte 0xe9 is rejected the same way.
TEST(CodeLexer, UnknownCharactersStopWithTheErrorToken) {
  const struct {
    const char* text;
    int32_t position;
  } cases[] = {{"$1", 1}, {"x = #", 5}, {"a % b", 3}, {"x = \xe9", 5}};
  for (const auto& c : cases) {
    RTokenList1 t;
    int32_t e = 0;
    EXPECT_FALSE(Code_Lex(c.text, t, e)) << c.text;
    EXPECT_EQ(t.back().kind, kTokError) << c.text;
    EXPECT_EQ(e, c.position) << c.text;
  }
  // Inside strings and comments any byte is fine.
  RTokenList1 t;
  int32_t e = 0;
  // The same bytes that failed above pass here, because they sit inside a string and a line
  // comment.
  EXPECT_TRUE(Code_Lex("x = '\xe9$#' // \xe9", t, e));
}

TEST(CodeLexer, NumberValues) {
  const struct {
    const char* digits;
    double value;
  } cases[] = {{"1.", 1}, {".5", 0.5}, {"007", 7}, {"1.25", 1.25}, {"0", 0}, {"123456789", 123456789}};
  // Number texts are read as plain decimal. A leading or trailing dot is accepted, and leading
  // zeros are ordinary digits, so "007" is 7.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Code_NumberValue(c.digits), c.value) << c.digits;
}

class CodeLexerMessage : public CodeTest {};

// A composed program message has the form "Error in code at line N:\r   <line>\r\rat position P:
// text", with carriage returns as separators.
TEST_F(CodeLexerMessage, UnexpectedSymbolIsAComposedCompileError) {
  EXPECT_EQ(CompileError("$1"), "Error in code at line 1:\r   $1\r\rat position 1: Unexpected symbol.");
}
}  // namespace
