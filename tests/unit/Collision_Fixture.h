// A game world for the collision and input tests: sprites drawn from rows
// of text ('#' solid, anything else the transparent colour), instances in
// the scratch room, and game code evaluated for an instance.
#pragma once

#include <string>
#include <vector>

#include "Files/Code/Code_Exec.h"
#include "Files/Code/Code_Main.h"
#include "Files/Support/Support_Bitmap24.h"
#include "Files/World/Collision_Main.h"
#include "World_Fixture.h"

namespace world_test {

class CollisionTest : public WorldTest {
 protected:
  // A precise, transparent sprite whose sub-images are given as rows of
  // text of equal size; the box is the union of the solid pixels.
  static int32_t AddMaskSprite(const std::vector<std::vector<std::string>>& images, int32_t xo = 0,
                               int32_t yo = 0) {
    const int32_t h = static_cast<int32_t>(images.at(0).size());
    const int32_t w = static_cast<int32_t>(images.at(0).at(0).size());
    TTestSprite sprite{.xOrigin = xo, .yOrigin = yo, .box = {w - 1, h - 1, 0, 0}};
    TRect& box = sprite.box;
    for (const auto& rows : images) {
      CBitmap24 bm(w, h, 0xFFFFFF);
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          if (rows[y][x] == '#') bm.SetPixel(x, y, 0x0000FF);
      TRect r = Bitmap24_BoundingBox(&bm);
      box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
             std::max(box.bottom, r.bottom)};
      sprite.images.push_back(std::move(bm));
    }
    return AddSprite(sprite);
  }

  static int32_t AddObjectWith(const std::string& name, int32_t sprite, bool solid = false) {
    int32_t o = AddObject(name);
    Objects.items[o]->sprite = sprite;
    Objects.items[o]->solid = solid;
    return o;
  }

  // The value of an expression of game code run for the instance (null: an
  // instance outside the room).
  static RValue Eval(const std::string& expression, CInstance* self, CInstance* other = nullptr) {
    static CInstance outside;
    if (!self) self = &outside;
    CCode code("return " + expression + ";", false);
    EXPECT_TRUE(code.Compile()) << expression << ": " << ErrorState.message;
    RValue result;
    EXPECT_TRUE(Code_Run(self, other ? other : self, code, result)) << expression;
    return result;
  }
  static double Real(const std::string& expression, CInstance* self, CInstance* other = nullptr) {
    return Eval(expression, self, other).real;
  }
};

}  // namespace world_test
