// A fault or an abort anywhere in the process still removes the paths
// registered for an abrupt end, then ends the process as it would have ended
// anyway. Each way to die runs in a child process of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Files/Platform/Platform_Process.h"
#include "TestGame.h"

namespace fs = std::filesystem;

namespace {

// Exit statuses of the child on its own account (never a sanitizer's).
constexpr int kSetupFailed = 90;
constexpr int kSurvived = 91;

// A store through a null pointer: volatile so that it is really made, and
// left unchecked by the undefined-behaviour sanitizer, which would otherwise
// end the child before the fault.
__attribute__((no_sanitize("undefined"))) void WriteThroughNull() {
  volatile int* volatile target = nullptr;
  *target = 1;
}

// Recursion that never reaches its end (the bound is out of the compiler's
// sight), each call keeping a frame of its own.
volatile int g_recursionEnd = -1;
__attribute__((noinline)) int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == g_recursionEnd) return frame[0];
  return Recurse(depth + 1) + frame[0];
}
void OverflowTheStack() {
  // A bounded stack, so that running out of it is quick whatever the limit was.
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) == 0 &&
      (stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur > (8u << 20))) {
    stack.rlim_cur = 8u << 20;
    setrlimit(RLIMIT_STACK, &stack);
  }
  Recurse(0);
}

struct TCrash {
  const char* name;
  int signal;
  void (*die)();
  // Whether an address-sanitised build's own handler takes this one (it
  // reports and exits with a status instead of ending by the signal).
  bool sanitizerTakes;
};

const TCrash kCrashes[] = {
    {"null write", SIGSEGV, WriteThroughNull, true},
    {"stack overflow", SIGSEGV, OverflowTheStack, true},
    {"abort", SIGABRT, [] { std::abort(); }, false},
    {"raise SIGFPE", SIGFPE, [] { std::raise(SIGFPE); }, true},
    {"raise SIGBUS", SIGBUS, [] { std::raise(SIGBUS); }, true},
    {"raise SIGILL", SIGILL, [] { std::raise(SIGILL); }, false},
};

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool PathTaken(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// In the child: builds a tree under root, registers it (and an exported file)
// for removal, and dies the given way. Never returns.
[[noreturn]] void CrashChild(const TCrash& crash, const std::string& root) {
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  const int errors = ::open((root + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (errors >= 0) dup2(errors, STDERR_FILENO);

  const std::string tree = root + "/tree";
  std::error_code ec;
  fs::create_directories(tree + "/sub/deeper", ec);
  bool made = !ec;
  made = made && WriteText(tree + "/top.txt", "top") && WriteText(tree + "/sub/deeper/bottom.txt", "bottom");
  // Enough entries that one read of the directory does not take them all.
  for (int i = 0; made && i < 300; ++i) {
    made = WriteText(tree + "/sub/entry_with_a_rather_long_name_" + std::to_string(i), "x");
  }
  // Links out of the tree: removed themselves, what they point at left alone.
  fs::create_symlink(root + "/outside/keep.txt", tree + "/sub/link_to_file", ec);
  made = made && !ec;
  fs::create_directory_symlink(root + "/outside", tree + "/sub/deeper/link_to_dir", ec);
  made = made && !ec;
  made = made && WriteText(root + "/export.ini", "[a]");
  if (!made) _exit(kSetupFailed);

  Process_RemoveOnAbort(root + "/kept");
  Process_RemoveOnAbort(tree);
  Process_RemoveOnAbort(root + "/export.ini");
  Process_ForgetOnAbort(root + "/kept");
  Process_InstallStopSignals();
  crash.die();
  _exit(kSurvived);
}

// Waits at most about 10 s for the child; kills it after that.
bool WaitForChild(pid_t pid, int& status) {
  for (int i = 0; i < 1000; ++i) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return false;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return false;
}

TEST(ProcessCrash, FaultsRemoveTheRegisteredPathsAndEndByTheSignal) {
  for (const TCrash& crash : kCrashes) {
    SCOPED_TRACE(crash.name);
    TScratchDir scratch;
    ASSERT_FALSE(scratch.Path().empty());
    fs::create_directories(scratch / "outside");
    ASSERT_TRUE(WriteText(scratch / "outside/keep.txt", "keep"));
    ASSERT_TRUE(WriteText(scratch / "kept", "kept"));

    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) CrashChild(crash, scratch.Path());
    int status = 0;
    ASSERT_TRUE(WaitForChild(pid, status)) << "the child did not end in time";
    const std::string report = ReadText(scratch / "stderr.txt");
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == kSetupFailed) << "could not make the tree";
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == kSurvived) << "the child outlived its death";

    const bool bySignal = WIFSIGNALED(status) && WTERMSIG(status) == crash.signal;
    if (kAddressSanitized && crash.sanitizerTakes) {
      EXPECT_TRUE(bySignal || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << "status " << status << "\n"
                                                                               << report;
    } else {
      EXPECT_TRUE(bySignal) << "status " << status << "\n" << report;
    }
    EXPECT_FALSE(PathTaken(scratch / "tree")) << "the registered tree was left behind";
    EXPECT_FALSE(PathTaken(scratch / "export.ini")) << "the registered file was left behind";
    EXPECT_EQ(ReadText(scratch / "outside/keep.txt"), "keep") << "a link in the tree was followed";
    EXPECT_EQ(ReadText(scratch / "kept"), "kept") << "a forgotten path was removed";
  }
}

}  // namespace
