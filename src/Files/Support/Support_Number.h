// Reals as text and text as reals, the way game code writes and reads them.
#pragma once

#include <cstdint>
#include <string>

// Fixed-point text with `precision` significant digits and `decimals` digits
// after the point; values with more integer digits than the precision are
// written in exponent form ("1.5E20").
std::string Math_FormatFixed(double value, int32_t precision, int32_t decimals);
// Reads a decimal number ("-1.5", " 2e3 "): blanks around it are allowed.
// False when the text is not a number (out keeps 0).
bool Math_ParseReal(const std::string& text, double& out);
