// The image functions of game code: sprites and backgrounds drawn in every
// way, text in a sprite font, saving the screen as a bitmap file, redrawing
// and refreshing the screen, the cursor and gamma, and the tiles of the
// current room.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "Code_Fixture.h"
#include "Files/Functions/Function_Graphics.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_SpriteFont.h"
#include "Files/Graphics/Room_Draw.h"
#include "Files/Platform/Platform_Color.h"
#include "Files/Platform/Platform_File.h"
#include "Files/Platform/Platform_Main.h"
#include "Files/Run/Run_Variables.h"
#include "Files/World/Background_Main.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Room_Main.h"
#include "Golden_Image.h"
#include "Sprite_Fixture.h"
#include "TestGame.h"

namespace {
constexpr uint32_t kKey = 0x00FF00;    // green: the transparent colour of the test images
constexpr uint32_t kPaper = 0xFFFFFF;  // the back buffer before drawing
constexpr uint32_t kInk = 0x000000;

// Letters of three by five pixels, 'A' to 'Z'.
const char* const kGlyphs[26][5] = {
    {".#.", "#.#", "###", "#.#", "#.#"}, {"##.", "#.#", "##.", "#.#", "##."},
    {".##", "#..", "#..", "#..", ".##"}, {"##.", "#.#", "#.#", "#.#", "##."},
    {"###", "#..", "##.", "#..", "###"}, {"###", "#..", "##.", "#..", "#.."},
    {".##", "#..", "#.#", "#.#", ".##"}, {"#.#", "#.#", "###", "#.#", "#.#"},
    {"###", ".#.", ".#.", ".#.", "###"}, {"..#", "..#", "..#", "#.#", ".#."},
    {"#.#", "#.#", "##.", "#.#", "#.#"}, {"#..", "#..", "#..", "#..", "###"},
    {"#.#", "###", "###", "#.#", "#.#"}, {"##.", "#.#", "#.#", "#.#", "#.#"},
    {".#.", "#.#", "#.#", "#.#", ".#."}, {"##.", "#.#", "##.", "#..", "#.."},
    {".#.", "#.#", "#.#", "##.", ".##"}, {"##.", "#.#", "##.", "#.#", "#.#"},
    {".##", "#..", ".#.", "..#", "##."}, {"###", ".#.", ".#.", ".#.", ".#."},
    {"#.#", "#.#", "#.#", "#.#", "###"}, {"#.#", "#.#", "#.#", "#.#", ".#."},
    {"#.#", "#.#", "###", "###", "#.#"}, {"#.#", "#.#", ".#.", "#.#", "#.#"},
    {"#.#", "#.#", ".#.", ".#.", ".#."}, {"###", "..#", ".#.", "#..", "###"},
};

// One letter in a cell of 4 x 6: the glyph at the top left, the rest in the key.
CBitmap24 Letter(int i) {
  CBitmap24 bm(4, 6, kKey);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x)
      if (kGlyphs[i][y][x] == '#') bm.SetPixel(x, y, kInk);
  return bm;
}

class GraphicsImageFunctions : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    Functions_RegisterAll();
    ASSERT_TRUE(Display_Initialise());
    Buffer(64, 48);
  }
  void TearDown() override {
    Display_Shutdown();
    SecureMode = false;
    CodeTest::TearDown();
  }

  // A fresh back buffer of that size in the paper colour, region -1 current.
  static void Buffer(int32_t w, int32_t h) {
    Display_SetBufferSize(w, h);
    Display_ResetRegions();
    Display_SetRegion(kRegionFirst, 0, 0, w, h, 0, 0);
    Display_SelectRegion(kRegionFirst);
    Display_Clear(kPaper);
  }

  static int32_t AddBackground(const CBitmap24& bm, bool transparent = false) {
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

  static int32_t AddFont() {
    std::vector<CBitmap24> letters;
    for (int i = 0; i < 26; ++i) letters.push_back(Letter(i));
    return AddSprite({.images = letters});
  }

  // A current room of that size without instances, and a back buffer to match.
  static CRoomState& EnterRoom(int32_t w, int32_t h) {
    Rooms.Resize(1);
    Rooms.items[0] = std::make_unique<CRoom>();
    Rooms.names[0] = "rm";
    auto state = std::make_unique<CRoomState>();
    state->width = w;
    state->height = h;
    state->backgroundColor = int32_t(kPaper);
    Room_SetState(0, std::move(state));
    EXPECT_TRUE(Room_MakeCurrent(0));
    Buffer(w, h);
    return *Room_Current();
  }

  void Do(const std::string& program) {
    ASSERT_TRUE(Run(program).ok) << program << ": " << Run(program).error;
  }
  double Real(const std::string& expression) { return Value(expression).real; }
  static uint32_t At(int32_t x, int32_t y) { return Display.back.ColorAt(x, y); }

  // The messages reported since the last call, joined by "|".
  static std::string Messages() {
    std::string out;
    for (const TReported& r : Reported()) out += (out.empty() ? "" : "|") + r.message;
    Reported().clear();
    return out;
  }
};

