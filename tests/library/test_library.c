// A library for the tests of external functions: functions of every
// argument kind combination up to four, many reals, a call counter, string
// results (new, reused and none) and one that crashes.
#include <stdio.h>
#include <string.h>

#if defined(__GNUC__)
// Under GCC or Clang the functions get default visibility, so they stay exported even when the
// library is built with hidden visibility; other compilers get an empty marker.
#define EXPORT __attribute__((visibility("default")))
#else
#define EXPORT
#endif

// The text every args_* function returns: its arguments as it received
// them, "r:<real>" or "s:<text>", joined by commas. The buffer is reused by
// every call.
static char described[4096];

// Putting the terminator first empties the shared buffer, so each args_* function describes only
// its own call and nothing left from an earlier one.
static void Start(void) { described[0] = 0; }
// Appends at the current end; the comma goes in only when something is already there, so
// args_rr(1.5, 2) gives "r:1.5,r:2" (%g prints 2.0 as "2").
static void PutReal(double r) {
  size_t n = strlen(described);
  // snprintf gets only the room left after the first n bytes, so a description longer than the
  // 4096-byte buffer is cut short at its end instead of running past it.
  snprintf(described + n, sizeof described - n, "%sr:%g", n ? "," : "", r);
}
static void PutText(const char* s) {
  size_t n = strlen(described);
  // A null text is written as "(null)", so a test can tell a null argument from an empty one:
  // args_s("") gives "s:" while args_s(NULL) gives "s:(null)".
  snprintf(described + n, sizeof described - n, "%ss:%s", n ? "," : "", s ? s : "(null)");
}

// Start only clears, so the result is the empty text.
EXPORT const char* args_none(void) {
  Start();
  return described;
}

EXPORT const char* args_r(double a0) {
  Start();
  PutReal(a0);
  return described;
}

EXPORT const char* args_s(const char* a0) {
  Start();
  PutText(a0);
  return described;
}

EXPORT const char* args_rr(double a0, double a1) {
  Start();
  PutReal(a0); PutReal(a1);
  return described;
}

// Each name spells its arguments in order, r for a real and s for a text. The pointer returned is
// always the same buffer, so the next call of any args_* function rewrites what a caller may still
// hold.
EXPORT const char* args_rs(double a0, const char* a1) {
  Start();
  PutReal(a0); PutText(a1);
  return described;
}

EXPORT const char* args_sr(const char* a0, double a1) {
  Start();
  PutText(a0); PutReal(a1);
  return described;
}

EXPORT const char* args_ss(const char* a0, const char* a1) {
  Start();
  PutText(a0); PutText(a1);
  return described;
}

EXPORT const char* args_rrr(double a0, double a1, double a2) {
  Start();
  PutReal(a0); PutReal(a1); PutReal(a2);
  return described;
}

EXPORT const char* args_rrs(double a0, double a1, const char* a2) {
  Start();
  PutReal(a0); PutReal(a1); PutText(a2);
  return described;
}

EXPORT const char* args_rsr(double a0, const char* a1, double a2) {
  Start();
  PutReal(a0); PutText(a1); PutReal(a2);
  return described;
}

EXPORT const char* args_rss(double a0, const char* a1, const char* a2) {
  Start();
  PutReal(a0); PutText(a1); PutText(a2);
  return described;
}

EXPORT const char* args_srr(const char* a0, double a1, double a2) {
  Start();
  PutText(a0); PutReal(a1); PutReal(a2);
  return described;
}

EXPORT const char* args_srs(const char* a0, double a1, const char* a2) {
  Start();
  PutText(a0); PutReal(a1); PutText(a2);
  return described;
}

EXPORT const char* args_ssr(const char* a0, const char* a1, double a2) {
  Start();
  PutText(a0); PutText(a1); PutReal(a2);
  return described;
}

EXPORT const char* args_sss(const char* a0, const char* a1, const char* a2) {
  Start();
  PutText(a0); PutText(a1); PutText(a2);
  return described;
}

EXPORT const char* args_rrrr(double a0, double a1, double a2, double a3) {
  Start();
  PutReal(a0); PutReal(a1); PutReal(a2); PutReal(a3);
  return described;
}

EXPORT const char* args_rrrs(double a0, double a1, double a2, const char* a3) {
  Start();
  PutReal(a0); PutReal(a1); PutReal(a2); PutText(a3);
  return described;
}

EXPORT const char* args_rrsr(double a0, double a1, const char* a2, double a3) {
  Start();
  PutReal(a0); PutReal(a1); PutText(a2); PutReal(a3);
  return described;
}

EXPORT const char* args_rrss(double a0, double a1, const char* a2, const char* a3) {
  Start();
  PutReal(a0); PutReal(a1); PutText(a2); PutText(a3);
  return described;
}

