// The table of scripts, and the initialisation code of the action libraries.
#pragma once

#include <string>
#include <vector>

#include "../Support/Support_Table.h"
#include "Code_State.h"
#include "Script_Class.h"

constexpr int32_t kScriptSectionVersion = 400;
constexpr int32_t kLibraryInitVersion = 500;

bool LibraryInit_Read(CStream& s);
void LibraryInit_Write(CStream& s, const std::vector<std::string>& code);
