// Reading and writing background records.
#include "Background_Class.h"

#include "../Support/Support_Bitmap24.h"

bool CBackground::Read(CStream& s) {
  *this = CBackground();
  if (ReadInteger(s) != kVersion) return false;
  width = ReadInteger(s);
  height = ReadInteger(s);
  transparent = ReadBoolean(s);
  videoMemory = ReadBoolean(s);
  loadOnUse = ReadBoolean(s);
  hasImage = ReadBoolean(s);
  if (hasImage) image = ReadImage(s, ImageBlockLimit(width, height));
  return true;
}

void CBackground::Write(CStream& s) const {
  WriteInteger(s, kVersion);
  WriteInteger(s, width);
  WriteInteger(s, height);
  WriteBoolean(s, transparent);
  WriteBoolean(s, videoMemory);
  WriteBoolean(s, loadOnUse);
  WriteBoolean(s, hasImage);
  if (hasImage) WriteImage(s, image.get());
}
