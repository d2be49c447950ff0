// A script: a named piece of game code.
#pragma once

#include <string>

#include "../Support/Support_Stream.h"

class CScript {
 public:
  static constexpr int32_t kVersion = 400;
  std::string text;

  bool Read(CStream& s);
  void Write(CStream& s) const;
};
