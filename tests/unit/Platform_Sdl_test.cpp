// The SDL2 backend on SDL's dummy drivers: the window with its streaming
// texture, events, the clipboard and the audio queue work without a screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Files/Platform/Platform_Audio.h"
#include "Files/Platform/Platform_Main.h"
#include "Files/Platform/Platform_Time.h"
#include "Files/Platform/Platform_Window.h"
#include "Sound_Wave.h"
#include "TestGame.h"

namespace {

// Each test runs the SDL backend on SDL's dummy drivers, and every environment variable it changed
// is put back afterwards.
class PlatformSdl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variables are set before Platform_Start, so SDL already sees the dummy drivers when the
    // backend starts.
    Keep("SDL_VIDEODRIVER", "dummy");
    Keep("SDL_AUDIODRIVER", "dummy");
    Platform_Start(TPlatformKind::Sdl);
  }
  void TearDown() override {
    // The backend goes back to headless first, so SDL is stopped before the driver variables get
    // their old values again.
    Platform_Start(TPlatformKind::Headless);
    // Each saved name gets its old value back, or is unset when it had none before the test.
    for (const auto& [name, v] : saved_) {
      if (v)
        setenv(name.c_str(), v->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  // Records the variable's value, or nullopt when it is unset, before overwriting it, so TearDown
  // can tell an empty value from an absent one.
  void Keep(const char* name, const char* value) {
    const char* v = std::getenv(name);
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    setenv(name, value, 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PlatformSdl, TheWindowTakesFramesOfAnySizeAndGivesEvents) {
  EXPECT_EQ(Platform_Kind(), TPlatformKind::Sdl);
  // Before any window is open the handle reads as 0.
  EXPECT_EQ(Window_Handle(), 0);
  EXPECT_FALSE(Platform().OpenWindow(-1, 10, "x"));
  ASSERT_TRUE(Platform().OpenWindow(4, 3, "Caf\xE9"));
  EXPECT_TRUE(Platform().WindowOpen());
  EXPECT_NE(Window_Handle(), 0);
  // The buffer holds 5 pixels per row for a frame 4 pixels wide, which matches the row length of 5
  // given with it.
  std::vector<uint32_t> pixels(5 * 3, 0x00FF8000);
  Platform().PresentFrame(pixels.data(), 4, 3, 5);
  Platform().PresentFrame(pixels.data(), 2, 2, 2);  // a new size makes a new texture
  // A null pixel pointer must be taken without harm.
  Platform().PresentFrame(nullptr, 2, 2, 2);
  ASSERT_TRUE(Platform().OpenWindow(8, 6, "again")) << "a second open resizes the window";
  // A key event with code 37 is pushed and then pumped with a zero argument, so that PollEvent can
  // hand it out.
  Platform().PushEvent(TPlatformEvent{TPlatformEventKind::KeyDown, 37, 0, 0});
  Platform().PumpEvents(0);
  TPlatformEvent e;
  bool sawOurs = false;
  // The backend may queue events of its own ahead of ours, so up to 100 events are scanned.
  for (int i = 0; i < 100 && Platform().PollEvent(e); ++i)
    sawOurs = sawOurs || (e.kind == TPlatformEventKind::KeyDown && e.code == 37);
  EXPECT_TRUE(sawOurs);
  EXPECT_FALSE(Platform().PollEvent(e)) << "the queue drains";
  // Closing the window puts the handle back to 0.
  Platform().CloseWindow();
  EXPECT_FALSE(Platform().WindowOpen());
  EXPECT_EQ(Window_Handle(), 0);
}

TEST_F(PlatformSdl, TheClipboardCarriesGameTextThroughUtf8) {
  // Bytes above 127 pass through the clipboard as UTF-8 and must come back as the same game bytes.
  Platform().SetClipboardText("caf\xE9 \x80");
  EXPECT_TRUE(Platform().ClipboardHasText());
  EXPECT_EQ(Platform().ClipboardText(), "caf\xE9 \x80");
  // Empty text counts as no text on the clipboard.
  Platform().SetClipboardText("");
  EXPECT_FALSE(Platform().ClipboardHasText());
  EXPECT_EQ(Platform().ClipboardText(), "");
}

TEST_F(PlatformSdl, TheDummyAudioDriverIsNoDeviceButQueues) {
  EXPECT_FALSE(Platform().HasAudioDevice()) << "the dummy driver reaches no speaker";
  // Zero channels is refused, and nothing can be queued while audio is not open.
  EXPECT_FALSE(Platform().OpenAudio(TAudioFormat{44100, 0}));
  const int16_t samples[] = {0, 100, -100, 0};
  EXPECT_FALSE(Platform().QueueAudio(samples, 4));
  // Two channels open even though there is no device, and samples can then be queued.
  ASSERT_TRUE(Platform().OpenAudio(TAudioFormat{44100, 2}));
  EXPECT_TRUE(Platform().AudioOpen());
  EXPECT_TRUE(Platform().QueueAudio(samples, 4));
  // Platform_Stop also closes the audio.
  Platform_Stop();
  EXPECT_FALSE(Platform().AudioOpen());
}

// A mixer callback that leaves the buffer as it is.
void NoMix(int16_t*, int32_t) {}

TEST_F(PlatformSdl, WithoutADeviceMusicIsDecodedSilentlyAndTimedOnTheGameClock) {
  EXPECT_FALSE(Platform().StartSound(NoMix)) << "the dummy driver pulls no mixer";
  EXPECT_FALSE(Platform().SoundOnDevice());
  TScratchDir dir;
  // One second at half the mixer's rate, read through SDL2_mixer.
  std::string clip = dir.Write("clip.wav", SoundTest_Wave(std::vector<int16_t>(22050, 100), 1, 22050));
  // MusicOpen gives a nonzero track on success and 0 on failure.
  int32_t track = Platform().MusicOpen(clip);
  ASSERT_NE(track, 0);
  // 22050 samples at 22050 Hz make 1000 ms, within 5 ms.
  EXPECT_NEAR(Platform().MusicLength(track), 1000, 5);
  EXPECT_EQ(Platform().MusicOpen(dir.Write("bad.ogg", {1, 2, 3})), 0);
  EXPECT_FALSE(Platform().StartSound(NoMix)) << "the silent mixer stays";
  // With the stepped clock, playing time passes only through Time_Advance; 1000000 is the clip's
  // whole second, so it has ended.
  Time_SetStepped(true);
  Platform().MusicPlay(track);
  EXPECT_TRUE(Platform().MusicPlaying(track));
  Time_Advance(1000000);
  EXPECT_FALSE(Platform().MusicPlaying(track));
  Time_SetStepped(false);
  // After StopSound the track no longer plays and its length reads 0.
  Platform().StopSound();
  EXPECT_FALSE(Platform().MusicPlaying(track));
  EXPECT_EQ(Platform().MusicLength(track), 0);
}

// A piece that would decode to more than the limit is streamed from its
// file (timed by its length all the same) instead of decoded whole.
TEST_F(PlatformSdl, ALongPieceIsStreamedAndStillTimed) {
  TScratchDir dir;
  // 200 seconds at 8 kHz: 3.2 MB on disk, 35 MB at the mixer's rate.
  const int32_t rate = 8000, seconds = 200;
  std::string piece =
      dir.Write("long.wav", SoundTest_Wave(std::vector<int16_t>(size_t(rate) * seconds, 100), 1, rate));
  // This guard makes sure the decoded size is over the limit, because otherwise the piece would
  // not be streamed.
  ASSERT_GT(double(seconds) * kAudioRate * kAudioChannels * 2, double(kMediaDecodeLimit));
  int32_t track = Platform().MusicOpen(piece);
  ASSERT_NE(track, 0);
  // 200000 ms, within 50 ms.
  EXPECT_NEAR(Platform().MusicLength(track), seconds * 1000, 50);
  Time_SetStepped(true);
  Platform().MusicPlay(track);
  EXPECT_TRUE(Platform().MusicPlaying(track));
  // One second past the piece's length.
  Time_Advance(int64_t(seconds + 1) * 1000000);
  EXPECT_FALSE(Platform().MusicPlaying(track));
  Time_SetStepped(false);
  Platform().MusicClose(track);
}

}  // namespace
