// How built-in functions read their arguments and report, in one place: a
// real rounded to an integer (ties to even), a flag (true from 0.5 up), and a
// non-fatal report worded with the running event.
#pragma once

#include <cstdint>
#include <string>

#include "../Support/Support_Error.h"
#include "../Values/Value_RValue.h"

namespace builtin {
inline int32_t Int(const RValue& v) { return Value_Round(v.real); }
inline bool Flag(const RValue& v) { return v.real >= 0.5; }
inline void Report(const std::string& message) { Error_ReportWithContext(message, false); }
}  // namespace builtin
