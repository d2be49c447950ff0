// The sound, music and CD functions and actions as game code calls them:
// messages for missing sounds, adding and replacing from files, playing
// state over game time, one background music at a time, and the CD without
// a disc.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Code_Fixture.h"
#include "Files/Platform/Platform_Audio.h"
#include "Files/Platform/Platform_Time.h"
#include "Files/Sound/Sound_CD.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Sound/Sound_Mixer.h"
#include "Files/Support/Support_File.h"
#include "Sound_Wave.h"
#include "TestGame.h"

namespace {
class SoundFunctions : public CodeTest {
 protected:
  void SetUp() override {
    // Registration returns an error text; the test stops at once unless it is empty, and it runs
    // before CodeTest::SetUp.
    ASSERT_EQ(Functions_RegisterAll(), "");
    CodeTest::SetUp();
    // With a stepped clock, game time moves only through Time_Advance, so every playing check
    // below sees an exact time. Resetting the mixer drops any voices left by an earlier test.
    Time_SetStepped(true);
    Mixer_Reset();
    // kAudioRate / 2 mono samples at kAudioRate make half a second of a steady 500, the length
    // PlayingFollowsTheGameClock and IdleLoadOnUsePlayersGoAtRoomChanges count on.
    wave_ = dir_.Write("beep.wav", SoundTest_Wave(std::vector<int16_t>(kAudioRate / 2, 500), 1, kAudioRate));
    // 960 ticks at the file's 480 ticks a beat are two beats; with no tempo event the length comes
    // out as in MidiLengthFollowsTheTempo's case {960, 0, 1000}.
    midi_ = dir_.Write("tune.mid", SoundTest_Midi(960, 0));  // two beats at 120 a minute: one second
  }
  void TearDown() override {
    // Teardown runs in reverse of setup: the fixture goes first, then the mixer is emptied and the
    // real clock comes back for later tests.
    CodeTest::TearDown();
    Mixer_Reset();
    Time_SetStepped(false);
  }

  // Value evaluates one game-code expression; Number keeps only its real part, so string results
  // must go through Value directly.
  double Number(const std::string& expression) { return Value(expression).real; }
  std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
  // The three numbers after the file are buffers, effects and load on use, as
  // AddReplaceAndDeleteFromFiles reads them back. The default is one buffer, no effects and a
  // player made at once. The result is the new sound's number, or -1 when the add fails.
  int32_t Add(const std::string& file, const std::string& rest = ", 1, 0, 0") {
    return static_cast<int32_t>(Number("sound_add(" + Quoted(file) + rest + ")"));
  }

  TScratchDir dir_;
  std::string wave_, midi_;
};

// FakeDrive records into this vector. Only TheCdSendsItsCommands points it at one, and it sets it
// back to null after removing the sender.
std::vector<std::string>* g_sent = nullptr;
int32_t g_tracks = 10;
// A drive with a ten-track disc, stopped, that answers the questions the
// CD functions ask.
std::string FakeDrive(const std::string& command, size_t) {
  g_sent->push_back(command);
  if (command == "status cdaudio media present") return "true";
  if (command == "status cdaudio number of tracks") return std::to_string(g_tracks);
  if (command == "status cdaudio mode") return "stopped";
  // A track, minutes, seconds, frames position: track 3 at 2 minutes 15 seconds. cd_track() gives
  // 3 from it, and cd_track_position() gives 2 * 60000 + 15 * 1000 ms.
  if (command == "status cdaudio position") return "03:02:15:00";
  return "";
}
}  // namespace