// ---- images ----

TEST_F(GraphicsImageFunctions, MissingImagesAreReportedAndDrawNothing) {
  int32_t spr = AddSprite({.images = {CBitmap24(2, 2, 0x0000FF)}, .transparent = false});
  const char* const calls[] = {
      "draw_sprite(9, 0, 0, 0)",
      "draw_sprite_scaled(9, 0, 0, 0, 1)",
      "draw_sprite_stretched(9, 0, 0, 0, 4, 4)",
      "draw_sprite_transparent(9, 0, 0, 0, 1, 1)",
      "draw_sprite_tiled(9, 0, 0, 0)",
  };
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    Do(call);
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_FALSE(Reported()[0].fatal);
    EXPECT_EQ(Messages(), "Trying to draw non-existing sprite number: 9");
  }
  const char* const backgroundCalls[] = {
      "draw_background(-2, 0, 0)",
      "draw_background_scaled(-2, 0, 0, 1)",
      "draw_background_stretched(-2, 0, 0, 4, 4)",
      "draw_background_transparent(-2, 0, 0, 1, 1)",
      "draw_background_tiled(-2, 0, 0)",
  };
  for (const char* call : backgroundCalls) {
    SCOPED_TRACE(call);
    Do(call);
    EXPECT_EQ(Messages(), "Trying to draw non-existing background number: -2");
  }
  Do("draw_text_sprite(0, 0, 'A', -1, -1, 4, 'A', 1)");
  EXPECT_EQ(Messages(), "Trying to draw text using non-existing sprite number: 4");
  // A sprite that exists is drawn without a word.
  Do("draw_sprite(" + std::to_string(spr) + ", 0, 0, 0)");
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(At(0, 0), 0x0000FFu);
  EXPECT_EQ(At(2, 0), kPaper);
}

TEST_F(GraphicsImageFunctions, NegativeSubImageIsTheCallersImageIndex) {
  const uint32_t colours[4] = {0x0000FF, 0x00FFFF, 0xFF0000, 0xFF00FF};
  std::vector<CBitmap24> subs;
  for (uint32_t c : colours) subs.emplace_back(2, 2, c);
  int32_t spr = AddSprite({.images = subs, .transparent = false});
  struct TCase {
    double imageIndex;
    const char* img;
    uint32_t colour;
  };
  const TCase cases[] = {
      {2, "-1", colours[2]}, {2.4, "-1", colours[2]}, {3, "-5", colours[3]},   {2, "1", colours[1]},
      {0, "-1", colours[0]}, {2, "5", colours[1]},    {1, "-0.4", colours[0]},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("image_index ") + std::to_string(c.imageIndex) + ", img " + c.img);
    self->imageIndex = c.imageIndex;
    Display_Clear(kPaper);
    Do("draw_sprite(" + std::to_string(spr) + ", " + c.img + ", 3, 3)");
    EXPECT_EQ(At(3, 3), c.colour);
    EXPECT_EQ(At(5, 3), kPaper);
  }
}

