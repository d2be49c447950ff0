// Images as the game file carries them: a tag and a compressed bitmap file.
#pragma once

#include <memory>

#include "Support_Stream.h"

constexpr int32_t kImageNone = -1;
constexpr int32_t kImageZlibBitmap = 10;

// Reads the image encoding; returns the bitmap file bytes, or null for "no
// image". An unknown tag is reported and yields null.
std::unique_ptr<CStream> ReadImage(CStream& s);
// Writes tag 10 and the compressed bitmap, or tag -1 for null.
void WriteImage(CStream& s, const CStream* bitmap);
