// The wave mixer, the wave reader, the device values and the player:
// mixed output compared sample by sample.
#include "Files/Sound/Sound_Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Files/Platform/Platform_Audio.h"
#include "Files/Platform/Platform_Headless.h"
#include "Files/Platform/Platform_Time.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Sound/Sound_Play.h"
#include "Files/Sound/Sound_WaveFile.h"
#include "Sound_Wave.h"
#include "TestGame.h"

namespace {
// One-channel wave data shared with the voices. It defaults to the device rate, so one sample
// lasts one frame.
std::shared_ptr<const RWaveData> Mono(std::vector<int16_t> samples, int rate = kAudioRate) {
  auto d = std::make_shared<RWaveData>();
  d->channels = 1;
  d->frequency = rate;
  d->samples = std::move(samples);
  return d;
}

// Samples 0, stepBy, 2 * stepBy and so on; n * stepBy must stay within int16_t, as 99 * 100 does.
std::vector<int16_t> Ramp(int n, int stepBy) {
  std::vector<int16_t> s(n);
  for (int i = 0; i < n; ++i) s[i] = static_cast<int16_t>(i * stepBy);
  return s;
}

// Frames of mixed stereo, as (left, right) pairs flattened.
std::vector<int16_t> MixFrames(int frames) {
  // The buffer starts at zero because Mixer_Mix adds onto what is already there, as
  // VoicesAddUpAndSaturate shows.
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
  Mixer_Mix(out.data(), frames);
  return out;
}

class SoundMixer : public ::testing::Test {
 protected:
  // A stepped clock stands still, so that nothing is mixed behind the
  // test's back.
  void SetUp() override {
    // Headless, so there is no audio device; the last test opens headless audio, which TearDown
    // closes.
    Platform_SetHeadless(true);
    Time_SetStepped(true);
    Mixer_Reset();
  }
  void TearDown() override {
    Platform().CloseAudio();
    Time_SetStepped(false);
    Mixer_Reset();
  }
};
}  // namespace

TEST(SoundValues, GameValuesMapToTheDeviceValues) {
  struct TCase {
    double v;
    int32_t pan, volume, frequency;
  } cases[] = {
      {-1, -10000, -10000, 100}, {0, -10000, -10000, 100},       {0.25, -5000, -7500, 25075},
      {0.5, 0, -5000, 50050},    {0.75, 5000, -2500, 75025},     {1, 10000, 0, 100000},
      {7, 10000, 0, 100000},     {0.00001, -10000, -10000, 101},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sound_PanValue(c.v), c.pan) << c.v;
    EXPECT_EQ(Sound_VolumeValue(c.v), c.volume) << c.v;
    EXPECT_EQ(Sound_FrequencyValue(c.v), c.frequency) << c.v;
  }
}

