// Loading and preparing a game, and ending a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CStream;

// Where the game is: "game.dat" in the working directory when it exists,
// else the runner's own program file.
std::string Runner_GameFilePath();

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
