// Loading and preparing a game, and ending a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CStream;

// Where the game is: "game.dat" in the working directory when it exists,
// else the runner's own program file.
std::string Runner_GameFilePath();

// A program that carries a game (what `tessaly pack` writes) is the runner,
// then the game data (a game file from kGameDataOffset on), then a trailer:
// kCarriedGameMagic, then the data's length in 8 bytes, low byte first.
constexpr char kCarriedGameMagic[9] = "TSLYGAME";
constexpr size_t kCarriedTrailerSize = 16;
struct TCarriedGame {
  uint64_t start = 0;   // where the data begins in the file
  uint64_t length = 0;  // never 0
};
// Whether the file at path ends with the trailer of carried game data (of
// at least one byte, within the file), and where the data lies.
bool Runner_FindCarriedGame(const std::string& path, TCarriedGame& found);
// The trailer that follows length bytes of carried game data.
std::vector<uint8_t> Runner_CarriedGameTrailer(uint64_t length);
// Reads a game file whole, or the game data that a program carries, laid
// out as a game file (its data at kGameDataOffset, after zero bytes). False
// when the file cannot be read.
bool Runner_ReadGameFile(const std::string& path, CStream& s);
// Says on standard error, after the loader's own message, which file could
// not be read and why.
void Runner_ReportUnreadable(const std::string& path);

// Reads the whole game file. Shows the failure message and returns false on
// any check that fails; a read past the end of the data raises
// EStreamReadError, which the caller turns into the general message.
bool Runner_LoadGame(const std::string& path);
// The same from a whole game file already in memory; unscrambles it in place.
bool Runner_LoadGameStream(CStream& s);
// Prepares the loaded game for play. Shows its message and returns false on failure.
bool Runner_PrepareGame();

// Loads and prepares a game inside the start-up handler. Returns 0 when the
// game is ready, non-zero (after its message was shown) when it is not.
int Runner_Start(const std::string& path);
// The tidy end of every run.
void Runner_EndRun();

extern const char* const kUnexpectedErrorMessage;

constexpr size_t kGameDataOffset = 1250000;
constexpr int32_t kGameMagic = 1230500;
constexpr int32_t kGameMagic2 = 1234321;
constexpr int32_t kGameVersion = 500;
// Checks and unscrambles the header and reads it up to the settings record.
bool Runner_ReadHeader(CStream& s);
