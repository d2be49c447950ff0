// The splash window: where the picture, text or video goes, what closes it,
// and show_image / show_text / show_video as game code calls them.
#include "Files/Windows/Forms_Splash.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "Code_Fixture.h"
#include "Files/Platform/Platform_Color.h"
#include "Files/Platform/Platform_Headless.h"
#include "Files/Platform/Platform_Main.h"
#include "Files/Run/Run_Handle_Interaction.h"
#include "Files/Run/Run_Variables.h"
#include "Files/Support/Support_Picture.h"
#include "Files/Windows/Forms_Answer.h"
#include "Golden_Image.h"
#include "TestGame.h"

namespace fs = std::filesystem;

namespace {

// A video fixture in the source tree. The tests below rely on it being 32 x 24 with ten frames of
// 100 ms each, red first and white last.
std::string VideoPath() {
  return std::string(TESSALY_SOURCE_DIR) + "/tests/fixtures/media/video_10frames.avi";
}

// A 40 x 20 picture that shows which way up and how far it was stretched:
// four coloured quarters, a white frame and a black diagonal.
CBitmap24 TestPicture() {
  // The frame is drawn before the diagonal, so the diagonal wins where they cross: (0, 0) and (38,
  // 19) are black, not white.
  CBitmap24 bm(40, 20);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      // The quarters split at x = 20 and y = 10, so a stretched or flipped picture is easy to
      // spot.
      uint32_t c = y < 10 ? (x < 20 ? Color_Make(220, 40, 40) : Color_Make(40, 160, 60))
                          : (x < 20 ? Color_Make(40, 80, 220) : Color_Make(240, 200, 40));
      if (x == 0 || y == 0 || x == 39 || y == 19) c = 0xFFFFFF;
      if (x == 2 * y) c = 0;
      bm.SetPixel(x, y, c);
    }
  return bm;
}

// Holds two paragraphs: a centred bold heading and a left-aligned line with a coloured part. The
// space after a control word only ends that word, so "\\cf0  the" leaves a single space, and the
// plain text reads "Press any key to start the game."
const char* kRichText =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
    "\\f0\\fs24\\qc\\b Welcome\\b0\\par\\ql\\fs18 Press any key \\cf1 to start\\cf0  the game.\\par}";

// Fixture with a headless platform, functions registered, a scratch folder holding picture.png and
// intro.rtf, and a sink that records each window instead of showing it.
class SplashTest : public CodeTest {
 protected:
  void SetUp() override {
    // The headless platform is started here before the base set-up, and again in TearDown, so
    // every test starts and ends on the same platform.
    Platform_Start(TPlatformKind::Headless);
    ASSERT_EQ(Functions_RegisterAll(), "");
    CodeTest::SetUp();
    ASSERT_FALSE(dir_.Path().empty());
    picture_ = Write("picture.png", Picture_EncodePng(TestPicture()));
    text_ = WriteText("intro.rtf", kRichText);
    Shown().clear();
    Form_SetSink(Sink);
  }
  void TearDown() override {
    Form_SetSink(nullptr);
    Answers_Reset();
    CodeTest::TearDown();
    Platform_Start(TPlatformKind::Headless);
  }

  // Writes the bytes to name inside the scratch folder and returns the full path, ready to pass to
  // a Load call or to quote into game code.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir_ / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  std::string WriteText(const std::string& name, const std::string& text) {
    return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  // What the sink saw of each window: its kind, set-up and what it says.
  struct TSeen {
    TSplashKind kind;
    TDialogSetup setup;
    std::string text;
  };
  // A function-local static list, so the static Sink can reach it; SetUp clears it for each test.
  static std::vector<TSeen>& Shown() {
    static std::vector<TSeen> list;
    return list;
  }
  static void Sink(CForm& form) {
    auto* splash = dynamic_cast<TSplashForm*>(&form);
    ASSERT_NE(splash, nullptr);
    Shown().push_back({splash->Kind(), splash->setup, splash->TerminalText()});
    // A space key press closes any splash, so the show call that reached the sink can return.
    form.KeyDown(32, 0);
  }

  // Wraps a path in single quotes so it reads as a string literal in game code.
  static std::string Quoted(const std::string& path) { return "'" + path + "'"; }

  TScratchDir dir_;
  std::string picture_, text_;
};

