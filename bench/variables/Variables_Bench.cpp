// Variables benchmark: the time to add one new variable to a list that
// already holds N, for the variable list as it is and for the linear search
// it replaced (kept here as the reference), side by side in one run.
//
//   variables_bench [REPEATS] [N...]    default: 3 repeats, N = 10000 100000 1000000
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Files/Values/Variable_Class.h"
#include "Runner_Install.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

constexpr int32_t kFirstId = 100000;  // user variables are numbered from here

// The list before it kept an index: adding a variable first searched every
// variable from the newest back for the id.
struct TLinearList {
  std::vector<RVariable> vars;

  int32_t Search(int32_t id) const {
    for (int32_t i = static_cast<int32_t>(vars.size()) - 1; i >= 0; --i)
      if (vars[i].id == id) return i;
    return -1;
  }
  void Set(int32_t id, const RValue& value) {
    int32_t i = Search(id);
    if (i < 0) {
      vars.emplace_back();
      vars.back().id = id;
      i = static_cast<int32_t>(vars.size()) - 1;
    }
    vars[i].value = value;
  }
};

// Seconds per new variable when `batch` new ids are added to a list of n.
double ListPerAdd(int32_t n, int32_t batch) {
  CVariableList l;
  for (int32_t i = 0; i < n; ++i) l.Set(kFirstId + i, 0, RValue(double(i)));
  auto t0 = Clock::now();
  for (int32_t i = 0; i < batch; ++i) l.Set(kFirstId + n + i, 0, RValue(double(i)));
  auto t1 = Clock::now();
  if (l.Count() != n + batch) std::abort();
  return Seconds(t0, t1) / batch;
}

double LinearPerAdd(int32_t n, int32_t batch) {
  TLinearList l;
  // Filled without searching: filling a million by search would take hours.
  l.vars.resize(n);
  for (int32_t i = 0; i < n; ++i) l.vars[i].id = kFirstId + i;
  auto t0 = Clock::now();
  for (int32_t i = 0; i < batch; ++i) l.Set(kFirstId + n + i, RValue(double(i)));
  auto t1 = Clock::now();
  if (static_cast<int32_t>(l.vars.size()) != n + batch) std::abort();
  return Seconds(t0, t1) / batch;
}

// Seconds to fill an empty list with n variables, one Set each.
double ListFill(int32_t n) {
  auto t0 = Clock::now();
  CVariableList l;
  for (int32_t i = 0; i < n; ++i) l.Set(kFirstId + i, 0, RValue(double(i)));
  auto t1 = Clock::now();
  if (l.Count() != n) std::abort();
  return Seconds(t0, t1);
}
}  // namespace

int main(int argc, char** argv) {
  Runner_Install();
  int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
  std::vector<int32_t> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};
  if (repeats < 1) {
    std::fprintf(stderr, "usage: %s [REPEATS] [N...]\n", argv[0]);
    return 2;
  }
  std::printf("%10s %14s %16s %12s %14s\n", "N", "list ns/add", "linear ns/add", "linear/list", "fill N (s)");
  for (int32_t n : sizes) {
    // The linear side scans all n variables per add; fewer adds keep it short.
    const int32_t linearBatch = std::clamp<int32_t>(int32_t(2e8 / n / 80), 20, 2000);
    const int32_t listBatch = 10000;
    double list = 1e30, linear = 1e30, fill = 1e30;
    for (int r = 0; r < repeats; ++r) {
      list = std::min(list, ListPerAdd(n, listBatch));
      linear = std::min(linear, LinearPerAdd(n, linearBatch));
      fill = std::min(fill, ListFill(n));
    }
    std::printf("%10d %14.1f %16.1f %12.0f %14.3f\n", n, list * 1e9, linear * 1e9, linear / list, fill);
  }
  return 0;
}
