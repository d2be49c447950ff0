// The loading window: our own pictures and the game's, the bar's width for a
// percent, the caption, golden pictures under tests/unit/golden/windows/,
// and the platform calls that reach it (headless: the state is only
// recorded and echoed, no window is opened).
#include "Files/Windows/Forms_Load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Platform/Platform_Window.h"
#include "Golden_Image.h"
#include "Runner_Reset.h"

namespace {

// Fixture that calls Options_Reset before and after each test, because the tests write fields of
// the shared Options (own pictures, bar kind, exclusive flags) and each test must start from the
// defaults.
class LoadWindow : public ::testing::Test {
 protected:
  void SetUp() override { Options_Reset(); }
  void TearDown() override { Options_Reset(); }
  // Progress runs before Paint so that the picture shows the new percent and caption. The surface
  // is sized from setup's client size, so the golden picture covers exactly the window's client
  // area.
  static void Paint(TLoadForm& form, int percent, const std::string& caption, DDSurface& surface) {
    form.Progress(percent, caption);
    ASSERT_TRUE(surface.Create(form.setup.clientWidth, form.setup.clientHeight, false, 0, false));
    form.Paint(surface);
  }
  // The game's own pictures: a 200 x 60 picture and two bar pictures.
  static void OwnPictures() {
    // Columns 0..99 get one colour and 100..199 another, so a moved or stretched picture changes
    // the golden image.
    CBitmap24 image(200, 60);
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 200; ++x) image.SetPixel(x, y, x < 100 ? 0x00303090 : 0x00309030);
    CBitmap24 back(10, 4, 0x00808080);
    CBitmap24 front(5, 2, 0x0000C0FF);
    front.SetPixel(0, 0, 0x000000FF);
    Options.showOwnLoadingImage = true;
    Options.loadingImage = Bitmap24_EncodeStream(image);
    // Bar kind 2 draws the bar from backImage and frontImage, as the colour checks in the
    // OwnPictures test show.
    Options.progressBar = 2;
    Options.backImage = Bitmap24_EncodeStream(back);
    Options.frontImage = Bitmap24_EncodeStream(front);
  }
};

TEST_F(LoadWindow, DefaultPictures) {
  TLoadForm form;
  form.Setup(Options, false);
  EXPECT_EQ(form.setup.clientWidth, 332);
  EXPECT_EQ(form.setup.clientHeight, 92);
  EXPECT_FALSE(form.setup.border);
  EXPECT_EQ(form.setup.x, -1) << "centred";
  EXPECT_TRUE(form.BarVisible());
  EXPECT_FALSE(form.LabelVisible());
  // The empty bar keeps 24 pixels each side: 332 - 24 = 308, so it is 284 wide and 16 high, with
  // 16 pixels below it.
  EXPECT_EQ(form.EmptyRect(), (TRect{24, 60, 308, 76}));
  DDSurface surface;
  Paint(form, 0, "Loading", surface);
  // The full bar sits 2 pixels inside the empty bar's top and shares its bottom, so it is 14 high.
  // At 0% its right edge equals its left edge.
  EXPECT_EQ(form.FullRect(), (TRect{24, 62, 24, 76})) << "nothing filled at 0%";
  golden::ExpectMatches(surface, "windows/load_default_0");
  DDSurface at60;
  Paint(form, 60, "Compiling scripts", at60);
  golden::ExpectMatches(at60, "windows/load_default_60");
}

TEST_F(LoadWindow, BarWidthIsRoundedHalvesToEven) {
  TLoadForm form;
  form.Setup(Options, false);
  // The empty bar is 284 wide: p% fills round(p * 284 / 100).
  struct TCase {
    int percent;
    int32_t width;
  };
  // Worked values: 5% gives 14.2 and rounds to 14; 60% gives 170.4 and rounds to 170; 99% gives
  // 281.16 and rounds to 281. 25% and 50% divide exactly.
  const TCase cases[] = {{0, 0}, {5, 14}, {10, 28}, {25, 71}, {50, 142}, {60, 170}, {99, 281}, {100, 284}};
  for (const TCase& c : cases) {
    form.Progress(c.percent, "");
    TRect full = form.FullRect();
    EXPECT_EQ(full.right - full.left, c.width) << c.percent;
    // The height stays 14 at every percent; only the width follows the percent.
    EXPECT_EQ(full.bottom - full.top, 14);
  }
}

