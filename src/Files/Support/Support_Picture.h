// Pictures in the formats games import (bitmap files, PNG, GIF, JPEG),
// decoded into 24-bit images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Support_Bitmap24.h"

// Decodes a picture by its content. A GIF yields every frame, composed over
// the fill colour with each frame's transparency; a frame without a
// graphic control block, or whose disposal is other than "do not dispose",
// is followed by a fresh fill. Every other format yields one frame, drawn
// over the fill colour. False with a message when the bytes cannot be read.
bool Picture_Decode(const std::vector<uint8_t>& bytes, std::vector<CBitmap24>& frames, std::string& error);

// The image as a PNG file (empty when it cannot be encoded).
std::vector<uint8_t> Picture_EncodePng(const CBitmap24& bitmap);
