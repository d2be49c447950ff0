/* The native helper of the Stars example: a small shared library the game
 * ships beside its game file and calls through external_define and
 * external_call. Reals cross as double, strings as zero-terminated char
 * pointers; a returned string lives in a static buffer, so it stays valid
 * after the call returns.
 *
 * Built by the top-level CMakeLists.txt as stars.so; by hand:
 *   cc -O2 -shared -fPIC -fvisibility=hidden -o stars.so stars.c -lm
 */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <time.h>

#define STARS_API __attribute__((visibility("default")))

/* Mixes two integers into 32 well-spread bits. */
static uint32_t mix(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

static double unit(uint32_t h) { return (h & 0xFFFFFFu) / 16777216.0; }

/* A fixed pseudo-random number in [0, 1) for star `index` and property
 * `channel` (0 its x, 1 its y, ...): the same star is in the same place on
 * every run, without the game keeping a table. */
STARS_API double stars_hash(double index, double channel) {
  return unit(mix((uint32_t)(int32_t)floor(index), (uint32_t)(int32_t)floor(channel)));
}

static double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

/* Smooth value noise in [0, 1]: close points give close values, so a star
 * whose brightness follows the noise over time twinkles instead of
 * flickering. */
STARS_API double stars_noise(double x, double y) {
  double fx = floor(x), fy = floor(y);
  uint32_t ix = (uint32_t)(int32_t)fx, iy = (uint32_t)(int32_t)fy;
  double tx = smooth(x - fx), ty = smooth(y - fy);
  double a = unit(mix(ix, iy)), b = unit(mix(ix + 1, iy));
  double c = unit(mix(ix, iy + 1)), d = unit(mix(ix + 1, iy + 1));
  double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

/* A greeting for `name` that fits the local time of day, with the time:
 * "Good evening, pilot. It is 21:04." */
STARS_API const char* stars_greeting(const char* name) {
  static char text[128];
  time_t now = time(NULL);
  struct tm local;
  if (!localtime_r(&now, &local)) {
    snprintf(text, sizeof text, "Hello, %s.", name ? name : "");
    return text;
  }
  const char* part = local.tm_hour < 5    ? "Good night"
                     : local.tm_hour < 12 ? "Good morning"
                     : local.tm_hour < 18 ? "Good afternoon"
                                          : "Good evening";
  snprintf(text, sizeof text, "%s, %s. It is %02d:%02d.", part, name ? name : "", local.tm_hour,
           local.tm_min);
  return text;
}