// A 4 x 4 sprite whose pixels tell which way up it is, with a transparent
// corner, and a 6 x 4 background of stripes.
void ImageScene(int32_t& spr, int32_t& bg) {
  CBitmap24 a(4, 4, 0x0000FF), b(4, 4, 0xFF0000);
  for (CBitmap24* s : {&a, &b}) {
    s->SetPixel(0, 3, kKey);  // the key
    s->SetPixel(1, 3, kKey);
    s->SetPixel(3, 0, 0x000000);
    s->SetPixel(0, 0, 0x00FFFF);
  }
  bg = -1;
  spr = AddSprite({.images = {a, b}});
  CBitmap24 stripes(6, 4, 0);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) stripes.SetPixel(x, y, x % 2 ? 0x00C0FF : 0x804000);
  stripes.SetPixel(5, 3, 0x202020);
  auto back = std::make_unique<CBackground>();
  back->width = 6;
  back->height = 4;
  back->hasImage = true;
  back->image = Bitmap24_EncodeStream(stripes);
  bg = Backgrounds.Count();
  Backgrounds.Resize(bg + 1);
  Backgrounds.items[bg] = std::move(back);
}

TEST_F(GraphicsImageFunctions, EveryWayOfDrawingAnImage) {
  int32_t spr = 0, bg = 0;
  ImageScene(spr, bg);
  Buffer(64, 32);
  const std::string s = std::to_string(spr), b = std::to_string(bg);
  Do("draw_sprite(" + s +
     ", 0, 1, 1);"
     "draw_sprite_scaled(" +
     s +
     ", 1, 7, 1, 2);"
     "draw_sprite_stretched(" +
     s +
     ", 0, 17, 1, 12, 5);"
     "draw_sprite_transparent(" +
     s +
     ", 1, 31, 1, 2, 0.5);"
     "draw_sprite_transparent(" +
     s +
     ", 0, 41, 1, 1.5, 1);"
     "draw_background(" +
     b +
     ", 1, 14);"
     "draw_background_scaled(" +
     b +
     ", 9, 14, 2);"
     "draw_background_stretched(" +
     b +
     ", 23, 14, 9, 7);"
     "draw_background_transparent(" +
     b +
     ", 35, 14, 2, 0.25);"
     "draw_background_scaled(" +
     b +
     ", 50, 14, 0);"
     "draw_sprite_stretched(" +
     s + ", 0, 50, 20, 0, 4);");
  EXPECT_EQ(Messages(), "");
  golden::ExpectMatches(Display.back, "images/every_way");
}

TEST_F(GraphicsImageFunctions, TiledImagesCoverTheWholeRoom) {
  int32_t spr = 0, bg = 0;
  ImageScene(spr, bg);
  EnterRoom(23, 13);
  Do("draw_background_tiled(" + std::to_string(bg) +
     ", 3, -1);"
     "draw_sprite_tiled(" +
     std::to_string(spr) + ", 1, 2, 2)");
  golden::ExpectMatches(Display.back, "images/tiled");
  // In a view the room area still bounds the tiling: nothing left of the
  // room's left edge is drawn into the port.
  Buffer(23, 13);
  Display_SetRegion(0, 4, 0, 19, 13, -4, 0);
  Display_SelectRegion(0);
  Do("draw_background_tiled(" + std::to_string(bg) + ", 0, 0)");
  // Room x 0 lands at buffer x 8; the port begins at 4.
  for (int32_t y = 0; y < 13; ++y) {
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(At(x, y), kPaper) << x << ", " << y;
    EXPECT_EQ(At(8, y), 0x804000u) << y;
    EXPECT_EQ(At(9, y), 0x00C0FFu) << y;
  }
}

// ---- sprite fonts ----

