// The per-user settings store: string values under string keys, kept in
// memory and loaded from / saved to one file in the user's data directory.
// Saving replaces the file atomically, so a crash never leaves half of it.
// The registry (Platform_Registry.h) keeps its keys and values here and
// guards the file with its lock; go through it rather than these calls.
#pragma once

#include <map>
#include <string>
#include <vector>

// $XDG_DATA_HOME/tessaly/settings.txt, or ~/.local/share/tessaly/settings.txt
// without it; empty when neither variable tells a place.
std::string Settings_DefaultPath();
// Where Load and Save go; starts as the default path.
void Settings_SetPath(const std::string& path);
const std::string& Settings_Path();

// Replaces the values in memory with the file's. A missing file is an empty
// store. On an unreadable file, or lines without '=', returns false with a
// message naming the first such line; every line that reads is kept all the
// same, and the text of each damaged one is added to damaged when given.
bool Settings_Load(std::string& error, std::vector<std::string>* damaged = nullptr);
// Writes every value, making the directory when needed.
bool Settings_Save(std::string& error);

bool Settings_Has(const std::string& key);
std::string Settings_Get(const std::string& key, const std::string& fallback = std::string());
void Settings_Set(const std::string& key, const std::string& value);
void Settings_Remove(const std::string& key);
void Settings_Clear();
const std::map<std::string, std::string>& Settings_All();
