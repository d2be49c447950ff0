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
  // Looks the sound up by its rounded index and reports the message with that index appended, e.g.
  // "Trying to play non-existing sound: 7", when there is none; the caller acts only on a non-null
  // result.
  CSound* sound = Sounds.Get(Int(index));
  if (!sound) Report(message + std::to_string(Int(index)));
  return sound;
}

// The lookup here only serves to report a missing sound; the playing itself goes through
// Sounds_Play with the index, not through the found object.
void Play(const RValue& index, bool loop) {
  if (SoundOr(index, "Trying to play non-existing sound: ")) Sounds_Play(Int(index), loop);
}

// ---- playing ----

void SoundIsPlaying(BUILTIN_ARGS) {
  // A missing sound answers 0 without any message, unlike playing, stopping or changing a sound.
  CSound* sound = Sounds.Get(Int(args[0]));
  result.SetReal(sound && sound->IsPlaying() ? 1 : 0);
}

// sound_play and sound_loop differ only in the loop flag handed to Play.
void SoundPlay(BUILTIN_ARGS) { Play(args[0], false); }
void SoundLoop(BUILTIN_ARGS) { Play(args[0], true); }

// Stopping a missing sound reports it and does nothing else.
void SoundStop(BUILTIN_ARGS) {
  if (CSound* sound = SoundOr(args[0], "Trying to stop non-existing sound: ")) sound->Stop();
}

void SoundStopAll(BUILTIN_ARGS) { Sounds_StopAll(); }

void SoundPan(BUILTIN_ARGS) {
  // The pan value is passed on as the real it is; the 0 to 1 range in the help text is not checked
  // here.
  if (CSound* sound = SoundOr(args[0], "Trying to pan non-existing sound: ")) sound->SetPan(args[1].real);
}

// Volume and frequency follow the same pattern as pan: report a missing sound, else hand the real
// on unchanged.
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
  // Arguments are the file name, then buffers, effects and load-on-use; the result is whatever
  // Sounds_Add returns, the new number or -1 as the help text says.
  result.SetReal(Sounds_Add(args[0].str, Int(args[1]), Flag(args[2]), Flag(args[3])));
}

void SoundReplace(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  // Only indices from 0 to Count() - 1 go on to Sounds_Replace; with 3 sounds, index 3 or -1
  // reports and leaves the result as it was.
  if (n < 0 || n >= Sounds.Count()) {
    Report("Trying to replace non-existing sound.");
    return;
  }
  // The success of Sounds_Replace becomes 1 or 0 for game code.
  result.SetReal(Sounds_Replace(n, args[1].str, Int(args[2]), Flag(args[3]), Flag(args[4])) ? 1 : 0);
}

void SoundDelete(BUILTIN_ARGS) {
  // Sounds_Delete returning false is the only sign of a missing sound here, so the report follows
  // it.
  if (!Sounds_Delete(Int(args[0]))) Report("Trying to delete non-existing sound.");
}

// ---- what a sound is ----

void SoundName(BUILTIN_ARGS) { result.SetString(Sounds.Name(Int(args[0]))); }
// Existence as 1 or 0, with no message for a missing sound.
void SoundExists(BUILTIN_ARGS) { result.SetReal(Sounds.Exists(Int(args[0])) ? 1 : 0); }

void SoundGetKind(BUILTIN_ARGS) {
  CSound* sound = Sounds.Get(Int(args[0]));
  // A missing sound gives -1, which cannot be confused with kind 0 (wave).
  result.SetReal(sound ? sound->kind : -1);
}

void SoundGetBuffers(BUILTIN_ARGS) {
  CSound* sound = Sounds.Get(Int(args[0]));
  result.SetReal(sound ? sound->buffers : -1);
}

void SoundGetEffects(BUILTIN_ARGS) {
  CSound* sound = Sounds.Get(Int(args[0]));
  // Three answers: -1 for a missing sound, else 1 or 0 for the effects flag.
  result.SetReal(sound ? (sound->effects ? 1 : 0) : -1);
}

void SoundGetLoadOnUse(BUILTIN_ARGS) {
  CSound* sound = Sounds.Get(Int(args[0]));
  // Same three-way answer as the effects flag: -1, 1 or 0.
  result.SetReal(sound ? (sound->loadOnUse ? 1 : 0) : -1);
}

void SoundDiscard(BUILTIN_ARGS) {
  // Discard and restore silently skip a missing sound, unlike stop, pan or volume.
  if (CSound* sound = Sounds.Get(Int(args[0]))) sound->ReleasePlayer();
}

void SoundRestore(BUILTIN_ARGS) {
  if (CSound* sound = Sounds.Get(Int(args[0]))) sound->MakePlayer();
}

// ---- the actions ----

void ActionSound(BUILTIN_ARGS) { Play(args[0], Flag(args[1])); }

// Behaves as sound_stop, with the same message for a missing sound.
void ActionEndSound(BUILTIN_ARGS) {
  if (CSound* sound = SoundOr(args[0], "Trying to stop non-existing sound: ")) sound->Stop();
}

// Passes its own arguments straight through, so args[0] is read as the sound index just as for
// sound_isplaying.
void ActionIfSound(BUILTIN_ARGS) { SoundIsPlaying(self, other, argc, result, args); }

// ---- the CD ----

void Truth(RValue& result, bool b) { result.SetReal(b ? 1 : 0); }

