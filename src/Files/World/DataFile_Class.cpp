// Reading and writing data file records.
#include "DataFile_Class.h"

std::span<const TNamedValue> DataFile_ExportNames() {
  static constexpr TNamedValue kNames[] = {
      {"none", 0}, {"temporary", 1}, {"working_directory", 2}, {"font", 3}};
  return kNames;
}

TFields<CDataFile> CDataFile::Fields() {
  using D = CDataFile;
  // The table is built once and kept for the program's life, so the span returned refers to it;
  // its order is the order of the fields in the file.
  static const TField<D> kFields[] = {
      {"file_name", &D::fileName},
      {"data", &D::data},
      {"export", TNamedField<D>{&D::exportMode, DataFile_ExportNames()}},
      {"overwrite", &D::overwrite},
      {"free_data", &D::freeData},
      {"remove_at_end", &D::removeAtEnd},
  };
  return kFields;
}

bool CDataFile::Read(CStream& s) {
  *this = CDataFile();
  if (ReadInteger(s) != kVersion) return false;
  // The data field is read here: a flag, and only when it is set a compressed block limited to
  // kMaxInflatedBlock; without the flag data stays null.
  Fields_Read(s, *this, Fields(), [&](auto) {
    if (ReadBoolean(s)) data = ReadCompressedBlock(s, kMaxInflatedBlock);
  });
  return true;
}

void CDataFile::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  // Mirrors Read: a false flag stands for null data, and no block follows it.
  Fields_Write(s, *this, Fields(), [&](auto) {
    WriteBoolean(s, data != nullptr);
    if (data) WriteCompressedBlock(s, data->Memory(), data->Size());
  });
}