TEST_F(GraphicsImageFunctions, SpriteFontLinesWrapAfterTheLastSpace) {
  struct TCase {
    const char* text;
    int64_t perLine;
    std::vector<std::string> lines;
  };
  const TCase cases[] = {
      {"", 10, {""}},
      {"ab cd", 3, {"ab ", "cd"}},
      {"ab cd", 5, {"ab cd"}},
      {"abcdef", 2, {"abcdef"}},
      {"one two three", 9, {"one two ", "three"}},
      {"ab cd ef", 0, {"ab ", "cd ", "ef"}},
      {"a  b", 1, {"a ", " ", "b"}},
      {"ab cdefgh ij", 4, {"ab ", "cdefgh ", "ij"}},
      {"a\r\nb\rc", 100, {"a", "", "b", "c"}},
      {"xy zw\nuv", 3, {"xy ", "zw", "uv"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SpriteFont_Lines(c.text, c.perLine), c.lines);
  }
  // At most 1000 lines: the rest of the text is left out.
  std::vector<std::string> many = SpriteFont_Lines(std::string(1500, '\n') + "z", 10);
  EXPECT_EQ(many.size(), kSpriteFontMaxLines);
  EXPECT_EQ(many.back(), "");
  std::vector<std::string> words = SpriteFont_Lines(std::string(3000, ' '), 0);
  EXPECT_EQ(words.size(), kSpriteFontMaxLines);
}

TEST_F(GraphicsImageFunctions, SpriteFontTextWrapsAndAligns) {
  int32_t font = AddFont();
  const std::string f = std::to_string(font);
  Buffer(96, 72);
  // Left: 10 characters a line; a "#" breaks the line; lower case and
  // spaces draw nothing but take their room.
  Do("draw_text_sprite(2, 2, 'THE QUICK BROWN FOX#JUMPS over IT', -1, 40, " + f + ", 'A', 1)");
  // Twice the size with a line distance of 13, three characters a line.
  Do("draw_text_sprite(50, 2, 'BIG TEXT', 13, 24, " + f + ", 65, 2)");
  Do("font_align = 1; draw_text_sprite(48, 34, 'CENTRED TEXT IN LINES', 8, 44, " + f + ", 'ABC', 1)");
  Do("font_align = 2; draw_text_sprite(94, 56, 'RIGHT SIDE#UP', -1, -1, " + f + ", 'A', 1)");
  // firstchar 66: 'A' has no sub-image and only moves the pen.
  Do("font_align = 0; draw_text_sprite(2, 64, 'ABBA', -1, -1, " + f + ", 66, 1)");
  EXPECT_EQ(Messages(), "");
  golden::ExpectMatches(Display.back, "sprite_font/wrap_and_align");
}

TEST_F(GraphicsImageFunctions, SpriteFontPositionsFollowTheRules) {
  // A font of two 3 x 2 solid characters, 'A' red and 'B' blue.
  int32_t font =
      AddSprite({.images = {CBitmap24(3, 2, 0x0000FF), CBitmap24(3, 2, 0xFF0000)}, .transparent = false});
  const std::string f = std::to_string(font);
  // Centred: a line of 5 characters of width 3 starts round(7.5) = 8 to the left.
  Do("font_align = 1; draw_text_sprite(20, 0, 'AAAAB', -1, -1, " + f + ", 'A', 1)");
  EXPECT_EQ(At(11, 0), kPaper);
  EXPECT_EQ(At(12, 0), 0x0000FFu);
  EXPECT_EQ(At(24, 1), 0xFF0000u);
  EXPECT_EQ(At(27, 0), kPaper);
  // Right: the line ends at x; an empty first character string means 0.
  Display_Clear(kPaper);
  Do("font_align = 2; draw_text_sprite(20, 3, chr(1) + chr(0), 5, -1, " + f + ", '', 1)");
  EXPECT_EQ(At(13, 3), kPaper);
  EXPECT_EQ(At(14, 3), 0xFF0000u);
  EXPECT_EQ(At(17, 3), 0x0000FFu);
  EXPECT_EQ(At(20, 3), kPaper);
  // A text that is a number is written out first.
  Display_Clear(kPaper);
  Do("font_align = 0; draw_text_sprite(0, 0, 10.5, -1, -1, " + f + ", 48, 1)");
  // "10.50": '1' is sub-image 1, '0' sub-image 0, '.' and '5' nothing.
  const uint32_t expected[] = {0xFF0000u, 0x0000FFu, kPaper, kPaper, 0x0000FFu};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(3 * i + 1, 0), expected[i]) << i;
  EXPECT_EQ(Messages(), "");
}

