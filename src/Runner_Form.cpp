// Loading and preparing a game, and ending a run.
#include "Runner_Form.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "Files/Code/Script_Main.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Platform/Platform_File.h"
#include "Files/Platform/Platform_Process.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Run/Run_Prepare.h"
#include "Files/Run/Run_Variables.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Support/Support_File.h"
#include "Files/Windows/Help_Main.h"
#include "Files/World/Background_Main.h"
#include "Files/World/Collision_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Path_Main.h"
#include "Files/World/Room_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Files/World/TimeLine_Main.h"
#include "Runner_Load.h"
#include "Runner_Reset.h"

const char* const kUnexpectedErrorMessage = "Unexpected error occured when running the game.";

// A regular "game.dat" in the working directory wins even when the program also carries game data.
std::string Runner_GameFilePath() {
  if (File_IsRegular("game.dat")) return "game.dat";
  return Process_ExecutablePath();
}

namespace {
// Reads size bytes from offset on; false on a short read.
bool ReadAt(std::FILE* f, uint64_t offset, uint8_t* to, size_t size) {
  // fseek takes a long, so an offset beyond its range is reported like a short read rather than
  // wrapping.
  if (offset > static_cast<uint64_t>(std::numeric_limits<long>::max())) return false;
  return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(to, 1, size, f) == size;
}
}  // namespace

bool Runner_FindCarriedGame(const std::string& path, TCarriedGame& found) {
  TFileInfo info = File_Info(path);
  // The file must be strictly longer than the 16-byte trailer, which guarantees at least one byte
  // of data before it.
  if (info.kind != TFileKind::Regular || info.size <= kCarriedTrailerSize) return false;
  std::FILE* f = File_OpenStream(path, "rb");
  if (!f) return false;
  uint8_t trailer[kCarriedTrailerSize];
  bool ok = ReadAt(f, info.size - kCarriedTrailerSize, trailer, sizeof trailer);
  std::fclose(f);
  // Only the eight visible characters of the magic are compared; its terminating null is not part
  // of the trailer.
  if (!ok || std::memcmp(trailer, kCarriedGameMagic, 8) != 0) return false;
  uint64_t length = 0;
  // Bytes 8 to 15 are combined from the last one down, so byte 8 ends up lowest: bytes 10 27
  // followed by six zeros give 0x2710, which is 10000.
  for (int i = 7; i >= 0; --i) length = length << 8 | trailer[8 + i];
  // The data must fit before the trailer: for a 1000-byte file and length 84, start is 1000 - 16 -
  // 84 = 900.
  if (length == 0 || length > info.size - kCarriedTrailerSize) return false;
  found.start = info.size - kCarriedTrailerSize - length;
  found.length = length;
  return true;
}

std::vector<uint8_t> Runner_CarriedGameTrailer(uint64_t length) {
  std::vector<uint8_t> trailer(kCarriedGameMagic, kCarriedGameMagic + 8);
  // Low byte first, the reverse of the decoding in Runner_FindCarriedGame.
  for (int i = 0; i < 8; ++i) trailer.push_back(static_cast<uint8_t>(length >> (8 * i)));
  return trailer;
}

bool Runner_ReadGameFile(const std::string& path, CStream& s) {
  TCarriedGame carried;
  if (!Runner_FindCarriedGame(path, carried)) return s.LoadFromFile(path);
  // Rejects a length whose sum with kGameDataOffset would overflow size_t.
  if (carried.length > std::numeric_limits<size_t>::max() - kGameDataOffset) return false;
  // The zero-filled prefix of kGameDataOffset bytes gives carried data the same layout as a game
  // file, so Runner_ReadHeader can seek to the same offset either way.
  std::vector<uint8_t> bytes(kGameDataOffset + static_cast<size_t>(carried.length));
  std::FILE* f = File_OpenStream(path, "rb");
  if (!f) return false;
  bool ok = ReadAt(f, carried.start, bytes.data() + kGameDataOffset, static_cast<size_t>(carried.length));
  std::fclose(f);
  // The stream is replaced only after a full read; on failure s keeps what it held.
  if (ok) s = CStream(std::move(bytes));
  return ok;
}

