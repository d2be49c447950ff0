// Sprites made for a test: one builder that adds a sprite to the end of the
// sprite list, named "spr<index>", from a description whose fields not
// named keep a new sprite's defaults.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Files/Support/Support_Bitmap24.h"
#include "Files/World/Sprite_Main.h"

struct TTestSprite {
  std::vector<CBitmap24> images = {};  // the sub-images, each the size of the first
  int32_t blankImages = 0;             // then this many sub-images without a picture
  int32_t width = 0, height = 0;       // 0: the first image's size (without images, the default)
  int32_t xOrigin = 0, yOrigin = 0;
  TRect box = {};  // the bounding box
  bool precise = true;
  bool transparent = true;
  bool loadOnUse = false;
};

// Adds the sprite and returns its index.
inline int32_t AddSprite(const TTestSprite& spec) {
  auto s = std::make_unique<CSprite>();
  if (!spec.images.empty()) {
    s->width = spec.images[0].Width();
    s->height = spec.images[0].Height();
  }
  if (spec.width > 0) s->width = spec.width;
  if (spec.height > 0) s->height = spec.height;
  s->xOrigin = spec.xOrigin;
  s->yOrigin = spec.yOrigin;
  s->bboxLeft = spec.box.left;
  s->bboxTop = spec.box.top;
  s->bboxRight = spec.box.right;
  s->bboxBottom = spec.box.bottom;
  s->precise = spec.precise;
  s->transparent = spec.transparent;
  s->loadOnUse = spec.loadOnUse;
  for (const CBitmap24& b : spec.images) s->images.push_back(Bitmap24_EncodeStream(b));
  for (int32_t k = 0; k < spec.blankImages; ++k) s->images.push_back(nullptr);
  const int32_t n = Sprites.Count();
  Sprites.Resize(n + 1);
  Sprites.items[n] = std::move(s);
  Sprites.names[n] = "spr" + std::to_string(n);
  return n;
}