// ---- the screen ----

TEST_F(GraphicsImageFunctions, ScreenSavePartWritesTheBackBufferPixels) {
  TScratchDir dir;
  Buffer(8, 6);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 8; ++x) Display.back.Row(y)[x] = Color_ToPixel(uint32_t(0x010203 * (x + 8 * y)));
  // A view does not move the saved rectangle: it is in back-buffer pixels.
  Display_SetRegion(0, 2, 2, 4, 4, 100, 100);
  Display_SelectRegion(0);
  const std::string part = dir / "part.bmp", whole = dir / "whole.bmp", outside = dir / "out.bmp";
  Do("screen_save_part('" + part + "', 2, 1, 6, 4)");
  Do("screen_save('" + whole + "')");
  Do("screen_save_part('" + outside + "', 6, 4, 10, 7)");
  EXPECT_EQ(Messages(), "");
  struct TCase {
    std::string file;
    int32_t left, top, w, h;
  };
  for (const TCase& c : {TCase{part, 2, 1, 4, 3}, TCase{whole, 0, 0, 8, 6}, TCase{outside, 6, 4, 4, 3}}) {
    SCOPED_TRACE(c.file);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(File_ReadAll(c.file, bytes));
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[28], 24);  // bits per pixel
    std::unique_ptr<CBitmap24> bm = Bitmap24_Decode(bytes.data(), bytes.size());
    ASSERT_TRUE(bm);
    ASSERT_EQ(bm->Width(), c.w);
    ASSERT_EQ(bm->Height(), c.h);
    for (int32_t y = 0; y < c.h; ++y)
      for (int32_t x = 0; x < c.w; ++x) {
        int32_t bx = c.left + x, by = c.top + y;
        uint32_t want = bx < 8 && by < 6 ? 0x010203u * uint32_t(bx + 8 * by) : 0;
        EXPECT_EQ(bm->Pixel(x, y), want) << x << ", " << y;
      }
  }
}

TEST_F(GraphicsImageFunctions, ScreenSaveRefusals) {
  TScratchDir dir;
  Do("screen_save('')");
  EXPECT_EQ(Messages(), "Trying to save screen to empty image file name.");
  Do("screen_save_part('', 0, 0, 4, 4)");
  EXPECT_EQ(Messages(), "Trying to save screen to empty image file name.");
  // Secure mode keeps the picture in the game's folder, as every writing function does.
  SecureMode = true;
  const std::string name = dir / "refused.bmp";
  Do("screen_save('" + name + "')");
  EXPECT_EQ(Messages(), "In secure mode you cannot save screen to file " + name);
  EXPECT_FALSE(File_Exists(name));
  SecureMode = false;
  // A rectangle larger than any image we hold writes nothing rather than
  // exhausting memory.
  Do("screen_save_part('" + name + "', -1000000000, -1000000000, 1000000000, 1000000000)");
  EXPECT_FALSE(File_Exists(name));
  // Inverted rectangles give a single pixel.
  Do("screen_save_part('" + name + "', 5, 5, 2, 2)");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(File_ReadAll(name, bytes));
  std::unique_ptr<CBitmap24> bm = Bitmap24_Decode(bytes.data(), bytes.size());
  ASSERT_TRUE(bm);
  EXPECT_EQ(bm->Width(), 1);
  EXPECT_EQ(bm->Height(), 1);
  EXPECT_EQ(bm->Pixel(0, 0), kPaper);
}