TEST_F(SoundFunctions, MissingSoundsAreReported) {
  // Each case must run without stopping the code and leave exactly one non-fatal message. The
  // frequency case shows that a fractional number is given as a whole one (2.4 gives 2), and the
  // replace and delete messages carry no number.
  struct TCase {
    const char* code;
    const char* message;
  } cases[] = {
      {"sound_play(7)", "Trying to play non-existing sound: 7"},
      {"sound_loop(-1)", "Trying to play non-existing sound: -1"},
      {"sound_stop(3)", "Trying to stop non-existing sound: 3"},
      {"sound_pan(2, 0.5)", "Trying to pan non-existing sound: 2"},
      {"sound_volume(2, 0.5)", "Trying to change volume of non-existing sound: 2"},
      {"sound_frequency(2.4, 0.5)", "Trying to change frequency of non-existing sound: 2"},
      {"sound_replace(5, \"x.wav\", 1, 0, 0)", "Trying to replace non-existing sound."},
      {"sound_delete(0)", "Trying to delete non-existing sound."},
      {"action_sound(9, 1)", "Trying to play non-existing sound: 9"},
      {"action_end_sound(9, 0)", "Trying to stop non-existing sound: 9"},
  };
  for (const auto& c : cases) {
    // Clearing first makes the single message belong to this case alone.
    Reported().clear();
    EXPECT_TRUE(Run(c.code).ok) << c.code;
    ASSERT_EQ(Reported().size(), 1u) << c.code;
    EXPECT_EQ(Reported()[0].message, c.message);
    EXPECT_FALSE(Reported()[0].fatal);
  }
  // Questions about a missing sound return defaults instead: not playing, kind -1 and the name
  // "<undefined>". Clearing here lets the final check cover only these questions.
  Reported().clear();
  EXPECT_EQ(Number("sound_isplaying(4)"), 0);
  EXPECT_EQ(Number("action_if_sound(4)"), 0);
  EXPECT_EQ(Number("sound_get_kind(4)"), -1);
  EXPECT_EQ(Value("sound_name(4)").str, "<undefined>");
  EXPECT_TRUE(Reported().empty()) << "questions about missing sounds are not errors";
}

TEST_F(SoundFunctions, AddReplaceAndDeleteFromFiles) {
  // Three bytes that are no real audio still get kinds 2 and 10. The kind comes from the
  // extension, in upper case too, since load on use leaves the content unread.
  dir_.Write("song.MP3", {1, 2, 3});
  dir_.Write("clip.ogg", {1, 2, 3});
  // A failed add returns -1 and takes its entry back out, so the table is empty again.
  EXPECT_EQ(Add(dir_ / "nothing.wav"), -1);
  EXPECT_EQ(Sounds.Count(), 0) << "the table shrinks back";
  struct TCase {
    std::string file;
    int kind;
  } cases[] = {{wave_, 0}, {midi_, 1}, {dir_ / "song.MP3", 2}, {dir_ / "clip.ogg", 10}};
  for (int i = 0; i < 4; ++i) {
    // Numbers are handed out in order from 0, and each name is "__newsound" followed by the
    // number.
    ASSERT_EQ(Add(cases[i].file, ", 3, 1, 1"), i);
    EXPECT_EQ(Sounds.Name(i), "__newsound" + std::to_string(i));
    EXPECT_EQ(Number("sound_get_kind(" + std::to_string(i) + ")"), cases[i].kind) << cases[i].file;
    EXPECT_EQ(Number("sound_get_buffers(" + std::to_string(i) + ")"), 3);
    EXPECT_EQ(Number("sound_get_effects(" + std::to_string(i) + ")"), 1);
    EXPECT_EQ(Number("sound_get_loadonuse(" + std::to_string(i) + ")"), 1);
    EXPECT_EQ(Sounds.Get(i)->player, nullptr) << "load on use: no player yet";
  }
  EXPECT_EQ(Number("sound_exists(1)"), 1);
  // Without load on use the player is made at once and plays the file in place.
  ASSERT_EQ(Add(wave_), 4);
  ASSERT_NE(Sounds.Get(4)->player, nullptr);
  EXPECT_EQ(Sounds.Get(4)->player->fileName, wave_);

  // Replacing returns 1, takes the new file's kind (0 for a wave), and keeps the name.
  EXPECT_EQ(Number("sound_replace(1, " + Quoted(wave_) + ", 2, 0, 0)"), 1);
  EXPECT_EQ(Sounds.Get(1)->kind, 0);
  EXPECT_EQ(Sounds.Name(1), "__newsound1");
  // A replacement from a missing file leaves the sound empty.
  EXPECT_EQ(Number("sound_replace(1, " + Quoted(dir_ / "gone.wav") + ", 2, 0, 0)"), 0);
  EXPECT_EQ(Sounds.Get(1)->kind, -1);
  EXPECT_EQ(Sounds.Get(1)->player, nullptr);

  EXPECT_TRUE(Run("sound_delete(0)").ok);
  EXPECT_EQ(Number("sound_exists(0)"), 0);
  // After deleting 0 the next add gets 5; the deleted number stays free.
  EXPECT_EQ(Add(wave_), 5) << "numbers of deleted sounds are not reused";
  // A deleted entry can be replaced: a new sound takes the number.
  EXPECT_EQ(Number("sound_replace(0, " + Quoted(wave_) + ", 1, 0, 0)"), 1);
  EXPECT_EQ(Number("sound_exists(0)"), 1);
  EXPECT_TRUE(Reported().empty());
}

