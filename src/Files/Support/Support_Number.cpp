// Reals as text and text as reals, the way game code writes and reads them.
#include "Support_Number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string Math_FormatFixed(double value, int32_t precision, int32_t decimals) {
  precision = std::clamp(precision, 1, 18);
  decimals = std::clamp(decimals, 0, 18);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  double a = std::fabs(value);
  char buf[512];
  std::string body;
  if (a == 0) {
    body = decimals > 0 ? "0." + std::string(decimals, '0') : "0";
  } else {
    // The value rounded to `precision` significant digits.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, a);
    std::string text = buf;
    size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : "");
    int exponent = std::atoi(text.c_str() + e + 1);
    int intDigits = exponent + 1;
    if (intDigits > precision) {
      // Too many integer digits for the precision: exponent form.
      digits.erase(digits.find_last_not_of('0') + 1);
      body = digits.substr(0, 1);
      if (digits.size() > 1) body += "." + digits.substr(1);
      body += "E" + std::to_string(exponent);
    } else if (intDigits + decimals <= precision) {
      // The decimals are the tighter limit.
      std::snprintf(buf, sizeof buf, "%.*f", decimals, a);
      body = buf;
    } else {
      // The significant digits run out before the decimals: pad with zeros.
      std::string whole = intDigits > 0 ? digits.substr(0, intDigits) : "0";
      std::string fraction = intDigits > 0 ? digits.substr(intDigits) : std::string(-intDigits, '0') + digits;
      fraction.resize(decimals, '0');
      body = whole + (decimals > 0 ? "." + fraction : "");
    }
  }
  // A value that rounds to zero shows no minus sign.
  bool nonzero = body.find_first_of("123456789") < body.find('E');
  return value < 0 && nonzero ? "-" + body : body;
}

bool Math_ParseReal(const std::string& text, double& out) {
  out = 0;
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  if (b == e) return true;  // nothing but blanks reads as 0
  // Only plain decimal notation: sign, digits, point, digits, exponent. The
  // point is always '.', whatever the system's number settings say.
  size_t i = b;
  if (text[i] == '+')
    b = ++i;  // from_chars takes no plus sign
  else if (text[i] == '-')
    ++i;
  // Where the first significant digit stands, to tell overflow from underflow.
  int64_t magnitude = 0;
  bool significant = false;
  size_t mantissaDigits = 0;
  for (; i < e && IsDigit(text[i]); ++i, ++mantissaDigits) {
    significant = significant || text[i] != '0';
    if (significant) ++magnitude;
  }
  if (i < e && text[i] == '.') {
    for (++i; i < e && IsDigit(text[i]); ++i, ++mantissaDigits) {
      if (!significant && text[i] == '0') --magnitude;
      significant = significant || text[i] != '0';
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = i < e && text[i] == '-';
    if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    int64_t exponent = 0;
    for (; i < e && IsDigit(text[i]); ++i, ++expDigits)
      exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), 100000);
    if (expDigits == 0) return false;
    magnitude += negative ? -exponent : exponent;
  }
  if (i != e) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, v);
  if (ec == std::errc::result_out_of_range) {
    // Too small to hold is 0; too large is no number.
    if (significant && magnitude > 0) return false;
    v = 0;
  } else if (ec != std::errc() || end != text.data() + e) {
    return false;
  }
  out = v;
  return true;
}
