// Sprites and backgrounds as drawable images: strips, transparency, the
// cell drawing with scale and alpha, tiling, load-on-use images, and
// adding, replacing and deleting them from picture files.
#include "Files/Graphics/Graphics_Sprites.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Code_Fixture.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Platform/Platform_Color.h"
#include "Files/Support/Support_File.h"
#include "Files/Support/Support_Picture.h"
#include "Files/World/Background_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Sprite_Fixture.h"

namespace {
constexpr uint32_t kKey = 0x00FF00;  // green: the transparent colour of the test images

// A sub-image of w x h in the key colour with one pixel (px, py) of colour c.
CBitmap24 Dot(int32_t w, int32_t h, int32_t px, int32_t py, uint32_t c) {
  CBitmap24 bm(w, h, kKey);
  bm.SetPixel(px, py, c);
  return bm;
}

class GraphicsSprites : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    TempDir_Create();
    ASSERT_TRUE(Display_Initialise());
    Display_SetBufferSize(16, 8);
    Display_Clear(0);
  }
  void TearDown() override {
    Display_Shutdown();
    TempDir_Remove();
    CodeTest::TearDown();
  }

  int32_t AddBackground(const CBitmap24& bm, bool transparent = false) {
    auto b = std::make_unique<CBackground>();
    b->width = bm.Width();
    b->height = bm.Height();
    b->transparent = transparent;
    b->hasImage = true;
    b->image = Bitmap24_EncodeStream(bm);
    int32_t n = Backgrounds.Count();
    Backgrounds.Resize(n + 1);
    Backgrounds.items[n] = std::move(b);
    Backgrounds.names[n] = "bg" + std::to_string(n);
    return n;
  }

  uint32_t At(int32_t x, int32_t y) { return Display.back.ColorAt(x, y); }

  // Row y of the back buffer: '.' black, '#' the colour, '?' else.
  std::string Row(int32_t y, uint32_t colour) {
    std::string out;
    for (int32_t x = 0; x < Display.back.Width(); ++x) {
      uint32_t c = At(x, y);
      out += c == 0 ? '.' : c == colour ? '#' : '?';
    }
    return out;
  }

  std::string WritePicture(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = TempDir_Path() + "/" + name;
    CStream(bytes).SaveToFile(path);
    return path;
  }
};
}  // namespace

TEST_F(GraphicsSprites, TransparentPixelsKeepWhatIsBehind) {
  CBitmap24 sub = Dot(3, 3, 1, 1, 0x0000FF);
  int32_t n = AddSprite({.images = {sub}, .xOrigin = 1, .yOrigin = 1});
  Display_Clear(0x112233);
  Draw_Sprite(n, 0, 5, 4, 1, 1);
  EXPECT_EQ(At(5, 4), 0x0000FFu);  // origin (1, 1) lands on (5, 4)
  EXPECT_EQ(At(4, 3), 0x112233u);
  EXPECT_EQ(At(6, 5), 0x112233u);
  // Not transparent: the whole cell is drawn.
  int32_t m = AddSprite({.images = {sub}, .transparent = false});
  Draw_Sprite(m, 0, 0, 0, 1, 1);
  EXPECT_EQ(At(0, 0), kKey);
}

TEST_F(GraphicsSprites, EachSubImageIsJudgedByItsOwnBottomLeftPixel) {
  CBitmap24 a = Dot(2, 2, 1, 0, 0x0000FF);
  CBitmap24 b(2, 2, 0xFF0000);  // its own key is blue
  b.SetPixel(1, 0, 0x00FFFF);
  int32_t n = AddSprite({.images = {a, b}});
  Draw_Sprite(n, 1, 0, 0, 1, 1);
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(1, 0), 0x00FFFFu);
  EXPECT_EQ(At(0, 1), 0u);
}

TEST_F(GraphicsSprites, SubImageIndicesWrapAroundTheCount) {
  std::vector<CBitmap24> subs;
  for (int32_t i = 0; i < 4; ++i) subs.push_back(Dot(1, 2, 0, 0, 0x10 + i));
  int32_t n = AddSprite({.images = subs});
  struct Case {
    int32_t index;
    uint32_t shown;
  };
  for (const Case& c : {Case{-1, 0x13}, Case{9, 0x11}, Case{4, 0x10}, Case{-5, 0x13}}) {
    Display_Clear(0);
    Draw_Sprite(n, c.index, 0, 0, 1, 1);
    EXPECT_EQ(At(0, 0), c.shown) << c.index;
  }
}