TEST_F(SoundFunctions, PlayingFollowsTheGameClock) {
  // Time_Advance counts microseconds. After 300000 the half-second sound is still playing, and
  // after 500000 it has just ended.
  ASSERT_EQ(Add(wave_), 0);  // half a second
  EXPECT_EQ(Number("sound_isplaying(0)"), 0);
  EXPECT_TRUE(Run("sound_play(0)").ok);
  EXPECT_EQ(Number("sound_isplaying(0)"), 1);
  Time_Advance(300000);
  EXPECT_EQ(Number("action_if_sound(0)"), 1);
  Time_Advance(200000);
  EXPECT_EQ(Number("sound_isplaying(0)"), 0);

  EXPECT_TRUE(Run("sound_loop(0)").ok);
  // Two seconds are four lengths of the sound, so a looping sound must have restarted several
  // times.
  Time_Advance(2000000);
  EXPECT_EQ(Number("sound_isplaying(0)"), 1) << "a looping sound goes on";
  EXPECT_TRUE(Run("sound_stop(0)").ok);
  EXPECT_EQ(Number("sound_isplaying(0)"), 0);

  EXPECT_TRUE(Run("action_sound(0, 0)").ok);
  EXPECT_EQ(Number("sound_isplaying(0)"), 1);
  EXPECT_TRUE(Run("action_end_sound(0, 0)").ok);
  EXPECT_EQ(Number("sound_isplaying(0)"), 0);
  // sound_stop_all also stops a loop started earlier in the same code.
  EXPECT_TRUE(Run("sound_loop(0); sound_stop_all()").ok);
  EXPECT_EQ(Number("sound_isplaying(0)"), 0);
}

