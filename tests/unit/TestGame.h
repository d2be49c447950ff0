// A small game that uses every resource kind and every settings field, for
// tests that load, write or compare whole game files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Tool_GameFile.h"

constexpr int32_t kTestGameSeed = 918273;

// A 24-bit bottom-up bitmap file of w x h pixels with a pattern drawn from seed.
std::vector<uint8_t> TestGame_Bitmap(int w, int h, uint32_t seed);
// A small RIFF wave file.
std::vector<uint8_t> TestGame_Wave(int samples, uint32_t seed);

// Empties every table and the settings, then fills them with the test game.
void TestGame_Fill();
// The header the test game is written with.
TGameFileHeader TestGame_Header(int32_t seed = kTestGameSeed);
// Fills the tables and returns the whole game file.
std::vector<uint8_t> TestGame_Bytes(int32_t seed = kTestGameSeed);
// Fills the tables and writes the game file to path.
bool TestGame_Save(const std::string& path, int32_t seed = kTestGameSeed);
// Writes bytes to a file; true on success.
bool TestGame_WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The sections of a game file in file order.
enum TTestSection {
  kSecSounds,
  kSecSprites,
  kSecBackgrounds,
  kSecPaths,
  kSecScripts,
  kSecDataFiles,
  kSecTimeLines,
  kSecObjects,
  kSecRooms,
  kSecGameInfo,
  kSecLibraries,
  kSecRoomOrder,
  kSecCount
};

// Where the parts of the game file begin, as offsets into the unscrambled
// file. Computed from the tables as they are filled now.
struct TTestGameLayout {
  size_t magic2 = 0;
  size_t version = 0;
  size_t debugFlag = 0;
  size_t options = 0;
  size_t sections[kSecCount] = {};
  // The record version of resource 0 in each resource section (sounds to rooms).
  size_t firstRecord[kSecRooms + 1] = {};
  size_t end = 0;
};
TTestGameLayout TestGame_Layout();

// Lets edit change the file while it is unscrambled, then scrambles it again.
void TestGame_Edit(std::vector<uint8_t>& file, int32_t seed,
                   const std::function<void(std::vector<uint8_t>&)>& edit);
void TestGame_PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t v);
int32_t TestGame_GetInt(const std::vector<uint8_t>& bytes, size_t at);

// While alive, collects the plain message boxes and the errors reported
// through the error reporter instead of showing them, and starts from fresh
// settings, error state and tables; everything is put back at the end.
class TMessageCapture {
 public:
  TMessageCapture();
  ~TMessageCapture();
  TMessageCapture(const TMessageCapture&) = delete;
  TMessageCapture& operator=(const TMessageCapture&) = delete;

  const std::vector<std::string>& Messages() const;
  const std::vector<std::string>& Errors() const;
  void Clear();
};

// A fresh directory for one test, removed with everything in it at the end.
// Path() is empty when it could not be made.
class TScratchDir {
 public:
  TScratchDir();
  ~TScratchDir();
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes a file of that name in the folder and returns its path.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

 private:
  std::string path_;
};

// Caps this process's address space at what it uses now plus extra bytes, so
// that an allocation larger than that fails. For death tests: the child
// process forked for the test gets the cap, the test binary does not.
bool TestGame_LimitAddressSpace(size_t extraBytes);

// What a command line printed on standard output (standard error too when
// the line sends it there, as "2>&1") and its exit status (-1 when it did
// not exit by itself).
struct TCommandRun {
  int status = -1;
  std::string output;
};
TCommandRun TestGame_RunCommand(const std::string& commandLine);
// The tool with these arguments, both of its outputs together.
TCommandRun TestGame_RunTool(const std::string& args);

// True in a build with AddressSanitizer, whose own handler reports a fault
// and ends the process with a status instead of the signal.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitized = true;
#else
constexpr bool kAddressSanitized = false;
#endif
#else
constexpr bool kAddressSanitized = false;
#endif