TEST_F(GraphicsSprites, StripsHoldAtMost640PixelsOfCellsPerRow) {
  std::vector<CBitmap24> subs;
  for (int32_t i = 0; i < 5; ++i) subs.push_back(Dot(300, 1, 0, 0, 0x20 + i));
  int32_t n = AddSprite({.images = subs, .transparent = false});
  TSurfaceImage* img = SpriteImage(n);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->cellsPerRow, 2);
  ASSERT_TRUE(img->surface);
  EXPECT_EQ(img->surface->Width(), 600);
  EXPECT_EQ(img->surface->Height(), 3);
  Draw_Sprite(n, 4, 0, 0, 1, 1);
  EXPECT_EQ(At(0, 0), 0x24u);
}

TEST_F(GraphicsSprites, ScaleMovesTheOriginAndZeroDrawsNothing) {
  CBitmap24 sub(2, 2, 0x0000FF);
  sub.SetPixel(0, 1, 0xFF00FF);  // the key: bottom-left
  int32_t n = AddSprite({.images = {sub}, .xOrigin = 1, .yOrigin = 1});
  Draw_Sprite(n, 0, 6, 4, 2, 1);
  // Origin (1 * 2, 1 * 2) from (6, 4): the 4 x 4 picture starts at (4, 2).
  EXPECT_EQ(Row(2, 0x0000FF), "....####........");
  EXPECT_EQ(Row(4, 0x0000FF), "......##........");
  Display_Clear(0);
  Draw_Sprite(n, 0, 6, 4, 0, 1);
  Draw_Sprite(n, 0, 6, 4, -1, 1);
  EXPECT_EQ(Row(2, 0x0000FF), "................");
  Draw_SpriteStretched(n, 0, 0, 0, 4, 2, 1);  // x scale 2, y scale 1, origin (2, 1)
  EXPECT_EQ(Row(0, 0x0000FF), "##..............");
}

TEST_F(GraphicsSprites, AlphaBlendsEveryChannelWithTiesToEven) {
  CBitmap24 sub(2, 1, Color_Make(200, 100, 3));
  int32_t n = AddSprite({.images = {sub}, .transparent = false});
  Display_Clear(Color_Make(100, 0, 0));
  Draw_Sprite(n, 0, 0, 0, 1, 0.5);              // a = 128
  EXPECT_EQ(At(0, 0), Color_Make(150, 50, 2));  // 1.5 rounds to 2
  Draw_Sprite(n, 0, 4, 0, 1, 7);                // clamped to 1 blends to the source... through the slow path
  EXPECT_EQ(At(4, 0), Color_Make(200, 100, 3));
  Display_Clear(Color_Make(100, 0, 0));
  Draw_Sprite(n, 0, 0, 0, 1, -3);  // clamped to 0: nothing changes
  EXPECT_EQ(At(0, 0), Color_Make(100, 0, 0));
  // Transparent pixels are skipped in the blend too.
  CBitmap24 t = Dot(2, 2, 1, 0, Color_Make(0, 0, 200));
  int32_t m = AddSprite({.images = {t}});
  Draw_Sprite(m, 0, 0, 0, 1, 0.25);
  EXPECT_EQ(At(0, 0), Color_Make(100, 0, 0));
  EXPECT_EQ(At(1, 0), Color_Make(75, 0, 50));
}

