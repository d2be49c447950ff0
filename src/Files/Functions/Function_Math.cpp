// Numbers, type tests, conversions, string editing, plane geometry and the
// random generator.
#include "Function_Math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "../Code/Code_Function.h"
#include "../Code/Code_Operator.h"
#include "../Support/Support_Error.h"

namespace {

// Shared by degtorad, radtodeg and point_direction, so the degree and radian conversions stay
// exact inverses of one another up to rounding.
constexpr double kPi = 3.14159265358979323846;
// Failures of built-in functions are reported non-fatally, naming the running
// action, and the calling code goes on with the result left at real 0.
void ReportError(const std::string& message) { Error_ReportWithContext(message, false); }

// Assigning a fresh RValue replaces whatever result held before, type included, so a string result
// never survives under a real.
void SetReal(RValue& result, double v) { result = RValue(v); }
void SetString(RValue& result, std::string s) { result = RValue(std::move(s)); }

// Strings that functions build stop where the operators' do, with their
// message: game code that asks for gigabytes of text gets the error and the
// empty string, never an out-of-memory abort. The length is computed in 64
// bits by the callers, so it cannot wrap.
bool TooLong(uint64_t length, RValue& result) {
  // A length exactly at the limit is still allowed; only longer ones report and leave the empty
  // string.
  if (length <= Operator_MaxStringLength) return false;
  ReportError("String too long.");
  SetString(result, "");
  return true;
}
// A floating-point fault that has no message of its own leaves the result at
// 0, as a reported failure does, rather than handing game code an infinity or NaN.
void SetFinite(RValue& result, double v) { SetReal(result, std::isfinite(v) ? v : 0.0); }

// Plain ASCII tests, independent of the C locale: bytes from 128 to 255 are never letters or
// digits here.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// ---- type tests and numbers ----

void F_is_real(BUILTIN_ARGS) { SetReal(result, args[0].IsReal() ? 1 : 0); }
void F_is_string(BUILTIN_ARGS) { SetReal(result, args[0].IsString() ? 1 : 0); }
// The result is x times whatever Random_Next returns, so the sign and scale of x carry straight
// into it.
void F_random(BUILTIN_ARGS) { SetReal(result, args[0].real * Random_Next()); }
void F_abs(BUILTIN_ARGS) { SetReal(result, std::fabs(args[0].real)); }
// nearbyint rounds in the current floating-point mode, which by default is to-nearest with halves
// to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
void F_round(BUILTIN_ARGS) { SetFinite(result, std::nearbyint(args[0].real)); }
void F_floor(BUILTIN_ARGS) { SetReal(result, Value_Round(std::floor(args[0].real))); }
void F_ceil(BUILTIN_ARGS) { SetReal(result, Value_Round(std::ceil(args[0].real))); }
// Zero falls on the -1 side, as the table's description states.
void F_sign(BUILTIN_ARGS) { SetReal(result, args[0].real > 0 ? 1 : -1); }
// The fraction keeps the sign of x: -2.75 gives -0.75. An infinite x gives infinity minus
// infinity, a NaN, which SetFinite turns into 0.
void F_frac(BUILTIN_ARGS) { SetFinite(result, args[0].real - std::trunc(args[0].real)); }
void F_sqrt(BUILTIN_ARGS) {
  // A negative or NaN argument sets nothing and reports nothing, so result stays as it was when
  // the call began.
  if (args[0].real >= 0) SetReal(result, std::sqrt(args[0].real));
}
void F_sqr(BUILTIN_ARGS) { SetFinite(result, args[0].real * args[0].real); }
void F_exp(BUILTIN_ARGS) { SetFinite(result, std::exp(args[0].real)); }

// Logarithms of a positive argument; anything else is the function's error.
template <double (*Log)(double)>
void Logarithm(const RValue* args, RValue& result, const char* message) {
  // NaN fails this comparison as well, so it is reported like zero or a negative number.
  if (args[0].real > 0)
    SetFinite(result, Log(args[0].real));
  else
    ReportError(message);
}
// These wrappers give the template a single function address to take, which the overloaded
// std::log family does not offer directly.
double NaturalLog(double x) { return std::log(x); }
double BinaryLog(double x) { return std::log2(x); }
double DecimalLog(double x) { return std::log10(x); }
void F_ln(BUILTIN_ARGS) { Logarithm<NaturalLog>(args, result, "Error in function ln()."); }
void F_log2(BUILTIN_ARGS) { Logarithm<BinaryLog>(args, result, "Error in function log2()."); }
void F_log10(BUILTIN_ARGS) { Logarithm<DecimalLog>(args, result, "Error in function log10()."); }

void F_sin(BUILTIN_ARGS) { SetFinite(result, std::sin(args[0].real)); }
void F_cos(BUILTIN_ARGS) { SetFinite(result, std::cos(args[0].real)); }
void F_tan(BUILTIN_ARGS) { SetFinite(result, std::tan(args[0].real)); }
void F_arcsin(BUILTIN_ARGS) {
  double a = args[0].real;
  // A NaN fails both bounds and so is reported rather than passed to asin.
  if (a >= -1 && a <= 1)
    SetReal(result, std::asin(a));
  else
    ReportError("Error in function arcsin().");
}
void F_arccos(BUILTIN_ARGS) {
  double a = args[0].real;
  if (a >= -1 && a <= 1)
    SetReal(result, std::acos(a));
  else
    ReportError("Error in function arccos().");
}
void F_arctan(BUILTIN_ARGS) { SetFinite(result, std::atan(args[0].real)); }
void F_arctan2(BUILTIN_ARGS) {
  // atan2(0, 0) is 0 and finite, so only a NaN argument reaches the error branch.
  double r = std::atan2(args[0].real, args[1].real);
  if (std::isfinite(r))
    SetReal(result, r);
  else
    ReportError("Error in function arctan2().");
}
void F_degtorad(BUILTIN_ARGS) { SetReal(result, args[0].real * kPi / 180); }
void F_radtodeg(BUILTIN_ARGS) { SetReal(result, args[0].real * 180 / kPi); }
void F_power(BUILTIN_ARGS) {
  // Negative bases with fractional exponents, 0 to a negative power and
  // overflow all come out as NaN or infinity.
  double r = std::pow(args[0].real, args[1].real);
  if (std::isfinite(r))
    SetReal(result, r);
  else
    ReportError("Error in function power().");
}
void F_logn(BUILTIN_ARGS) {
  double base = args[0].real, a = args[1].real;
  // logn(2, 8) is log 8 / log 2 = 3. A base of 1 divides by log 1 = 0, giving an infinity, or a
  // NaN when x is also 1; a non-positive base or x skips the logs and yields NaN directly.
  double r = base > 0 && a > 0 ? std::log(a) / std::log(base) : std::nan("");
  if (std::isfinite(r))
    SetReal(result, r);
  else
    ReportError("Error in function logn().");  // also base 1
}
void F_min(BUILTIN_ARGS) { SetReal(result, std::min(args[0].real, args[1].real)); }
void F_max(BUILTIN_ARGS) { SetReal(result, std::max(args[0].real, args[1].real)); }
void F_min3(BUILTIN_ARGS) { SetReal(result, std::min({args[0].real, args[1].real, args[2].real})); }
void F_max3(BUILTIN_ARGS) { SetReal(result, std::max({args[0].real, args[1].real, args[2].real})); }
void F_mean(BUILTIN_ARGS) { SetReal(result, (args[0].real + args[1].real) / 2); }
// (0, 0) to (3, 4) gives dx 3, dy 4 and a distance of 5; an overflow of the squares gives
// infinity, which SetFinite turns into 0.
void F_point_distance(BUILTIN_ARGS) {
  double dx = args[2].real - args[0].real, dy = args[3].real - args[1].real;
  SetFinite(result, std::sqrt(dx * dx + dy * dy));
}
void F_point_direction(BUILTIN_ARGS) {
  double dx = args[2].real - args[0].real, dy = args[3].real - args[1].real;
  double r;
  if (dx != 0) {
    // y grows downward, so the angle is mirrored to count counter-clockwise.
    double d = std::atan2(dy, dx) * 180 / kPi;
    // Worked cases: dx 1, dy -1 (up and right on screen) gives d -45 and r 45. dx 1, dy 1 gives d
    // 45 and r 315. dx -1, dy 0 gives d 180 and r 180. Writing 0.0 - d rather than -d turns a d of
    // +0 into +0 instead of -0.
    r = d > 0 ? 360 - d : 0.0 - d;
  } else {
    // A vertical line is handled without atan2: straight down is 270, straight up is 90, and the
    // same point twice is 0.
    r = dy > 0 ? 270 : dy < 0 ? 90 : 0;
  }
  SetFinite(result, r);
}

// ---- conversions ----

void F_real(BUILTIN_ARGS) {
  // A real passes through untouched, with no parse and no error.
  if (args[0].IsReal()) {
    SetReal(result, args[0].real);
    return;
  }
  double v = 0;
  // On a failed parse only the error is reported; result is not set here.
  if (Math_ParseReal(args[0].str, v))
    SetReal(result, v);
  else
    ReportError("Error in function real().");
}
void F_string(BUILTIN_ARGS) { SetString(result, Math_ValueToString(args[0])); }
void F_string_format(BUILTIN_ARGS) {
  // A string comes back unchanged and the two width arguments are ignored.
  if (args[0].IsString())
    SetString(result, args[0].str);
  else
    SetString(result, Math_FormatFixed(args[0].real, Value_Round(args[1].real), Value_Round(args[2].real)));
}
void F_chr(BUILTIN_ARGS) {
  // The low 8 bits of the whole number, as a byte would take them.
  SetString(result, std::string(1, static_cast<char>(Value_RoundToInt64(args[0].real) & 0xFF)));
}
void F_ord(BUILTIN_ARGS) {
  const std::string& s = args[0].str;
  // The unsigned char cast makes bytes above 127 read as 128 to 255 rather than negative.
  SetReal(result, s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}

// ---- strings (positions are 1-based) ----

void F_string_length(BUILTIN_ARGS) { SetReal(result, static_cast<double>(args[0].str.size())); }
void F_string_pos(BUILTIN_ARGS) {
  const std::string &sub = args[0].str, &s = args[1].str;
  // std::string::find reports an empty sub at offset 0, which would read as position 1; the
  // explicit test makes an empty sub give 0 instead.
  size_t p = sub.empty() ? std::string::npos : s.find(sub);
  SetReal(result, p == std::string::npos ? 0 : static_cast<double>(p + 1));
}
void F_string_copy(BUILTIN_ARGS) {
  const std::string& s = args[0].str;
  // Indices below 1 are raised to 1. string_copy("hello", 2, 3) gives substr(1, 3), "ell";
  // string_copy("hello", 4, 10) clips the count to len - i + 1 = 2 and gives "lo".
  int64_t i = std::max<int64_t>(1, Value_Round(args[1].real));
  int64_t n = Value_Round(args[2].real);
  int64_t len = static_cast<int64_t>(s.size());
  if (i > len || n <= 0)
    SetString(result, "");
  else
    SetString(result, s.substr(i - 1, std::min(n, len - i + 1)));
}
void F_string_char_at(BUILTIN_ARGS) {
  const std::string& s = args[0].str;
  int64_t i = std::max<int64_t>(1, Value_Round(args[1].real));
  // An index at or below 1 reads the first character; one past the end gives the empty string.
  SetString(result, i > static_cast<int64_t>(s.size()) ? std::string() : std::string(1, s[i - 1]));
}
void F_string_delete(BUILTIN_ARGS) {
  std::string s = args[0].str;
  int64_t i = Value_Round(args[1].real);
  int64_t n = Value_Round(args[2].real);
  int64_t len = static_cast<int64_t>(s.size());
  // Unlike string_copy, the index is not raised to 1, so an index of 0 or less deletes nothing.
  // string_delete("hello", 2, 2) erases offsets 1 and 2, giving "hlo".
  if (i >= 1 && i <= len && n > 0) s.erase(i - 1, std::min(n, len - i + 1));
  SetString(result, std::move(s));
}
void F_string_insert(BUILTIN_ARGS) {
  // The 64-bit sum is checked before any copy is made, so an oversized insert never allocates.
  if (TooLong(uint64_t{args[0].str.size()} + args[1].str.size(), result)) return;
  std::string s = args[1].str;
  int64_t i = Value_Round(args[2].real);
  // Out-of-range indices are pulled in rather than rejected: 0 or below inserts in front, and
  // inserting into "abc" at 10 clamps to 4 and appends.
  i = std::clamp<int64_t>(i, 1, static_cast<int64_t>(s.size()) + 1);
  s.insert(i - 1, args[0].str);
  SetString(result, std::move(s));
}
template <char (*Map)(char)>
void MapBytes(const RValue* args, RValue& result) {
  std::string s = args[0].str;
  for (char& c : s) c = Map(c);
  SetString(result, std::move(s));
}
// 32 is the ASCII distance between the two cases; every other byte, including those above 127, is
// left as it is.
char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
void F_string_lower(BUILTIN_ARGS) { MapBytes<ToLower>(args, result); }
void F_string_upper(BUILTIN_ARGS) { MapBytes<ToUpper>(args, result); }
void F_string_repeat(BUILTIN_ARGS) {
  const std::string& s = args[0].str;
  int64_t n = Value_Round(args[1].real);
  if (n <= 0 || s.empty()) {
    SetString(result, "");
    return;
  }
  // Comparing n with the limit divided by the piece size avoids forming s.size() * n, which could
  // wrap for a huge n. Passing one more than the limit makes TooLong report the error and set the
  // empty string.
  if (static_cast<uint64_t>(n) > Operator_MaxStringLength / s.size()) {
    TooLong(uint64_t{Operator_MaxStringLength} + 1, result);
    return;
  }
  std::string out;
  // The check above bounds this product by the limit, so the single reservation cannot wrap and
  // the loop never reallocates.
  out.reserve(s.size() * n);
  for (int64_t k = 0; k < n; ++k) out += s;
  SetString(result, std::move(out));
}
template <bool (*Keep)(unsigned char)>
void Filter(const RValue* args, RValue& result) {
  std::string out;
  // The cast lets Keep see byte values 0 to 255 whatever the signedness of char.
  for (char c : args[0].str)
    if (Keep(static_cast<unsigned char>(c))) out += c;
  SetString(result, std::move(out));
}
bool IsLetterOrDigit(unsigned char c) { return IsLetter(c) || IsDigit(c); }
void F_string_letters(BUILTIN_ARGS) { Filter<IsLetter>(args, result); }
void F_string_digits(BUILTIN_ARGS) { Filter<IsDigit>(args, result); }
void F_string_lettersdigits(BUILTIN_ARGS) { Filter<IsLetterOrDigit>(args, result); }

// Non-overlapping occurrences of sub, left to right; none for an empty sub.
size_t CountOccurrences(const std::string& s, const std::string& sub) {
  if (sub.empty()) return 0;
  size_t count = 0;
  // The next search begins after the whole match, so "aa" in "aaaa" counts 2, not 3.
  for (size_t p = s.find(sub); p != std::string::npos; p = s.find(sub, p + sub.size())) ++count;
  return count;
}
void F_string_replace(BUILTIN_ARGS) {
  std::string s = args[0].str;
  const std::string &from = args[1].str, &to = args[2].str;
  size_t p = from.empty() ? std::string::npos : s.find(from);
  // s contains from at this point, so s.size() - from.size() cannot wrap; only the first
  // occurrence is replaced, which changes the length by to.size() - from.size() once.
  if (p != std::string::npos && TooLong(uint64_t{s.size()} - from.size() + to.size(), result)) return;
  if (p != std::string::npos) s.replace(p, from.size(), to);
  SetString(result, std::move(s));
}
void F_string_replace_all(BUILTIN_ARGS) {
  const std::string &s = args[0].str, &from = args[1].str, &to = args[2].str;
  size_t count = CountOccurrences(s, from);
  if (count == 0) {
    SetString(result, s);
    return;
  }
  // Each occurrence grows the text by the difference in lengths, and all count of them must fit in
  // the room left under the limit. The std::max keeps that room at 0 instead of wrapping when s is
  // already longer than the limit. Example: a 10-byte s, from of 1 byte, to of 3 bytes and 4
  // matches need 8 bytes of room.
  if (to.size() > from.size() &&
      (to.size() - from.size()) > (std::max(Operator_MaxStringLength, s.size()) - s.size()) / count) {
    TooLong(uint64_t{Operator_MaxStringLength} + 1, result);
    return;
  }
  std::string out;
  // The exact final length, so the appends below never reallocate.
  out.reserve(s.size() - count * from.size() + count * to.size());
  size_t start = 0;
  // Searching from start, just past the previous match, finds the same non-overlapping matches
  // CountOccurrences counted.
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, start)) {
    out.append(s, start, p - start);
    out += to;
    start = p + from.size();
  }
  // The text after the last match, or all of s if the loop found nothing more.
  out.append(s, start, std::string::npos);
  SetString(result, std::move(out));
}
void F_string_count(BUILTIN_ARGS) {
  // The arguments come as substr first and str second, the reverse of CountOccurrences.
  SetReal(result, static_cast<double>(CountOccurrences(args[1].str, args[0].str)));
}

}  // namespace

