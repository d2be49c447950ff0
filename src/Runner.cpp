// The runner: plays the game carried by its own program file, or "game.dat".
#include "Runner_Install.h"
#include "Runner_Play.h"

int main(int argc, char** argv) {
  Runner_Install();
  return Runner_Main(argc, argv);
}