TEST_F(GraphicsSprites, TilingStartsAtTheNegativeRemainder) {
  int32_t n = AddBackground(CBitmap24(4, 2, 0x0000FF));
  // x = 6 with tiles 4 wide over 0..16: the first column starts at -2.
  Display_Clear(0);
  Draw_BackgroundTiled(n, 6, 0, TRect{0, 0, 16, 8}, true, false, 1, 1);
  EXPECT_EQ(Row(0, 0x0000FF), "################");
  EXPECT_EQ(Row(2, 0x0000FF), "................");
  // Without horizontal repeat one column at x only.
  Display_Clear(0);
  Draw_BackgroundTiled(n, 6, 3, TRect{0, 0, 16, 8}, false, true, 1, 1);
  EXPECT_EQ(Row(0, 0x0000FF), "......####......");
  EXPECT_EQ(Row(7, 0x0000FF), "......####......");
  // A stripe pattern shows where columns begin: x = 10, tiles 32 wide
  // over 0..640 start at -22.
  CBitmap24 marked(32, 1, 0xFF0000);
  marked.SetPixel(0, 0, 0x0000FF);
  int32_t m = AddBackground(marked);
  Display_SetBufferSize(100, 1);
  Draw_BackgroundTiled(m, 10, 0, TRect{0, 0, 640, 1}, true, true, 1, 1);
  EXPECT_EQ(At(10, 0), 0x0000FFu);
  EXPECT_EQ(At(42, 0), 0x0000FFu);
  EXPECT_EQ(At(9, 0), 0xFF0000u);
}

TEST_F(GraphicsSprites, ViewOffsetAndPortClipApply) {
  int32_t n = AddBackground(CBitmap24(4, 4, 0x0000FF));
  Display_SetRegion(0, 8, 0, 4, 8, 100, 0);  // port x 8..12 shows room x 100..104
  Display_SelectRegion(0);
  Draw_Background(n, 102, 0, 1, 1);
  EXPECT_EQ(Row(0, 0x0000FF), "..........##....");
  Draw_BackgroundPart(n, 0, 0, 1, 1, 100, 6, 2, 2, 1);  // a 1 x 1 part doubled
  EXPECT_EQ(Row(6, 0x0000FF), "........##......");
  EXPECT_EQ(Row(7, 0x0000FF), "........##......");
}

TEST_F(GraphicsSprites, LoadOnUseImagesLiveInATemporaryFileUntilDrawn) {
  int32_t n = AddSprite({.images = {Dot(2, 2, 1, 0, 0x0000FF)}, .loadOnUse = true});
  TSurfaceImage* img = SpriteImage(n);
  ASSERT_NE(img, nullptr);
  EXPECT_FALSE(img->ready);
  EXPECT_FALSE(img->strip);
  ASSERT_FALSE(img->tempFile.empty());
  EXPECT_TRUE(std::filesystem::exists(img->tempFile));
  Draw_Sprite(n, 0, 0, 0, 1, 1);
  EXPECT_TRUE(img->ready);
  EXPECT_EQ(At(1, 0), 0x0000FFu);
  EXPECT_EQ(At(0, 0), 0u);
  Images_DiscardLoadOnUse();
  EXPECT_FALSE(img->ready);
  // A missing file is reported and nothing is drawn.
  std::string file = img->tempFile;
  std::filesystem::remove(file);
  Display_Clear(0);
  Draw_Sprite(n, 0, 0, 0, 1, 1);
  EXPECT_EQ(At(1, 0), 0u);
  ASSERT_FALSE(Reported().empty());
  EXPECT_EQ(Reported().back().message, "Failed to restore sprite from file " + file);
}