// Paints the form into a surface of its client size.
void PaintAt(TSplashForm& form, DDSurface& surface, int32_t w, int32_t h) {
  // Resized comes first so the placement is worked out for w x h before anything is painted.
  form.Resized(w, h);
  ASSERT_TRUE(surface.Create(w, h, false, 0, false));
  surface.Fill(0x00FF00FF);  // whatever the form leaves unpainted shows
  form.Paint(surface);
}

TEST_F(SplashTest, ImageWindowedTakesThePictureSize) {
  TSplashForm form;
  std::string error;
  ASSERT_TRUE(form.LoadImage(picture_, false, 0, error)) << error;
  EXPECT_EQ(form.setup.clientWidth, 40);
  EXPECT_EQ(form.setup.clientHeight, 20);
  EXPECT_EQ(form.setup.x, -1) << "centred on the screen";
  EXPECT_EQ(form.setup.y, -1);
  EXPECT_FALSE(form.setup.border);
  EXPECT_FALSE(form.setup.fullScreen);
  DDSurface surface;
  PaintAt(form, surface, 40, 20);
  golden::ExpectMatches(surface, "windows/splash_image_window");
}

TEST_F(SplashTest, ImageFullScreenIsStretchedAndCentredOnBlack) {
  TSplashForm form;
  std::string error;
  ASSERT_TRUE(form.LoadImage(picture_, true, 0, error)) << error;
  EXPECT_TRUE(form.setup.fullScreen);
  DDSurface surface;
  // min(150 / 20, 200 / 40) = 5: 200 x 100, 25 pixels of black above and below.
  PaintAt(form, surface, 200, 150);
  EXPECT_EQ(form.Placement(), (TRect{0, 25, 200, 125}));
  EXPECT_EQ(surface.ColorAt(100, 10), 0u);
  EXPECT_EQ(surface.ColorAt(100, 140), 0u);
  golden::ExpectMatches(surface, "windows/splash_image_full");
  // A tall screen: the width decides, min(300 / 20, 100 / 40) = 2.5.
  form.Resized(100, 300);
  EXPECT_EQ(form.Placement(), (TRect{0, 125, 100, 175}));
}

TEST_F(SplashTest, TextOverTheGameWithItsBackground) {
  TSplashForm form;
  std::string error;
  // Arguments: the file, windowed, a light background colour, and no delay.
  ASSERT_TRUE(form.LoadText(text_, false, Color_Make(255, 250, 205), 0, error)) << error;
  // A windowed text is drawn over the game; the full-screen text below is not.
  EXPECT_TRUE(form.setup.overGame);
  EXPECT_FALSE(form.setup.fullScreen);
  EXPECT_FALSE(form.setup.border);
  DDSurface surface;
  PaintAt(form, surface, 160, 120);
  // The border stays the background colour all round.
  for (int32_t i = 0; i < 160; ++i) {
    EXPECT_EQ(surface.ColorAt(i, 5), Color_Make(255, 250, 205)) << i;
    EXPECT_EQ(surface.ColorAt(i, 110), Color_Make(255, 250, 205)) << i;
  }
  golden::ExpectMatches(surface, "windows/splash_text");
  // The plain text is the two paragraphs joined by a newline, with all formatting dropped.
  EXPECT_EQ(form.TerminalText(), "Welcome\nPress any key to start the game.");

  TSplashForm full;
  ASSERT_TRUE(full.LoadText(text_, true, 0, 0, error)) << error;
  EXPECT_TRUE(full.setup.fullScreen);
  EXPECT_FALSE(full.setup.overGame);
}

