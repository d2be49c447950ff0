// Game text is 8-bit (Windows-1252); the desktop and project files speak
// UTF-8. The conversions both ways share this one table.
#pragma once

#include <cstdint>
#include <string>

// Every byte as its character in UTF-8.
std::string Text_ToUtf8(const std::string& bytes);
// The byte 0x80..0x9F that stands for character c, or -1 when none does.
int Text_HighControlByte(uint32_t c);