TEST_F(GraphicsImageFunctions, RedrawDrawsTheRoomAndKeepsTheTransition) {
  CRoomState& room = EnterRoom(10, 8);
  room.backgroundColor = 0x123456;
  GameValues.transitionKind = 3;
  GameValues.transitionTime = 0;
  GameValues.transitionSteps = 4;
  Display.screen.Fill(0);
  const int64_t before = Display.framesPresented;
  Do("screen_redraw()");
  EXPECT_EQ(Display.back.ColorAt(9, 7), 0x123456u);
  // The transition showed its steps and ended on the new frame.
  EXPECT_GT(Display.framesPresented, before + 1);
  EXPECT_EQ(Display.screen.ColorAt(9, 7), 0x123456u);
  EXPECT_EQ(GameValues.transitionKind, 3);
  // A refresh shows the back buffer as it is, in one frame, without drawing the room.
  Display.back.FillRect(TRect{0, 0, 2, 2}, 0x0000FF);
  const int64_t frames = Display.framesPresented;
  Do("screen_refresh()");
  EXPECT_EQ(Display.framesPresented, frames + 1);
  EXPECT_EQ(Display.screen.ColorAt(1, 1), 0x0000FFu);
  EXPECT_EQ(Display.screen.ColorAt(2, 2), 0x123456u);
}

TEST_F(GraphicsImageFunctions, CursorShapeAndShowCursor) {
  struct TCase {
    const char* program;
    int32_t shape;
    bool shown;
  };
  const TCase cases[] = {
      {"set_cursor(-1)", -1, false},       {"set_cursor(cr_hourglass)", -11, true},
      {"set_cursor(-1)", -1, false},       {"show_cursor = true; screen_refresh()", 0, true},
      {"set_cursor(-3.4)", -3, true},      {"show_cursor = false; screen_refresh()", -1, false},
      {"set_cursor(cr_default)", 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.program);
    Do(c.program);
    EXPECT_EQ(Platform().CursorShape(), c.shape);
    EXPECT_EQ(Real("show_cursor"), c.shown ? 1 : 0);
  }
}

TEST_F(GraphicsImageFunctions, GammaRamps) {
  uint16_t ramp[256];
  struct TCase {
    double value;
    uint16_t at0, at128, at255;
  };
  const TCase cases[] = {
      {0, 0, 32896, 65535},
      {-1, 0, 0, 0},
      {1, 65535, 65535, 65535},
      {0.5, 32768, 49216, 65535},
      {-0.5, 0, 16448, 32768},
      {7, 65535, 65535, 65535},
      {-3, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.value);
    Display_GammaRamp(c.value, ramp);
    EXPECT_EQ(ramp[0], c.at0);
    EXPECT_EQ(ramp[128], c.at128);
    EXPECT_EQ(ramp[255], c.at255);
  }
  // Outside exclusive mode the call changes nothing and reports nothing.
  Do("screen_gamma(0.5, 0, -0.5)");
  EXPECT_EQ(Messages(), "");
}

// ---- tiles ----

class GraphicsTileFunctions : public GraphicsImageFunctions {
 protected:
  void SetUp() override {
    GraphicsImageFunctions::SetUp();
    red = AddBackground(CBitmap24(20, 20, 0x0000FF));
    blue = AddBackground(CBitmap24(20, 20, 0xFF0000));
    EnterRoom(40, 30);
    LastTileId = 10000000;
  }
  int32_t red = -1, blue = -1;
  // Adds a tile by game code and returns its id.
  int32_t Add(int32_t bg, double x, double y, double depth, int32_t w = 16, int32_t h = 8) {
    return int32_t(Real("tile_add(" + std::to_string(bg) + ", 1, 2, " + std::to_string(w) + ", " +
                        std::to_string(h) + ", " + Num(x) + ", " + Num(y) + ", " + Num(depth) + ")"));
  }
  static std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
};

