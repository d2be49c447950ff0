// A sound resource as loaded from the game file.
#pragma once

#include <memory>
#include <string>

#include "../Support/Support_Stream.h"

class CSound {
 public:
  static constexpr int32_t kVersion = 440;
  int32_t kind = -1;  // -1 none, 0 wave, 1 music, 2 mp3, 10 other
  std::string fileType;
  std::unique_ptr<CStream> data;
  bool effects = false;
  int32_t buffers = 1;
  bool loadOnUse = false;

  bool Read(CStream& s);
  void Write(CStream& s) const;
};
