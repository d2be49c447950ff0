// Fuzz target for the picture decoders as the runner reads pictures at run
// time (sprite_add, background_add, show_image): the input is a whole file,
// a bitmap, PNG, GIF or JPEG by its first bytes. Whatever it holds, decoding
// ends without a fault, within the picture limit, and every frame it gives
// has the size of the first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Files/Support/Support_Bitmap24.h"
#include "Files/Support/Support_Picture.h"
#include "Runner_Install.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (Runner_Install(), true);
  (void)installed;
  std::vector<uint8_t> bytes(data, data + size);
  std::vector<CBitmap24> frames;
  std::string error;
  if (!Picture_Decode(bytes, frames, error)) {
    if (error.empty()) std::abort();  // a failure always says why
    return 0;
  }
  if (frames.empty()) std::abort();
  int64_t pixels = 0;
  for (const CBitmap24& f : frames) {
    if (f.Width() != frames[0].Width() || f.Height() != frames[0].Height()) std::abort();
    pixels += int64_t(f.Width()) * f.Height();
  }
  if (pixels > kBitmapMaxPixels) std::abort();
  return 0;
}
