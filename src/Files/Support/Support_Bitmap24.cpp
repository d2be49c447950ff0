// The image encoding of the game file.
#include "Support_Bitmap24.h"

#include "../Code/Code_Error.h"

std::unique_ptr<CStream> ReadImage(CStream& s) {
  int32_t tag = ReadInteger(s);
  if (tag == kImageNone) return nullptr;
  if (tag != kImageZlibBitmap) {
    Error_Report("Internal error: Unknown image compression scheme.", false);
    return nullptr;
  }
  return ReadCompressedBlock(s);
}

void WriteImage(CStream& s, const CStream* bitmap) {
  if (!bitmap) {
    WriteInteger(s, kImageNone);
    return;
  }
  WriteInteger(s, kImageZlibBitmap);
  WriteCompressedBlock(s, bitmap->Memory(), bitmap->Size());
}
