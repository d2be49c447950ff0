// Reading and writing sprite records.
#include "Sprite_Class.h"

#include "../Support/Support_Bitmap24.h"
#include "../Support/Support_Table.h"

TFields<CSprite> CSprite::Fields() {
  using S = CSprite;
  static const TField<S> kFields[] = {
      {"width", &S::width},
      {"height", &S::height},
      {"bbox_left", &S::bboxLeft},
      {"bbox_right", &S::bboxRight},
      {"bbox_bottom", &S::bboxBottom},
      {"bbox_top", &S::bboxTop},
      {"transparent", &S::transparent},
      {"bbox_mode", &S::bboxMode},
      {"precise", &S::precise},
      {"video_memory", &S::videoMemory},
      {"load_on_use", &S::loadOnUse},
      {"x_origin", &S::xOrigin},
      {"y_origin", &S::yOrigin},
  };
  return kFields;
}

bool CSprite::Read(CStream& s) {
  *this = CSprite();
  if (ReadInteger(s) != kVersion) return false;
  Fields_Read(s, *this, Fields(), TNoContent());
  int32_t n = ReadInteger(s);
  // A negative sub-image count rejects the record, while an implausibly large one throws, so
  // resize never meets a huge request.
  if (n < 0) return false;
  if (!PlausibleCount(s, n)) throw EStreamReadError("Stream read error");
  images.resize(n);
  // A sub-image can hold no more pixels than the record says it has.
  for (int32_t i = 0; i < n; ++i) images[i] = ReadImage(s, ImageBlockLimit(width, height));
  return true;
}

void CSprite::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  Fields_Write(s, *this, Fields(), TNoContent());
  // The count comes from images itself, so it always matches the entries written next.
  WriteInteger(s, Count());
  for (const auto& img : images) WriteImage(s, img.get());
}
