// Small helpers shared by the subcommands of the tool.
#include "Tool_Common.h"

#include <cstdio>

void Tool_EchoProgress(int percent, const std::string& caption) {
  std::fprintf(stderr, "[%3d%%] %s\n", percent, caption.c_str());
}
