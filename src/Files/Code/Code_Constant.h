// The built-in constants of game code (owners, colours, keys, events, ...)
// and the constant lookup that puts resource names in front of them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../Values/Value_RValue.h"

// The built-in table in registration order, every name once.
const std::vector<std::pair<std::string, double>>& Constant_Table();
// A built-in constant by exact name.
bool Constant_FindBuiltin(const std::string& name, double& value);
// First match wins: objects, sprites, sounds, backgrounds, paths, data
// files, time lines, scripts, rooms (the index of the resource with exactly
// that name), then the built-in table.
bool Constant_Find(const std::string& name, RValue& value);
