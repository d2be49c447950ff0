// Video decoding: a ten-frame test video (32 x 24, ten frames a second, one
// solid colour per frame) read frame by frame, scaled, rewound; files that
// are no video, or are cut short, fail without harm.
#include "Files/Platform/Platform_Video.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestGame.h"

namespace fs = std::filesystem;

namespace {

std::string VideoPath() {
  return std::string(TESSALY_SOURCE_DIR) + "/tests/fixtures/media/video_10frames.avi";
}

// The colours the frames were made of (0x00RRGGBB); lossy coding moves them
// by a few steps.
constexpr uint32_t kFrameColours[10] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
                                        0xFF00FF, 0x808080, 0xFF8000, 0x000000, 0xFFFFFF};

::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
  for (int shift = 0; shift <= 16; shift += 8) {
    int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > 8)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  }
  if (actual >> 24) return ::testing::AssertionFailure() << "the top byte is set";
  return ::testing::AssertionSuccess();
}

// Every pixel of the frame is near the colour.
::testing::AssertionResult Solid(const std::vector<uint32_t>& pixels, uint32_t expected) {
  for (size_t i = 0; i < pixels.size(); ++i) {
    auto r = Near(pixels[i], expected);
    if (!r) return r << " at pixel " << i;
  }
  return ::testing::AssertionSuccess();
}

class VideoFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.Path().empty());
    std::ifstream f(VideoPath(), std::ios::binary);
    ASSERT_TRUE(f) << VideoPath();
    bytes_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes_.size(), 1000u);
  }
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  TScratchDir dir_;
  std::string bytes_;
};

TEST_F(VideoFiles, ReadsEveryFrameInItsColourAndTime) {
  TVideo video;
  std::string error;
  ASSERT_TRUE(video.Open(VideoPath(), error)) << error;
  EXPECT_EQ(video.Width(), 32);
  EXPECT_EQ(video.Height(), 24);
  EXPECT_DOUBLE_EQ(video.FrameRate(), 10);
  std::vector<uint32_t> pixels;
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(video.NextFrame(pixels, 32, 24)) << "frame " << i;
    ASSERT_EQ(pixels.size(), 32u * 24u);
    EXPECT_TRUE(Solid(pixels, kFrameColours[i])) << "frame " << i;
    EXPECT_EQ(video.FrameTime(), i * 100) << "frame " << i;
  }
  EXPECT_FALSE(video.NextFrame(pixels, 32, 24)) << "ten frames, then the end";
  EXPECT_FALSE(video.NextFrame(pixels, 32, 24)) << "and it stays at the end";
}

TEST_F(VideoFiles, ScalesToTheSizeAsked) {
  TVideo video;
  std::string error;
  ASSERT_TRUE(video.Open(VideoPath(), error)) << error;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(video.NextFrame(pixels, 75, 10));
  EXPECT_EQ(pixels.size(), 750u);
  EXPECT_TRUE(Solid(pixels, kFrameColours[0]));
  EXPECT_FALSE(video.NextFrame(pixels, 0, 10)) << "no picture of no size";
}

TEST_F(VideoFiles, RewindStartsAgainFromTheFirstFrame) {
  TVideo video;
  std::string error;
  ASSERT_TRUE(video.Open(VideoPath(), error)) << error;
  std::vector<uint32_t> pixels;
  while (video.NextFrame(pixels, 32, 24)) {
  }
  EXPECT_TRUE(Solid(pixels, kFrameColours[9])) << "the last frame is white";
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(video.Rewind());
    ASSERT_TRUE(video.NextFrame(pixels, 32, 24)) << "pass " << pass;
    EXPECT_TRUE(Solid(pixels, kFrameColours[0])) << "pass " << pass;
    EXPECT_EQ(video.FrameTime(), 0);
    ASSERT_TRUE(video.NextFrame(pixels, 32, 24));
    EXPECT_TRUE(Solid(pixels, kFrameColours[1]));
  }
  // Rewinding in the middle works as well.
  ASSERT_TRUE(video.Rewind());
  int frames = 0;
  while (video.NextFrame(pixels, 32, 24)) ++frames;
  EXPECT_EQ(frames, 10);
}

TEST_F(VideoFiles, FilesThatAreNoVideoFailCleanly) {
  struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"empty.avi", ""},
      {"text.avi", "this is not a video at all\n"},
      {"head.avi", bytes_.substr(0, 100)},
  };
  for (const auto& c : cases) {
    TVideo video;
    std::string error;
    EXPECT_FALSE(video.Open(Write(c.name, c.content), error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_FALSE(video.IsOpen());
    std::vector<uint32_t> pixels;
    EXPECT_FALSE(video.NextFrame(pixels, 8, 8)) << c.name;
    EXPECT_FALSE(video.Rewind()) << c.name;
  }
  TVideo video;
  std::string error;
  EXPECT_FALSE(video.Open(dir_ / "missing.avi", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(VideoFiles, ACutFileGivesWhatItHolds) {
  // Cut at several places: either it is refused, or it gives at most the
  // frames that are there and then ends, rewinding included.
  for (size_t keep : {bytes_.size() / 4, bytes_.size() / 2, bytes_.size() - 300}) {
    TVideo video;
    std::string error;
    std::string path = Write("cut.avi", bytes_.substr(0, keep));
    if (!video.Open(path, error)) {
      EXPECT_FALSE(error.empty()) << keep;
      continue;
    }
    std::vector<uint32_t> pixels;
    int frames = 0;
    while (frames < 20 && video.NextFrame(pixels, 32, 24)) ++frames;
    EXPECT_LT(frames, 10) << "cut at " << keep;
    video.Rewind();
    int again = 0;
    while (again < 20 && video.NextFrame(pixels, 32, 24)) ++again;
    EXPECT_LE(again, frames) << "cut at " << keep;
  }
}

TEST_F(VideoFiles, NamesAreFilesNeverOtherProtocols) {
  // A name that the libraries would read as a protocol is looked for as a
  // file of that name.
  TVideo video;
  std::string error;
  EXPECT_FALSE(video.Open("concat:" + VideoPath(), error));
  std::string odd = Write("concat:x.avi", bytes_);
  EXPECT_TRUE(video.Open(odd, error)) << error;
}

}  // namespace