EXPORT const char* args_rsrr(double a0, const char* a1, double a2, double a3) {
  Start();
  PutReal(a0); PutText(a1); PutReal(a2); PutReal(a3);
  return described;
}

EXPORT const char* args_rsrs(double a0, const char* a1, double a2, const char* a3) {
  Start();
  PutReal(a0); PutText(a1); PutReal(a2); PutText(a3);
  return described;
}

EXPORT const char* args_rssr(double a0, const char* a1, const char* a2, double a3) {
  Start();
  PutReal(a0); PutText(a1); PutText(a2); PutReal(a3);
  return described;
}

EXPORT const char* args_rsss(double a0, const char* a1, const char* a2, const char* a3) {
  Start();
  PutReal(a0); PutText(a1); PutText(a2); PutText(a3);
  return described;
}

EXPORT const char* args_srrr(const char* a0, double a1, double a2, double a3) {
  Start();
  PutText(a0); PutReal(a1); PutReal(a2); PutReal(a3);
  return described;
}

EXPORT const char* args_srrs(const char* a0, double a1, double a2, const char* a3) {
  Start();
  PutText(a0); PutReal(a1); PutReal(a2); PutText(a3);
  return described;
}

EXPORT const char* args_srsr(const char* a0, double a1, const char* a2, double a3) {
  Start();
  PutText(a0); PutReal(a1); PutText(a2); PutReal(a3);
  return described;
}

EXPORT const char* args_srss(const char* a0, double a1, const char* a2, const char* a3) {
  Start();
  PutText(a0); PutReal(a1); PutText(a2); PutText(a3);
  return described;
}

EXPORT const char* args_ssrr(const char* a0, const char* a1, double a2, double a3) {
  Start();
  PutText(a0); PutText(a1); PutReal(a2); PutReal(a3);
  return described;
}

EXPORT const char* args_ssrs(const char* a0, const char* a1, double a2, const char* a3) {
  Start();
  PutText(a0); PutText(a1); PutReal(a2); PutText(a3);
  return described;
}

EXPORT const char* args_sssr(const char* a0, const char* a1, const char* a2, double a3) {
  Start();
  PutText(a0); PutText(a1); PutText(a2); PutReal(a3);
  return described;
}

EXPORT const char* args_ssss(const char* a0, const char* a1, const char* a2, const char* a3) {
  Start();
  PutText(a0); PutText(a1); PutText(a2); PutText(a3);
  return described;
}

// Real results.
EXPORT double add_rr(double a, double b) { return a + b; }
// The byte count comes back as a real: "abc" gives 3.
EXPORT double length_s(const char* s) { return (double)strlen(s); }
// Both arguments go into one number, so a test sees that each arrived in its place: weigh_rs(2,
// "abc") gives 2000 + 3 = 2003.
EXPORT double weigh_rs(double a, const char* s) { return a * 1000 + (double)strlen(s); }

// The most reals game code can define, and the most the service takes.
EXPORT double sum11(double a, double b, double c, double d, double e, double f, double g, double h, double i,
                    double j, double k) {
  // Each argument is weighted by its position, so a lost or swapped argument changes the sum. With
  // every argument 1, sum11 gives 66 and sum12 gives 78.
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j + 11 * k;
}
EXPORT double sum12(double a, double b, double c, double d, double e, double f, double g, double h, double i,
                    double j, double k, double l) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j + 11 * k + 12 * l;
}
// Plain sums with no weights: sum5(1, 2, 3, 4, 5) gives 15.
EXPORT double sum5(double a, double b, double c, double d, double e) { return a + b + c + d + e; }
EXPORT double sum8(double a, double b, double c, double d, double e, double f, double g, double h) {
  return a + b + c + d + e + f + g + h;
}

// How many times it was called.
static double calls;
// calls has static storage and so starts at 0. The first call returns 1, and the count keeps
// growing across calls for as long as the library stays loaded.
EXPORT double count_calls(void) { return ++calls; }

// A fresh text each time (a constant), and no text at all.
EXPORT const char* greet(void) { return "hello from the library"; }
// A null pointer as the text result, the "none" case of string results.
EXPORT const char* nothing(void) { return NULL; }

// A fault inside the library, which nothing catches. The undefined-behaviour
// sanitizer would end the process at the store itself, before any fault.
#if defined(__GNUC__)
__attribute__((no_sanitize("undefined")))
#endif
EXPORT double crash(void) {
  // volatile keeps the compiler from dropping the store through the null pointer, so the call
  // really faults inside the library.
  volatile int* nowhere = NULL;
  *nowhere = 1;
  return 0;
}