TEST_F(SoundFunctions, MidiPlaysHeadlessForItsLengthAndLoops) {
  ASSERT_EQ(Add(midi_), 0);
  ASSERT_NE(Sounds.Get(0)->player, nullptr);
  // MIDI goes to engine 1 and is usable headless. Its playing state changes only when Sounds_Poll
  // runs after time moves.
  ASSERT_TRUE(Sounds.Get(0)->player->available) << "the MIDI file opens without a device";
  EXPECT_EQ(Sounds.Get(0)->player->engine, 1);
  EXPECT_TRUE(Run("sound_play(0)").ok);
  Time_Advance(900000);
  Sounds_Poll();
  EXPECT_EQ(Number("sound_isplaying(0)"), 1);
  // At 1.1 s the one-second tune has ended; at 0.9 s it had not.
  Time_Advance(200000);
  Sounds_Poll();
  EXPECT_EQ(Number("sound_isplaying(0)"), 0) << "one second long";

  // Looping: the timer starts it again after exactly its length.
  EXPECT_TRUE(Run("sound_loop(0)").ok);
  // Checks every 100 ms over 2.5 s, two and a half lengths, so a gap at either restart would show.
  for (int i = 0; i < 25; ++i) {
    Time_Advance(100000);
    Sounds_Poll();
    EXPECT_EQ(Number("sound_isplaying(0)"), 1) << "after " << (i + 1) * 100 << " ms";
  }
  EXPECT_TRUE(Run("sound_stop(0)").ok);
  // After a stop, the next poll reports it not playing.
  Time_Advance(100000);
  Sounds_Poll();
  EXPECT_EQ(Number("sound_isplaying(0)"), 0);
  EXPECT_TRUE(Reported().empty());
}

TEST_F(SoundFunctions, OneBackgroundMusicAtATime) {
  // 9600 ticks are 20 beats, ten times the length of midi_.
  std::string other = dir_.Write("other.mid", SoundTest_Midi(9600, 0));
  ASSERT_EQ(Add(midi_), 0);
  ASSERT_EQ(Add(other), 1);
  ASSERT_EQ(Add(wave_), 2);
  // Sound 0 is MIDI and sound 2 is a wave; both loop.
  EXPECT_TRUE(Run("sound_loop(0); sound_loop(2)").ok);
  EXPECT_EQ(Number("sound_isplaying(0)"), 1);
  // Starting MIDI 1 stops MIDI 0 but leaves the wave alone. The action then does the reverse
  // between the two MIDI sounds.
  EXPECT_TRUE(Run("sound_play(1)").ok);
  EXPECT_EQ(Number("sound_isplaying(0)"), 0) << "the other music stopped";
  EXPECT_EQ(Number("sound_isplaying(2)"), 1) << "normal sounds go on";
  EXPECT_TRUE(Run("action_sound(0, 1)").ok);
  EXPECT_EQ(Number("sound_isplaying(1)"), 0);
  EXPECT_EQ(Number("sound_isplaying(0)"), 1);
}

TEST_F(SoundFunctions, MidiLengthFollowsTheTempo) {
  struct TCase {
    uint32_t ticks, tempo;
    int64_t ms;
  } cases[] = {{480, 0, 500}, {960, 0, 1000}, {480, 1000000, 1000}, {240, 250000, 125}};
  for (const auto& c : cases) {
    std::vector<uint8_t> midi = SoundTest_Midi(c.ticks, c.tempo);
    EXPECT_EQ(Audio_MidiLength(midi.data(), midi.size()), c.ms) << c.ticks << " " << c.tempo;
  }
  std::vector<uint8_t> midi = SoundTest_Midi(480, 0);
  // A 10-byte buffer cuts off the header, and an 'X' in place of the 'M' of "MThd" is refused;
  // both give -1.
  EXPECT_EQ(Audio_MidiLength(midi.data(), 10), -1);
  midi[0] = 'X';
  EXPECT_EQ(Audio_MidiLength(midi.data(), midi.size()), -1);
  // A broken music file gives a player that does nothing.
  std::string broken = dir_.Write("broken.mid", midi);
  // The add still succeeds and makes a player, but one marked unavailable, and playing it leaves
  // it not playing.
  ASSERT_EQ(Add(broken), 0);
  EXPECT_FALSE(Sounds.Get(0)->player->available);
  EXPECT_TRUE(Run("sound_play(0)").ok);
  EXPECT_EQ(Number("sound_isplaying(0)"), 0);
}

