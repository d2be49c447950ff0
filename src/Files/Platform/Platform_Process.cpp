// The command line of the running program.
#include "Platform_Process.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

static std::vector<std::string> g_args;

void Process_SetCommandLine(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  Process_SetCommandLine(std::move(args));
}

void Process_SetCommandLine(std::vector<std::string> args) { g_args = std::move(args); }

const std::vector<std::string>& Process_CommandLine() { return g_args; }

std::string Process_ExecutablePath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

namespace {
std::atomic<bool> g_stopRequested{false};

// What an abrupt end removes, guarded because the signal thread reads it.
std::mutex g_abortMutex;
std::vector<std::string> g_abortPaths;

[[noreturn]] void AbortRun(int signal) {
  {
    std::lock_guard<std::mutex> lock(g_abortMutex);
    for (auto it = g_abortPaths.rbegin(); it != g_abortPaths.rend(); ++it) {
      std::error_code ec;
      std::filesystem::remove_all(*it, ec);
    }
  }
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(128 + signal);
}

void WatchSignals(sigset_t set) {
  for (;;) {
    siginfo_t first;
    int signal = sigwaitinfo(&set, &first);
    if (signal <= 0) continue;
    g_stopRequested = true;
    // The game gets a while to end by itself; a second signal or the end of
    // that while cuts it short. The wait is checked against the clock, since
    // it may return early without a signal (interrupted, or instrumented).
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t deadline = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + kStopGraceMs;
    int second = -1;
    for (;;) {
      clock_gettime(CLOCK_MONOTONIC, &now);
      int64_t left = deadline - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
      if (left <= 0) break;
      timespec wait{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000L};
      siginfo_t info;
      second = sigtimedwait(&set, &info, &wait);
      if (second > 0) break;
    }
    AbortRun(second > 0 ? second : signal);
  }
}
}  // namespace

void Process_InstallStopSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  // Blocked here, so in every thread started from now on; only the watcher
  // takes them.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread(WatchSignals, set).detach();
}

bool Process_TakeStopRequest() { return g_stopRequested.exchange(false); }

void Process_RemoveOnAbort(const std::string& path) {
  if (path.empty()) return;
  std::lock_guard<std::mutex> lock(g_abortMutex);
  g_abortPaths.push_back(path);
}

void Process_ForgetOnAbort(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_abortMutex);
  auto it = std::find(g_abortPaths.begin(), g_abortPaths.end(), path);
  if (it != g_abortPaths.end()) g_abortPaths.erase(it);
}