void Runner_ReportUnreadable(const std::string& path) {
  TReadCheck check = File_CheckReadable(path);
  std::fprintf(stderr, "tessaly: the game file '%s' cannot be read: %s\n", path.c_str(),
               check.problem == TReadProblem::None ? "reading it failed" : check.reason.c_str());
  std::fflush(stderr);
}

namespace {
// Opens the game file; when it cannot be read in place, reads a copy made in
// the temporary directory instead. Empty copy name when none was needed.
bool OpenGameFile(const std::string& path, CStream& s, std::string& copy) {
  if (Runner_ReadGameFile(path, s)) return true;
  // Without a temporary directory there is nowhere of our own to copy to.
  if (TempDir_Path().empty()) return false;
  // The name is kept in copy before copying, so the caller can remove a copy even when File_Copy
  // or the second read fails.
  copy = TempDir_NewFileName("");
  return File_Copy(path, copy) && Runner_ReadGameFile(copy, s);
}

// Shows the message and returns false so that callers can write return Fail(...).
bool Fail(const char* message) {
  Platform_MessageBox(message);
  return false;
}

struct TSectionStep {
  int percent;  // -1: leave the progress as it is
  const char* caption;
  bool (*read)(CStream&);
  const char* failure;
};

bool ReadSounds(CStream& s) { return ReadResourceSection(s, Sounds, kSoundSectionVersion); }
bool ReadSprites(CStream& s) { return ReadResourceSection(s, Sprites, kSpriteSectionVersion); }
bool ReadBackgrounds(CStream& s) { return ReadResourceSection(s, Backgrounds, kBackgroundSectionVersion); }
bool ReadPaths(CStream& s) { return ReadResourceSection(s, Paths, kPathSectionVersion); }
bool ReadScripts(CStream& s) { return ReadResourceSection(s, Scripts, kScriptSectionVersion); }
bool ReadDataFiles(CStream& s) { return ReadResourceSection(s, DataFiles, kDataFileSectionVersion); }
bool ReadTimeLines(CStream& s) { return ReadResourceSection(s, TimeLines, kTimeLineSectionVersion); }
bool ReadObjects(CStream& s) { return ReadResourceSection(s, Objects, kObjectSectionVersion); }
// Collision masks are derived from the sprites' pixels once images exist
// as drawable data; the step is kept in its place in the order.
bool BuildCollisionMasks(CStream&) {
  Collision_BuildAll();
  return true;
}

// The steps run in the order of the sections in the file, each reading on from where the previous
// one stopped, so moving an entry breaks every read after it. The mask step always succeeds, so
// its null failure text is never shown.
const TSectionStep kSections[] = {
    {5, "Loading sounds", ReadSounds, "Error loading sounds."},
    {10, "Loading sprites", ReadSprites, "Error loading sprites."},
    {18, "Collision structure", BuildCollisionMasks, nullptr},
    {23, "Loading backgrounds", ReadBackgrounds, "Error loading backgrounds."},
    {30, "Loading paths", ReadPaths, "Error loading paths."},
    {32, "Loading scripts", ReadScripts, "Error loading scripts."},
    {34, "Loading data files", ReadDataFiles, "Error loading data files."},
    {36, "Loading time lines", ReadTimeLines, "Error loading time lines."},
    {38, "Loading objects", ReadObjects, "Error loading objects."},
    {41, "Loading rooms", Rooms_Read, "Error loading rooms."},
    {45, "Loading help", GameInfo_Read, "Error loading game information."},
    {-1, nullptr, LibraryInit_Read, "Error loading action libraries."},
    {49, "Loading room order", RoomOrder_Read, "Error loading room order. Game has no rooms?"},
};
}  // namespace

