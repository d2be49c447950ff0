// Sounds, music and the CD: thin entries into the sound unit.
#include "Function_Sound.h"

#include "../Sound/Sound_CD.h"
#include "../Sound/Sound_Main.h"
#include "../Support/Support_Error.h"
#include "../Values/Value_RValue.h"
#include "Function_Args.h"

namespace {
using builtin::Flag;
using builtin::Int;

using builtin::Report;

// The sound of the first argument, or null after the message for a missing one.
CSound* SoundOr(const RValue& index, const char* message) {
  CSound* sound = Sounds.Get(Int(index));
  if (!sound) Report(message + std::to_string(Int(index)));
  return sound;
}

void Play(const RValue& index, bool loop) {
  if (SoundOr(index, "Trying to play non-existing sound: ")) Sounds_Play(Int(index), loop);
}

// ---- playing ----

void SoundIsPlaying(BUILTIN_ARGS) {
  CSound* sound = Sounds.Get(Int(args[0]));
  result.SetReal(sound && sound->IsPlaying() ? 1 : 0);
}

void SoundPlay(BUILTIN_ARGS) { Play(args[0], false); }
void SoundLoop(BUILTIN_ARGS) { Play(args[0], true); }

void SoundStop(BUILTIN_ARGS) {
  if (CSound* sound = SoundOr(args[0], "Trying to stop non-existing sound: ")) sound->Stop();
}

void SoundStopAll(BUILTIN_ARGS) { Sounds_StopAll(); }

void SoundPan(BUILTIN_ARGS) {
  if (CSound* sound = SoundOr(args[0], "Trying to pan non-existing sound: ")) sound->SetPan(args[1].real);
}

void SoundVolume(BUILTIN_ARGS) {
  if (CSound* sound = SoundOr(args[0], "Trying to change volume of non-existing sound: "))
    sound->SetVolume(args[1].real);
}

void SoundFrequency(BUILTIN_ARGS) {
  if (CSound* sound = SoundOr(args[0], "Trying to change frequency of non-existing sound: "))
    sound->SetFrequency(args[1].real);
}

// ---- adding, replacing, deleting ----

void SoundAdd(BUILTIN_ARGS) {
  result.SetReal(Sounds_Add(args[0].str, Int(args[1]), Flag(args[2]), Flag(args[3])));
}

void SoundReplace(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (n < 0 || n >= Sounds.Count()) {
    Report("Trying to replace non-existing sound.");
    return;
  }
  result.SetReal(Sounds_Replace(n, args[1].str, Int(args[2]), Flag(args[3]), Flag(args[4])) ? 1 : 0);
}

void SoundDelete(BUILTIN_ARGS) {
  if (!Sounds_Delete(Int(args[0]))) Report("Trying to delete non-existing sound.");
}

// ---- what a sound is ----

void SoundName(BUILTIN_ARGS) { result.SetString(Sounds.Name(Int(args[0]))); }
void SoundExists(BUILTIN_ARGS) { result.SetReal(Sounds.Exists(Int(args[0])) ? 1 : 0); }

void SoundGetKind(BUILTIN_ARGS) {
  CSound* sound = Sounds.Get(Int(args[0]));
  result.SetReal(sound ? sound->kind : -1);
}

void SoundGetBuffers(BUILTIN_ARGS) {
  CSound* sound = Sounds.Get(Int(args[0]));
  result.SetReal(sound ? sound->buffers : -1);
}

void SoundGetEffects(BUILTIN_ARGS) {
  CSound* sound = Sounds.Get(Int(args[0]));
  result.SetReal(sound ? (sound->effects ? 1 : 0) : -1);
}

void SoundGetLoadOnUse(BUILTIN_ARGS) {
  CSound* sound = Sounds.Get(Int(args[0]));
  result.SetReal(sound ? (sound->loadOnUse ? 1 : 0) : -1);
}

void SoundDiscard(BUILTIN_ARGS) {
  if (CSound* sound = Sounds.Get(Int(args[0]))) sound->ReleasePlayer();
}

void SoundRestore(BUILTIN_ARGS) {
  if (CSound* sound = Sounds.Get(Int(args[0]))) sound->MakePlayer();
}

// ---- the actions ----

void ActionSound(BUILTIN_ARGS) { Play(args[0], Flag(args[1])); }

void ActionEndSound(BUILTIN_ARGS) {
  if (CSound* sound = SoundOr(args[0], "Trying to stop non-existing sound: ")) sound->Stop();
}

void ActionIfSound(BUILTIN_ARGS) { SoundIsPlaying(self, other, argc, result, args); }

// ---- the CD ----

void Truth(RValue& result, bool b) { result.SetReal(b ? 1 : 0); }

void CdInit(BUILTIN_ARGS) { CD_Init(); }
void CdPresent(BUILTIN_ARGS) { Truth(result, CD_Present()); }
void CdNumber(BUILTIN_ARGS) { result.SetReal(CD_Number()); }
void CdPlaying(BUILTIN_ARGS) { Truth(result, CD_Playing()); }
void CdPaused(BUILTIN_ARGS) { Truth(result, CD_Paused()); }
void CdTrack(BUILTIN_ARGS) { result.SetReal(CD_Track()); }
void CdLength(BUILTIN_ARGS) { result.SetReal(static_cast<double>(CD_Length())); }
void CdTrackLength(BUILTIN_ARGS) { result.SetReal(static_cast<double>(CD_TrackLength(Int(args[0])))); }
void CdPosition(BUILTIN_ARGS) { result.SetReal(static_cast<double>(CD_Position())); }
void CdTrackPosition(BUILTIN_ARGS) { result.SetReal(static_cast<double>(CD_TrackPosition())); }
void CdPlay(BUILTIN_ARGS) { CD_Play(Int(args[0]), Int(args[1])); }
void CdStop(BUILTIN_ARGS) { CD_Stop(); }
void CdPause(BUILTIN_ARGS) { CD_Pause(); }
void CdResume(BUILTIN_ARGS) { CD_Resume(); }
void CdSetPosition(BUILTIN_ARGS) { CD_SetPosition(Int(args[0])); }
void CdSetTrackPosition(BUILTIN_ARGS) { CD_SetTrackPosition(Int(args[0])); }
void CdOpenDoor(BUILTIN_ARGS) { CD_OpenDoor(); }
void CdCloseDoor(BUILTIN_ARGS) { CD_CloseDoor(); }
void MciCommand(BUILTIN_ARGS) { result.SetString(CD_Command(args[0].str)); }

const TFunctionBinding kBindings[] = {
    {"sound_isplaying", SoundIsPlaying},
    {"sound_play", SoundPlay},
    {"sound_loop", SoundLoop},
    {"sound_stop", SoundStop},
    {"sound_stop_all", SoundStopAll},
    {"sound_pan", SoundPan},
    {"sound_volume", SoundVolume},
    {"sound_frequency", SoundFrequency},
    {"sound_add", SoundAdd},
    {"sound_replace", SoundReplace},
    {"sound_delete", SoundDelete},
    {"sound_name", SoundName},
    {"sound_get_name", SoundName},
    {"sound_exists", SoundExists},
    {"sound_get_kind", SoundGetKind},
    {"sound_get_buffers", SoundGetBuffers},
    {"sound_get_effects", SoundGetEffects},
    {"sound_get_loadonuse", SoundGetLoadOnUse},
    {"sound_discard", SoundDiscard},
    {"sound_restore", SoundRestore},
    {"action_sound", ActionSound},
    {"action_end_sound", ActionEndSound},
    {"action_if_sound", ActionIfSound},
    {"cd_init", CdInit},
    {"cd_present", CdPresent},
    {"cd_number", CdNumber},
    {"cd_playing", CdPlaying},
    {"cd_paused", CdPaused},
    {"cd_track", CdTrack},
    {"cd_length", CdLength},
    {"cd_track_length", CdTrackLength},
    {"cd_position", CdPosition},
    {"cd_track_position", CdTrackPosition},
    {"cd_play", CdPlay},
    {"cd_stop", CdStop},
    {"cd_pause", CdPause},
    {"cd_resume", CdResume},
    {"cd_set_position", CdSetPosition},
    {"cd_set_track_position", CdSetTrackPosition},
    {"cd_open_door", CdOpenDoor},
    {"cd_close_door", CdCloseDoor},
    {"MCI_command", MciCommand},
};
}  // namespace

TFunctionBindings Function_Sound_Bindings() { return kBindings; }
