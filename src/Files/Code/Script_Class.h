// A script: a named piece of game code, compiled once when the game loads.
#pragma once

#include <memory>
#include <string>

#include "../Support/Support_Fields.h"
#include "../Support/Support_Stream.h"
#include "Code_Main.h"

class CScript {
 public:
  static constexpr int32_t kVersion = 400;
  std::string text;
  std::unique_ptr<CCode> code;  // null until compiled

  // The fields in their order in the file.
  static TFields<CScript> Fields();
  bool Read(CStream& s);
  void Write(CStream& s) const;
};
