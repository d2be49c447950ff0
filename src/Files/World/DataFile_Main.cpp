// The table of data files, exporting them at start and removing them at end.
#include "DataFile_Main.h"

#include <cstdio>

#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Process.h"
#include "../Platform/Platform_Registry.h"
#include "../Support/Support_Error.h"
#include "../Support/Support_File.h"

// Secure mode is a preference of the player, read once at start (per
// process); it keeps games to their own folder.
bool SecureMode = false;
const char* const kSecureModeKey = "\\Software\\Tessaly\\Version 5\\Preferences";
const char* const kSecureModeValue = "Warning";

void SecureMode_ReadAtStart() {
  TRegistryValue v = Registry_Read(TRegistryRoot::CurrentUser, kSecureModeKey, kSecureModeValue);
  // Damage never turns the player's choice off: when the line that held it
  // did not read, the run is played in secure mode.
  if (v.kind == TRegistryValue::Kind::Missing &&
      Registry_MayBeDamaged(TRegistryRoot::CurrentUser, kSecureModeKey, kSecureModeValue)) {
    SecureMode = true;
    std::fprintf(
        stderr,
        "tessaly: the secure mode setting could not be read from the damaged settings store, so this "
        "game is played in secure mode.\n");
    return;
  }
  // A flag kept as a number, on when not zero.
  SecureMode = v.kind == TRegistryValue::Kind::Real && v.real != 0;
}

bool SecureMode_Store(bool on) {
  return Registry_WriteReal(TRegistryRoot::CurrentUser, kSecureModeKey, kSecureModeValue, on ? 1 : 0);
}

namespace {
// Whether path lies inside dir, both absolute and free of links.
bool Inside(const std::string& path, const std::string& dir) {
  std::string prefix = dir;
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

bool SecureMode_Refuses(const std::string& name) {
  if (!SecureMode) return false;
  if (name.find_first_of("\\/") != std::string::npos) return true;
  // A bare name stays in the folder unless it is a link that leads away.
  const std::string native = File_NativePath(name);
  if (!File_IsLink(native)) return false;
  std::string target = File_ResolvedPath(native);
  if (target.empty()) return true;
  std::string here = File_ResolvedPath(File_WorkingDirectory());
  return here.empty() || !Inside(target, here);
}

std::string DataFile_Target(const CDataFile& f) {
  if (f.exportMode == 2) return File_NativePath(f.fileName);
  return File_NativePath(TempDir_Path() + "/" + f.fileName);
}

void DataFiles_ExportAll() {
  for (int i = 0; i < DataFiles.Count(); ++i) {
    CDataFile* f = DataFiles.Get(i);
    if (!f || !f->data || f->exportMode == 0) continue;
    if (SecureMode_Refuses(f->fileName)) {
      Error_Report("In secure mode you cannot export a data file to " + f->fileName, false);
      continue;
    }
    // Without a temporary directory there is nowhere for modes 1 and 3 to go.
    if (f->exportMode != 2 && TempDir_Path().empty()) continue;
    std::string target = DataFile_Target(*f);
    // A name that is already there as anything (a link that leads nowhere
    // too) stays the player's unless the game asks to overwrite it; only what
    // this run wrote counts as exported, so removal at the end never takes a
    // file that was not ours. Overwriting replaces the name itself: a link
    // gives way to the file, and what it pointed at is left alone.
    if (f->overwrite || !File_PathTaken(target)) f->exported = File_WriteReplacing(target, f->data->Bytes());
    // Files outside the temporary directory that the game wants gone at the
    // end go on an abrupt end too.
    if (f->exported && f->removeAtEnd && f->exportMode == 2) Process_RemoveOnAbort(target);
    if (f->freeData) f->data.reset();
  }
}

void DataFiles_RemoveAtEnd() {
  for (int i = 0; i < DataFiles.Count(); ++i) {
    CDataFile* f = DataFiles.Get(i);
    // Only what this run exported: a file of that name that was never ours stays.
    if (!f || !f->removeAtEnd || !f->exported) continue;
    std::string target = DataFile_Target(*f);
    File_Remove(target);
    Process_ForgetOnAbort(target);
  }
}