bool Runner_LoadGame(const std::string& path) {
  Runtime_ClearResources();
  const size_t slash = path.rfind('/');
  // "game.dat" gives "." and "games/x.dat" gives "games". For "/x.dat" the slash is at 0, so one
  // extra character is kept and the folder is "/".
  Game.fileFolder = slash == std::string::npos ? "." : path.substr(0, slash + (slash == 0));
  std::string copy;
  auto s = std::make_unique<CStream>();
  if (!OpenGameFile(path, *s, copy)) {
    // The temporary copy is removed before the message is shown, whatever made the open fail.
    if (!copy.empty()) File_Remove(copy);
    Fail("Cannot open the game file.");
    // The message box comes first; the report on standard error adds the file and the reason.
    Runner_ReportUnreadable(path);
    return false;
  }
  if (!Runner_LoadGameStream(*s)) return false;
  s.reset();
  if (!copy.empty()) {
    File_Remove(copy);
  }
  return true;
}

bool Runner_LoadGameStream(CStream& s) {
  Runtime_ClearResources();
  if (!Runner_ReadHeader(s)) return false;
  if (!Options_Read(s)) return Fail("Error loading options.");
  Runner_ShowLoading(Game.debugMode);
  for (const auto& step : kSections) {
    // A step with percent -1 reads without moving the progress bar or changing its caption.
    if (step.percent >= 0) Platform_Progress(step.percent, step.caption);
    // The first failing step stops the load and shows that step's message; later sections are not
    // read.
    if (!step.read(s)) return Fail(step.failure);
  }
  return true;
}

bool Runner_ReadHeader(CStream& s) {
  // A stream shorter than kGameDataOffset cannot reach the header, so it is rejected before the
  // seek.
  if (s.Size() < kGameDataOffset) return Fail("Not a valid tessaly file.");
  s.Seek(kGameDataOffset);
  if (ReadInteger(s) != kGameMagic) return Fail("Not a valid tessaly 5 game.");
  int32_t seed = ReadInteger(s);
  // The byte right after the seed stays as stored; it is the low byte of
  // the first ignored string's length.
  DecodeFrom(s, seed, static_cast<int64_t>(s.Position()) + 1, 0);
  // Two strings are read only to move past them.
  ReadString(s);
  ReadString(s);
  if (ReadInteger(s) != kGameMagic2) return Fail("Not a valid tessaly game.");
  if (ReadInteger(s) != kGameVersion) return Fail("Wrong version number.");
  // Debug mode is on only for the value 1 exactly.
  Game.debugMode = ReadInteger(s) == 1;
  Game.gameId = ReadInteger(s);
  s.ReadBytes(Game.multiplayerId, sizeof Game.multiplayerId);
  return true;
}

bool Runner_PrepareGame() {
  Platform_Progress(50, "Exporting data files");
  DataFiles_ExportAll();
  Platform_Progress(55, "Compiling time line actions");
  if (!TimeLines_Compile()) return Fail("Failed to compile the actions in the time lines.");
  Platform_Progress(60, "Compiling scripts");
  if (!Scripts_Compile()) return Fail("Failed to compile the scripts.");
  Platform_Progress(65, "Compiling object actions");
  if (!Objects_Compile()) return Fail("Failed to compile the actions in the objects.");
  Platform_Progress(75, "Preparing rooms");
  Platform_Progress(80, "Preparing sounds");
  Sounds_PrepareAll();
  Platform_Progress(90, "Preparing graphics");
  // The display values that game code can change start from the settings.
  DisplayState_Reset();
  if (!Display_Initialise()) return Fail("Failed to initialize DirectX.");
  Platform_Progress(100, "Ready");
  Runner_HideLoading();
  return true;
}

int Runner_Start(const std::string& path) {
  // The catch covers EStreamReadError thrown by reads past the end of the data or by an
  // implausible count, and turns any such exception into the general message.
  try {
    if (!Runner_LoadGame(path)) return 1;
    if (!Runner_PrepareGame()) return 1;
    return 0;
  } catch (...) {
    Platform_MessageBox(kUnexpectedErrorMessage);
    return 1;
  }
}

void Runner_EndRun() {
  // Data files are removed at the end of every run, including runs that failed to load or prepare.
  DataFiles_RemoveAtEnd();
  Game.running = false;
}
