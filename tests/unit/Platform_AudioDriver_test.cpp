// The SDL2 backend's sound device on whatever driver SDL is told to use:
// the disk driver is a device like any other (it writes the mixed sound to
// the file SDL_DISKAUDIOFILE names), only the dummy driver is silence.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Files/Platform/Platform_Main.h"
#include "TestGame.h"

namespace {

struct TDriverCase {
  const char* driver;
  bool device;  // a device pulls the mixer
};
const TDriverCase kDrivers[] = {{"disk", true}, {"dummy", false}};
void PrintTo(const TDriverCase& c, std::ostream* out) { *out << c.driver; }

// What the device asks of the mixer: a square wave of +-6000 on both channels.
void SquareWave(int16_t* samples, int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) {
    int16_t v = (i / 20) % 2 ? 6000 : -6000;
    samples[2 * i] = static_cast<int16_t>(samples[2 * i] + v);
    samples[2 * i + 1] = static_cast<int16_t>(samples[2 * i + 1] + v);
  }
}

// The samples in the file that reach the wave's height.
size_t LoudSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  size_t loud = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (std::abs(int16_t(bytes[i] | bytes[i + 1] << 8)) >= 6000) ++loud;
  return loud;
}

class PlatformAudioDriver : public ::testing::TestWithParam<TDriverCase> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.Path().empty());
    Keep("SDL_VIDEODRIVER", "dummy");
    Keep("SDL_AUDIODRIVER", GetParam().driver);
    Keep("SDL_DISKAUDIOFILE", file_.c_str());
    Platform_Start(TPlatformKind::Sdl);
  }
  void TearDown() override {
    Platform_Start(TPlatformKind::Headless);
    for (const auto& [name, v] : saved_) {
      if (v)
        setenv(name.c_str(), v->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  TScratchDir dir_;
  std::string file_ = dir_ / "sound.raw";

 private:
  void Keep(const char* name, const char* value) {
    const char* v = std::getenv(name);
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    setenv(name, value, 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_P(PlatformAudioDriver, OnlyTheDummyDriverIsSilence) {
  const bool device = GetParam().device;
  EXPECT_EQ(Platform().HasAudioDevice(), device);
  ASSERT_EQ(Platform().StartSound(SquareWave), device);
  EXPECT_EQ(Platform().SoundOnDevice(), device);
  // A tenth of a second of the wave, waited for at most five seconds.
  size_t loud = 0;
  for (int i = 0; i < 100 && device && loud < 8820; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    loud = LoudSamples(file_);
  }
  Platform().StopSound();
  EXPECT_FALSE(Platform().SoundOnDevice());
  if (device) {
    EXPECT_GE(loud, 8820u) << "the mixed sound in the driver's file";
  } else {
    EXPECT_EQ(LoudSamples(file_), 0u) << "nothing reaches a file without a device";
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, PlatformAudioDriver, ::testing::ValuesIn(kDrivers),
                         [](const ::testing::TestParamInfo<TDriverCase>& info) { return info.param.driver; });
