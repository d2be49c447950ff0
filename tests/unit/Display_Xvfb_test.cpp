// The real window under a virtual X server: what the window shows must be the
// frame the headless backend draws, pixel for pixel. Skipped when Xvfb or
// xwd is not installed (scripts/deps.sh installs both).
#include <set>
#include <string>
#include <vector>

#include "Files/Support/Support_Picture.h"
#include "Xvfb_Fixture.h"

namespace {

// The example's first room is a still picture, so every frame it presents is
// the same and any moment is a fair one to look at the window.
constexpr const char* kCaption = "Catch - press any key to start";

using namespace xvfb;
class DisplayXvfb : public xvfb::Fixture {};

}  // namespace

TEST_F(DisplayXvfb, WindowShowsTheHeadlessFrame) {
  std::string xvfb = FindProgram("Xvfb"), xwd = FindProgram("xwd");
  if (xvfb.empty() || xwd.empty()) GTEST_SKIP() << "Xvfb or xwd is not installed (scripts/deps.sh)";

  std::string game = (dir_ / "catch.dat").string(), shot = (dir_ / "headless.png").string();
  ASSERT_EQ(RunProgram({TESSALY_TOOL, "build", "-q", std::string(TESSALY_SOURCE_DIR) + "/examples/catch",
                        "-o", game}),
            0);
  auto headlessEnv = Env();
  headlessEnv[0].second = "";
  ASSERT_EQ(
      RunProgram({TESSALY_TOOL, "play", game, "--headless", "--fast", "--steps", "5", "--screenshot", shot},
                 headlessEnv),
      0);
  std::vector<CBitmap24> frames;
  std::string error;
  ASSERT_TRUE(Picture_Decode(ReadFile(shot), frames, error)) << error;
  ASSERT_EQ(frames.size(), 1u);
  const CBitmap24& expected = frames[0];
  std::set<uint32_t> colours;
  for (int32_t y = 0; y < expected.Height(); ++y)
    for (int32_t x = 0; x < expected.Width(); ++x) colours.insert(expected.Pixel(x, y));
  ASSERT_GT(colours.size(), 3u) << "the headless frame should show the title picture";

  if (!StartServer(xvfb)) GTEST_SKIP() << "Xvfb is installed but did not start here";
  // Ten seconds of game at most; the window is looked at as soon as it is up.
  game_ = Start({TESSALY_TOOL, "play", game, "--steps", "300"}, Env());
  ASSERT_GT(game_, 0);
  EXPECT_EQ(WatchWindow(xwd, kCaption, expected, "the window never appeared"), "")
      << "the window against the headless frame";
}
