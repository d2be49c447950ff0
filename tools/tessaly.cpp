// tessaly: build, unpack, inspect and play game files.
#include <cstdio>

int main(int argc, char** argv) {
  std::puts("tessaly");
  return 0;
}
