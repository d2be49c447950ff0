// tessaly: build, unpack, inspect and play game files.
#include <cstdio>
#include <cstring>
#include <string>

#include "Runner_Install.h"
#include "Tool_Commands.h"

namespace {
// A command's run function gets the arguments shifted by one, so argv[0] is the command's own
// name.
struct TCommand {
  const char* name;
  int (*run)(int, char**);
  const char* summary;
};

// Usage lists the commands in this order.
const TCommand kCommands[] = {
    {"build", Tool_Build, "build a game file from a project folder"},
    {"unpack", Tool_Unpack, "turn a game file back into a project folder"},
    {"info", Tool_Info, "show the header, settings and resources of a game file"},
    {"play", Tool_Play, "play a game file (also headless, for testing)"},
    {"pack", Tool_Pack, "make one program that plays a game file"},
    {"exec", Tool_Exec, "run a file of game code"},
    {"settings", Tool_Settings, "show or change this user's preferences (secure mode)"},
    {"functions", Tool_Functions, "list the built-in functions, variables and constants"},
};

void Usage(FILE* to) {
  std::fprintf(to, "usage: tessaly COMMAND [ARGS]\n\ncommands:\n");
  // Command names are padded to nine columns so the summaries line up.
  for (const auto& c : kCommands) std::fprintf(to, "  %-9s  %s\n", c.name, c.summary);
  std::fprintf(to, "\n'tessaly COMMAND --help' describes one command.\n");
}
}  // namespace

int main(int argc, char** argv) {
  // Called before any argument is looked at or any command runs.
  Runner_Install();
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
      !std::strcmp(argv[1], "help")) {
    // With no command, usage goes to stderr with exit 2; an explicit help request goes to stdout
    // with exit 0.
    Usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  for (const auto& c : kCommands)
    if (!std::strcmp(argv[1], c.name)) return c.run(argc - 1, argv + 1);
  std::fprintf(stderr, "tessaly: unknown command '%s'\n\n", argv[1]);
  Usage(stderr);
  return 2;
}
