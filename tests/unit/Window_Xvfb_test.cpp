// The game window as a player meets it, on a virtual X server bare and with
// a window manager (openbox): no title before the game gives one, the game
// shown again where a runner window closed over it, full screen that shows
// the game, and sound through SDL's disk driver. Skipped when Xvfb, xwd or
// the X tools a case needs are not installed (scripts/deps.sh installs them).
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Files/Support/Support_Picture.h"
#include "Sound_Wave.h"
#include "Xvfb_Fixture.h"

namespace {

using namespace xvfb;

// The desktops every case runs on.
struct TDesktop {
  const char* name;
  bool windowManager;
};
const TDesktop kDesktops[] = {{"BareServer", false}, {"Openbox", true}};
void PrintTo(const TDesktop& desktop, std::ostream* out) { *out << desktop.name; }

// One X window of ours as xwininfo lists it.
struct TXWindow {
  std::string id;
  int32_t width = 0, height = 0;
};

// The value of one property in xprop's output ("NAME(TYPE) = value", the
// quotes of a string taken off); false when it is not set.
bool PropertyValue(const std::string& output, const std::string& name, std::string& value) {
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, name.size() + 1, name + "(") != 0) continue;
    size_t at = line.find(" = ");
    if (at == std::string::npos) return false;
    value = line.substr(at + 3);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return true;
  }
  return false;
}

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The picture scaled up by a whole factor, each pixel a square block.
CBitmap24 ScaledUp(const CBitmap24& picture, int32_t factor) {
  CBitmap24 out(picture.Width() * factor, picture.Height() * factor);
  for (int32_t y = 0; y < out.Height(); ++y)
    for (int32_t x = 0; x < out.Width(); ++x) out.SetPixel(x, y, picture.Pixel(x / factor, y / factor));
  return out;
}

class WindowXvfbBase : public xvfb::Fixture {
 protected:
  void SetUp() override {
    xvfb::Fixture::SetUp();
    fs::create_directories(dir_ / "project");
    xvfb_ = FindProgram("Xvfb");
    xwd_ = FindProgram("xwd");
    xwininfo_ = FindProgram("xwininfo");
    xprop_ = FindProgram("xprop");
  }

  // Builds the game of that description; false when the tool refused it.
  bool BuildGame(const std::string& json) {
    std::ofstream(dir_ / "project" / "game.json") << json;
    return RunProgram({TESSALY_TOOL, "build", "-q", (dir_ / "project").string(), "-o", Game()}) == 0;
  }
  std::string Game() const { return (dir_ / "game.dat").string(); }

  // The frame the headless backend draws after a few steps.
  bool HeadlessFrame(CBitmap24& frame, std::string& error) {
    std::string shot = (dir_ / "headless.png").string();
    auto env = Env();
    env[0].second = "";  // no display
    if (RunProgram(
            {TESSALY_TOOL, "play", Game(), "--headless", "--fast", "--steps", "3", "--screenshot", shot},
            env) != 0)
      return error = "the headless run failed", false;
    std::vector<CBitmap24> frames;
    if (!Picture_Decode(ReadFile(shot), frames, error)) return false;
    if (frames.size() != 1) return error = "not one frame", false;
    frame = frames[0];
    return true;
  }

  // The server, and a window manager when asked for; skips the test when
  // they cannot be had here.
  void StartDesktop(const std::string& screen, bool windowManager) {
    if (xvfb_.empty() || xwd_.empty()) GTEST_SKIP() << "Xvfb or xwd is not installed (scripts/deps.sh)";
    if (!StartServer(xvfb_, screen)) GTEST_SKIP() << "Xvfb is installed but did not start here";
    if (windowManager && !StartWindowManager())
      GTEST_SKIP() << "openbox or xprop is not installed, or it did not start (scripts/deps.sh)";
  }

  // Our windows on the server, frames of a window manager looked through.
  std::vector<TXWindow> OurWindows() {
    std::vector<TXWindow> out;
    static const std::regex kLine(R"((0x[0-9a-f]+) .*\("tessaly" "tessaly"\)\s+(\d+)x(\d+)\+)");
    std::istringstream lines(Output({xwininfo_, "-root", "-tree"}));
    std::string line;
    std::smatch m;
    while (std::getline(lines, line))
      if (std::regex_search(line, m, kLine)) out.push_back({m[1], std::stoi(m[2]), std::stoi(m[3])});
    return out;
  }