TEST_F(SplashTest, KeysClicksAndTheDelayClose) {
  std::string error;
  // Each action runs once on an image form and once on a text form, loaded with the delay given.
  struct {
    const char* what;
    int32_t delay;
    void (*act)(TSplashForm&);
    bool closes;
  } cases[] = {
      {"a key", 0, [](TSplashForm& f) { f.KeyDown(65, 0); }, true},
      {"a key with a modifier", 0, [](TSplashForm& f) { f.KeyDown(16, kModShift); }, true},
      {"the left button", 0, [](TSplashForm& f) { f.MouseDown(1, 3, 3); }, true},
      {"the right button", 0, [](TSplashForm& f) { f.MouseDown(2, 30, 10); }, true},
      {"moving the mouse", 0, [](TSplashForm& f) { f.MouseMove(5, 5); }, false},
      {"before the delay", 500, [](TSplashForm& f) { f.Tick(499); }, false},
      {"at the delay", 500, [](TSplashForm& f) { f.Tick(500); }, true},
      {"after the delay", 500, [](TSplashForm& f) { f.Tick(760); }, true},
      {"no delay", 0, [](TSplashForm& f) { f.Tick(10'000'000); }, false},
      {"a negative delay", -5, [](TSplashForm& f) { f.Tick(10'000'000); }, false},
  };
  // For both kinds, any key (with or without a modifier) and either mouse button close the splash,
  // while a mouse move does not. Against a 500 ms delay, Tick(499) leaves it open and 500 or 760
  // close it. A delay of 0 or below never closes it, however late the tick.
  for (const auto& c : cases) {
    for (bool text : {false, true}) {
      TSplashForm form;
      ASSERT_TRUE(text ? form.LoadText(text_, false, 0, c.delay, error)
                       : form.LoadImage(picture_, false, c.delay, error))
          << error;
      // Reopen and a 40 x 20 size come before the single action of the case.
      form.Reopen();
      form.Resized(40, 20);
      c.act(form);
      EXPECT_EQ(form.Closed(), c.closes) << c.what << (text ? " (text)" : " (image)");
    }
  }
}

TEST_F(SplashTest, AnyScriptedAnswerClosesIt) {
  // Without the sink, Form_Show takes the headless path and uses the next scripted answer.
  Form_SetSink(nullptr);
  std::string error;
  // There are three answers of different kinds, and each one closes the splash with the Script
  // outcome.
  ASSERT_TRUE(Answers_Parse("button 1\ncancel\ntext hello\n", error)) << error;
  for (int i = 0; i < 3; ++i) {
    TSplashForm form;
    ASSERT_TRUE(form.LoadImage(picture_, false, 0, error)) << error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Form_Show(form), TFormOutcome::Script) << i;
    // The output is captured only to keep it out of the test log.
    testing::internal::GetCapturedStderr();
  }
  // With the script used up and no screen, it says what it shows and goes.
  TSplashForm form;
  ASSERT_TRUE(form.LoadImage(picture_, false, 0, error)) << error;
  testing::internal::CaptureStderr();
  // With the script used up and no screen, the outcome is Default, and stderr names the picture as
  // "[image <path>]".
  EXPECT_EQ(Form_Show(form), TFormOutcome::Default);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("[image " + picture_ + "]"), std::string::npos);
}

TEST_F(SplashTest, WithoutAScreenTheTextGoesToStandardError) {
  Form_SetSink(nullptr);
  testing::internal::CaptureStderr();
  // show_text(file, full screen, background, delay): with no screen, it prints the plain text
  // followed by a newline.
  ASSERT_TRUE(Run("show_text(" + Quoted(text_) + ", 0, c_white, 1000)").ok);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Welcome\nPress any key to start the game.\n");
  testing::internal::CaptureStderr();
  // A video has no text to print, so its path goes out in brackets instead.
  ASSERT_TRUE(Run("show_video(" + Quoted(VideoPath()) + ", 1, 1)").ok);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[video " + VideoPath() + "]\n");
}

