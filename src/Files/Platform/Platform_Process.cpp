// The command line of the running program.
#include "Platform_Process.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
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
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    g_stopRequested = true;
    // The game gets a while to end by itself; a second signal or the end of
    // that while cuts it short.
    timespec grace{kStopGraceMs / 1000, (kStopGraceMs % 1000) * 1000000L};
    siginfo_t info;
    int second = sigtimedwait(&set, &info, &grace);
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
