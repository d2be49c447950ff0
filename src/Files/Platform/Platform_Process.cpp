// The command line of the running program, its stop signals, and the
// programs it starts.
#include "Platform_Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The same paths once more for the fault handler, which may neither lock nor
// allocate: fixed slots, each published by a nonzero serial (the order of
// registration) once its text is written, and freed by a serial of 0. The
// text of a slot is only written while it is free, under g_abortMutex. A
// path that finds no free slot, or is too long for one, is removed on a stop
// signal only, not on a fault.
constexpr int kAbortSlots = 64;
struct TAbortSlot {
  std::atomic<uint64_t> serial{0};
  char path[PATH_MAX];
};
static_assert(std::atomic<uint64_t>::is_always_lock_free);
TAbortSlot g_abortSlots[kAbortSlots];
uint64_t g_abortSerial = 0;  // under g_abortMutex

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

// ---- faults ----
// Everything from here to OnCrash runs inside a signal handler: system calls
// that are safe there, and memory set aside beforehand.

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kCrashSignalCount = sizeof(kCrashSignals) / sizeof(kCrashSignals[0]);
struct sigaction g_crashPrevious[kCrashSignalCount];
// 0 until a fault; 1 while its handler removes the paths; 2 once it is done.
std::atomic<int> g_crashCleanup{0};

// Directories are emptied down to this many levels below a registered one,
// each level reading its entries into a buffer of its own (only one thread
// ever removes, so these need not be on the stack).
constexpr int kCrashLevels = 16;
constexpr int kCrashEntryBytes = 4096;
alignas(8) char g_crashEntries[kCrashLevels][kCrashEntryBytes];
// The path being removed, copied out of its slot.
char g_crashPath[PATH_MAX];

bool IsDotName(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Removes what the open directory holds; links are removed, never followed.
// Passes are repeated until one removes nothing, since removing entries
// while reading may let the reading skip some.
void ClearDirectory(int dir, int level) {
  char* buffer = g_crashEntries[level];
  for (int pass = 0; pass < 64; ++pass) {
    if (lseek(dir, 0, SEEK_SET) < 0) return;
    bool removed = false;
    for (;;) {
      const long got = syscall(SYS_getdents64, dir, buffer, kCrashEntryBytes);
      if (got <= 0) break;
      for (long at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
        if (entry->d_reclen == 0) break;
        at += entry->d_reclen;
        const char* name = entry->d_name;
        if (IsDotName(name)) continue;
        bool isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
          struct stat st;
          if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
          isDir = S_ISDIR(st.st_mode);
        }
        if (!isDir) {
          if (unlinkat(dir, name, 0) == 0) removed = true;
          continue;
        }
        if (level + 1 < kCrashLevels) {
          const int sub = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
          if (sub >= 0) {
            ClearDirectory(sub, level + 1);
            close(sub);
          }
        }
        if (unlinkat(dir, name, AT_REMOVEDIR) == 0) removed = true;
      }
    }
    if (!removed) return;
  }
}

void RemovePathNow(const char* path) {
  const int dir = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) {
    // A file, or a link (to whatever it may point at).
    if (errno == ENOTDIR || errno == ELOOP) unlink(path);
    return;
  }
  ClearDirectory(dir, 0);
  close(dir);
  rmdir(path);
}

// Removes the paths in the slots, the newest first. A slot freed or taken
// again while its text is copied out is passed over.
void RemoveSlotPathsNow() {
  uint64_t below = UINT64_MAX;
  for (;;) {
    int newest = -1;
    uint64_t serial = 0;
    for (int i = 0; i < kAbortSlots; ++i) {
      const uint64_t s = g_abortSlots[i].serial.load(std::memory_order_acquire);
      if (s != 0 && s < below && s > serial) {
        serial = s;
        newest = i;
      }
    }
    if (newest < 0) return;
    below = serial;
    const TAbortSlot& slot = g_abortSlots[newest];
    size_t n = 0;
    while (n + 1 < sizeof(g_crashPath) && slot.path[n] != '\0') {
      g_crashPath[n] = slot.path[n];
      ++n;
    }
    g_crashPath[n] = '\0';
    std::atomic_thread_fence(std::memory_order_acquire);
    if (n > 0 && slot.serial.load(std::memory_order_relaxed) == serial) RemovePathNow(g_crashPath);
  }
}