std::string Math_ValueToString(const RValue& value) {
  if (value.IsString()) return value.str;
  double v = value.real;
  // Whole finite numbers print without decimals; fractions, infinities and NaN go to the fixed
  // formatter below.
  if (std::isfinite(v) && v == std::trunc(v)) {
    // "%.0f" would print -0 as "-0".
    if (v == 0) return "0";  // also for -0
    // The largest finite double has 309 integer digits, so 400 bytes hold it with a sign and the
    // terminator.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  // The same call string_format makes with tot 10 and dec 2.
  return Math_FormatFixed(v, 10, 2);
}

TFunctionBindings Function_Math_Bindings() {
  // The table is static, so it outlives every call and each caller is handed the same rows.
  static constexpr TFunctionBinding kFunctions[] = {
      {"is_real", F_is_real, "1 when x is a real, else 0"},
      {"is_string", F_is_string, "1 when x is a string, else 0"},
      {"random", F_random, "a random real from 0 up to x (x itself excluded)"},
      {"abs", F_abs, "the absolute value of x"},
      {"round", F_round, "x rounded to the nearest integer, halves to even"},
      {"floor", F_floor, "x rounded down to an integer"},
      {"ceil", F_ceil, "x rounded up to an integer"},
      {"sign", F_sign, "1 when x is above 0, else -1"},
      {"frac", F_frac, "the part of x after the decimal point, with its sign"},
      {"sqrt", F_sqrt, "the square root of x"},
      {"sqr", F_sqr, "x times x"},
      {"exp", F_exp, "e to the power x"},
      {"ln", F_ln, "the natural logarithm of x"},
      {"log2", F_log2, "the logarithm of x to base 2"},
      {"log10", F_log10, "the logarithm of x to base 10"},
      {"sin", F_sin, "the sine of x radians"},
      {"cos", F_cos, "the cosine of x radians"},
      {"tan", F_tan, "the tangent of x radians"},
      {"arcsin", F_arcsin, "the angle in radians whose sine is x (-1 to 1)"},
      {"arccos", F_arccos, "the angle in radians whose cosine is x (-1 to 1)"},
      {"arctan", F_arctan, "the angle in radians whose tangent is x"},
      {"arctan2", F_arctan2, "the angle in radians of the point (x, y), given as y, x"},
      {"degtorad", F_degtorad, "x degrees in radians"},
      {"radtodeg", F_radtodeg, "x radians in degrees"},
      {"power", F_power, "x to the power n"},
      {"logn", F_logn, "the logarithm of x to base n, given as n, x"},
      {"min", F_min, "the smaller of x and y"},
      {"max", F_max, "the larger of x and y"},
      {"min3", F_min3, "the smallest of x, y and z"},
      {"max3", F_max3, "the largest of x, y and z"},
      {"mean", F_mean, "the mean of x and y"},
      {"real", F_real, "the number a string holds (a real stays as it is)"},
      {"string", F_string, "a value as text (reals with two decimals unless whole)"},
      {"string_format", F_string_format, "x as text with tot digits of precision and dec decimals"},
      {"chr", F_chr, "the one-character string of character code x"},
      {"ord", F_ord, "the code of the first character of str (0 for an empty string)"},
      {"string_length", F_string_length, "the number of characters of str"},
      {"string_pos", F_string_pos, "the position of substr in str, from 1; 0 when it is not there"},
      {"string_copy", F_string_copy, "count characters of str from position index"},
      {"string_char_at", F_string_char_at, "the character of str at position index"},
      {"string_delete", F_string_delete, "str without its count characters from position index"},
      {"string_insert", F_string_insert, "str with substr inserted at position index"},
      {"string_lower", F_string_lower, "str with its letters in lower case"},
      {"string_upper", F_string_upper, "str with its letters in upper case"},
      {"string_repeat", F_string_repeat, "str repeated count times"},
      {"string_letters", F_string_letters, "only the letters of str"},
      {"string_digits", F_string_digits, "only the digits of str"},
      {"string_lettersdigits", F_string_lettersdigits, "only the letters and digits of str"},
      {"string_replace", F_string_replace, "str with the first occurrence of substr replaced by newstr"},
      {"string_replace_all", F_string_replace_all, "str with every occurrence of substr replaced by newstr"},
      {"string_count", F_string_count, "how often substr occurs in str, without overlaps"},
      {"point_distance", F_point_distance, "the distance from (x1, y1) to (x2, y2)"},
      {"point_direction", F_point_direction,
       "the direction in degrees from (x1, y1) to (x2, y2), counter-clockwise from the right"},
  };
  return kFunctions;
}
