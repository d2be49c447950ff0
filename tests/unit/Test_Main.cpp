// The test program: connects the floors as every program does, then runs the tests.
#include <gtest/gtest.h>

#include "Runner_Install.h"

int main(int argc, char** argv) {
  Runner_Install();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
