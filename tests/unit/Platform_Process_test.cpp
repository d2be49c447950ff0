// The environment and the wall clock as the platform gives them.
#include "Files/Platform/Platform_Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "Files/Platform/Platform_Time.h"

namespace {

TEST(PlatformProcess, EnvironmentReadsSetAndUnsetNames) {
  ::setenv("TESSALY_TEST_VALUE", "a value", 1);
  EXPECT_EQ(Process_Environment("TESSALY_TEST_VALUE"), "a value");
  ::setenv("TESSALY_TEST_VALUE", "", 1);
  EXPECT_EQ(Process_Environment("TESSALY_TEST_VALUE"), "");
  ::unsetenv("TESSALY_TEST_VALUE");
  EXPECT_EQ(Process_Environment("TESSALY_TEST_VALUE"), "") << "an unset name reads as empty";
}

TEST(PlatformTime, WallSecondsFollowTheSystemClock) {
  const int64_t before = static_cast<int64_t>(std::time(nullptr));
  const int64_t now = Time_WallSeconds();
  const int64_t after = static_cast<int64_t>(std::time(nullptr));
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  // A stepped clock is game time only: the date goes on.
  Time_SetStepped(true);
  EXPECT_GE(Time_WallSeconds(), now);
  Time_SetStepped(false);
}

}  // namespace
