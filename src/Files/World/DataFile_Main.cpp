// The table of data files, exporting them at start and removing them at end.
#include "DataFile_Main.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "../Code/Code_Error.h"
#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Process.h"
#include "../Platform/Platform_Registry.h"
#include "../Support/Support_File.h"

TResourceTable<CDataFile> DataFiles;

// Secure mode is a preference of the player; it keeps games to their own folder.
bool SecureMode = false;
const char* const kSecureModeKey = "\\Software\\Tessaly\\Version 5\\Preferences";
const char* const kSecureModeValue = "Warning";

void SecureMode_ReadAtStart() {
  TRegistryValue v = Registry_Read(TRegistryRoot::CurrentUser, kSecureModeKey, kSecureModeValue);
  // A flag kept as a number, on when not zero.
  SecureMode = v.kind == TRegistryValue::Kind::Real && v.real != 0;
}

bool SecureMode_Store(bool on) {
  return Registry_WriteReal(TRegistryRoot::CurrentUser, kSecureModeKey, kSecureModeValue, on ? 1 : 0);
}

namespace {
// Whether path lies inside dir, both absolute and free of links.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& dir) {
  auto [d, p] = std::mismatch(dir.begin(), dir.end(), path.begin(), path.end());
  return d == dir.end() && p != path.end();
}
}  // namespace

bool SecureMode_Refuses(const std::string& name) {
  namespace fs = std::filesystem;
  if (!SecureMode) return false;
  if (name.find_first_of("\\/") != std::string::npos) return true;
  // A bare name stays in the folder unless it is a link that leads away.
  std::error_code ec;
  const std::string native = File_NativePath(name);
  if (!fs::is_symlink(fs::symlink_status(native, ec))) return false;
  fs::path target = fs::weakly_canonical(fs::absolute(native, ec), ec);
  if (ec) return true;
  fs::path here = fs::weakly_canonical(fs::current_path(ec), ec);
  return ec || !Inside(target, here);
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
    // A file of that name that is already there stays the player's unless the
    // game asks to overwrite it; only what this run wrote counts as exported,
    // so removal at the end never takes a file that was not ours.
    if (f->overwrite || !File_Exists(target)) f->exported = f->data->SaveToFile(target);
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
    std::remove(target.c_str());
    Process_ForgetOnAbort(target);
  }
}
