// The command line of the running program.
#include "Platform_Process.h"

static std::vector<std::string> g_args;

void Process_SetCommandLine(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  Process_SetCommandLine(std::move(args));
}

void Process_SetCommandLine(std::vector<std::string> args) { g_args = std::move(args); }

const std::vector<std::string>& Process_CommandLine() { return g_args; }
