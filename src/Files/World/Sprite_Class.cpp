// Reading and writing sprite records.
#include "Sprite_Class.h"

#include "../Support/Support_Bitmap24.h"
#include "../Support/Support_Table.h"

bool CSprite::Read(CStream& s) {
  *this = CSprite();
  if (ReadInteger(s) != kVersion) return false;
  width = ReadInteger(s);
  height = ReadInteger(s);
  bboxLeft = ReadInteger(s);
  bboxRight = ReadInteger(s);
  bboxBottom = ReadInteger(s);
  bboxTop = ReadInteger(s);
  transparent = ReadBoolean(s);
  bboxMode = ReadInteger(s);
  precise = ReadBoolean(s);
  videoMemory = ReadBoolean(s);
  loadOnUse = ReadBoolean(s);
  xOrigin = ReadInteger(s);
  yOrigin = ReadInteger(s);
  int32_t n = ReadInteger(s);
  if (n < 0) return false;
  if (!PlausibleCount(s, n)) throw EStreamReadError("Stream read error");
  images.resize(n);
  // A sub-image can hold no more pixels than the record says it has.
  for (int32_t i = 0; i < n; ++i) images[i] = ReadImage(s, ImageBlockLimit(width, height));
  return true;
}

void CSprite::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  WriteInteger(s, width);
  WriteInteger(s, height);
  WriteInteger(s, bboxLeft);
  WriteInteger(s, bboxRight);
  WriteInteger(s, bboxBottom);
  WriteInteger(s, bboxTop);
  WriteBoolean(s, transparent);
  WriteInteger(s, bboxMode);
  WriteBoolean(s, precise);
  WriteBoolean(s, videoMemory);
  WriteBoolean(s, loadOnUse);
  WriteInteger(s, xOrigin);
  WriteInteger(s, yOrigin);
  WriteInteger(s, Count());
  for (const auto& img : images) WriteImage(s, img.get());
}