TEST(SoundWave, ReadsEveryWidthAndRefusesWhatIsNotAWave) {
  RWaveData d;
  std::string error;
  auto wave = SoundTest_Wave({100, -200, 300, -400}, 2, 22050);
  ASSERT_TRUE(Wave_Decode(wave.data(), wave.size(), d, error)) << error;
  EXPECT_EQ(d.channels, 2);
  EXPECT_EQ(d.frequency, 22050);
  EXPECT_EQ(d.samples, (std::vector<int16_t>{100, -200, 300, -400}));
  // Frames counts samples per channel: four samples in two channels make two frames.
  EXPECT_EQ(d.Frames(), 2);

  // 8-bit samples are unsigned around 128.
  std::vector<uint8_t> eight = SoundTest_Wave({}, 1, 8000);
  // Offsets in the 44-byte header SoundTest_Wave writes. The form size becomes 36 + 2 = 38 for the
  // two one-byte samples that follow.
  eight[32] = 1;  // block align
  eight[34] = 8;  // bits
  eight[40] = 2;  // data bytes
  eight[4] = 38;  // and the form's
  eight.push_back(128 + 1);
  eight.push_back(0);
  ASSERT_TRUE(Wave_Decode(eight.data(), eight.size(), d, error)) << error;
  // Each 8-bit sample has 128 taken away and is scaled by 256: 129 gives 256, and 0 gives -32768.
  EXPECT_EQ(d.samples, (std::vector<int16_t>{256, -32768}));

  struct TBad {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  std::vector<uint8_t> noData = SoundTest_Wave({1, 2}, 1, 8000);
  // Byte 36 is the first letter of the "data" chunk id, and byte 20 is the format code, 1 for PCM,
  // changed to 2.
  noData[36] = 'x';
  std::vector<uint8_t> adpcm = SoundTest_Wave({1, 2}, 1, 8000);
  adpcm[20] = 2;
  TBad bad[] = {
      {"empty", {}, "Not a valid wave file"},
      {"not riff", std::vector<uint8_t>(44, 'a'), "Not a valid wave file"},
      {"no data chunk", noData, "Corrupt wave file"},
      {"compressed", adpcm, "Cannot read the wave file"},
  };
  for (const auto& b : bad) {
    EXPECT_FALSE(Wave_Decode(b.bytes.data(), b.bytes.size(), d, error)) << b.what;
    EXPECT_EQ(error, b.error) << b.what;
  }
  EXPECT_FALSE(Wave_Load("/nonexistent/x.wav", d, error));
  EXPECT_EQ(error, "Cannot open wave file");
}

TEST_F(SoundMixer, PanAndVolumeScaleEachSide) {
  struct TCase {
    int32_t pan, volume;
    int16_t left, right;
  } cases[] = {
      {0, 0, 10000, 10000},    {-10000, 0, 10000, 0},  {10000, 0, 0, 10000},
      {-2000, 0, 10000, 1000}, {2000, 0, 1000, 10000}, {0, -2000, 1000, 1000},
      {0, -5000, 32, 32},      {0, -10000, 0, 0},      {-2000, -2000, 1000, 100},
  };
  for (const auto& c : cases) {
    Mixer_Reset();
    int32_t v = Mixer_AddVoice(Mono(std::vector<int16_t>(8, 10000)));
    Mixer_SetPan(v, c.pan);
    Mixer_SetVolume(v, c.volume);
    Mixer_Play(v, false);
    std::vector<int16_t> out = MixFrames(4);
    for (int f = 0; f < 4; ++f) {
      EXPECT_EQ(out[f * 2], c.left) << "pan " << c.pan << " volume " << c.volume;
      EXPECT_EQ(out[f * 2 + 1], c.right) << "pan " << c.pan << " volume " << c.volume;
    }
  }
}

TEST_F(SoundMixer, FrequencyResamplesAndChangesTheLength) {
  // Half the device rate: every sample lasts two frames, halfway values between.
  int32_t slow = Mixer_AddVoice(Mono(Ramp(100, 100), kAudioRate / 2));
  Mixer_Play(slow, false);
  std::vector<int16_t> out = MixFrames(6);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 50, 50, 100, 100, 150, 150, 200, 200, 250, 250}));
  // 6 + 193 = 199 frames leave the voice playing; the 200th frame ends it.
  MixFrames(193);
  EXPECT_TRUE(Mixer_Playing(slow)) << "100 samples at half rate last 200 frames";
  MixFrames(1);
  EXPECT_FALSE(Mixer_Playing(slow));

  // Raised to twice the device rate, every other sample is heard.
  Mixer_Reset();
  int32_t fast = Mixer_AddVoice(Mono(Ramp(100, 100)));
  EXPECT_EQ(Mixer_Frequency(fast), kAudioRate) << "a voice starts at its sound's own rate";
  // Twice the rate steps two samples a frame, so 100 samples last 50 frames (3 + 47). Rates below
  // 100 are raised to 100.
  Mixer_SetFrequency(fast, 2 * kAudioRate);
  Mixer_Play(fast, false);
  out = MixFrames(3);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 200, 200, 400, 400}));
  MixFrames(47);
  EXPECT_FALSE(Mixer_Playing(fast)) << "100 samples at twice the rate last 50 frames";
  Mixer_SetFrequency(fast, 5);
  EXPECT_EQ(Mixer_Frequency(fast), 100) << "the device's lowest rate";
}

TEST_F(SoundMixer, LoopingRepeatsAndStoppingSilences) {
  int32_t v = Mixer_AddVoice(Mono({1, 2, 3}));
  Mixer_Play(v, true);
  std::vector<int16_t> out = MixFrames(7);
  // The mono samples go to both channels, and after sample 3 the loop goes back to sample 1.
  EXPECT_EQ(out, (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1}));
  MixFrames(1000);
  EXPECT_TRUE(Mixer_Playing(v));
  Mixer_Stop(v);
  EXPECT_FALSE(Mixer_Playing(v));
  EXPECT_EQ(MixFrames(2), (std::vector<int16_t>(4, 0)));

  // Once through and done: silence after, and the voice no longer plays.
  Mixer_Play(v, false);
  out = MixFrames(5);
  // Playing once, frames after the last sample are left at the zero the buffer started with.
  EXPECT_EQ(out, (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 0, 0, 0, 0}));
  EXPECT_FALSE(Mixer_Playing(v));
}

TEST_F(SoundMixer, VoicesAddUpAndSaturate) {
  int32_t a = Mixer_AddVoice(Mono({1000, 30000}));
  int32_t b = Mixer_AddVoice(Mono({-300, 30000}));
  Mixer_Play(a, false);
  Mixer_Play(b, false);
  std::vector<int16_t> out = {5, 5, 0, 0};  // what is there already (music) stays under
  Mixer_Mix(out.data(), 2);
  // The sums are 5 + 1000 - 300 = 705 and 30000 + 30000, which clips to 32767. After these two
  // frames both voices have ended.
  EXPECT_EQ(out, (std::vector<int16_t>{705, 705, 32767, 32767}));
  EXPECT_EQ(Mixer_PlayingCount(), 0);
}

