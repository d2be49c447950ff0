// Reading and writing the game information section.
#include "Help_Main.h"

#include <vector>

#include "../Platform/Platform_File.h"

// Starts from the default page, so a rejected version leaves the defaults in place. A version-400
// record has no over-game flag, and that flag keeps its default, false. The rich text is taken
// byte for byte from the block.
bool GameInfo_Read(CStream& s) {
  GameInfo = TGameInfo();
  int32_t version = ReadInteger(s);
  if (version != kGameInfoVersion && version != kGameInfoOldVersion) return false;
  GameInfo.backgroundColor = ReadInteger(s);
  if (version == kGameInfoVersion) GameInfo.showOverGame = ReadBoolean(s);
  auto block = ReadBlock(s);
  GameInfo.richText.assign(reinterpret_cast<const char*>(block->Memory()), block->Size());
  return true;
}

void GameInfo_Write(CStream& s, const TGameInfo& info) {
  WriteInteger(s, kGameInfoVersion);
  WriteInteger(s, info.backgroundColor);
  WriteBoolean(s, info.showOverGame);
  WriteBlock(s, reinterpret_cast<const uint8_t*>(info.richText.data()), info.richText.size());
}

// An empty name, a path that is not a regular file, or a failed read returns false before GameInfo
// is touched. Only the text is replaced; the background colour and the over-game flag stay as they
// were.
bool GameInfo_LoadFromFile(const std::string& name) {
  std::string path = File_NativePath(name);
  std::vector<uint8_t> bytes;
  if (name.empty() || !File_IsRegular(path) || !File_ReadAll(path, bytes)) return false;
  GameInfo.richText.assign(bytes.begin(), bytes.end());
  return true;
}
