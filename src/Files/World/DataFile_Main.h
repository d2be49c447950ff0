// The table of data files.
#pragma once

#include <string>

#include "../Support/Support_Table.h"
#include "DataFile_Class.h"

constexpr int32_t kDataFileSectionVersion = 440;
extern TResourceTable<CDataFile> DataFiles;
// The player's preference that keeps games inside their own folder.
extern bool SecureMode;

// Writes out every data file that asks for it, in index order.
void DataFiles_ExportAll();
// Deletes the exported files that ask for removal when the run ends.
void DataFiles_RemoveAtEnd();
// Where a data file is written: the temporary directory or the name itself.
std::string DataFile_Target(const CDataFile& f);
