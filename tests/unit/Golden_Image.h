// Golden pictures: a surface compared pixel for pixel with a PNG kept under
// tests/unit/golden/. With TESSALY_UPDATE_GOLDEN=1 in the environment the
// PNG is written from the surface instead (then look at it before keeping
// it); the same switch rewrites the expected outputs of the game tests. On
// a mismatch the picture actually drawn is written to
// golden-actual/<name>.png in the working directory, and the test fails
// with the first differing pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Support/Support_Picture.h"

namespace golden {

inline std::string GoldenPath(const std::string& name) {
  return std::string(TESSALY_SOURCE_DIR) + "/tests/unit/golden/" + name + ".png";
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f);
}

// The surface (the whole of it) as game colours.
inline CBitmap24 Picture(const DDSurface& s) { return s.GetBitmap(TRect{0, 0, s.Width(), s.Height()}); }

// name is a path below tests/unit/golden/ without ".png", e.g. "shapes/ellipse".
inline void ExpectMatches(const DDSurface& surface, const std::string& name) {
  CBitmap24 actual = Picture(surface);
  const std::string path = GoldenPath(name);
  const char* update = std::getenv("TESSALY_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(WriteFile(path, Picture_EncodePng(actual))) << path;
    return;
  }
  std::ifstream f(path, std::ios::binary);
  ASSERT_TRUE(f) << "no golden picture " << path << " (TESSALY_UPDATE_GOLDEN=1 writes it)";
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<CBitmap24> frames;
  std::string error;
  ASSERT_TRUE(Picture_Decode(bytes, frames, error)) << path << ": " << error;
  ASSERT_EQ(frames.size(), 1u);
  const CBitmap24& expected = frames[0];
  std::string where;
  if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
    where = "size " + std::to_string(actual.Width()) + " x " + std::to_string(actual.Height()) +
            ", expected " + std::to_string(expected.Width()) + " x " + std::to_string(expected.Height());
  } else {
    for (int32_t y = 0; y < actual.Height() && where.empty(); ++y)
      for (int32_t x = 0; x < actual.Width(); ++x)
        if (actual.Pixel(x, y) != expected.Pixel(x, y)) {
          where = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                  std::to_string(actual.Pixel(x, y)) + ", expected " + std::to_string(expected.Pixel(x, y));
          break;
        }
  }
  if (where.empty()) return;
  std::string out = "golden-actual/" + name + ".png";
  WriteFile(out, Picture_EncodePng(actual));
  ADD_FAILURE() << name << ": " << where << "; drawn picture written to "
                << std::filesystem::absolute(out).string();
}

}  // namespace golden
