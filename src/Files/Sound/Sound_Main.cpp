// The table of sounds.
#include "Sound_Main.h"

#include "Sound_Mixer.h"

void Sounds_PrepareAll() {
  // The mixer starts before any player is made from the prepared files.
  Mixer_Start();
  for (auto& sound : Sounds.items)
    if (sound) sound->Prepare();
}

int32_t Sounds_Add(const std::string& file, int32_t buffers, bool effects, bool loadOnUse) {
  int32_t n = Sounds.Count();
  // The slot is added before loading and taken away again when the file does not exist, so a
  // failure leaves the count as it was. LoadFromFile takes loadOnUse before effects, the reverse
  // of this function's order.
  Sounds.Resize(n + 1);
  Sounds.items[n] = std::make_unique<CSound>();
  if (!Sounds.items[n]->LoadFromFile(file, buffers, loadOnUse, effects)) {
    Sounds.Resize(n);
    return -1;
  }
  Sounds.names[n] = "__newsound" + std::to_string(n);
  return n;
}

bool Sounds_Replace(int32_t n, const std::string& file, int32_t buffers, bool effects, bool loadOnUse) {
  if (n < 0 || n >= Sounds.Count()) return false;
  // An emptied slot gets a fresh sound before loading.
  if (!Sounds.items[n]) Sounds.items[n] = std::make_unique<CSound>();
  return Sounds.items[n]->LoadFromFile(file, buffers, loadOnUse, effects);
}

bool Sounds_Delete(int32_t n) {
  if (!Sounds.Exists(n)) return false;
  Sounds.items[n].reset();
  return true;
}

void Sounds_StopAllMusic() {
  for (auto& sound : Sounds.items)
    if (sound && sound->kind == 1 && sound->IsPlaying()) sound->Stop();
}

void Sounds_StopAll() {
  for (auto& sound : Sounds.items)
    if (sound) sound->Stop();
}

void Sounds_Play(int32_t n, bool loop) {
  CSound* sound = Sounds.Get(n);
  if (!sound) return;
  // Background music first stops every playing kind-1 sound, this one included.
  if (sound->kind == 1) Sounds_StopAllMusic();
  sound->Play(loop);
}

void Sounds_ReleaseIdle() {
  for (auto& sound : Sounds.items)
    if (sound && sound->loadOnUse && sound->player && !sound->IsPlaying()) sound->ReleasePlayer();
}

void Sounds_Poll() {
  // The mixer is brought up to date before the players are polled.
  Mixer_Update();
  for (auto& sound : Sounds.items)
    if (sound && sound->player) sound->player->Poll();
}
