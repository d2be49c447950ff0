// The sound behind both backends: the audio device that pulls our wave
// mixer, and the media player for music files (MIDI, MP3 and whatever else
// SDL2_mixer reads). The rest of the runner reaches it only through the
// platform interface (CPlatform's sound operations); each backend keeps a
// player of its own.
//
// With a real device SDL2_mixer opens it, plays the music, and calls our
// mixer from its post-mix hook to add the wave sounds into the same stream.
// Without one (headless, no sound card) nothing pulls the mixer: the sound
// unit then runs it on the game clock, and music tracks keep their playing
// state on that clock too, so games that wait for a sound to end behave the
// same either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform_Main.h"

class CAudioPlayer {
 public:
  CAudioPlayer();
  // Closes the device and every music track.
  ~CAudioPlayer();
  CAudioPlayer(const CAudioPlayer&) = delete;
  CAudioPlayer& operator=(const CAudioPlayer&) = delete;

  // Opens SDL2_mixer on the audio device (unless it is open there already)
  // and hooks the mixer into it. The backend asks only when a device is
  // there to be had. False when it failed to open.
  bool Start(TAudioMixFn mix);
  // Unhooks the mixer and closes the device and every music track.
  void Stop();
  // True while a device pulls the mixer.
  bool DeviceRunning() const;
  // True when music was opened without a device: SDL2_mixer then sits on
  // the silent driver and keeps it (the runner starts the device before any
  // sound is made).
  bool OpenSilently() const;
  void Lock();
  void Unlock();

  // The media player: see CPlatform's music operations.
  int32_t MusicOpen(const std::string& path);
  void MusicClose(int32_t track);
  void MusicPlay(int32_t track);
  void MusicStop(int32_t track);
  bool MusicPlaying(int32_t track);
  int64_t MusicLength(int32_t track);

 private:
  struct TState;
  std::unique_ptr<TState> s_;
};

// A backend whose sound device and music go through one CAudioPlayer: the
// operations every such backend answers alike.
class CPlatformWithPlayer : public CPlatform {
 public:
  void StopSound() override { player_.Stop(); }
  void LockSound() override { player_.Lock(); }
  void UnlockSound() override { player_.Unlock(); }
  int32_t MusicOpen(const std::string& path) override { return player_.MusicOpen(path); }
  void MusicClose(int32_t track) override { player_.MusicClose(track); }
  void MusicPlay(int32_t track) override { player_.MusicPlay(track); }
  void MusicStop(int32_t track) override { player_.MusicStop(track); }
  bool MusicPlaying(int32_t track) override { return player_.MusicPlaying(track); }
  int64_t MusicLength(int32_t track) override { return player_.MusicLength(track); }

 protected:
  CAudioPlayer player_;
};

// A piece that the media player would decode to more than this many bytes
// (44.1 kHz stereo: about three minutes) is streamed from its file instead,
// one at a time like MIDI music; shorter ones are decoded once and may play
// together.
constexpr int64_t kMediaDecodeLimit = int64_t(32) << 20;

// The length of a standard MIDI file's sequence in milliseconds, with its
// tempo changes; -1 when the bytes are not one.
int64_t Audio_MidiLength(const uint8_t* data, size_t size);
