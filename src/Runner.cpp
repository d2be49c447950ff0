// The runner: plays the game carried by its own program file, or "game.dat".
#include "Runner_Play.h"

int main(int argc, char** argv) { return Runner_Main(argc, argv); }
