// The sound player over the wave mixer and the media player.
#include "Sound_Play.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Main.h"
#include "../Platform/Platform_Time.h"
#include "../Support/Support_Error.h"
#include "../Values/Value_RValue.h"
#include "Sound_Mixer.h"
#include "Sound_WaveFile.h"

namespace {
// The extension is what follows the last dot, but only when no slash comes after that dot, so
// "music.d/track" has none; the test ignores case, so "Hit.WAV" counts as a wave file.
bool IsWaveFile(const std::string& file) {
  size_t dot = file.rfind('.');
  if (dot == std::string::npos || file.find('/', dot) != std::string::npos) return false;
  std::string ext = file.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".wav";
}
}  // namespace

// Linear from 0..1 onto -10000..10000: 0.25 gives 5000 - 10000 = -5000 and 0.5 gives the centre,
// 0; values outside 0..1 are pinned to the ends.
int32_t Sound_PanValue(double v) {
  if (v <= 0) return -10000;
  if (v >= 1) return 10000;
  return Value_Round(v * 20000 - 10000);
}

// 0.5 gives 5000 - 10000 = -5000 hundredths of a decibel.
int32_t Sound_VolumeValue(double v) {
  if (v <= 0) return -10000;
  if (v >= 1) return 0;
  return Value_Round(v * 10000 - 10000);
}

// 0.5 gives 49950 + 100 = 50050 Hz.
int32_t Sound_FrequencyValue(double v) {
  if (v <= 0) return 100;
  if (v >= 1) return 100000;
  return Value_Round(v * 99900 + 100);
}

TPlaySound::~TPlaySound() {
  // StopAll runs while `available` still holds, so the voices are stopped before they are removed.
  StopAll();
  for (int32_t voice : buffers) Mixer_RemoveVoice(voice);
  if (media) Platform().MusicClose(media);
}

void TPlaySound::Create(const std::string& file, bool withEffects, int32_t bufferCount) {
  fileName = file;
  effects = withEffects;
  // Cleared first so that every early return below leaves the player inert.
  available = false;
  if (file.empty() || !File_IsRegular(file)) return;
  // Any extension other than .wav goes to the media player.
  engine = IsWaveFile(file) ? 0 : 1;
  if (engine == 0) {
    count = std::clamp(bufferCount, 1, kMaxBuffers);
    auto data = std::make_shared<RWaveData>();
    std::string error;  // the reader's words are not shown to the player
    if (!Wave_Load(file, *data, error)) return;
    // The other buffers are duplicates of the first: they share its samples.
    std::shared_ptr<const RWaveData> shared = std::move(data);
    for (int32_t i = 0; i < count; ++i) buffers.push_back(Mixer_AddVoice(shared));
    available = true;
    return;
  }
  if (file.size() >= 127) {
    Error_ReportWithContext("Music file name is too long for the player.", false);
    return;
  }
  media = Platform().MusicOpen(file);
  available = media != 0;
}

int32_t TPlaySound::Play(bool loop) {
  if (!available) return -1;
  // Round robin. With count 3 and last at 0, successive calls use buffers 1, 2 and 0. With count 1
  // the result is always 0.
  last = last + 1;
  if (last >= count) last = 0;
  if (engine == 0) {
    Mixer_Play(buffers[last], loop);
    return last;
  }
  Platform().MusicPlay(media);
  timerEnabled = false;
  // The interval is the track's length, so a looping track starts over once that length has
  // passed; Poll serves this.
  timerInterval = Platform().MusicLength(media);
  timerStart = Time_Milliseconds();
  // A length the player cannot tell would make the timer fire without end.
  timerEnabled = loop && timerInterval > 0;
  return last;
}

void TPlaySound::Stop(int32_t buffer) {
  // Only wave buffers can be stopped one at a time. An index outside 0..count-1 is ignored.
  if (!available || engine != 0 || buffer < 0 || buffer >= count) return;
  Mixer_Stop(buffers[buffer]);
}

void TPlaySound::StopAll() {
  if (!available) return;
  if (engine == 0) {
    for (int32_t voice : buffers) Mixer_Stop(voice);
    return;
  }
  Platform().MusicStop(media);
  timerEnabled = false;
}

bool TPlaySound::IsPlaying() {
  if (!available) return false;
  if (engine == 1) return Platform().MusicPlaying(media);
  for (int32_t voice : buffers)
    if (Mixer_Playing(voice)) return true;
  return false;
}

// Buffers made without effects refuse the change, as the device does.
void TPlaySound::SetPan(double value) {
  if (!available || engine != 0 || !effects) return;
  for (int32_t voice : buffers) Mixer_SetPan(voice, Sound_PanValue(value));
}

void TPlaySound::SetVolume(double value) {
  if (!available || engine != 0 || !effects) return;
  for (int32_t voice : buffers) Mixer_SetVolume(voice, Sound_VolumeValue(value));
}

void TPlaySound::SetFrequency(double value) {
  if (!available || engine != 0 || !effects) return;
  for (int32_t voice : buffers) Mixer_SetFrequency(voice, Sound_FrequencyValue(value));
}

void TPlaySound::Poll() {
  if (!available || engine != 1 || !timerEnabled) return;
  int64_t now = Time_Milliseconds();
  if (now - timerStart < timerInterval) return;
  // Ticks that came due while nobody looked count as one, like a timer's.
  timerStart += timerInterval;
  // Example with interval 3000: with start 0 and now 7000, start moves to 3000, which is still
  // 4000 behind, so it jumps to 7000 and the track plays once more.
  if (now - timerStart >= timerInterval) timerStart = now;
  Platform().MusicPlay(media);
}
