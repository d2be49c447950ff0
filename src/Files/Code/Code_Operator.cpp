// Operators.
#include "Code_Operator.h"

#include <cmath>

#include "Code_Lexer.h"

namespace {
// 2^63, the first value that no longer fits in int64_t.
constexpr double kTwo63 = 9223372036854775808.0;

// Rounds to a 64-bit integer; values that do not fit are an error rather
// than an undefined conversion.
bool ToInt64(double d, int64_t& out) {
  // The negated test also rejects NaN. -2^63 is accepted and 2^63 refused. `nearbyint` uses the
  // current rounding mode, so 2.5 gives 2 by default.
  if (!(d >= -kTwo63 && d < kTwo63)) return false;
  out = static_cast<int64_t>(std::nearbyint(d));
  return true;
}

// The left value changes only when the result is finite. On overflow it is left as it was and the
// message is returned.
const char* Checked(double result, RValue& left, const char* overflow) {
  if (!std::isfinite(result)) return overflow;
  left.real = result;
  return nullptr;
}

// Strings compare byte by byte through std::string::compare. Reals compare through their
// difference, and NaN gives 2, so it is neither equal, less nor greater.
int Compare(const RValue& l, const RValue& r) {
  if (l.kind == kValueString) {
    int c = l.str.compare(r.str);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  double d = l.real - r.real;
  if (d == 0) return 0;
  if (d < 0) return -1;
  if (d > 0) return 1;
  return 2;  // unordered (NaN): neither equal, less nor greater
}

// Truncation toward zero to a 32-bit integer, as div and mod use it.
bool Quotient(double l, double r, int32_t& q) {
  // Truncates toward zero, so -7 / 2 = -3.5 gives -3. A quotient outside int32 fails.
  double t = std::trunc(l / r);
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return false;
  q = static_cast<int32_t>(t);
  return true;
}
}  // namespace

// Works in place: the result replaces `l`. The return is null on success or a fixed message.
const char* Operator_Binary(int32_t op, RValue& l, const RValue& r) {
  switch (op) {
    case kTokAssign:
    case kTokEqual:
    case kTokNotEqual:
    case kTokLess:
    case kTokLessEqual:
    case kTokGreater:
    case kTokGreaterEqual: {
      // Mixed kinds are an error even for equality, so `"1" == 1` fails rather than giving false.
      if (l.kind != r.kind) return "Cannot compare arguments.";
      int c = Compare(l, r);
      bool b = false;
      switch (op) {
        // `=` lexes as kTokAssign, so here it compares just like `==`.
        case kTokAssign:
        case kTokEqual:
          b = c == 0;
          break;
        case kTokNotEqual:
          b = c != 0;
          break;
        case kTokLess:
          // With NaN the result is 2, so only `!=` comes out true.
          b = c == -1;
          break;
        case kTokLessEqual:
          b = c == -1 || c == 0;
          break;
        case kTokGreater:
          b = c == 1;
          break;
        default:
          b = c == 1 || c == 0;
          break;
      }
      l.SetReal(b ? 1 : 0);
      return nullptr;
    }
    case kTokAnd:
      if (l.kind != kValueReal || r.kind != kValueReal) return "Wrong type of arguments for &&.";
      // Truth means at least 0.5: 0.4 is false and 0.5 is true. Both operands arrive already
      // evaluated.
      l.real = (l.real >= 0.5 && r.real >= 0.5) ? 1 : 0;
      return nullptr;
    case kTokOr:
      if (l.kind != kValueReal || r.kind != kValueReal) return "Wrong type of arguments for ||.";
      l.real = (l.real >= 0.5 || r.real >= 0.5) ? 1 : 0;
      return nullptr;
    case kTokXor:
      if (l.kind != kValueReal || r.kind != kValueReal) return "Wrong type of arguments for ^^.";
      l.real = ((l.real >= 0.5) != (r.real >= 0.5)) ? 1 : 0;
      return nullptr;
    case kTokPlus:
      if (l.kind != r.kind) return "Wrong type of arguments to +.";
      if (l.kind == kValueString) {
        // The length is checked before appending, so the string is never grown past the limit.
        if (l.str.size() + r.str.size() > Operator_MaxStringLength) return "String too long.";
        l.str += r.str;
        return nullptr;
      }
      return Checked(l.real + r.real, l, "Floating point overflow in +.");
    case kTokMinus:
      if (l.kind != kValueReal || r.kind != kValueReal) return "Wrong type of arguments to -.";
      return Checked(l.real - r.real, l, "Floating point overflow in -.");
    case kTokTimes:
      if (l.kind != kValueReal) return "Wrong type of arguments to *.";
      // A count times a string repeats it: 3 * "ab" gives "ababab". A count that rounds to 0 or
      // less, or an empty string, gives "".
      if (r.kind == kValueString) {
        int64_t n = Value_RoundToInt64(l.real);
        std::string s;
        if (n > 0 && !r.str.empty()) {
          // Dividing the limit by the piece size avoids overflowing the product `n * size`.
          if (static_cast<uint64_t>(n) > Operator_MaxStringLength / r.str.size()) return "String too long.";
          s.reserve(r.str.size() * n);
          for (int64_t i = 0; i < n; ++i) s += r.str;
        }
        l.SetString(std::move(s));
        return nullptr;
      }
      return Checked(l.real * r.real, l, "Floating point overflow in *.");
    case kTokDivide:
      if (l.kind != kValueReal || r.kind != kValueReal) return "Wrong type of arguments to /.";
      // The zero test also catches -0, which compares equal to 0.
      if (r.real == 0) return "Division by 0.";
      return Checked(l.real / r.real, l, "Floating point overflow in /.");
    case kTokDiv: {
      if (l.kind != kValueReal || r.kind != kValueReal) return "Wrong type of arguments to div.";
      if (r.real == 0) return "Division by 0.";
      int32_t q;
      // For example, 7 div 2 gives 3 and -7 div 2 gives -3.
      if (!Quotient(l.real, r.real, q)) return "Integer overflow in div.";
      l.real = q;
      return nullptr;
    }
    case kTokMod: {
      if (l.kind != kValueReal || r.kind != kValueReal) return "Wrong type of arguments to mod.";
      if (r.real == 0) return "Modulo by 0.";
      int32_t q;
      if (!Quotient(l.real, r.real, q)) return "Integer overflow in mod.";
      // The sign follows the left operand: -7 mod 2 = -7 - (-3 * 2) = -1, and 7.5 mod 2 = 7.5 - 6
      // = 1.5.
      return Checked(l.real - q * r.real, l, "Floating point overflow in mod.");
    }
    case kTokBitOr:
    case kTokBitAnd:
    case kTokBitXor: {
      const char* wrong = op == kTokBitOr    ? "Wrong type of arguments for |."
                          : op == kTokBitAnd ? "Wrong type of arguments for &."
                                             : "Wrong type of arguments for ^.";
      if (l.kind != kValueReal || r.kind != kValueReal) return wrong;
      int64_t a, b;
      // Both operands are rounded to 64-bit integers first; either one out of range is an error.
      if (!ToInt64(l.real, a) || !ToInt64(r.real, b)) return "Integer overflow in bitwise operation.";
      int64_t v = op == kTokBitOr ? (a | b) : op == kTokBitAnd ? (a & b) : (a ^ b);
      l.real = static_cast<double>(v);
      return nullptr;
    }
    case kTokShiftLeft:
    case kTokShiftRight: {
      if (l.kind != kValueReal || r.kind != kValueReal)
        return op == kTokShiftLeft ? "Wrong type of arguments for <<." : "Wrong type of arguments for >>.";
      int64_t a;
      if (!ToInt64(l.real, a)) return "Integer overflow in bitwise operation.";
      // Only the low 8 bits of the rounded count are kept, so -1 becomes 255. Any count of 64 or
      // more gives 0.
      uint64_t count = static_cast<uint64_t>(Value_RoundToInt64(r.real)) & 0xFF;
      uint64_t bits = static_cast<uint64_t>(a);
      // The shift works on the unsigned bits, so `>>` fills with zeros: -2 >> 1 becomes 2^63 - 1.
      uint64_t v = count >= 64 ? 0 : (op == kTokShiftLeft ? bits << count : bits >> count);
      // Results above 2^53 may round when converted back to double.
      l.real = static_cast<double>(static_cast<int64_t>(v));
      return nullptr;
    }
    default:
      return "Unknown operator.";
  }
}

const char* Operator_Unary(int32_t op, RValue& v) {
  // Every unary operator requires a real; a string operand is always an error.
  if (v.kind != kValueReal) return "Wrong type of arguments to unary operator.";
  switch (op) {
    case kTokNot:
      // Uses the same 0.5 truth threshold as the binary operators.
      v.real = v.real < 0.5 ? 1 : 0;
      return nullptr;
    case kTokPlus:
      return nullptr;
    case kTokMinus:
      v.real = -v.real;
      return nullptr;
    case kTokBitNot: {
      int64_t a;
      if (!ToInt64(v.real, a)) return "Integer overflow in bitwise operation.";
      // For example, ~5 gives -6.
      v.real = static_cast<double>(~a);
      return nullptr;
    }
    default:
      return "Unknown operator.";
  }
}
