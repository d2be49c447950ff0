// The lexer: cuts code text into tokens whose codes the parser, the tree and
// the executor share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Token codes. Operators keep their code in the syntax tree, so these
// numbers are also the operator numbers of the executor.
enum TTokenCode : int32_t {
  kTokEnd = -2,
  kTokError = -1,
  kTokName = 0,
  kTokNumber = 1,
  kTokString = 2,
  kTokBegin = 11,
  kTokEndBlock = 12,
  kTokIf = 13,
  kTokThen = 14,
  kTokElse = 15,
  kTokWhile = 16,
  kTokDo = 17,
  kTokFor = 18,
  kTokUntil = 19,
  kTokRepeat = 20,
  kTokExit = 21,
  kTokBreak = 22,
  kTokContinue = 23,
  kTokWith = 24,
  kTokReturn = 25,
  kTokSwitch = 26,
  kTokCase = 27,
  kTokDefault = 28,
  kTokVar = 29,
  kTokAssign = 101,  // = and :=
  kTokAddAssign = 102,
  kTokSubAssign = 103,
  kTokMulAssign = 104,
  kTokDivAssign = 105,
  kTokOpen = 106,
  kTokClose = 107,
  kTokSemicolon = 108,
  kTokComma = 109,
  kTokOpenSquare = 110,
  kTokCloseSquare = 111,
  kTokDot = 112,
  kTokColon = 113,
  kTokOrAssign = 114,
  kTokAndAssign = 115,
  kTokXorAssign = 116,
  kTokAnd = 201,
  kTokOr = 202,
  kTokNot = 203,
  kTokLess = 204,
  kTokLessEqual = 205,
  kTokEqual = 206,
  kTokNotEqual = 207,
  kTokGreaterEqual = 208,
  kTokGreater = 209,
  kTokPlus = 210,
  kTokMinus = 211,
  kTokTimes = 212,
  kTokDivide = 213,
  kTokDiv = 214,
  kTokMod = 215,
  kTokXor = 216,
  kTokBitOr = 217,
  kTokBitAnd = 218,
  kTokBitXor = 219,
  kTokBitNot = 220,
  kTokShiftLeft = 221,
  kTokShiftRight = 222,
};

struct RToken1 {
  int32_t kind = kTokEnd;
  std::string text;      // for strings: the contents without the quotes
  int32_t position = 0;  // 1-based, of the first character (the opening quote)
};

using RTokenList1 = std::vector<RToken1>;

// Cuts the text into tokens ending with the end token. On an unknown
// character the list ends with the error token, the compile error
// "Unexpected symbol." is recorded at its position and false is returned.
// `errorPosition` receives that position.
bool Code_Lex(const std::string& text, RTokenList1& tokens, int32_t& errorPosition);

// The value of a number token: digits, at most one point, no exponent.
double Code_NumberValue(const std::string& digits);
