// The message box in a real window under a virtual X server: a game opens it
// with show_message_ext, and the window, captured with xwd, must be the
// golden picture of the box painted in-process (Forms_Message.DefaultLooks)
// pixel for pixel. Skipped when Xvfb or xwd is not installed.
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

#include "Files/Support/Support_Picture.h"
#include "Golden_Image.h"

namespace fs = std::filesystem;

namespace {

// The box's caption names its window for xwd; without a window manager it
// draws no frame, so the window is the box's client area alone.
constexpr const char* kCaption = "Tessaly message box test";

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path p = fs::path(dir.empty() ? "." : dir) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return "";
}

// Starts a program with its output dropped and the given variables set (an
// empty value removes the variable).
pid_t Start(std::vector<std::string> args, const std::vector<std::pair<std::string, std::string>>& env) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  for (const auto& [name, value] : env) {
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  int devnull = open("/dev/null", O_RDWR);
  dup2(devnull, 0);
  dup2(devnull, 1);
  dup2(devnull, 2);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

bool Running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50 && Running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (Running(pid)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

int RunProgram(std::vector<std::string> args,
               const std::vector<std::pair<std::string, std::string>>& env = {}) {
  pid_t pid = Start(std::move(args), env);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

uint32_t Channel(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  uint32_t bits = mask >> shift, v = (value & mask) >> shift;
  return bits == 0xFF ? v : v * 255 / bits;
}

// An xwd dump of a true-colour window as game colours.
bool ReadXwd(const std::vector<uint8_t>& b, CBitmap24& out, std::string& error) {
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
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = &b[start + size_t(y) * bytesPerLine + x * bytes];
      uint32_t v = 0;
      for (size_t i = 0; i < bytes; ++i) v |= uint32_t(p[byteOrder == 0 ? i : bytes - 1 - i]) << (8 * i);
      out.SetPixel(int32_t(x), int32_t(y), Channel(v, red) | Channel(v, green) << 8 | Channel(v, blue) << 16);
    }
  return true;
}

std::string Difference(const CBitmap24& a, const CBitmap24& b) {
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

class FormsMessageXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tessaly_msg_xvfb_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "temp");
    fs::create_directories(dir_ / "project");
  }
  void TearDown() override {
    Stop(game_);
    Stop(server_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::vector<std::pair<std::string, std::string>> Env() const {
    return {{"DISPLAY", display_},
            {"WAYLAND_DISPLAY", ""},
            {"SDL_VIDEODRIVER", "x11"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"TEMP", (dir_ / "temp").string()},
            {"XDG_DATA_HOME", (dir_ / "data").string()}};
  }
  bool StartServer(const std::string& xvfb) {
    for (int n = 500 + getpid() % 400, tries = 0; tries < 20; ++n, ++tries) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(lock) || fs::exists(socket)) continue;
      display_ = ":" + std::to_string(n);
      server_ = Start({xvfb, display_, "-screen", "0", "640x480x24", "-nolisten", "tcp"}, {});
      for (int i = 0; i < 100 && Running(server_); ++i) {
        if (fs::exists(socket)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      Stop(server_);
      server_ = -1;
    }
    return false;
  }
  fs::path dir_;
  std::string display_;
  pid_t server_ = -1, game_ = -1;
};

}  // namespace

TEST_F(FormsMessageXvfb, TheBoxInARealWindowIsItsGoldenPicture) {
  std::string xvfb = FindProgram("Xvfb"), xwd = FindProgram("xwd");
  if (xvfb.empty() || xwd.empty()) GTEST_SKIP() << "Xvfb or xwd is not installed (scripts/deps.sh)";

  std::vector<CBitmap24> frames;
  std::string error;
  ASSERT_TRUE(Picture_Decode(ReadFile(golden::GoldenPath("windows/message_default")), frames, error))
      << error;
  ASSERT_EQ(frames.size(), 1u);
  const CBitmap24& expected = frames[0];

  // The same text and buttons as the in-process picture, with a caption so
  // that xwd finds the window by name.
  std::ofstream(dir_ / "project" / "game.json")
      << R"({"game_id": 9212, "objects": [{"name": "obj_box", "events": {"create": [)"
      << R"("message_caption(true, ')" << kCaption << R"('); )"
      << R"(show_message_ext('Do you want to play another round?#Your score was 1250, the best so far.', )"
      << R"('&Yes', '', '&No');"]}}], "rooms": [{"name": "rm", "instances": [{"object": "obj_box", "x": 0, "y": 0}]}]})";
  std::string game = (dir_ / "box.dat").string();
  ASSERT_EQ(RunProgram({TESSALY_TOOL, "build", "-q", (dir_ / "project").string(), "-o", game}), 0);

  if (!StartServer(xvfb)) GTEST_SKIP() << "Xvfb is installed but did not start here";
  game_ = Start({TESSALY_TOOL, "play", game, "--steps", "300"}, Env());
  ASSERT_GT(game_, 0);
  std::string xwdFile = (dir_ / "box.xwd").string(), last = "the box never appeared";
  for (int i = 0; i < 100 && Running(game_); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (RunProgram({xwd, "-silent", "-display", display_, "-name", kCaption, "-out", xwdFile}) != 0) continue;
    CBitmap24 window;
    if (!ReadXwd(ReadFile(xwdFile), window, last)) continue;
    last = Difference(window, expected);
    if (last.empty()) break;  // an early look may come before the first paint
  }
  EXPECT_EQ(last, "") << "the real box against its golden picture";
}
