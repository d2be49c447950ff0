// A sprite resource: equally sized sub-images with an origin and a bounding box.
#pragma once

#include <memory>
#include <vector>

#include "../Support/Support_Bitmap24.h"
#include "../Support/Support_Fields.h"
#include "../Support/Support_Stream.h"

class CSprite {
 public:
  static constexpr int32_t kVersion = 400;
  // Names this resource object for the drawable images made from it, so
  // that a table cleared and filled again never meets stale surfaces.
  uint64_t serial = Resource_NextSerial();
  int32_t bboxMode = 0;  // 0 automatic, 1 full image, others kept
  int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
  int32_t width = 1, height = 1;
  int32_t xOrigin = 0, yOrigin = 0;
  bool precise = true;
  bool videoMemory = true;
  bool loadOnUse = false;
  bool transparent = true;
  // One bitmap file per sub-image; an entry is null when the file carried
  // no usable image there, or once released.
  std::vector<std::unique_ptr<CStream>> images;

  // The fields in their order in the file, before the sub-images.
  static TFields<CSprite> Fields();
  int32_t Count() const { return static_cast<int32_t>(images.size()); }
  bool Read(CStream& s);
  void Write(CStream& s) const;
};
