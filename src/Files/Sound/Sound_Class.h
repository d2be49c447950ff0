// A sound resource: its record from the game file, the temporary file its
// data goes to, and the player made from that file.
#pragma once

#include <memory>
#include <string>

#include "../Support/Support_Fields.h"
#include "../Support/Support_Stream.h"
#include "Sound_Play.h"

// The kinds of sound by name: none, wave, music, mp3, other.
std::span<const TNamedValue> Sound_KindNames();

class CSound {
 public:
  static constexpr int32_t kVersion = 440;
  int32_t kind = -1;  // -1 none, 0 wave, 1 music, 2 mp3, 10 other
  std::string fileType;
  std::unique_ptr<CStream> data;
  bool effects = false;
  int32_t buffers = 1;
  bool loadOnUse = false;
  std::unique_ptr<TPlaySound> player;
  std::string fileName;  // the file the player plays

  // The fields in their order in the file; a sound of kind -1 has no data.
  static TFields<CSound> Fields();
  bool Read(CStream& s);
  void Write(CStream& s) const;

  // Back to no sound: the player released, kind -1, no data or names.
  void Reset();
  // Takes a file in place (no copy is made); false when it does not exist.
  bool LoadFromFile(const std::string& file, int32_t bufferCount, bool onUse, bool withEffects);
  // Writes the data to a fresh temporary file and, unless load-on-use,
  // makes the player.
  void Prepare();
  void MakePlayer();
  void ReleasePlayer();
  // Play and the setters make the player first when there is none.
  void Play(bool loop);
  void Stop();
  bool IsPlaying();
  void SetPan(double v);
  void SetVolume(double v);
  void SetFrequency(double v);
};

// The kind of a sound file by its extension: ".wav" 0, ".mid" 1, ".mp3" 2,
// anything else 10.
int32_t Sound_KindOf(const std::string& extension);
// The extension of a file name, with its dot; empty when it has none.
std::string Sound_Extension(const std::string& file);
