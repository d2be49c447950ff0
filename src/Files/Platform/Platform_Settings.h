// The per-user settings store: string values under string keys, kept in
// memory and loaded from / saved to one file in the user's data directory.
// Saving replaces the file atomically, so a crash never leaves half of it.
// The registry (Platform_Registry.h) keeps its keys and values here and
// guards the file with its lock; go through it rather than these calls.
#pragma once

#include <map>
#include <string>

// $XDG_DATA_HOME/tessaly/settings.txt, or ~/.local/share/tessaly/settings.txt
// without it; empty when neither variable tells a place.
std::string Settings_DefaultPath();
// Where Load and Save go; starts as the default path.
void Settings_SetPath(const std::string& path);
const std::string& Settings_Path();

// Replaces the values in memory with the file's. A missing file is an empty
// store. On an unreadable file or a line without '=', returns false with a
// message and keeps the lines read before it.
bool Settings_Load(std::string& error);
// Writes every value, making the directory when needed.
bool Settings_Save(std::string& error);

bool Settings_Has(const std::string& key);
std::string Settings_Get(const std::string& key, const std::string& fallback = std::string());
void Settings_Set(const std::string& key, const std::string& value);
void Settings_Remove(const std::string& key);
void Settings_Clear();
const std::map<std::string, std::string>& Settings_All();