TEST_F(GraphicsTileFunctions, GettersSettersAndMessages) {
  const int32_t id = Add(red, 10, 20, 5);
  EXPECT_EQ(id, 10000001);
  EXPECT_EQ(LastTileId, 10000001);
  EXPECT_EQ(Add(blue, 0, 0, 0), 10000002);
  const std::string t = std::to_string(id);
  struct TCase {
    std::string code;
    double result;
    const char* message;
  };
  const TCase cases[] = {
      {"tile_get_x(" + t + ")", 10, ""},
      {"tile_get_y(" + t + ")", 20, ""},
      {"tile_get_left(" + t + ")", 1, ""},
      {"tile_get_top(" + t + ")", 2, ""},
      {"tile_get_width(" + t + ")", 16, ""},
      {"tile_get_height(" + t + ")", 8, ""},
      {"tile_get_depth(" + t + ")", 5, ""},
      {"tile_get_visible(" + t + ")", 1, ""},
      {"tile_get_xscale(" + t + ")", 1, ""},
      {"tile_get_yscale(" + t + ")", 1, ""},
      {"tile_get_alpha(" + t + ")", 1, ""},
      {"tile_get_background(" + t + ")", double(red), ""},
      {"tile_exists(" + t + ")", 1, ""},
      {"tile_set_position(" + t + ", 3.5, -2); tile_get_x(" + t + ") * 100 + tile_get_y(" + t + ")", 348, ""},
      {"tile_set_region(" + t + ", 4, 5, 6.5, 7); tile_get_left(" + t + ") + tile_get_top(" + t +
           ") * 10 + tile_get_width(" + t + ") * 100 + tile_get_height(" + t + ") * 1000",
       7654, ""},
      {"tile_set_depth(" + t + ", -7.5); tile_get_depth(" + t + ")", -7.5, ""},
      {"tile_set_scale(" + t + ", 2, 0.5); tile_get_xscale(" + t + ") * 10 + tile_get_yscale(" + t + ")",
       20.5, ""},
      {"tile_set_alpha(" + t + ", 0.25); tile_get_alpha(" + t + ")", 0.25, ""},
      {"tile_set_visible(" + t + ", 0.4); tile_get_visible(" + t + ")", 0, ""},
      {"tile_set_visible(" + t + ", 0.5); tile_get_visible(" + t + ")", 1, ""},
      {"tile_set_background(" + t + ", " + std::to_string(blue) + "); tile_get_background(" + t + ")",
       double(blue), ""},
      {"tile_set_background(" + t + ", 7); tile_get_background(" + t + ")", double(blue),
       "Background does not exist."},
      {"tile_add(7, 0, 0, 1, 1, 0, 0, 0)", -1, "Background does not exist."},
      {"tile_get_x(99)", 0, "Tile does not exist."},
      {"tile_get_depth(10000003)", 0, "Tile does not exist."},
      {"tile_get_visible(99)", 0, "Tile does not exist."},
      {"tile_get_alpha(99)", 0, "Tile does not exist."},
      {"tile_get_background(99)", -1, "Tile does not exist."},
      {"tile_set_depth(99, 1)", 0, "Tile does not exist."},
      {"tile_set_background(99, 0)", 0, "Tile does not exist."},
      {"tile_delete(99)", 0, "Tile does not exist."},
      {"tile_exists(99)", 0, ""},
      {"tile_delete(" + t + "); tile_exists(" + t + ")", 0, ""},
      {"tile_get_x(" + t + ")", 0, "Tile does not exist."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.code);
    Messages();
    std::string program = c.code;
    size_t last = program.rfind(';');
    if (last != std::string::npos) {
      Do(program.substr(0, last));
      program = program.substr(last + 1);
    }
    EXPECT_DOUBLE_EQ(Real(program), c.result);
    EXPECT_EQ(Messages(), c.message);
  }
  // The failed add took no id.
  EXPECT_EQ(Add(red, 0, 0, 0), 10000003);
}

