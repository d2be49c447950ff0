// A data file: a file carried by the game and exported when it starts.
#pragma once

#include <memory>
#include <string>

#include "../Support/Support_Fields.h"
#include "../Support/Support_Stream.h"

// How a data file is exported, by name: none, temporary, working_directory, font.
std::span<const TNamedValue> DataFile_ExportNames();

class CDataFile {
 public:
  static constexpr int32_t kVersion = 440;
  std::string fileName;
  std::unique_ptr<CStream> data;  // null when the file carries no data
  int32_t exportMode = 1;         // 0 no, 1 temporary directory, 2 working directory, 3 font
  bool overwrite = false;
  bool freeData = true;
  bool removeAtEnd = true;
  bool exported = false;  // set once this run has written the file

  // The fields in their order in the file; the data goes with a flag that
  // says whether the file has any.
  static TFields<CDataFile> Fields();
  bool Read(CStream& s);
  void Write(CStream& s) const;
};
