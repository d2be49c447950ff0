// The table of data files.
#pragma once

#include <string>

#include "../Support/Support_Table.h"
#include "DataFile_Class.h"
#include "World_Resources.h"

constexpr int32_t kDataFileSectionVersion = 440;
// The player's preference that keeps games inside their own folder.
extern bool SecureMode;
// Where the preference is kept in the registry of the current user.
extern const char* const kSecureModeKey;    // "\\Software\\Tessaly\\Version 5\\Preferences"
extern const char* const kSecureModeValue;  // "Warning"
// Reads the preference once, as the run starts: off when it is not there.
void SecureMode_ReadAtStart();
// Stores the preference for this user (the tool's settings command).
bool SecureMode_Store(bool on);
// True when secure mode refuses to write, create, delete, rename or copy the
// file of that name: a name with a separator, or a bare name that is a
// symbolic link leading outside the working directory.
bool SecureMode_Refuses(const std::string& name);

// Writes out every data file that asks for it, in index order.
void DataFiles_ExportAll();
// Deletes the exported files that ask for removal when the run ends.
void DataFiles_RemoveAtEnd();
// Where a data file is written: the temporary directory or the name itself.
std::string DataFile_Target(const CDataFile& f);