TEST_F(GraphicsTileFunctions, FindAndDeleteAtBoundaries) {
  // One tile at (10, 20) of 16 x 8, the point and the depth varied.
  struct TCase {
    double px, py;
    bool foreground;
    double depth;
    bool found, deleted;
  };
  const TCase cases[] = {
      {10, 20, false, 5, true, true},    {25.5, 27.5, false, 5, true, true},
      {26, 20, false, 5, false, true},   {10, 28, false, 5, false, true},
      {26, 28, false, 5, false, true},   {26.5, 28, false, 5, false, false},
      {9.5, 20, false, 5, false, false}, {10, 19.5, false, 5, false, false},
      {10, 20, true, 5, false, false},   {10, 20, true, -1, true, true},
      {10, 20, false, -1, false, false}, {10, 20, false, 0, true, true},
      {10, 20, true, 0, false, true},    {10, 20, true, -0.5, true, true},
      {10, 20, false, 0.5, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.px << ", " << c.py << " foreground " << c.foreground
                                    << " depth " << c.depth);
    Room_Current()->tiles.clear();
    const int32_t id = Add(red, 10, 20, c.depth);
    const std::string at = Num(c.px) + ", " + Num(c.py) + ", " + (c.foreground ? "1" : "0");
    EXPECT_EQ(Real("tile_find(" + at + ")"), c.found ? id : -1);
    Do("tile_delete_at(" + at + ")");
    EXPECT_EQ(Real("tile_exists(" + std::to_string(id) + ")"), c.deleted ? 0 : 1);
    EXPECT_EQ(Messages(), "");
  }
  // Finding uses the unscaled size; the first tile in the room's order wins;
  // deleting takes every tile at the point.
  Room_Current()->tiles.clear();
  const int32_t a = Add(red, 0, 0, 3), b = Add(blue, 4, 0, 3), c = Add(red, 30, 0, 3),
                d = Add(blue, 4, 0, -3);
  Do("tile_set_scale(" + std::to_string(a) + ", 3, 3)");
  EXPECT_EQ(Real("tile_find(18, 2, 0)"), b);
  EXPECT_EQ(Real("tile_find(5, 2, 0)"), a);
  EXPECT_EQ(Real("tile_find(5, 2, 1)"), d);
  EXPECT_EQ(Real("tile_find(50, 2, 0)"), -1);
  Do("tile_delete_at(8, 4, 0)");
  EXPECT_EQ(Room_Current()->tiles.size(), 2u);
  EXPECT_EQ(Room_Current()->tiles[0].id, c);
  EXPECT_EQ(Room_Current()->tiles[1].id, d);
}

TEST_F(GraphicsTileFunctions, RoomDrawingFollowsDepthChanges) {
  const int32_t r = Add(red, 2, 2, 10), b = Add(blue, 6, 6, 5);
  Room_Draw();
  EXPECT_EQ(At(8, 8), 0xFF0000u);  // blue is nearer
  EXPECT_EQ(At(3, 3), 0x0000FFu);
  Do("tile_set_depth(" + std::to_string(b) + ", 20)");
  Room_Draw();
  EXPECT_EQ(At(8, 8), 0x0000FFu);
  // Hidden, moved and deleted tiles show at once on the next frame.
  Do("tile_set_visible(" + std::to_string(r) + ", 0)");
  Room_Draw();
  EXPECT_EQ(At(8, 8), 0xFF0000u);
  Do("tile_set_position(" + std::to_string(b) + ", 20, 20); tile_delete(" + std::to_string(r) + ")");
  Room_Draw();
  EXPECT_EQ(At(8, 8), kPaper);
  EXPECT_EQ(At(21, 21), 0xFF0000u);
  // A tile added with equal depth goes over the older one.
  const int32_t c = Add(red, 20, 20, 20);
  Room_Draw();
  EXPECT_EQ(At(21, 21), 0x0000FFu);
  EXPECT_EQ(Real("tile_find(21, 21, 0)"), b);
  (void)c;
}

TEST_F(GraphicsTileFunctions, TileIdsBelongToTheCurrentRoom) {
  const int32_t id = Add(red, 0, 0, 0);
  // Another room becomes current: the tile is not there.
  Rooms.Resize(2);
  Rooms.items[1] = std::make_unique<CRoom>();
  Room_SetState(1, std::make_unique<CRoomState>());
  ASSERT_TRUE(Room_MakeCurrent(1));
  EXPECT_EQ(Real("tile_exists(" + std::to_string(id) + ")"), 0);
  EXPECT_EQ(Real("tile_get_x(" + std::to_string(id) + ")"), 0);
  EXPECT_EQ(Messages(), "Tile does not exist.");
  ASSERT_TRUE(Room_MakeCurrent(0));
  EXPECT_EQ(Real("tile_exists(" + std::to_string(id) + ")"), 1);
}
}  // namespace
