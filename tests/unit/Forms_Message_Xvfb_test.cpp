// The message box in a real window under a virtual X server: a game opens it
// with show_message_ext, and the window, captured with xwd, must be the
// golden picture of the box painted in-process (Forms_Message.DefaultLooks)
// pixel for pixel. Skipped when Xvfb or xwd is not installed.
#include <fstream>
#include <string>
#include <vector>

#include "Files/Support/Support_Picture.h"
#include "Golden_Image.h"
#include "Xvfb_Fixture.h"

namespace {

// The box's caption names its window for xwd; without a window manager it
// draws no frame, so the window is the box's client area alone.
constexpr const char* kCaption = "Tessaly message box test";

using namespace xvfb;
class FormsMessageXvfb : public xvfb::Fixture {
 protected:
  void SetUp() override {
    xvfb::Fixture::SetUp();
    fs::create_directories(dir_ / "project");
  }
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
  EXPECT_EQ(WatchWindow(xwd, kCaption, expected, "the box never appeared"), "")
      << "the real box against its golden picture";
}
