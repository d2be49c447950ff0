// The player of one sound: wave files through our mixer with a fixed number
// of buffers, so that the same sound can overlap itself; every other file
// (MIDI, MP3 and the like) through the platform's media player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TPlaySound {
 public:
  static constexpr int32_t kMaxBuffers = 16;

  std::string fileName;
  bool available = false;        // when false every operation does nothing
  int32_t engine = 0;            // 0 wave mixer, 1 media player
  std::vector<int32_t> buffers;  // mixer voices (engine 0)
  int32_t count = 1;             // buffers clamped to 1..16
  int32_t last = 0;              // the buffer used last
  bool effects = false;          // the buffers take pan, volume and frequency
  int32_t media = 0;             // the platform's track (engine 1), 0 none
  // The loop timer of the media player: rewinds and plays again each time
  // its interval (the track's length) has passed.
  bool timerEnabled = false;
  int64_t timerInterval = 0;  // milliseconds
  int64_t timerStart = 0;

  TPlaySound() = default;
  TPlaySound(const TPlaySound&) = delete;
  TPlaySound& operator=(const TPlaySound&) = delete;
  // Stops everything and lets go of the buffers or the media player.
  ~TPlaySound();

  // Makes the player from a file; `available` tells whether that worked.
  void Create(const std::string& file, bool withEffects, int32_t bufferCount);
  // Plays the next buffer in turn; returns the buffer used (-1 when
  // unavailable).
  int32_t Play(bool loop);
  void Stop(int32_t buffer);
  void StopAll();
  bool IsPlaying();
  // The game's values (0..1) mapped to the device's, for every buffer.
  void SetPan(double value);
  void SetVolume(double value);
  void SetFrequency(double value);
  // Serves the media player's loop timer.
  void Poll();
};

// The device values of the game's pan, volume and frequency (0..1).
int32_t Sound_PanValue(double v);        // -10000 .. 10000
int32_t Sound_VolumeValue(double v);     // -10000 .. 0, hundredths of a decibel
int32_t Sound_FrequencyValue(double v);  // 100 .. 100000 Hz
