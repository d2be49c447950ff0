// Writing a whole game file.
#include "Tool_GameFile.h"

#include <cstring>
#include <random>

#include "Files/Code/Script_Main.h"
#include "Files/Platform/Platform_File.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Windows/Help_Main.h"
#include "Files/World/Background_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Path_Main.h"
#include "Files/World/Room_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Files/World/TimeLine_Main.h"
#include "Runner_Form.h"

void Tool_WriteGameFile(CStream& out, const TGameFileHeader& h) {
  out.Clear();
  // The reserve only sets capacity (the data offset plus 1 MiB) so that appending the sections
  // reallocates less often; it does not change the size.
  out.Bytes().reserve(kGameDataOffset + (1u << 20));
  // Every byte before kGameDataOffset is zero-filled, and writing then starts right at the offset.
  out.Bytes().resize(kGameDataOffset, 0);
  out.Seek(kGameDataOffset);
  WriteInteger(out, kGameMagic);
  WriteInteger(out, h.seed);
  // Everything from one byte past the end of the seed up to the end of the file is what EncodeFrom
  // rewrites at the end.
  size_t scrambledFrom = out.Position() + 1;
  WriteString(out, "");
  WriteString(out, "");
  WriteInteger(out, kGameMagic2);
  WriteInteger(out, kGameVersion);
  WriteInteger(out, h.debug ? 1 : 0);
  WriteInteger(out, h.gameId);
  out.WriteBytes(h.multiplayerId, 16);
  // The order of these writes is the file layout: moving one shifts where every later section
  // starts.
  Options_Write(out, Options);
  WriteResourceSection(out, Sounds, kSoundSectionVersion);
  WriteResourceSection(out, Sprites, kSpriteSectionVersion);
  WriteResourceSection(out, Backgrounds, kBackgroundSectionVersion);
  WriteResourceSection(out, Paths, kPathSectionVersion);
  WriteResourceSection(out, Scripts, kScriptSectionVersion);
  WriteResourceSection(out, DataFiles, kDataFileSectionVersion);
  WriteResourceSection(out, TimeLines, kTimeLineSectionVersion);
  WriteResourceSection(out, Objects, kObjectSectionVersion);
  Rooms_Write(out);
  GameInfo_Write(out, GameInfo);
  LibraryInit_Write(out, LibraryInitCode);
  RoomOrder_Write(out, RoomOrder);
  // EncodeFrom has to run after all the data is written because it works on the bytes already in
  // the stream; anything appended after this call would stay unscrambled.
  EncodeFrom(out, h.seed, static_cast<int64_t>(scrambledFrom), 0);
}

// The whole file is built in memory first and then handed to File_WriteReplacing; its result is
// returned, so a failed write gives false.
bool Tool_SaveGameFile(const std::string& path, const TGameFileHeader& header) {
  CStream out;
  Tool_WriteGameFile(out, header);
  return File_WriteReplacing(path, out.Bytes());
}

// Everything except the seed comes from the global Game state, so the header matches whatever game
// is loaded at the time of the call.
TGameFileHeader Tool_LoadedHeader(int32_t seed) {
  TGameFileHeader h;
  h.seed = seed;
  h.debug = Game.debugMode;
  h.gameId = Game.gameId;
  std::memcpy(h.multiplayerId, Game.multiplayerId, 16);
  return h;
}

int32_t Tool_RandomSeed() {
  std::random_device rd;
  return std::uniform_int_distribution<int32_t>(1, kToolMaxSeed)(rd);
}