TEST_F(GraphicsSprites, AddingReplacingAndDeletingFromFiles) {
  CBitmap24 pic(6, 2, kKey);
  pic.SetPixel(1, 0, 0x0000FF);
  pic.SetPixel(5, 1, 0xFF0000);
  std::string png = WritePicture("strip.png", Picture_EncodePng(pic));
  int32_t before = Sprites.Count();
  EXPECT_EQ(Sprites_AddFromFile(TempDir_Path() + "/missing.png", 1, true, true, true, false, 0, 0), -1);
  EXPECT_EQ(Sprites.Count(), before);
  int32_t a = Sprites_AddFromFile(png, 3, true, true, true, false, 1, 0);
  int32_t b = Sprites_AddFromFile(png, 0, true, false, true, false, 0, 0);
  ASSERT_EQ(a, before);
  ASSERT_EQ(b, before + 1);
  EXPECT_EQ(Sprites.Name(a), "__newsprite" + std::to_string(a));
  EXPECT_EQ(Sprites.Name(b), "__newsprite" + std::to_string(b));
  const CSprite* s = Sprites.Get(a);
  EXPECT_EQ(s->Count(), 3);
  EXPECT_EQ(s->width, 2);
  EXPECT_EQ(s->xOrigin, 1);
  // The box joins the sub-images' boxes: (1, 0) and (1, 1).
  EXPECT_EQ(s->bboxLeft, 1);
  EXPECT_EQ(s->bboxTop, 0);
  EXPECT_EQ(s->bboxRight, 1);
  EXPECT_EQ(s->bboxBottom, 1);
  EXPECT_EQ(Sprites.Get(b)->Count(), 1);
  EXPECT_EQ(Sprites.Get(b)->bboxRight, 5);  // not transparent: the full image
  Draw_Sprite(a, 2, 1, 0, 1, 1);
  EXPECT_EQ(At(1, 1), 0xFF0000u);
  EXPECT_EQ(At(0, 1), 0u);
  // Replacing keeps the number; a failure leaves the sprite as it was.
  EXPECT_FALSE(Sprites_ReplaceFromFile(a, "nothing.bmp", 1, true, true, true, false, 0, 0));
  EXPECT_EQ(Sprites.Get(a)->Count(), 3);
  EXPECT_TRUE(Sprites_ReplaceFromFile(a, png, 1, true, true, true, false, 0, 0));
  EXPECT_EQ(Sprites.Get(a)->width, 6);
  EXPECT_TRUE(Sprites_Delete(a));
  EXPECT_FALSE(Sprites_Delete(a));
  EXPECT_EQ(Sprites.Count(), before + 2);
  EXPECT_EQ(Sprites.Name(a), "<undefined>");
  EXPECT_EQ(SpriteImage(a), nullptr);
  // Backgrounds likewise.
  int32_t g = Backgrounds_AddFromFile(png, false, true, false);
  ASSERT_GE(g, 0);
  EXPECT_EQ(Backgrounds.Name(g), "__newbackground" + std::to_string(g));
  EXPECT_EQ(Backgrounds.Get(g)->width, 6);
  EXPECT_EQ(Backgrounds_AddFromFile("missing.gif", false, true, false), -1);
  EXPECT_TRUE(Backgrounds_Delete(g));
  EXPECT_EQ(Backgrounds.Name(g), "<undefined>");
}

TEST_F(GraphicsSprites, BitmapFilesOfOtherDepthsAreReadToo) {
  // An 8-bit bitmap file with a two-colour palette, 2 x 1.
  std::vector<uint8_t> b(54 + 8 + 4, 0);
  b[0] = 'B', b[1] = 'M', b[10] = 62, b[14] = 40, b[18] = 2, b[22] = 1, b[26] = 1, b[28] = 8, b[46] = 2;
  b[54] = 0x30, b[55] = 0x20, b[56] = 0x10;  // entry 0: blue 0x30, green 0x20, red 0x10
  b[58] = 0xFF;                              // entry 1: blue
  b[62] = 0, b[63] = 1;
  std::string path = WritePicture("eight.BMP", b);
  int32_t n = Backgrounds_AddFromFile(path, false, true, false);
  ASSERT_GE(n, 0);
  CBitmap24 copy = BackgroundImage_Copy(n);
  ASSERT_EQ(copy.Width(), 2);
  EXPECT_EQ(copy.Pixel(0, 0), Color_Make(0x10, 0x20, 0x30));
  EXPECT_EQ(copy.Pixel(1, 0), Color_Make(0, 0, 0xFF));
}

TEST_F(GraphicsSprites, SpritesOfImpossibleSizeAreNotDrawable) {
  auto s = std::make_unique<CSprite>();
  s->width = 1 << 20;
  s->height = 1 << 20;
  s->images.push_back(Bitmap24_EncodeStream(CBitmap24(1, 1)));
  Sprites.Resize(1);
  Sprites.items[0] = std::move(s);
  EXPECT_EQ(SpriteImage(0), nullptr);
  Draw_Sprite(0, 0, 0, 0, 1, 1);
  Draw_Sprite(57, 0, 0, 0, 1, 1);
  Draw_Sprite(-1, 0, 0, 0, 1, 1);
}
