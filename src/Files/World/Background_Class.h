// A background resource: one image.
#pragma once

#include <memory>

#include "../Support/Support_Bitmap24.h"
#include "../Support/Support_Fields.h"
#include "../Support/Support_Stream.h"

class CBackground {
 public:
  static constexpr int32_t kVersion = 400;
  // Names this resource object for the drawable images made from it, so
  // that a table cleared and filled again never meets stale surfaces.
  uint64_t serial = Resource_NextSerial();
  int32_t width = 0, height = 0;
  bool transparent = false;
  bool videoMemory = false;
  bool loadOnUse = false;
  // True when the file carried an image; the bitmap itself may still be
  // null when that image could not be used.
  bool hasImage = false;
  std::unique_ptr<CStream> image;

  // The fields in their order in the file; the image is there only when
  // the record says it has one.
  static TFields<CBackground> Fields();
  bool Read(CStream& s);
  void Write(CStream& s) const;
};
