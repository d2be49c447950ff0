// The lexer.
#include "Code_Lexer.h"

#include <cstring>

namespace {
// Pairs a spelling with its token code; used for both keywords and two-character operators.
struct TKeyword {
  const char* text;
  int32_t code;
};

// Keywords match exactly and case-sensitively, so `Begin` lexes as a name.
const TKeyword kKeywords[] = {
    {"begin", kTokBegin},
    {"end", kTokEndBlock},
    {"if", kTokIf},
    {"then", kTokThen},
    {"else", kTokElse},
    {"while", kTokWhile},
    {"do", kTokDo},
    {"for", kTokFor},
    {"until", kTokUntil},
    {"repeat", kTokRepeat},
    {"exit", kTokExit},
    {"break", kTokBreak},
    {"continue", kTokContinue},
    {"with", kTokWith},
    {"return", kTokReturn},
    {"switch", kTokSwitch},
    {"case", kTokCase},
    {"default", kTokDefault},
    {"var", kTokVar},
    {"and", kTokAnd},
    {"or", kTokOr},
    {"not", kTokNot},
    {"div", kTokDiv},
    {"mod", kTokMod},
    {"xor", kTokXor},
};

// Tried in this order before the single characters.
const TKeyword kPairs[] = {
    {":=", kTokAssign},     {"+=", kTokAddAssign}, {"-=", kTokSubAssign}, {"*=", kTokMulAssign},
    {"/=", kTokDivAssign},  {"&&", kTokAnd},       {"||", kTokOr},        {"<=", kTokLessEqual},
    {"==", kTokEqual},      {"!=", kTokNotEqual},  {"<>", kTokNotEqual},  {">=", kTokGreaterEqual},
    {"|=", kTokOrAssign},   {"&=", kTokAndAssign}, {"^=", kTokXorAssign}, {"<<", kTokShiftLeft},
    {">>", kTokShiftRight}, {"^^", kTokXor},
};

// `=` gives the same code as `:=`, and `{`/`}` the same as begin/end. Any other character,
// including every byte above 127, gives kTokError.
int32_t SingleCode(char c) {
  switch (c) {
    case '!':
      return kTokNot;
    case '&':
      return kTokBitAnd;
    case '(':
      return kTokOpen;
    case ')':
      return kTokClose;
    case '*':
      return kTokTimes;
    case '+':
      return kTokPlus;
    case ',':
      return kTokComma;
    case '-':
      return kTokMinus;
    case '.':
      return kTokDot;
    case '/':
      return kTokDivide;
    case ':':
      return kTokColon;
    case ';':
      return kTokSemicolon;
    case '<':
      return kTokLess;
    case '=':
      return kTokAssign;
    case '>':
      return kTokGreater;
    case '[':
      return kTokOpenSquare;
    case ']':
      return kTokCloseSquare;
    case '^':
      return kTokBitXor;
    case '{':
      return kTokBegin;
    case '|':
      return kTokBitOr;
    case '}':
      return kTokEndBlock;
    case '~':
      return kTokBitNot;
    default:
      return kTokError;
  }
}

// Only ASCII letters and underscore begin or continue a name. Digits may follow but cannot start
// one.
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

class CLexer {
 public:
  // Three blanks are appended so that every look-ahead stays inside the text.
  explicit CLexer(const std::string& text) : s_(text + "   ") {}