TEST_F(LoadWindow, CaptionOnlyWithABar) {
  struct TCase {
    int32_t kind;
    bool showCaption;
    bool bar, label;
  };
  // Kind 0 shows neither bar nor caption, even when a caption is asked for. Kinds 1 and 2 always
  // show the bar, and the caption label only when showCaption is set.
  const TCase cases[] = {
      {0, true, false, false}, {1, false, true, false}, {1, true, true, true}, {2, true, true, true}};
  for (const TCase& c : cases) {
    Options.progressBar = c.kind;
    TLoadForm form;
    form.Setup(Options, c.showCaption);
    EXPECT_EQ(form.BarVisible(), c.bar) << c.kind << c.showCaption;
    EXPECT_EQ(form.LabelVisible(), c.label) << c.kind << c.showCaption;
  }
  // No bar: the picture alone, whatever the percent.
  Options.progressBar = 0;
  TLoadForm plain;
  plain.Setup(Options, true);
  DDSurface surface, reference;
  Paint(plain, 80, "Preparing rooms", surface);
  // The reference is the bare default picture. Pixel (100, 70) lies inside where the bar would be
  // (24..308 x 60..76), so equal pixels show that nothing was drawn at 80%.
  ASSERT_TRUE(reference.Create(332, 92, false, 0, false));
  reference.PutBitmap(LoadForm_DefaultImage(), 0, 0, false);
  EXPECT_EQ(golden::Picture(surface).Pixel(100, 70), golden::Picture(reference).Pixel(100, 70));
}

TEST_F(LoadWindow, CaptionLook) {
  TLoadForm form;
  form.Setup(Options, true);
  DDSurface surface;
  Paint(form, 34, "Loading data files", surface);
  golden::ExpectMatches(surface, "windows/load_caption_34");
}

TEST_F(LoadWindow, OwnPictures) {
  OwnPictures();
  TLoadForm form;
  form.Setup(Options, false);
  EXPECT_EQ(form.setup.clientWidth, 200) << "the window takes the picture's size";
  EXPECT_EQ(form.setup.clientHeight, 60);
  // The bar keeps the same margins on the smaller picture: 200 - 24 = 176 gives 152 wide, and 60 -
  // 16 = 44 gives a bottom 16 above the window's bottom, as in the default layout.
  EXPECT_EQ(form.EmptyRect(), (TRect{24, 28, 176, 44}));
  DDSurface surface;
  Paint(form, 0, "Loading", surface);
  golden::ExpectMatches(surface, "windows/load_own_0");
  // At 0% nothing is filled, so (30, 35) inside the empty bar shows the back image.
  EXPECT_EQ(surface.ColorAt(30, 35), 0x00808080u) << "the back image stretched over the empty bar";
  DDSurface at60;
  Paint(form, 60, "Loading", at60);
  golden::ExpectMatches(at60, "windows/load_own_60");
  EXPECT_EQ(form.FullRect(), (TRect{24, 30, 24 + 91, 44})) << "round(60 * 152 / 100) = 91";
  // The single differing corner pixel of the 5 x 2 front image, stretched to 91 x 14, covers the
  // bar's top-left pixel.
  EXPECT_EQ(at60.ColorAt(24, 30), 0x000000FFu) << "the front image's corner, stretched";
  EXPECT_EQ(at60.ColorAt(60, 40), 0x0000C0FFu);
  // x = 115 is the first column past the 91-wide full bar.
  EXPECT_EQ(at60.ColorAt(24 + 91, 40), 0x00808080u) << "the empty bar shows past the full one";
}