TEST_F(SoundMixer, PlayerBuffersTakeTurnsAndOverlap) {
  TScratchDir dir;
  std::string file = dir.Write("s.wav", SoundTest_Wave(std::vector<int16_t>(10, 1000), 1, kAudioRate));
  struct TCase {
    int32_t asked, count;
  } cases[] = {{20, 16}, {0, 1}, {-3, 1}, {3, 3}};
  for (const auto& c : cases) {
    TPlaySound p;
    p.Create(file, false, c.asked);
    ASSERT_TRUE(p.available);
    EXPECT_EQ(p.count, c.count) << c.asked;
    EXPECT_EQ(static_cast<int32_t>(p.buffers.size()), c.count);
  }
  TPlaySound p;
  p.Create(file, true, 3);
  // Play returns the buffer it used; with three buffers the turns go 1, 2, 0 and then 1 again.
  EXPECT_EQ(p.Play(false), 1);
  MixFrames(4);
  EXPECT_EQ(p.Play(false), 2);
  // Two copies of the sound sound together: the first is 4 frames ahead.
  std::vector<int16_t> out = MixFrames(8);
  EXPECT_EQ(out[0], 2000);
  EXPECT_EQ(out[11], 2000);
  EXPECT_EQ(out[12], 1000) << "the first copy ended after its 10 frames";
  EXPECT_EQ(p.Play(false), 0);
  EXPECT_EQ(p.Play(false), 1) << "the turn comes round again";
  EXPECT_TRUE(p.IsPlaying());
  p.StopAll();
  EXPECT_FALSE(p.IsPlaying());
}

TEST_F(SoundMixer, PlayersWithoutEffectsRefuseChanges) {
  TScratchDir dir;
  std::string file = dir.Write("s.wav", SoundTest_Wave({1, 2}, 1, 22050));
  TPlaySound plain, effects;
  plain.Create(file, false, 2);
  effects.Create(file, true, 2);
  // Without effects the setters change nothing: pan and volume stay 0, and the frequency stays at
  // the file's 22050.
  plain.SetPan(0.25);
  plain.SetVolume(0.5);
  plain.SetFrequency(0.5);
  effects.SetPan(0.25);
  effects.SetVolume(0.5);
  effects.SetFrequency(0.5);
  for (int32_t v : plain.buffers) {
    EXPECT_EQ(Mixer_Pan(v), 0);
    EXPECT_EQ(Mixer_Volume(v), 0);
    EXPECT_EQ(Mixer_Frequency(v), 22050);
  }
  for (int32_t v : effects.buffers) {
    EXPECT_EQ(Mixer_Pan(v), -5000);
    EXPECT_EQ(Mixer_Volume(v), -5000);
    EXPECT_EQ(Mixer_Frequency(v), 50050);
  }
}

TEST_F(SoundMixer, UnavailablePlayersDoNothing) {
  TScratchDir dir;
  std::string broken = dir.Write("b.wav", {'R', 'I', 'F', 'F'});
  // An empty name, a missing file and a 4-byte RIFF stub all give an unavailable player. Play
  // returns -1, and the setters and StopAll do nothing.
  for (const std::string& file : {std::string(), dir / "missing.wav", broken}) {
    TPlaySound p;
    p.Create(file, true, 4);
    EXPECT_FALSE(p.available) << file;
    EXPECT_EQ(p.Play(true), -1);
    EXPECT_FALSE(p.IsPlaying());
    p.SetPan(0.5);
    p.StopAll();
  }
}

TEST_F(SoundMixer, WithoutADeviceTheGameClockDrivesItAndTheOutputIsKept) {
  Time_SetStepped(true);
  ASSERT_FALSE(Platform().SoundOnDevice());
  ASSERT_TRUE(Platform().OpenAudio(TAudioFormat{kAudioRate, 2}));
  // With no device, Mixer_Update mixes as far as game time has gone, and the headless platform
  // keeps each mixed frame.
  Mixer_Start();
  EXPECT_FALSE(Mixer_OnDevice());
  // Half a second of a steady value, then a quarter second of nothing.
  int32_t v = Mixer_AddVoice(Mono(std::vector<int16_t>(kAudioRate / 2, 1234)));
  Mixer_Play(v, false);
  Time_Advance(400000);
  EXPECT_TRUE(Mixer_Playing(v));
  Time_Advance(100000);
  // 400 ms leave the half-second voice playing; at 500 ms it ends exactly.
  EXPECT_FALSE(Mixer_Playing(v)) << "done exactly when its samples are";
  Time_Advance(250000);
  Mixer_Update();
  const std::vector<int16_t>& kept = Platform_Headless()->KeptAudio();
  // 0.75 s of stereo frames are kept. kept[kAudioRate - 1] is the right channel of the last frame
  // of the half second, and kept[kAudioRate] is the first silent sample.
  ASSERT_EQ(kept.size(), size_t(kAudioRate * 3 / 4) * 2);
  EXPECT_EQ(kept.front(), 1234);
  EXPECT_EQ(kept[kAudioRate - 1], 1234);
  EXPECT_EQ(kept[kAudioRate], 0);
  EXPECT_EQ(kept.back(), 0);
}
