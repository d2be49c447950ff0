// Running the runner under a virtual X server: starting and stopping
// programs, a server on a free display number, and reading a window back
// with xwd as game colours. The tests that use it skip themselves when Xvfb
// or xwd is not installed (scripts/deps.sh installs both).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Files/Support/Support_Bitmap24.h"
#include "TestGame.h"

namespace xvfb {
namespace fs = std::filesystem;

inline std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path p = fs::path(dir.empty() ? "." : dir) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return "";
}

// Starts a program with the given variables set (an empty value removes
// the variable); its standard output goes to the file `output` when one is
// named, everything else it writes is dropped.
inline pid_t Start(std::vector<std::string> args, const std::vector<std::pair<std::string, std::string>>& env,
                   const std::string& output = "") {
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The program starts with the signals as a program started from a shell
  // gets them, whatever the test process blocked or ignored (a server that
  // did not hear the terminate signal would be killed and leave its lock).
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int stop : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) signal(stop, SIG_DFL);
  for (const auto& [name, value] : env) {
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  int devnull = open("/dev/null", O_RDWR);
  int out = output.empty() ? devnull : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(devnull, 0);
  dup2(out < 0 ? devnull : out, 1);
  dup2(devnull, 2);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

inline bool Running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50 && Running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (Running(pid)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

inline int RunProgram(std::vector<std::string> args,
                      const std::vector<std::pair<std::string, std::string>>& env = {}) {
  pid_t pid = Start(std::move(args), env);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits at most `seconds` for a started program to end (then stops it);
// its exit status, or -1 when it did not end by itself.
inline int Finish(pid_t pid, int seconds) {
  if (pid <= 0) return -1;
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Stop(pid);
  return -1;
}

inline std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The colour of a pixel value under a channel mask, scaled to 8 bits.
inline uint32_t Channel(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  uint32_t bits = mask >> shift, v = (value & mask) >> shift;
  return bits == 0xFF ? v : v * 255 / bits;
}

// Reads an xwd dump of a true-colour window (its header is big-endian; the
// pixels follow the byte order the header names) into 0x00BBGGRR colours.
inline bool ReadXwd(const std::vector<uint8_t>& b, CBitmap24& out, std::string& error) {
  if (b.size() < 100) return error = "xwd file too short", false;
  uint32_t headerSize = Big32(b, 0), version = Big32(b, 4), format = Big32(b, 8);
  uint32_t width = Big32(b, 16), height = Big32(b, 20), byteOrder = Big32(b, 28);
  uint32_t bitsPerPixel = Big32(b, 44), bytesPerLine = Big32(b, 48);
  uint32_t red = Big32(b, 56), green = Big32(b, 60), blue = Big32(b, 64), colors = Big32(b, 76);
  if (version != 7 || format != 2) return error = "not a ZPixmap xwd dump", false;
  if (bitsPerPixel != 32 && bitsPerPixel != 24) return error = "unexpected depth in the xwd dump", false;
  size_t start = size_t(headerSize) + size_t(colors) * 12;
  if (width == 0 || height == 0 || b.size() < start + size_t(bytesPerLine) * height)
    return error = "xwd file cut short", false;
  out = CBitmap24(int32_t(width), int32_t(height));
  size_t bytes = bitsPerPixel / 8;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = &b[start + size_t(y) * bytesPerLine + x * bytes];
      uint32_t v = 0;
      for (size_t i = 0; i < bytes; ++i) v |= uint32_t(p[byteOrder == 0 ? i : bytes - 1 - i]) << (8 * i);
      out.SetPixel(int32_t(x), int32_t(y), Channel(v, red) | Channel(v, green) << 8 | Channel(v, blue) << 16);
    }
  }
  return true;
}

// "" when the two are the same picture, else where they first differ.
inline std::string Difference(const CBitmap24& a, const CBitmap24& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return "size " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " against " +
           std::to_string(b.Width()) + "x" + std::to_string(b.Height());
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) {
        std::ostringstream s;
        s << "pixel (" << x << ", " << y << "): " << std::hex << a.Pixel(x, y) << " against "
          << b.Pixel(x, y);
        return s.str();
      }
  return "";
}