void OnCrash(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  int which = 0;
  while (which < kCrashSignalCount && kCrashSignals[which] != signal) ++which;
  if (which == kCrashSignalCount) return;
  const struct sigaction& previous = g_crashPrevious[which];
  // Sent (kill, raise, abort, a queued signal) rather than caused by the
  // instruction that was running.
  const bool sent = info == nullptr || info->si_code <= 0;
  if (sent && !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) {
    errno = savedErrno;  // it would have been ignored: nothing ends
    return;
  }
  int idle = 0;
  if (g_crashCleanup.compare_exchange_strong(idle, 1)) {
    RemoveSlotPathsNow();
    g_crashCleanup.store(2);
  } else {
    // Another thread is removing them: give it a while, since the process
    // may end as soon as this one goes on.
    timespec nap{0, 1000000};
    for (int i = 0; i < 2000 && g_crashCleanup.load() == 1; ++i) nanosleep(&nap, nullptr);
  }
  // The process now ends as it would have without us. A sent signal is sent
  // again, delivered as soon as this handler returns; after a real fault,
  // returning runs the faulting instruction again, which faults again into
  // the previous handler (the default one ends the process by that signal).
  sigaction(signal, &previous, nullptr);
  if (sent) raise(signal);
  errno = savedErrno;
}

// An alternate signal stack for the calling thread, so that a stack overflow
// there can still be handled; kept when the thread has one already (as
// sanitizers set up). Made once and never freed, with a guard page below it.
// Other threads handle faults on their own stacks.
void InstallCrashStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
  const long pageSize = sysconf(_SC_PAGESIZE);
  const size_t page = pageSize > 0 ? static_cast<size_t>(pageSize) : 4096;
  const long minimum = SIGSTKSZ;
  const size_t wanted = 64 * 1024 + static_cast<size_t>(minimum > 0 ? minimum : 16384);
  const size_t size = (wanted + page - 1) / page * page;
  void* memory =
      mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (memory == MAP_FAILED) return;
  mprotect(memory, page, PROT_NONE);
  stack_t ours{};
  ours.ss_sp = static_cast<char*>(memory) + page;
  ours.ss_size = size;
  ours.ss_flags = 0;
  if (sigaltstack(&ours, nullptr) != 0) munmap(memory, size + page);
}

void InstallCrashHandlers() {
  InstallCrashStack();
  struct sigaction action {};
  action.sa_sigaction = OnCrash;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A fault inside the handler itself then ends the process by the default
  // action instead of entering it again.
  sigemptyset(&action.sa_mask);
  for (int signal : kCrashSignals) sigaddset(&action.sa_mask, signal);
  for (int i = 0; i < kCrashSignalCount; ++i) sigaction(kCrashSignals[i], &action, &g_crashPrevious[i]);
}
}  // namespace

void Process_InstallStopSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallCrashHandlers();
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
  // A path with a zero byte would read as a shorter one (a directory above it).
  if (path.size() >= PATH_MAX || path.find('\0') != std::string::npos) return;
  for (TAbortSlot& slot : g_abortSlots) {
    if (slot.serial.load(std::memory_order_relaxed) != 0) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.serial.store(++g_abortSerial, std::memory_order_release);
    return;
  }
}

void Process_ForgetOnAbort(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_abortMutex);
  auto it = std::find(g_abortPaths.begin(), g_abortPaths.end(), path);
  if (it == g_abortPaths.end()) return;
  g_abortPaths.erase(it);
  // The oldest slot of that path, as the list drops its first entry.
  TAbortSlot* oldest = nullptr;
  uint64_t oldestSerial = 0;
  for (TAbortSlot& slot : g_abortSlots) {
    const uint64_t s = slot.serial.load(std::memory_order_relaxed);
    if (s == 0 || (oldest && s > oldestSerial) || std::strcmp(slot.path, path.c_str()) != 0) continue;
    oldest = &slot;
    oldestSerial = s;
  }
  if (oldest) oldest->serial.store(0, std::memory_order_release);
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