TEST_F(SoundFunctions, PanVolumeAndFrequencyReachEveryBuffer) {
  // Two buffers, effects on, load on use: no player exists until a setter needs one.
  ASSERT_EQ(Add(wave_, ", 2, 1, 1"), 0);
  EXPECT_EQ(Sounds.Get(0)->player, nullptr);
  EXPECT_TRUE(Run("sound_pan(0, 0.25); sound_volume(0, 0.5); sound_frequency(0, 0.5)").ok);
  ASSERT_NE(Sounds.Get(0)->player, nullptr) << "the setters make the player";
  // Every buffer gets the mapped values of the SoundValues table: pan 0.25 to -5000, volume 0.5 to
  // -5000, frequency 0.5 to 50050.
  for (int32_t v : Sounds.Get(0)->player->buffers) {
    EXPECT_EQ(Mixer_Pan(v), -5000);
    EXPECT_EQ(Mixer_Volume(v), -5000);
    EXPECT_EQ(Mixer_Frequency(v), 50050);
  }
}

TEST_F(SoundFunctions, IdleLoadOnUsePlayersGoAtRoomChanges) {
  ASSERT_EQ(Add(wave_, ", 1, 0, 1"), 0);
  ASSERT_EQ(Add(wave_, ", 1, 0, 1"), 1);
  ASSERT_EQ(Add(wave_, ", 1, 0, 0"), 2);
  // sound_restore makes sound 1's player without playing it.
  EXPECT_TRUE(Run("sound_play(0); sound_restore(1)").ok);
  ASSERT_NE(Sounds.Get(1)->player, nullptr);
  // Releasing drops only idle players of load-on-use sounds: 1 goes, the playing 0 stays, and the
  // loaded-at-once 2 stays.
  Sounds_ReleaseIdle();
  EXPECT_NE(Sounds.Get(0)->player, nullptr) << "still playing";
  EXPECT_EQ(Sounds.Get(1)->player, nullptr);
  EXPECT_NE(Sounds.Get(2)->player, nullptr) << "not load on use";
  // 0.6 s is past the half-second sound's end, so sound 0 is idle now.
  Time_Advance(600000);
  Sounds_ReleaseIdle();
  EXPECT_EQ(Sounds.Get(0)->player, nullptr);
  // sound_discard frees even the player of a sound that is not load on use.
  EXPECT_TRUE(Run("sound_discard(2)").ok);
  EXPECT_EQ(Sounds.Get(2)->player, nullptr);
}

TEST_F(SoundFunctions, PreparingWritesEachSoundToATemporaryFile) {
  // The temporary directory must exist before Sounds_PrepareAll writes into it. It is removed only
  // after Sounds.Clear at the end.
  TempDir_Create();
  std::vector<uint8_t> bytes = SoundTest_Wave({7, 7, 7}, 1, 8000);
  // Builds table entries by hand as a loaded game holds them: the bytes sit in memory and the type
  // comes from fileType. A kind of -1 gets no data at all.
  auto make = [&](int kind, bool onUse) {
    auto s = std::make_unique<CSound>();
    s->kind = kind;
    s->fileType = ".wav";
    s->loadOnUse = onUse;
    if (kind != -1) {
      s->data = std::make_unique<CStream>();
      s->data->WriteBytes(bytes.data(), bytes.size());
    }
    return s;
  };
  Sounds.Resize(3);
  Sounds.items[0] = make(0, false);
  Sounds.items[1] = make(0, true);
  Sounds.items[2] = make(-1, false);
  Sounds_PrepareAll();
  for (int i = 0; i < 2; ++i) {
    const CSound& s = *Sounds.Get(i);
    EXPECT_EQ(s.data, nullptr) << "the memory copy goes";
    // rfind from position 0 checks that the name starts with the temporary directory followed by
    // "a". The next check shows the extension comes from fileType.
    EXPECT_EQ(s.fileName.rfind(TempDir_Path() + "/a", 0), 0u) << s.fileName;
    EXPECT_EQ(s.fileName.substr(s.fileName.size() - 4), ".wav");
    std::ifstream in(s.fileName, std::ios::binary);
    std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, bytes);
  }
  // Only the entry that is not load on use gets a player at preparing, and that player can use the
  // written file.
  EXPECT_NE(Sounds.Get(0)->player, nullptr);
  EXPECT_TRUE(Sounds.Get(0)->player->available);
  EXPECT_EQ(Sounds.Get(1)->player, nullptr) << "load on use";
  EXPECT_TRUE(Sounds.Get(2)->fileName.empty()) << "no data, no file";
  EXPECT_TRUE(Run("sound_play(2)").ok);
  EXPECT_EQ(Number("sound_isplaying(2)"), 0) << "a sound without data never plays";
  Sounds.Clear();
  TempDir_Remove();
}