TEST_F(LoadWindow, OwnPicturesOnlyWhenAsked) {
  OwnPictures();
  Options.showOwnLoadingImage = false;  // the picture is there but not wanted
  Options.progressBar = 1;              // the built-in bar
  TLoadForm form;
  form.Setup(Options, false);
  // The width stays 332: the stored picture is ignored when showOwnLoadingImage is false.
  EXPECT_EQ(form.setup.clientWidth, 332);
  DDSurface surface, reference;
  Paint(form, 60, "", surface);
  TLoadForm ours;
  Options_Reset();
  ours.Setup(Options, false);
  Paint(ours, 60, "", reference);
  // The reference comes from reset Options, whose default bar is visible. (50, 68) lies inside the
  // filled part at 60% (24..194), so the built-in bar is painted the same in both forms.
  EXPECT_EQ(golden::Picture(surface).Pixel(50, 68), golden::Picture(reference).Pixel(50, 68));
  // A picture that does not decode falls back to ours.
  Options.showOwnLoadingImage = true;
  // An empty stream does not decode, so Setup keeps the default 332-wide picture.
  Options.loadingImage = std::make_unique<CStream>();
  TLoadForm broken;
  broken.Setup(Options, false);
  EXPECT_EQ(broken.setup.clientWidth, 332);
}

// A function-local static list, so the lambda that captures nothing can still append to it.
std::vector<std::pair<int, std::string>>& Echoed() {
  static std::vector<std::pair<int, std::string>> list;
  return list;
}

TEST_F(LoadWindow, PlatformCallsWithoutADisplay) {
  Platform_SetHeadless(true);
  LoadForm_Install();
  Echoed().clear();
  Platform_SetProgressEcho([](int p, const std::string& c) { Echoed().push_back({p, c}); });
  Platform_ShowLoading(true);
  EXPECT_TRUE(Platform_LoadingVisible());
  Platform_Progress(60, "Compiling scripts");
  EXPECT_EQ(Platform_LoadingPercent(), 60);
  EXPECT_EQ(Platform_LoadingCaption(), "Compiling scripts");
  Platform_HideLoading();
  EXPECT_FALSE(Platform_LoadingVisible());
  // The echo is cleared before the comparison, so later tests cannot append to the list.
  Platform_SetProgressEcho(nullptr);
  EXPECT_EQ(Echoed(), (std::vector<std::pair<int, std::string>>{{0, "Loading"}, {60, "Compiling scripts"}}));
  // An empty TLoadingHooks clears the hooks, so no later test calls into them.
  Platform_SetLoadingHooks(TLoadingHooks());
}

// The hooks are called in order, after the state is recorded.
std::vector<std::string>& Calls() {
  static std::vector<std::string> list;
  return list;
}

// The progress hook reads Platform_LoadingPercent while it runs. That value already equals p,
// which shows the state is stored before the hook is called. Show(false) reports "show 0" followed
// by the initial progress (0, "Loading").
TEST_F(LoadWindow, HooksFollowTheCalls) {
  Calls().clear();
  TLoadingHooks hooks;
  hooks.show = [](bool caption) { Calls().push_back(std::string("show ") + (caption ? "1" : "0")); };
  hooks.progress = [](int p, const std::string& c) {
    Calls().push_back("progress " + std::to_string(p) + " " + c + " " +
                      std::to_string(Platform_LoadingPercent()));
  };
  hooks.hide = [] { Calls().push_back("hide"); };
  Platform_SetLoadingHooks(hooks);
  Platform_ShowLoading(false);
  Platform_Progress(45, "Loading help");
  Platform_HideLoading();
  Platform_HideLoading();                     // a second hide does nothing
  Platform_Progress(50, "after the window");  // recorded, not shown
  Platform_SetLoadingHooks(TLoadingHooks());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"show 0", "progress 0 Loading 0",
                                               "progress 45 Loading help 45", "hide"}));
  // The progress after the hide still updates the stored percent to 50, even though no hook ran.
  EXPECT_EQ(Platform_LoadingPercent(), 50);
}

}  // namespace
