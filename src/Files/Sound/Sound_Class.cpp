// Reading and writing sound records, and a sound's life: prepared, played,
// released.
#include "Sound_Class.h"

#include <cctype>

#include "../Platform/Platform_File.h"
#include "../Support/Support_File.h"

namespace {
std::string Lower(std::string s) {
  // Each char goes through unsigned char because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

int32_t Sound_KindOf(const std::string& extension) {
  // The extension is compared lower-cased, so ".WAV" and ".wav" both give 0; an empty extension
  // gives 10.
  std::string ext = Lower(extension);
  if (ext == ".wav") return 0;
  if (ext == ".mid") return 1;
  if (ext == ".mp3") return 2;
  return 10;
}

std::string Sound_Extension(const std::string& file) {
  size_t dot = file.rfind('.');
  size_t sep = file.find_last_of("/\\");
  // A dot before the last path separator belongs to a directory: "snd.v2/theme" gives empty,
  // "music/Theme.MID" gives ".MID", and "name." gives ".".
  if (dot == std::string::npos || (sep != std::string::npos && sep > dot)) return std::string();
  return file.substr(dot);
}

std::span<const TNamedValue> Sound_KindNames() {
  static constexpr TNamedValue kNames[] = {
      {"none", -1}, {"wave", 0}, {"music", 1}, {"mp3", 2}, {"other", 10}};
  return kNames;
}

TFields<CSound> CSound::Fields() {
  static const TField<CSound> kFields[] = {
      {"kind", TNamedField<CSound>{&CSound::kind, Sound_KindNames()}},
      {"file_type", &CSound::fileType},
      {"data", &CSound::data},
      {"effects", &CSound::effects},
      {"buffers", &CSound::buffers},
      {"load_on_use", &CSound::loadOnUse},
  };
  return kFields;
}

bool CSound::Read(CStream& s) {
  *this = CSound();
  if (ReadInteger(s) != kVersion) return false;
  Fields_Read(s, *this, Fields(), [&](auto) {
    // The data block is read only for a sound that has a kind, as Write does, with
    // kMaxInflatedBlock passed as the limit.
    if (kind != -1) data = ReadCompressedBlock(s, kMaxInflatedBlock);
  });
  return true;
}

void CSound::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  Fields_Write(s, *this, Fields(), [&](auto) {
    if (kind == -1) return;
    // A sound with no data still writes an empty block, so Read, which expects a block for every
    // kind but -1, stays in step.
    if (data)
      WriteCompressedBlock(s, data->Memory(), data->Size());
    else
      WriteCompressedBlock(s, nullptr, 0);
  });
}

void CSound::Reset() {
  // The player is released first, before the file name it plays is cleared.
  ReleasePlayer();
  kind = -1;
  fileType.clear();
  data.reset();
  buffers = 1;
  effects = false;
  loadOnUse = false;
  fileName.clear();
}

bool CSound::LoadFromFile(const std::string& file, int32_t bufferCount, bool onUse, bool withEffects) {
  // Resetting first means a missing file leaves the sound empty, with kind -1. The file is played
  // where it lies and data stays null, so a later Prepare leaves this sound alone.
  Reset();
  std::string path = File_NativePath(file);
  if (file.empty() || !File_IsRegular(path)) return false;
  fileType = Sound_Extension(file);
  kind = Sound_KindOf(fileType);
  buffers = bufferCount;
  loadOnUse = onUse;
  effects = withEffects;
  fileName = path;
  if (!loadOnUse) MakePlayer();
  return true;
}

void CSound::Prepare() {
  if (kind == -1 || !data) return;
  // Each call gets a new temporary name with the sound's extension. The data is freed once
  // written, so a second Prepare returns at once.
  fileName = TempDir_NewFileName(fileType);
  // A file that cannot be written leaves a player that never plays.
  if (!File_WriteReplacing(fileName, data->Memory(), data->Size())) fileName.clear();
  data.reset();
  if (!loadOnUse) MakePlayer();
}

void CSound::MakePlayer() {
  ReleasePlayer();
  player = std::make_unique<TPlaySound>();
  player->Create(fileName, effects, buffers);
}

void CSound::ReleasePlayer() { player.reset(); }

void CSound::Play(bool loop) {
  // Load-on-use sounds get their player here, on first play.
  if (!player) MakePlayer();
  player->Play(loop);
}

void CSound::Stop() {
  if (player) player->StopAll();
}

// With no player the sound counts as not playing, and no player is created.
bool CSound::IsPlaying() { return player && player->IsPlaying(); }

void CSound::SetPan(double v) {
  if (!player) MakePlayer();
  player->SetPan(v);
}

void CSound::SetVolume(double v) {
  if (!player) MakePlayer();
  player->SetVolume(v);
}

void CSound::SetFrequency(double v) {
  if (!player) MakePlayer();
  player->SetFrequency(v);
}
