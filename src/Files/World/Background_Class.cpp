// Reading and writing background records.
#include "Background_Class.h"

#include "../Support/Support_Bitmap24.h"

// The list is built once as a static, in file order. Read and Write both go through it, so the two
// keep the same field order.
TFields<CBackground> CBackground::Fields() {
  using B = CBackground;
  static const TField<B> kFields[] = {
      {"width", &B::width},
      {"height", &B::height},
      {"transparent", &B::transparent},
      {"video_memory", &B::videoMemory},
      {"load_on_use", &B::loadOnUse},
      {"has_image", &B::hasImage},
      {"image", &B::image},
  };
  return kFields;
}

bool CBackground::Read(CStream& s) {
  *this = CBackground();
  if (ReadInteger(s) != kVersion) return false;
  Fields_Read(s, *this, Fields(), [&](auto) {
    // The image is read only when the record says it has one. Its block size is limited by
    // ImageBlockLimit from the width and height read with the other fields.
    if (hasImage) image = ReadImage(s, ImageBlockLimit(width, height));
  });
  return true;
}

void CBackground::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  Fields_Write(s, *this, Fields(), [&](auto) {
    if (hasImage) WriteImage(s, image.get());
  });
}
