// The command line of the running program, its stop signals, and the
// programs it starts.
#include "Platform_Process.h"

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "Platform_File.h"

static std::vector<std::string> g_args;

void Process_SetCommandLine(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  Process_SetCommandLine(std::move(args));
}

void Process_SetCommandLine(std::vector<std::string> args) { g_args = std::move(args); }

const std::vector<std::string>& Process_CommandLine() { return g_args; }

std::string Process_Environment(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}

std::string Process_ExecutablePath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

namespace {
std::atomic<bool> g_stopRequested{false};

// What an abrupt end removes, guarded because the signal thread reads it.
std::mutex g_abortMutex;
std::vector<std::string> g_abortPaths;

[[noreturn]] void AbortRun(int signal) {
  {
    std::lock_guard<std::mutex> lock(g_abortMutex);
    for (auto it = g_abortPaths.rbegin(); it != g_abortPaths.rend(); ++it) {
      std::error_code ec;
      std::filesystem::remove_all(*it, ec);
    }
  }
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(128 + signal);
}

void WatchSignals(sigset_t set) {
  for (;;) {
    siginfo_t first;
    int signal = sigwaitinfo(&set, &first);
    if (signal <= 0) continue;
    g_stopRequested = true;
    // The game gets a while to end by itself; a second signal or the end of
    // that while cuts it short. The wait is checked against the clock, since
    // it may return early without a signal (interrupted, or instrumented).
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t deadline = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + kStopGraceMs;
    int second = -1;
    for (;;) {
      clock_gettime(CLOCK_MONOTONIC, &now);
      int64_t left = deadline - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
      if (left <= 0) break;
      timespec wait{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000L};
      siginfo_t info;
      second = sigtimedwait(&set, &info, &wait);
      if (second > 0) break;
    }
    AbortRun(second > 0 ? second : signal);
  }
}
}  // namespace

void Process_InstallStopSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  // Blocked here, so in every thread started from now on; only the watcher
  // takes them.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread(WatchSignals, set).detach();
}

bool Process_TakeStopRequest() { return g_stopRequested.exchange(false); }
bool Process_StopRequested() { return g_stopRequested.load(); }

void Process_RemoveOnAbort(const std::string& path) {
  if (path.empty()) return;
  std::lock_guard<std::mutex> lock(g_abortMutex);
  g_abortPaths.push_back(path);
}

void Process_ForgetOnAbort(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_abortMutex);
  auto it = std::find(g_abortPaths.begin(), g_abortPaths.end(), path);
  if (it != g_abortPaths.end()) g_abortPaths.erase(it);
}

// ---- starting programs ------------------------------------------------------

extern char** environ;

namespace {
// Started programs nobody waits for: reaped whenever another one starts, so
// that finished ones do not linger.
std::vector<pid_t> g_children;

void ReapFinished() {
  std::erase_if(g_children, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t i = 0; i <= dirs.size();) {
    size_t j = dirs.find(':', i);
    if (j == std::string::npos) j = dirs.size();
    std::string dir = j > i ? dirs.substr(i, j - i) : ".";
    if (IsExecutableFile(dir + "/" + name)) return true;
    i = j + 1;
  }
  return false;
}

// What to run for a game's program name: a path, or a bare name to look up on PATH.
std::string Resolve(const std::string& program, bool& searchPath) {
  searchPath = false;
  if (program.find_first_of("\\/") != std::string::npos) return File_NativePath(program);
  std::string here = File_NativePath(program);
  if (File_PathTaken(here)) return "./" + here;
  searchPath = true;
  return program;
}

pid_t Spawn(const std::string& file, bool searchPath, const std::vector<std::string>& args) {
  std::vector<std::string> words;
  words.push_back(file);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Our stop signals are blocked in every thread; the child must not inherit that.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input, output and error are shared; nothing else of ours is.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  pid_t pid = 0;
  int rc = searchPath ? posix_spawnp(&pid, file.c_str(), &actions, &attr, argv.data(), environ)
                      : posix_spawn(&pid, file.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : 0;
}
}  // namespace

std::vector<std::string> Process_SplitArguments(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  const size_t n = text.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (i < n) {
    while (i < n && blank(text[i])) ++i;
    if (i == n) break;
    std::string word;
    bool quoted = false;
    while (i < n && (quoted || !blank(text[i]))) {
      if (text[i] == '\\') {
        size_t count = 0;
        while (i < n && text[i] == '\\') ++count, ++i;
        if (i < n && text[i] == '"') {
          word.append(count / 2, '\\');
          if (count % 2 == 1) {
            word += '"';
            ++i;
          }
        } else {
          word.append(count, '\\');
        }
      } else if (text[i] == '"') {
        if (quoted && i + 1 < n && text[i + 1] == '"') {
          word += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        word += text[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

int64_t Process_Start(const std::string& program, const std::vector<std::string>& args) {
  ReapFinished();
  if (program.empty()) return 0;
  bool searchPath = false;
  std::string file = Resolve(program, searchPath);
  pid_t pid = Spawn(file, searchPath, args);
  if (pid <= 0) return 0;
  g_children.push_back(pid);
  return pid;
}

bool Process_WaitFor(int64_t handle, int64_t milliseconds) {
  const pid_t pid = static_cast<pid_t>(handle);
  auto it = std::find(g_children.begin(), g_children.end(), pid);
  if (it == g_children.end()) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) {
      g_children.erase(std::find(g_children.begin(), g_children.end(), pid));
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    timespec nap{0, 2 * 1000 * 1000};
    nanosleep(&nap, nullptr);
  }
}

bool Process_OpenWithDesktop(const std::string& target) {
  ReapFinished();
  pid_t pid = Spawn("xdg-open", true, {target});
  if (pid <= 0) return false;
  g_children.push_back(pid);
  return true;
}

bool Process_IsProgram(const std::string& program) {
  if (program.empty()) return false;
  bool searchPath = false;
  std::string file = Resolve(program, searchPath);
  return searchPath ? OnPath(file) : IsExecutableFile(file);
}