  // Waits up to ten seconds while the game runs until `ready` holds.
  template <typename T>
  bool WaitFor(T ready) {
    for (int i = 0; i < 100 && Running(game_); ++i) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Whether a window of that exact title is on the screen.
  bool WindowShown(const std::string& title) {
    return Output({xwininfo_, "-name", title}).find("IsViewable") != std::string::npos;
  }

  std::string xvfb_, xwd_, xwininfo_, xprop_;
};

class WindowXvfb : public WindowXvfbBase, public ::testing::WithParamInterface<TDesktop> {};
class SoundXvfb : public WindowXvfbBase {};

// A game of one room of that size with a picture in it (a red square on
// green), the caption "Window test", and the given code in its object's
// create and step events.
std::string PictureGame(const std::string& settings, int32_t width, int32_t height, const std::string& create,
                        const std::string& step) {
  return R"({"game_id": 9214, "settings": {)" + settings +
         R"(}, "objects": [{"name": "obj", "events": {"create": [")" + create + R"("], "step": [")" + step +
         R"("], "draw": ["brush_color = c_red; draw_rectangle(10, 10, 60, 50);"]}}], )" +
         R"("rooms": [{"name": "rm", "caption": "Window test", "width": )" + std::to_string(width) +
         R"(, "height": )" + std::to_string(height) +
         R"(, "background_color": "#00FF00", "instances": [{"object": "obj", "x": 0, "y": 0}]}]})";
}

}  // namespace

// A message in the create event opens before any frame has composed the
// caption: the black window beneath has no title, not a name the window
// manager makes up for a window without one.
TEST_P(WindowXvfb, TheWindowHasNoTitleBeforeTheGameGivesOne) {
  ASSERT_TRUE(BuildGame(PictureGame("", 320, 240, "show_message('Before the first frame')", "")));
  StartDesktop("800x600x24", GetParam().windowManager);
  if (IsSkipped()) return;
  if (xwininfo_.empty() || xprop_.empty())
    GTEST_SKIP() << "xwininfo or xprop is not installed (scripts/deps.sh)";
  game_ = Start({TESSALY_TOOL, "play", Game(), "--steps", "300"}, Env());
  ASSERT_GT(game_, 0);

  // The game window (the room's size) with the message box beside it.
  std::string id;
  ASSERT_TRUE(WaitFor([&] {
    std::vector<TXWindow> windows = OurWindows();
    for (const TXWindow& w : windows)
      if (w.width == 320 && w.height == 240) id = w.id;
    return windows.size() == 2 && !id.empty();
  })) << "the game window and the message never both appeared";

  std::string properties, name;
  // A window manager shows the name it settled on once it has taken the window.
  ASSERT_TRUE(WaitFor([&] {
    properties = Output({xprop_, "-id", id, "WM_NAME", "_NET_WM_NAME", "_NET_WM_VISIBLE_NAME"});
    return !GetParam().windowManager || PropertyValue(properties, "_NET_WM_VISIBLE_NAME", name);
  })) << properties;
  for (const char* property : {"WM_NAME", "_NET_WM_NAME", "_NET_WM_VISIBLE_NAME"}) {
    if (PropertyValue(properties, property, name)) {
      EXPECT_TRUE(Blank(name)) << property << " is '" << name << "'";
    }
  }
  EXPECT_EQ(properties.find("Window test"), std::string::npos) << "no frame has been drawn yet";
}

