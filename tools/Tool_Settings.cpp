// tessaly settings: the player's preferences kept in the per-user store,
// today secure mode.
#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Platform/Platform_Registry.h"
#include "Files/Platform/Platform_Settings.h"
#include "Files/World/DataFile_Main.h"
#include "Tool_Commands.h"

namespace {
// Printed to stdout for -h or --help, and to stderr with exit 2 for any other wrong arguments.
const char* kSettingsHelp =
    "usage: tessaly settings [secure on|off]\n"
    "\n"
    "Without arguments, shows the preferences of this user and where they are\n"
    "kept. 'secure on' keeps every game to its own folder: games may then not\n"
    "write files outside it, start programs, write registry entries outside\n"
    "their own or use external libraries. 'secure off' lifts that. The choice\n"
    "holds for every game started afterwards by this user.\n"
    "\n"
    "options:\n"
    "  -h, --help   show this help\n";

void Show() {
  // The stored preference is read into SecureMode first, so the value shown is the stored one.
  SecureMode_ReadAtStart();
  std::printf("secure %s\n", SecureMode ? "on" : "off");
  // An empty path means no place to keep settings could be found.
  const std::string& path = Settings_Path();
  std::printf("kept in %s\n",
              path.empty() ? "(nowhere: neither XDG_DATA_HOME nor HOME is set)" : path.c_str());
}
}  // namespace

int Tool_Settings(int argc, char** argv) {
  // -h or --help anywhere among the arguments wins over everything else.
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) {
      std::fputs(kSettingsHelp, stdout);
      return 0;
    }
  if (argc == 1) {
    Show();
    return 0;
  }
  // Only exactly "secure on" or "secure off" is accepted.
  if (argc == 3 && !std::strcmp(argv[1], "secure") &&
      (!std::strcmp(argv[2], "on") || !std::strcmp(argv[2], "off"))) {
    bool on = !std::strcmp(argv[2], "on");
    // When storing fails, the message names the path and the exit code is 1.
    if (!SecureMode_Store(on)) {
      std::fprintf(stderr, "tessaly settings: the preference could not be stored in %s\n",
                   Settings_Path().c_str());
      return 1;
    }
    std::printf("secure %s\n", on ? "on" : "off");
    return 0;
  }
  std::fputs(kSettingsHelp, stderr);
  return 2;
}