// A private directory, a virtual server and a game started on it; all of
// them go away after the test.
class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.Path().empty());
    fs::create_directories(dir_ / "temp");
  }
  void TearDown() override {
    Stop(game_);
    Stop(windowManager_);
    Stop(server_);
  }
  std::vector<std::pair<std::string, std::string>> Env() const {
    return {{"DISPLAY", display_},
            {"WAYLAND_DISPLAY", ""},
            {"SDL_VIDEODRIVER", "x11"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"TEMP", (dir_ / "temp").string()},
            {"XDG_DATA_HOME", (dir_ / "data").string()}};
  }
  // Starts a virtual server with a screen of that size and depth on a free
  // display number; false when it will not come up on this machine.
  bool StartServer(const std::string& xvfb, const std::string& screen = "640x480x24") {
    for (int n = 100 + getpid() % 800, tries = 0; tries < 20; ++n, ++tries) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(lock) || fs::exists(socket)) continue;
      display_ = ":" + std::to_string(n);
      server_ = Start({xvfb, display_, "-screen", "0", screen, "-nolisten", "tcp"}, {});
      for (int i = 0; i < 100 && Running(server_); ++i) {
        if (fs::exists(socket)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      Stop(server_);
      server_ = -1;
    }
    return false;
  }
  // What a program that talks to the server (xprop, xwininfo) writes, run to
  // its end within five seconds; empty when it failed.
  std::string Output(std::vector<std::string> args) {
    std::string file = (dir_ / "output.txt").string();
    pid_t pid = Start(std::move(args), {{"DISPLAY", display_}}, file);
    if (Finish(pid, 5) != 0) return "";
    std::vector<uint8_t> bytes = ReadFile(file);
    return std::string(bytes.begin(), bytes.end());
  }
  // Starts a window manager (openbox, with its settings kept in the scratch
  // directory) on the server and waits up to ten seconds until it has taken
  // charge; false when it is not installed or did not.
  bool StartWindowManager() {
    std::string openbox = FindProgram("openbox"), xprop = FindProgram("xprop");
    if (openbox.empty() || xprop.empty()) return false;
    fs::create_directories(dir_ / "home");
    windowManager_ = Start({openbox}, {{"DISPLAY", display_},
                                       {"HOME", (dir_ / "home").string()},
                                       {"XDG_CONFIG_HOME", (dir_ / "home" / "config").string()},
                                       {"XDG_CACHE_HOME", (dir_ / "home" / "cache").string()},
                                       {"XDG_DATA_HOME", (dir_ / "home" / "data").string()}});
    for (int i = 0; i < 100 && Running(windowManager_); ++i) {
      if (Output({xprop, "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // Looks at the window of that caption every 0.1 s for at most ten seconds
  // while the game runs, until it shows the expected picture; "" then,
  // otherwise the last difference seen.
  std::string WatchWindow(const std::string& xwd, const std::string& caption, const CBitmap24& expected,
                          std::string last) {
    std::string xwdFile = (dir_ / "window.xwd").string();
    for (int i = 0; i < 100 && Running(game_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (RunProgram({xwd, "-silent", "-display", display_, "-name", caption, "-out", xwdFile}) != 0)
        continue;
      CBitmap24 window;
      if (!ReadXwd(ReadFile(xwdFile), window, last)) continue;
      last = Difference(window, expected);
      if (last.empty()) break;  // an early look may come before the first paint
    }
    return last;
  }
  TScratchDir scratch_;  // removed after TearDown has stopped the programs
  fs::path dir_ = scratch_.Path();
  std::string display_;
  pid_t server_ = -1, game_ = -1, windowManager_ = -1;
};

}  // namespace xvfb