// A message box closes over the game and the game stops at a second one
// elsewhere: where the first one was, the window shows the game's last
// frame again, not what the box left behind.
TEST_P(WindowXvfb, AClosedRunnerWindowLeavesTheGameBehind) {
  std::string xdotool = FindProgram("xdotool");
  std::string boxes =
      "steps += 1; if (steps == 10) { message_caption(true, 'First box'); "
      "show_message('A message box over the middle of the game window, wide enough to cover it'); "
      "message_caption(true, 'Second box'); message_position(0, 0); show_message('Out of the way'); }";
  ASSERT_TRUE(BuildGame(PictureGame("", 320, 240, "steps = 0", boxes)));
  CBitmap24 expected;
  std::string error;
  ASSERT_TRUE(HeadlessFrame(expected, error)) << error;
  StartDesktop("800x600x24", GetParam().windowManager);
  if (IsSkipped()) return;
  if (xwininfo_.empty() || xdotool.empty())
    GTEST_SKIP() << "xwininfo or xdotool is not installed (scripts/deps.sh)";
  game_ = Start({TESSALY_TOOL, "play", Game(), "--steps", "600"}, Env());
  ASSERT_GT(game_, 0);

  ASSERT_TRUE(WaitFor([&] { return WindowShown("First box"); })) << "the first box never appeared";
  // Enter, pressed and let go on the keyboard of the server, to the box:
  // it closes, and the second opens in the screen's corner.
  ASSERT_EQ(
      RunProgram({xdotool, "search", "--name", "^First box$", "windowfocus", "%1"}, {{"DISPLAY", display_}}),
      0);
  ASSERT_EQ(RunProgram({xdotool, "key", "Return"}, {{"DISPLAY", display_}}), 0);
  ASSERT_TRUE(WaitFor([&] { return WindowShown("Second box"); })) << "the second box never appeared";
  EXPECT_EQ(WatchWindow(xwd_, "Window test", expected, "the game window was not found"), "")
      << "the game window while the second box is open";

  // The second box dragged over the game and back to its corner: the game
  // shows again where it went.
  for (const char* to : {"300", "0"}) {
    pid_t move = Start({xdotool, "search", "--name", "^Second box$", "windowmove", "--sync", "%1", to, to},
                       {{"DISPLAY", display_}});
    ASSERT_EQ(Finish(move, 5), 0) << "the box did not move to " << to;
  }
  EXPECT_EQ(WatchWindow(xwd_, "Window test", expected, "the game window was not found"), "")
      << "the game window after the second box moved over it and away";
}

// F4 (pressed by the game itself, through the same input as the keyboard's)
// switches to full screen; the frame is scaled to fit (here exactly four
// times) and fills the whole screen, with or without a window manager.
TEST_P(WindowXvfb, FullScreenShowsTheGame) {
  ASSERT_TRUE(BuildGame(PictureGame(R"("scale_full": 0, "show_caption_in_full": false)", 200, 150,
                                    "steps = 0", "steps += 1; if (steps == 5) keyboard_key_press(vk_f4);")));
  CBitmap24 frame;
  std::string error;
  ASSERT_TRUE(HeadlessFrame(frame, error)) << error;
  ASSERT_EQ(frame.Width(), 200);
  CBitmap24 expected = ScaledUp(frame, 4);
  StartDesktop("800x600x24", GetParam().windowManager);
  if (IsSkipped()) return;
  game_ = Start({TESSALY_TOOL, "play", Game(), "--steps", "600"}, Env());
  ASSERT_GT(game_, 0);

  std::string xwdFile = (dir_ / "root.xwd").string(), last = "the screen was never read";
  WaitFor([&] {
    CBitmap24 screen;
    if (RunProgram({xwd_, "-silent", "-display", display_, "-root", "-out", xwdFile}) != 0 ||
        !ReadXwd(ReadFile(xwdFile), screen, last))
      return false;
    last = Difference(screen, expected);
    return last.empty();
  });
  EXPECT_EQ(last, "") << "the screen against the frame scaled to fit it";
}

// With SDL told to use its disk driver, a sound the game plays reaches the
// file that driver writes.
TEST_F(SoundXvfb, AGameSoundGoesToTheDiskDriver) {
  std::vector<int16_t> tone(22050 * 2);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 2) % 50 < 25 ? 8000 : -8000;
  std::vector<uint8_t> wave = SoundTest_Wave(tone, 2, 44100);
  std::ofstream(dir_ / "project" / "snd_tone.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wave.data()), std::streamsize(wave.size()));
  std::string json = PictureGame("", 320, 240, "sound_play(snd_tone)", "");
  json.insert(1, R"("sounds": ["snd_tone.wav"], )");
  ASSERT_TRUE(BuildGame(json));
  StartDesktop("640x480x24", false);
  if (IsSkipped()) return;

  std::string sound = (dir_ / "sound.raw").string();
  auto env = Env();
  for (auto& [name, value] : env)
    if (name == "SDL_AUDIODRIVER") value = "disk";
  env.push_back({"SDL_DISKAUDIOFILE", sound});
  game_ = Start({TESSALY_TOOL, "play", Game(), "--steps", "30"}, env);
  ASSERT_GT(game_, 0);
  EXPECT_EQ(Finish(game_, 30), 0) << "one second of game did not end within half a minute";
  game_ = -1;
  std::vector<uint8_t> bytes = ReadFile(sound);
  size_t loud = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (std::abs(int16_t(bytes[i] | bytes[i + 1] << 8)) >= 2000) ++loud;
  EXPECT_GT(loud, 4410u) << bytes.size() << " bytes written, of which few are the tone";
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowXvfb, ::testing::ValuesIn(kDesktops),
                         [](const ::testing::TestParamInfo<TDesktop>& info) { return info.param.name; });
