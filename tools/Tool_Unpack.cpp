// tessaly unpack
#include <cstdio>

#include "Tool_Commands.h"

int Tool_Unpack(int argc, char** argv) {
  std::fprintf(stderr, "tessaly: this command is not available yet\n");
  return 2;
}