TEST_F(SplashTest, GameFunctionsShowTheirWindowAndClearTheInput) {
  struct {
    std::string code;
    TSplashKind kind;
    bool full;
  } cases[] = {
      {"show_image(" + Quoted(picture_) + ", 0, 100)", TSplashKind::Image, false},
      {"show_image(" + Quoted(picture_) + ", 0.6, 100)", TSplashKind::Image, true},
      {"show_text(" + Quoted(text_) + ", 1, c_black, 100)", TSplashKind::Text, true},
      {"show_text(" + Quoted(text_) + ", 0.4, c_black, 100)", TSplashKind::Text, false},
      {"show_video(" + Quoted(VideoPath()) + ", 0, 0)", TSplashKind::Video, false},
      {"show_video(" + Quoted(VideoPath()) + ", true, 1)", TSplashKind::Video, true},
  };
  // The second argument decides full screen: 0.6 and true count as on, 0.4 and 0 as off. Before
  // each call a key and the left button are held, and showing the window must release both and
  // report nothing.
  for (const auto& c : cases) {
    Shown().clear();
    Input_KeyDown(65);
    Input_MouseDown(1);
    TOutcome out = Run(c.code);
    ASSERT_TRUE(out.ok) << c.code << ": " << out.error;
    ASSERT_EQ(Shown().size(), 1u) << c.code;
    EXPECT_EQ(Shown()[0].kind, c.kind) << c.code;
    EXPECT_EQ(Shown()[0].setup.fullScreen, c.full) << c.code;
    EXPECT_EQ(Input_KeyState(65), 0) << c.code << ": keys start afresh";
    EXPECT_EQ(Input_ButtonState(1), 0) << c.code;
    EXPECT_TRUE(Reported().empty()) << c.code << ": " << Reported()[0].message;
  }
  // A game's own name for the file: backslashes, another letter case.
  Shown().clear();
  // The file is written as Pics/Title.PNG but asked for as pics\title.png, so the lookup has to
  // ignore letter case and treat backslashes as separators.
  ASSERT_TRUE(fs::create_directory(dir_ / "Pics"));
  Write("Pics/Title.PNG", Picture_EncodePng(TestPicture()));
  ASSERT_TRUE(Run("show_image(" + Quoted(dir_ / "pics\\title.png") + ", 0, 0)").ok);
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(SplashTest, MissingFilesAndTheExclusiveModeShowNothing) {
  // Five calls that find nothing to show: three missing files, a folder, and a number in place of
  // a name.
  std::string missing = Quoted(dir_ / "missing.png");
  const std::string calls[] = {
      "show_image(" + missing + ", 0, 0)",
      "show_text(" + missing + ", 0, 0, 0)",
      "show_video(" + missing + ", 0, 0)",
      "show_image(" + Quoted(dir_.Path()) + ", 0, 0)",  // a directory is no file
      "show_image(12, 0, 0)",
  };
  for (const std::string& code : calls) {
    // A key is held before each call; since no window appears, it must still be held afterwards.
    Input_KeyDown(65);
    ASSERT_TRUE(Run(code).ok) << code;
    EXPECT_TRUE(Shown().empty()) << code;
    // A missing file is passed over silently, unlike a file that exists but cannot be read, as the
    // next test shows.
    EXPECT_TRUE(Reported().empty()) << code;
    EXPECT_NE(Input_KeyState(65), 0) << code << ": nothing was shown, nothing cleared";
  }
  // In exclusive mode even files that exist show nothing.
  Options.exclusive = true;
  for (const std::string& code :
       {"show_image(" + Quoted(picture_) + ", 0, 0)", "show_text(" + Quoted(text_) + ", 0, 0, 0)",
        "show_video(" + Quoted(VideoPath()) + ", 0, 0)"}) {
    ASSERT_TRUE(Run(code).ok) << code;
    EXPECT_TRUE(Shown().empty()) << code;
  }
  Options.exclusive = false;
}

TEST_F(SplashTest, FilesThatCannotBeShownAreReported) {
  // A file named .png that holds plain text.
  std::string bad = Quoted(WriteText("bad.png", "not a picture"));
  struct {
    std::string code;
    std::string message;
  } cases[] = {
      {"show_image(" + bad + ", 0, 0)", "Cannot show image "},
      {"show_video(" + bad + ", 0, 0)", "Cannot play video "},
  };
  // Each call reports exactly one non-fatal message of the form "<prefix><path>: <reason>", and
  // nothing is shown.
  for (const auto& c : cases) {
    Reported().clear();
    ASSERT_TRUE(Run(c.code).ok) << c.code;
    EXPECT_TRUE(Shown().empty()) << c.code;
    ASSERT_EQ(Reported().size(), 1u) << c.code;
    EXPECT_NE(Reported()[0].message.find(c.message + dir_ / "bad.png" + ": "), std::string::npos)
        << Reported()[0].message;
    EXPECT_FALSE(Reported()[0].fatal);
  }
}

// ---- video ----

// The colour at the middle of what the form shows, as 0x00RRGGBB.
uint32_t Middle(TSplashForm& form, DDSurface& surface) {
  // Paints the form, then reads the single pixel at the centre of Placement, rounding down on odd
  // sums.
  form.Paint(surface);
  const TRect& p = form.Placement();
  return surface.Row((p.top + p.bottom) / 2)[(p.left + p.right) / 2];
}

bool Near(uint32_t a, uint32_t b) {
  // Compares bits 0-7, 8-15 and 16-23 of the two colours and ignores the top byte. A channel
  // difference of 8 passes; 9 fails.
  for (int s = 0; s <= 16; s += 8)
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 8) return false;
  return true;
}