// The CD entries pass straight to the CD unit; yes/no answers go through Truth as 1 or 0.
void CdInit(BUILTIN_ARGS) { CD_Init(); }
void CdPresent(BUILTIN_ARGS) { Truth(result, CD_Present()); }
void CdNumber(BUILTIN_ARGS) { result.SetReal(CD_Number()); }
void CdPlaying(BUILTIN_ARGS) { Truth(result, CD_Playing()); }
void CdPaused(BUILTIN_ARGS) { Truth(result, CD_Paused()); }
void CdTrack(BUILTIN_ARGS) { result.SetReal(CD_Track()); }
// Lengths and positions are converted to double explicitly before they become the real result.
void CdLength(BUILTIN_ARGS) { result.SetReal(static_cast<double>(CD_Length())); }
void CdTrackLength(BUILTIN_ARGS) { result.SetReal(static_cast<double>(CD_TrackLength(Int(args[0])))); }
void CdPosition(BUILTIN_ARGS) { result.SetReal(static_cast<double>(CD_Position())); }
void CdTrackPosition(BUILTIN_ARGS) { result.SetReal(static_cast<double>(CD_TrackPosition())); }
// The first and last track numbers are rounded to integers before CD_Play gets them.
void CdPlay(BUILTIN_ARGS) { CD_Play(Int(args[0]), Int(args[1])); }
void CdStop(BUILTIN_ARGS) { CD_Stop(); }
void CdPause(BUILTIN_ARGS) { CD_Pause(); }
void CdResume(BUILTIN_ARGS) { CD_Resume(); }
void CdSetPosition(BUILTIN_ARGS) { CD_SetPosition(Int(args[0])); }
void CdSetTrackPosition(BUILTIN_ARGS) { CD_SetTrackPosition(Int(args[0])); }
void CdOpenDoor(BUILTIN_ARGS) { CD_OpenDoor(); }
void CdCloseDoor(BUILTIN_ARGS) { CD_CloseDoor(); }
// The reply text of CD_Command becomes the string result.
void MciCommand(BUILTIN_ARGS) { result.SetString(CD_Command(args[0].str)); }

// Each entry ties a script name to its handler and help text; one handler may serve several names,
// as SoundName does for sound_name and sound_get_name, and the action names reuse the same
// behaviour.
const TFunctionBinding kBindings[] = {
    {"sound_isplaying", SoundIsPlaying, "whether sound index is playing"},
    {"sound_play", SoundPlay, "plays sound index once (music stops the music playing)"},
    {"sound_loop", SoundLoop, "plays sound index over and over (music stops the music playing)"},
    {"sound_stop", SoundStop, "stops sound index"},
    {"sound_stop_all", SoundStopAll, "stops every sound"},
    {"sound_pan", SoundPan, "sets the balance of sound index from 0 (left) through 0.5 to 1 (right)"},
    {"sound_volume", SoundVolume, "sets the volume of sound index from 0 (silent) to 1 (full)"},
    {"sound_frequency", SoundFrequency, "sets the frequency of sound index from 0 (lowest) to 1 (highest)"},
    {"sound_add", SoundAdd,
     "adds a sound from the file fname (buffers, effects, loadonuse); its number, or -1"},
    {"sound_replace", SoundReplace,
     "replaces sound index by the file fname (buffers, effects, loadonuse); whether it worked"},
    {"sound_delete", SoundDelete, "deletes sound index"},
    {"sound_name", SoundName, "the name of sound ind; <undefined> when none"},
    {"sound_get_name", SoundName, "the name of sound ind; <undefined> when none"},
    {"sound_exists", SoundExists, "whether sound ind exists"},
    {"sound_get_kind", SoundGetKind, "the kind of sound ind: 0 wave, 1 background music, 2 MP3, 10 other"},
    {"sound_get_buffers", SoundGetBuffers,
     "the number of buffers of sound ind (how often it may play at once)"},
    {"sound_get_effects", SoundGetEffects,
     "whether sound ind allows changing its balance, volume and frequency"},
    {"sound_get_loadonuse", SoundGetLoadOnUse, "whether sound ind is loaded only when used"},
    {"sound_discard", SoundDiscard, "frees the player of sound ind until it is used again"},
    {"sound_restore", SoundRestore, "makes the player of sound ind again"},
    {"action_sound", ActionSound, "plays sound, looping when loop is set (music stops the music playing)"},
    {"action_end_sound", ActionEndSound, "stops sound"},
    {"action_if_sound", ActionIfSound, "whether sound is playing"},
    {"cd_init", CdInit,
     "prepares the CD drive (this system has no CD device: every CD function answers as for an empty drive)"},
    {"cd_present", CdPresent, "whether an audio CD is in the drive"},
    {"cd_number", CdNumber, "the number of tracks on the CD"},
    {"cd_playing", CdPlaying, "whether the CD is playing"},
    {"cd_paused", CdPaused, "whether the CD is paused or stopped"},
    {"cd_track", CdTrack, "the number of the current track"},
    {"cd_length", CdLength, "the length of the whole CD in milliseconds"},
    {"cd_track_length", CdTrackLength, "the length of track n in milliseconds"},
    {"cd_position", CdPosition, "the position on the CD in milliseconds"},
    {"cd_track_position", CdTrackPosition, "the position in the current track in milliseconds"},
    {"cd_play", CdPlay, "plays the tracks first to last"},
    {"cd_stop", CdStop, "stops the CD"},
    {"cd_pause", CdPause, "pauses the CD"},
    {"cd_resume", CdResume, "goes on playing the CD"},
    {"cd_set_position", CdSetPosition, "moves to ms milliseconds from the start of the CD"},
    {"cd_set_track_position", CdSetTrackPosition,
     "moves to ms milliseconds from the start of the current track"},
    {"cd_open_door", CdOpenDoor, "opens the CD drive's door"},
    {"cd_close_door", CdCloseDoor, "closes the CD drive's door"},
    {"MCI_command", MciCommand,
     "sends the media-control command str and returns the reply (empty here: there are no such devices)"},
};
}  // namespace

// Hands out the table defined above.
TFunctionBindings Function_Sound_Bindings() { return kBindings; }