  RToken1 Next() {
    RToken1 t;
    for (;;) {
      while (p_ < s_.size() && static_cast<unsigned char>(s_[p_]) <= 32) ++p_;
      // Because of the appended blanks, the end token's position is one past the padded text.
      if (p_ >= s_.size()) {
        t.kind = kTokEnd;
        t.position = Pos();
        return t;
      }
      if (At("//")) {
        while (p_ < s_.size() && s_[p_] != '\r' && s_[p_] != '\n') ++p_;
        continue;
      }
      if (At("/*")) {
        // The closing pair is searched from the star of the opening one, so
        // "/*/" is already complete.
        size_t close = s_.find("*/", p_ + 1);
        // An unclosed block comment swallows the rest of the text, and the lexer then returns the
        // end token without an error.
        p_ = close == std::string::npos ? s_.size() : close + 2;
        continue;
      }
      break;
    }
    t.position = Pos();
    unsigned char c = s_[p_];
    if (IsLetter(c)) {
      size_t start = p_;
      while (p_ < s_.size() && (IsLetter(s_[p_]) || IsDigit(s_[p_]))) ++p_;
      t.text = s_.substr(start, p_ - start);
      t.kind = kTokName;
      for (const auto& k : kKeywords)
        if (t.text == k.text) t.kind = k.code;
      return t;
    }
    // A leading point needs a digit after it. Reading `s_[p_ + 1]` stays in range because `p_` is
    // on a non-blank character, which the padding always follows.
    if (IsDigit(c) || (c == '.' && IsDigit(s_[p_ + 1]))) {
      size_t start = p_;
      bool point = false;
      // Only the first point is taken: `1.2.3` lexes as `1.2`, then `.3`. A trailing point stays
      // in the text, as in `5.`.
      while (p_ < s_.size() && (IsDigit(s_[p_]) || (s_[p_] == '.' && !point))) {
        if (s_[p_] == '.') point = true;
        ++p_;
      }
      t.kind = kTokNumber;
      t.text = s_.substr(start, p_ - start);
      return t;
    }
    if (c == '"' || c == '\'') {
      // There are no escapes. A string ends at the next quote of the same kind, so `"it's"` holds
      // an apostrophe.
      size_t close = s_.find(static_cast<char>(c), p_ + 1);
      size_t end = close == std::string::npos ? s_.size() : close;
      t.kind = kTokString;
      t.text = s_.substr(p_ + 1, end - p_ - 1);
      p_ = close == std::string::npos ? s_.size() : close + 1;
      return t;
    }
    if (p_ + 1 < s_.size()) {
      for (const auto& pair : kPairs) {
        if (At(pair.text)) {
          t.kind = pair.code;
          p_ += 2;
          return t;
        }
      }
    }
    // An unknown character is not consumed. Code_Lex stops at that error token anyway.
    t.kind = SingleCode(static_cast<char>(c));
    if (t.kind != kTokError) ++p_;
    t.text = std::string(1, static_cast<char>(c));
    return t;
  }

 private:
  // Compares the current character and the next one. The size test guards the second read.
  bool At(const char* two) const { return s_[p_] == two[0] && p_ + 1 < s_.size() && s_[p_ + 1] == two[1]; }
  int32_t Pos() const { return static_cast<int32_t>(p_ + 1); }

  std::string s_;
  size_t p_ = 0;
};
}  // namespace

// The error token stays as the last element of the list. `errorPosition` is written only on
// failure.
bool Code_Lex(const std::string& text, RTokenList1& tokens, int32_t& errorPosition) {
  tokens.clear();
  CLexer lexer(text);
  for (;;) {
    tokens.push_back(lexer.Next());
    int32_t kind = tokens.back().kind;
    if (kind == kTokEnd) return true;
    if (kind == kTokError) {
      errorPosition = tokens.back().position;
      return false;
    }
  }
}

// Computed in extended precision and rounded once, so a literal such as 0.3
// is the double nearest to it.
double Code_NumberValue(const std::string& digits) {
  long double value = 0;
  long double scale = 1;
  bool afterPoint = false;
  for (char c : digits) {
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    int d = c - '0';
    if (!afterPoint) {
      // Worked through for "12.5": the value goes 1, then 12; after the point the scale becomes
      // 0.1 and the value 12 + 0.5 = 12.5. Characters are not checked, so only lexed number text
      // should be passed in.
      value = value * 10 + d;
    } else {
      scale /= 10;
      value += scale * d;
    }
  }
  return static_cast<double>(value);
}
