// The temporary directory of a run.
#include "Support_File.h"

#include <random>

#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Process.h"
#include "../Platform/Platform_Window.h"

namespace {
// The run's temporary directory and how its names are drawn: one per process.
std::string g_tempDir;
TTempNameDraw g_draw = nullptr;
// Draws the temporary names: seeded once (per process).
std::mt19937& Rng() {
  static std::mt19937 rng(std::random_device{}());
  return rng;
}
int Draw(int n) {
  if (g_draw) return g_draw(n);
  return std::uniform_int_distribution<int>(0, n - 1)(Rng());
}

// Makes base/qx_ttt_<n> exclusively: any existing name, file or link alike,
// is passed over, so another user cannot plant the directory beforehand.
bool CreateUnder(const std::string& base) {
  File_MakeDirectories(base);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string path = base + "/qx_ttt_" + std::to_string(Draw(100000));
    TMakeDir made = File_MakePrivateDirectory(path);
    if (made == TMakeDir::Made) {
      g_tempDir = path;
      Process_RemoveOnAbort(path);
      return true;
    }
    if (made == TMakeDir::Failed) return false;
  }
  return false;
}
}  // namespace

std::string TempDir_Base() {
  for (const char* name : {"TEMP", "TMP", "temp", "tmp"}) {
    std::string v = Process_Environment(name);
    if (!v.empty()) return v.substr(0, 256);
  }
  return File_SystemTempDirectory();
}

void TempDir_Create() {
  g_tempDir.clear();
  if (CreateUnder(TempDir_Base())) return;
  if (CreateUnder("/tmp")) return;
  const std::string here = File_WorkingDirectory();
  if (!here.empty() && CreateUnder(here)) return;
  Platform_MessageBox("Failed to create temp dir. This can create serious problems with sounds, etc.");
}

void TempDir_Remove() {
  if (g_tempDir.empty()) return;
  File_RemoveTree(g_tempDir);
  Process_ForgetOnAbort(g_tempDir);
  g_tempDir.clear();
}

const std::string& TempDir_Path() { return g_tempDir; }

void TempDir_SetNameDraw(TTempNameDraw draw) { g_draw = draw; }

std::string TempDir_NewFileName(const std::string& extension) {
  // Without a run directory the files go to the base it would have had.
  const std::string dir = g_tempDir.empty() ? TempDir_Base() : g_tempDir;
  for (;;) {
    std::string name = dir + "/a" + std::to_string(Draw(100000)) + extension;
    if (!File_PathTaken(name)) return name;
  }
}
