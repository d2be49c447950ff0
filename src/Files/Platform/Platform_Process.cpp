// The command line of the running program.
#include "Platform_Process.h"

#include <csignal>
#include <filesystem>
#include <system_error>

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
volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) { g_stopRequested = 1; }
}  // namespace

void Process_InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The handler is used once; the next signal gets the default action.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool Process_TakeStopRequest() {
  if (!g_stopRequested) return false;
  g_stopRequested = 0;
  return true;
}
