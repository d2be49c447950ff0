// Mixing 32 simultaneous wave sounds into 44.1 kHz stereo, against a plain
// copy of the same number of samples (the floor), in one run. Prints the
// mixing time per second of output (the share of one core the device
// thread needs) and the ratio to the copy.
//
// Usage: sound_bench [SECONDS] [RUNS]   (default 20 seconds of output, best of 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Files/Platform/Platform_Audio.h"
#include "Files/Platform/Platform_Time.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Sound/Sound_Mixer.h"
#include "Runner_Install.h"

namespace {
constexpr int kVoices = 32;
constexpr int kBlock = 1024;  // frames the device asks for at a time

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A second of noise: mono or stereo, at the device's rate or another one.
std::shared_ptr<const RWaveData> Noise(int channels, int rate, uint32_t seed) {
  auto d = std::make_shared<RWaveData>();
  d->channels = channels;
  d->frequency = rate;
  d->samples.resize(static_cast<size_t>(rate) * channels);
  for (auto& s : d->samples) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>((seed >> 16) / 8);
  }
  return d;
}
}  // namespace

int main(int argc, char** argv) {
  Runner_Install();
  int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  Platform_SetHeadless(true);
  Time_SetStepped(true);  // nothing is mixed behind the benchmark's back

  // Half the sounds mono, half stereo; every fourth at 22050 Hz and every
  // fourth with its frequency changed, so that resampling is part of it;
  // pans and volumes vary. All loop.
  std::vector<std::shared_ptr<const RWaveData>> data;
  for (int i = 0; i < kVoices; ++i) {
    int channels = i % 2 ? 2 : 1;
    int rate = i % 4 == 1 ? 22050 : kAudioRate;
    int32_t v = Mixer_AddVoice(Noise(channels, rate, 7u + i));
    Mixer_SetPan(v, (i * 613) % 20001 - 10000);
    Mixer_SetVolume(v, -(i * 97) % 3000);
    if (i % 4 == 3) Mixer_SetFrequency(v, 30000 + i * 1000);
    Mixer_Play(v, true);
  }
  const long frames = static_cast<long>(seconds) * kAudioRate;
  std::vector<int16_t> out(static_cast<size_t>(kBlock) * kAudioChannels);
  // The floor: the same samples copied, 32 sources a block, into the output.
  std::vector<std::vector<int16_t>> sources;
  for (int i = 0; i < kVoices; ++i)
    sources.emplace_back(static_cast<size_t>(kAudioRate) * kAudioChannels, int16_t(i));

  double bestMix = 1e9, bestCopy = 1e9;
  long check = 0;
  for (int r = 0; r < runs; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    for (long done = 0; done < frames; done += kBlock) {
      std::fill(out.begin(), out.end(), 0);
      Mixer_Mix(out.data(), kBlock);
      check += out[done % kBlock];
    }
    bestMix = std::min(bestMix, Seconds(t0));

    t0 = std::chrono::steady_clock::now();
    size_t at = 0;
    for (long done = 0; done < frames; done += kBlock) {
      for (const auto& s : sources) {
        if (at + out.size() > s.size()) at = 0;
        std::memcpy(out.data(), s.data() + at, out.size() * sizeof(int16_t));
        check += out[(done + 1) % kBlock];
      }
      at += out.size();
    }
    bestCopy = std::min(bestCopy, Seconds(t0));
  }
  if (Mixer_PlayingCount() != kVoices) {
    std::fprintf(stderr, "sound_bench: voices stopped playing\n");
    return 1;
  }
  std::printf("%d looping voices, %d s of 44.1 kHz stereo, best of %d (check %ld)\n", kVoices, seconds, runs,
              check & 0xFF);
  std::printf("mix:  %.4f s  = %.2f %% of one core\n", bestMix, 100.0 * bestMix / seconds);
  std::printf("copy: %.4f s  = %.2f %% of one core\n", bestCopy, 100.0 * bestCopy / seconds);
  std::printf("mix/copy: %.2f\n", bestMix / bestCopy);
  return 0;
}