TEST_F(SplashTest, VideoPlaysAtItsOwnPaceAndCloses) {
  TSplashForm form;
  std::string error;
  // Windowed and not looping, so the form takes the video's own 32 x 24 size.
  ASSERT_TRUE(form.LoadVideo(VideoPath(), false, false, error)) << error;
  EXPECT_EQ(form.setup.clientWidth, 32);
  EXPECT_EQ(form.setup.clientHeight, 24);
  form.Reopen();
  DDSurface surface;
  PaintAt(form, surface, 32, 24);
  // Painting once shows the first frame.
  EXPECT_EQ(form.FramesShown(), 1);
  EXPECT_TRUE(Near(Middle(form, surface), 0xFF0000)) << "red first";
  form.Tick(99);
  EXPECT_EQ(form.FramesShown(), 1) << "the second frame is due at 100 ms";
  form.Tick(100);
  EXPECT_EQ(form.FramesShown(), 2);
  EXPECT_TRUE(Near(Middle(form, surface), 0x00FF00)) << "then green";
  // Frames start at 0, 100, 200 and 300 ms, so at 350 the fourth frame is showing.
  form.Tick(350);
  EXPECT_EQ(form.FramesShown(), 4);
  EXPECT_TRUE(Near(Middle(form, surface), 0xFFFF00));
  // At 950 the tenth frame, due at 900, is showing.
  form.Tick(950);
  EXPECT_EQ(form.FramesShown(), 10);
  EXPECT_TRUE(Near(Middle(form, surface), 0xFFFFFF)) << "white last";
  EXPECT_FALSE(form.Closed()) << "the last frame stays its time";
  // The tenth frame's 100 ms end at 1000, which closes the window; Rewinds stays 0 because looping
  // is off.
  form.Tick(1000);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.Rewinds(), 0);
}

TEST_F(SplashTest, VideoLoopsUntilAKey) {
  TSplashForm form;
  std::string error;
  // With looping on, the video rewinds at its end instead of closing.
  ASSERT_TRUE(form.LoadVideo(VideoPath(), false, true, error)) << error;
  form.Reopen();
  DDSurface surface;
  PaintAt(form, surface, 32, 24);
  // Ticks every 10 ms up to 2500 ms, so the video rewinds at 1000 and again at 2000.
  for (int64_t t = 0; t <= 2500; t += 10) form.Tick(t);
  EXPECT_FALSE(form.Closed());
  EXPECT_EQ(form.Rewinds(), 2);
  EXPECT_EQ(form.FramesShown(), 26);
  // Ten, ten, and at 500 ms of the third pass its sixth frame.
  EXPECT_TRUE(Near(Middle(form, surface), 0xFF00FF)) << "magenta";
  form.KeyDown(27, 0);
  EXPECT_TRUE(form.Closed());
}

TEST_F(SplashTest, VideoFullScreenIsScaledAndCentred) {
  TSplashForm form;
  std::string error;
  // Full screen, not looping.
  ASSERT_TRUE(form.LoadVideo(VideoPath(), true, false, error)) << error;
  EXPECT_TRUE(form.setup.fullScreen);
  form.Reopen();
  DDSurface surface;
  // min(100 / 24, 200 / 32) = 4.1667: 133 x 100, centred across.
  PaintAt(form, surface, 200, 100);
  // 32 x 4.1667 gives a width of 133, and (200 - 133) / 2 = 33.5 rounds down to 33, so the picture
  // spans 33 to 166.
  EXPECT_EQ(form.Placement(), (TRect{33, 0, 166, 100}));
  EXPECT_EQ(surface.Row(50)[10], 0u) << "black beside it";
  EXPECT_EQ(surface.Row(50)[190], 0u);
  // Pixels just inside the top-left and bottom-right corners show the first frame's red.
  EXPECT_TRUE(Near(surface.Row(1)[34], 0xFF0000));
  EXPECT_TRUE(Near(surface.Row(98)[165], 0xFF0000));
}

}  // namespace