// With no sender installed, every CD question answers 0, every command runs without a report, and
// MCI_command still returns a string, empty.
TEST_F(SoundFunctions, TheCdAnswersAsForNoDisc) {
  const char* zero[] = {"cd_present()",       "cd_number()",   "cd_playing()",
                        "cd_paused()",        "cd_track()",    "cd_length()",
                        "cd_track_length(1)", "cd_position()", "cd_track_position()"};
  for (const char* code : zero) EXPECT_EQ(Number(code), 0) << code;
  EXPECT_TRUE(Run("cd_init(); cd_play(1, 3); cd_stop(); cd_pause(); cd_resume(); cd_set_position(5000);"
                  "cd_set_track_position(5000); cd_open_door(); cd_close_door()")
                  .ok);
  RValue reply = Value("MCI_command(\"status cdaudio mode\")");
  EXPECT_TRUE(reply.IsString());
  EXPECT_EQ(reply.str, "");
  EXPECT_TRUE(Reported().empty());
}

TEST_F(SoundFunctions, TheCdSendsItsCommands) {
  std::vector<std::string> sent;
  g_sent = &sent;
  // FakeDrive replaces the real sender for this test only. It is set back to nullptr before g_sent
  // is cleared, so no later call writes through a dangling pointer.
  CD_SetSender(FakeDrive);
  // cd_play(3, 2) sets the time format but sends no play. A start of 0 becomes track 1, and an end
  // past the ten tracks sends no "to". An end of 4 is sent as "to 5". Track 11 of 10 gives length
  // 0. 125000 ms is 2 min 5 s, sought on track 3 from the position, then the format is set again.
  struct TCase {
    const char* code;
    double result;
    std::vector<std::string> tail;  // the last commands sent
  } cases[] = {
      {"cd_play(3, 2)", 0, {"status cdaudio media present", "set cdaudio time format tmsf wait"}},
      {"cd_play(0, 99)", 0, {"status cdaudio number of tracks", "play cdaudio from 1"}},
      {"cd_play(2, 4)", 0, {"status cdaudio number of tracks", "play cdaudio from 2 to 5"}},
      {"cd_paused()", 1, {"status cdaudio mode", "status cdaudio mode"}},
      {"cd_track()", 3, {"status cdaudio media present", "status cdaudio position"}},
      {"cd_track_position()", 2 * 60000 + 15 * 1000, {"status cdaudio position"}},
      {"cd_track_length(11)", 0, {"status cdaudio number of tracks"}},
      {"cd_set_track_position(125000)",
       0,
       {"status cdaudio media present", "status cdaudio mode", "seek cdaudio to 3:2:5",
        "set cdaudio time format tmsf"}},
  };
  for (const auto& c : cases) {
    sent.clear();
    EXPECT_EQ(Number(c.code), c.result) << c.code;
    // Only the last tail.size() commands are compared, so earlier questions such as the media
    // check may vary.
    ASSERT_GE(sent.size(), c.tail.size()) << c.code;
    EXPECT_EQ(std::vector<std::string>(sent.end() - c.tail.size(), sent.end()), c.tail) << c.code;
  }
  CD_SetSender(nullptr);
  g_sent = nullptr;
}
