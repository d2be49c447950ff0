// The game information page: rich text shown in its own window.
#pragma once

#include <cstdint>
#include <string>

#include "../Support/Support_Stream.h"
#include "Windows_State.h"

constexpr int32_t kGameInfoVersion = 430;
constexpr int32_t kGameInfoOldVersion = 400;

bool GameInfo_Read(CStream& s);
// Replaces the page with a file's text (rich text, or plain text read as
// such); false, with the page kept, when the file cannot be read.
bool GameInfo_LoadFromFile(const std::string& name);
void GameInfo_Write(CStream& s, const TGameInfo& info);
