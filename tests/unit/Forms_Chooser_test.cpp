// The file, folder and colour choosers: listings, keys and mouse, their
// pictures, and the game functions that open them.
#include "Files/Windows/Forms_Chooser.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Code_Fixture.h"
#include "Files/Platform/Platform_File.h"
#include "Files/Platform/Platform_Headless.h"
#include "Files/Platform/Platform_Main.h"
#include "Files/Run/Run_Handle_Interaction.h"
#include "Files/Windows/Forms_Answer.h"
#include "Files/Windows/Forms_Menu.h"
#include "Golden_Image.h"
#include "TestGame.h"

namespace fs = std::filesystem;

namespace {

// A small folder made for each test:
//   fixture/alpha/inner/   fixture/Beta/   fixture/.secret/
//   notes.txt Readme.TXT zeta.txt picture.png data.bin .hidden.txt
class CFixtureDir {
 public:
  // base_ is declared before root_ and so is built first, which lets root_ be formed from it in
  // the initialiser list. Each of the six files is written with the single character x.
  CFixtureDir() : root_(base_ / "fixture") {
    if (base_.Path().empty()) throw std::runtime_error("no scratch folder for the chooser fixture");
    fs::create_directories(root_ / "alpha" / "inner");
    fs::create_directories(root_ / "Beta");
    fs::create_directories(root_ / ".secret");
    for (const char* name : {"notes.txt", "Readme.TXT", "zeta.txt", "picture.png", "data.bin", ".hidden.txt"})
      std::ofstream(root_ / name) << "x";
  }
  std::string Root() const { return root_.string(); }
  std::string Path(const std::string& rel) const { return (root_ / rel).string(); }

 private:
  // Must stay declared before root_; swapping the two would build root_ from an unconstructed
  // scratch folder.
  TScratchDir base_;
  fs::path root_;
};

// Folders are wrapped in brackets, so one string list shows both the order and which entries are
// folders.
std::vector<std::string> Names(const std::vector<TChooserEntry>& entries) {
  std::vector<std::string> names;
  for (const TChooserEntry& e : entries)
    names.push_back((e.folder ? "[" : "") + e.name + (e.folder ? "]" : ""));
  return names;
}

// Keys as the platform sends them: Backspace, Tab, Enter and Escape also
// type their character.
void Press(CForm& form, int32_t key, uint8_t mods = 0) {
  // KeyDown is always sent. For 8, 9, 13 and 27 the same code is then sent again as a Char event.
  TPlatformEvent e;
  e.kind = TPlatformEventKind::KeyDown;
  e.code = key;
  e.mods = mods;
  form.Dispatch(e);
  if (key == 8 || key == 9 || key == 13 || key == 27) {
    e.kind = TPlatformEventKind::Char;
    form.Dispatch(e);
  }
}

// Plays a little script: <Down> <Up> <Left> <Right> <Enter> <Esc> <Tab>
// <Back> are keys, anything else is typed (letters also go down as keys).
void Play(CForm& form, const std::string& script) {
  // Names are tried at each position before falling back to typing, so "<Down>" is never typed as
  // six characters.
  static const std::pair<const char*, int32_t> kKeys[] = {{"<Down>", 40},  {"<Up>", 38},    {"<Left>", 37},
                                                          {"<Right>", 39}, {"<Enter>", 13}, {"<Esc>", 27},
                                                          {"<Tab>", 9},    {"<Back>", 8}};
  // Stops as soon as the form closes, so whatever follows an accepted Enter or Esc is never
  // delivered.
  for (size_t i = 0; i < script.size() && !form.Closed();) {
    bool matched = false;
    for (const auto& [name, key] : kKeys) {
      size_t len = std::string(name).size();
      if (script.compare(i, len, name) == 0) {
        Press(form, key);
        i += len;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    // Letters and digits are sent as KeyDown with the upper-case code and then as Char with the
    // typed character. Other characters, such as '*' or '\\', are sent only as Char.
    unsigned char c = static_cast<unsigned char>(script[i++]);
    TPlatformEvent e;
    if (std::isalnum(c)) {
      e.kind = TPlatformEventKind::KeyDown;
      e.code = std::toupper(c);
      form.Dispatch(e);
    }
    e.kind = TPlatformEventKind::Char;
    e.code = c;
    form.Dispatch(e);
  }
}

// Button 1 goes down and up at the same point, which is one click. Two calls in a row form a
// double click.
void Click(CForm& form, int32_t x, int32_t y) {
  TPlatformEvent e;
  e.kind = TPlatformEventKind::MouseDown;
  e.code = 1;
  e.x = x;
  e.y = y;
  form.Dispatch(e);
  e.kind = TPlatformEventKind::MouseUp;
  form.Dispatch(e);
}

// The surface is sized to the form's client area, and the form is told that size before painting.
// The ASSERT ends only this helper, so callers go on to compare whatever was painted.
void Render(CForm& form, DDSurface& surface) {
  ASSERT_TRUE(surface.Create(form.setup.clientWidth, form.setup.clientHeight, false, 0, false));
  form.Resized(form.setup.clientWidth, form.setup.clientHeight);
  form.Paint(surface);
}

// ---- listings and filters ----

TEST(Forms_Chooser, ListsFoldersFirstByNameWithoutHiddenOnes) {
  CFixtureDir dir;
  std::vector<TChooserEntry> entries;
  // Folders come first, then files, with names compared regardless of case ("Beta" after "alpha",
  // "Readme.TXT" between notes and zeta). Entries starting with a dot are left out, and "*.txt"
  // also matches ".TXT".
  ASSERT_TRUE(Chooser_List(dir.Root(), {"*.txt"}, true, entries));
  EXPECT_EQ(Names(entries),
            (std::vector<std::string>{"[alpha]", "[Beta]", "notes.txt", "Readme.TXT", "zeta.txt"}));
  ASSERT_TRUE(Chooser_List(dir.Root(), {"*.png", "*.bin"}, true, entries));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"[alpha]", "[Beta]", "data.bin", "picture.png"}));
  // With files switched off, only the folders are listed, whatever the masks.
  ASSERT_TRUE(Chooser_List(dir.Root(), {}, false, entries));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"[alpha]", "[Beta]"}));
  // A missing folder returns false and empties entries, which still held the previous listing.
  EXPECT_FALSE(Chooser_List(dir.Path("nothing-here"), {}, true, entries));
  EXPECT_TRUE(entries.empty());
}

TEST(Forms_Chooser, FilterPairs) {
  // Description and masks alternate. Masks split at ';' with their spaces dropped, and the
  // trailing "dangling" has no masks, so it is not kept. An empty filter gives one filter matching
  // "*".
  auto f = Chooser_ParseFilter("Pictures|*.png; *.bmp|All files|*.*|dangling");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].description, "Pictures");
  EXPECT_EQ(f[0].masks, (std::vector<std::string>{"*.png", "*.bmp"}));
  EXPECT_EQ(f[1].masks, (std::vector<std::string>{"*.*"}));
  auto none = Chooser_ParseFilter("");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].masks, (std::vector<std::string>{"*"}));
}

// ---- the file chooser's keys ----

TEST(Forms_Chooser, FileChooserKeys) {
  // start is the initial name. Root() + "/" opens the root with an empty name field. With the
  // *.txt filter the list reads alpha, Beta, notes.txt, Readme.TXT, zeta.txt, so three Downs
  // select notes.txt. Typing "beta" opens Beta because names match regardless of case. Backspace
  // only goes up when the name field is empty.
  CFixtureDir dir;
  struct {
    const char* what;
    bool save;
    std::string start;  // fname
    std::string script;
    bool closed;
    std::string result;
    std::string folder;
  } cases[] = {
      {"a typed name and Enter", true, dir.Root() + "/", "new.txt<Enter>", true, dir.Path("new.txt"),
       dir.Root()},
      {"the default name replaced by typing", true, dir.Path("old.txt"), "mine.txt<Enter>", true,
       dir.Path("mine.txt"), dir.Root()},
      {"Down and Enter open the first folder", false, dir.Root() + "/", "<Down><Enter>", false, "",
       dir.Path("alpha")},
      {"a file chosen from the list", false, dir.Root() + "/", "<Down><Down><Down><Enter>", true,
       dir.Path("notes.txt"), dir.Root()},
      {"a typed folder name opens it", false, dir.Root() + "/", "beta<Enter>", false, "", dir.Path("Beta")},
      {"Backspace goes up", false, dir.Path("alpha") + "/", "<Back>", false, "", dir.Root()},
      {"Backspace edits a name first", true, dir.Root() + "/", "ab<Back>c<Enter>", true, dir.Path("ac"),
       dir.Root()},
      {"Escape cancels", false, dir.Path("notes.txt"), "<Esc>", true, "", dir.Root()},
      {"Escape after browsing still cancels", false, dir.Root() + "/", "<Down><Enter><Esc>", true, "",
       dir.Path("alpha")},
      {"a name from another folder", false, dir.Root() + "/", "alpha\\inner\\x.txt<Enter>", true,
       dir.Path("alpha/inner/x.txt"), dir.Root()},
      {"Cancel reached with Tab", false, dir.Path("notes.txt"), "<Tab><Tab><Tab><Enter>", true, "",
       dir.Root()},
  };
  // Each case gets a fresh form, and Reopen is called before any input is played.
  for (const auto& c : cases) {
    CFileChooserForm form(c.save, "Text files|*.txt|All files|*.*", c.start);
    form.Reopen();
    Play(form, c.script);
    EXPECT_EQ(form.Closed(), c.closed) << c.what;
    EXPECT_EQ(form.Result(), c.result) << c.what;
    EXPECT_EQ(form.Folder(), c.folder) << c.what;
  }
}

TEST(Forms_Chooser, FileChooserFilterAndTypedMask) {
  CFixtureDir dir;
  CFileChooserForm form(false, "Text files|*.txt|All files|*.*", dir.Root() + "/");
  form.Reopen();
  // Five entries: alpha, Beta and the three .txt files.
  EXPECT_EQ(form.List().entries.size(), 5u);
  Play(form, "<Tab><Down>");  // the filter selector, next filter
  EXPECT_EQ(form.FilterIndex(), 1);
  // Seven entries: the two folders plus the five files not starting with a dot.
  EXPECT_EQ(form.List().entries.size(), 7u) << "every file";
  // A mask typed into the name field and confirmed with Enter refilters the list instead of
  // closing the form.
  Play(form, "<Tab><Tab><Tab><Tab>*.png<Enter>");  // round to the name field
  EXPECT_FALSE(form.Closed());
  EXPECT_EQ(Names(form.List().entries), (std::vector<std::string>{"[alpha]", "[Beta]", "picture.png"}));
}

// With the empty filter every visible file is listed: alpha, Beta, data.bin, notes.txt and so on.
// Row 3 is therefore notes.txt. rowY gives the middle of a row, 2 pixels below the list's top
// edge.
TEST(Forms_Chooser, FileChooserMouse) {
  CFixtureDir dir;
  CFileChooserForm form(false, "", dir.Root() + "/");
  form.Reopen();
  const TChooserList& list = form.List();
  auto rowY = [&](int32_t row) { return list.rect.top + 2 + row * list.rowHeight + list.rowHeight / 2; };
  Click(form, 40, rowY(1));  // Beta, once: selected only
  EXPECT_EQ(list.selected, 1);
  EXPECT_EQ(form.Folder(), dir.Root());
  // Two seconds pass between clicks, so the next click on Beta counts as a new single click.
  form.Tick(2000);
  Click(form, 40, rowY(1));  // too late for a double click
  EXPECT_EQ(form.Folder(), dir.Root());
  Click(form, 40, rowY(0));
  Click(form, 40, rowY(0));  // double click on alpha
  EXPECT_EQ(form.Folder(), dir.Path("alpha"));
  Click(form, 398, 19);  // Up
  EXPECT_EQ(form.Folder(), dir.Root());
  Click(form, 40, rowY(3));
  Click(form, 40, rowY(3));  // double click on a file chooses it
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.Result(), dir.Path("notes.txt"));
}

TEST(Forms_Chooser, ListScrollsWithTheSelection) {
  TChooserList list;
  // The height 4 + 18 * 5 holds five rows of 18 pixels, so twelve entries need a scroll bar. After
  // End selects 11, the first shown row is 11 - 5 + 1 = 7.
  list.rect = TRect{0, 0, 200, 4 + 18 * 5};
  for (int i = 0; i < 12; ++i) list.entries.push_back({"f" + std::to_string(i), false});
  EXPECT_TRUE(list.HasScrollBar());
  list.Key(35);  // End
  EXPECT_EQ(list.selected, 11);
  EXPECT_EQ(list.top, 7);
  list.Key(36);  // Home
  EXPECT_EQ(list.top, 0);
  EXPECT_EQ(list.Click(195, 80), -2) << "the scroll bar's down arrow";
  EXPECT_EQ(list.top, 1);
  // With top at 1, the second row shown holds entry 2.
  EXPECT_EQ(list.Click(20, 2 + 18 + 5), 2) << "rows count from the top shown";
}

// ---- the folder chooser's keys ----

TEST(Forms_Chooser, DirectoryChooserKeys) {
  // When root is given, Backspace never goes above it. An empty start then opens at the root.
  // Enter on a selected folder opens it, and Enter with nothing newly selected chooses the folder
  // shown.
  CFixtureDir dir;
  struct {
    const char* what;
    std::string start, root, script;
    bool closed;
    std::string result, folder;
  } cases[] = {
      {"Enter chooses the folder shown", dir.Root(), "", "<Enter>", true, dir.Root(), dir.Root()},
      {"Down and Enter open, Enter chooses", dir.Root(), "", "<Down><Enter><Enter>", true, dir.Path("alpha"),
       dir.Path("alpha")},
      {"Backspace goes up", dir.Path("alpha"), "", "<Back>", false, "", dir.Root()},
      {"not above the root", "", dir.Root(), "<Back><Back>", false, "", dir.Root()},
      {"down from the root and back", "", dir.Root(), "<Down><Enter><Back><Back>", false, "", dir.Root()},
      {"Escape cancels", dir.Root(), "", "<Down><Esc>", true, "", dir.Root()},
  };
  for (const auto& c : cases) {
    CDirectoryChooserForm form(c.start, "Pick", c.root);
    form.Reopen();
    Play(form, c.script);
    EXPECT_EQ(form.Closed(), c.closed) << c.what;
    EXPECT_EQ(form.Result(), c.result) << c.what;
    EXPECT_EQ(form.Folder(), c.folder) << c.what;
  }
}

// ---- the colour chooser's keys ----

TEST(Forms_Chooser, ColorChooserKeys) {
  // Results pack red into the low byte, green << 8 and blue << 16. Right then Down from basic[0]
  // lands on basic[9], which shows the palette keyboard moves treat it as rows of eight. Typing
  // 999 into red keeps it at 255, so 0x00FFFF00 becomes 0x00FFFFFF. A cancelled chooser gives -1.
  const uint32_t* basic = CColorChooserForm::BasicColors();
  struct {
    const char* what;
    int32_t start;
    std::string script;
    int32_t result;
  } cases[] = {
      {"typed red, green and blue", 0, "<Tab>12<Tab>34<Tab>56<Enter>", 12 | 34 << 8 | 56 << 16},
      {"a field keeps to 255", 0x00FFFF00, "<Tab>999<Enter>", 0x00FFFFFF},
      {"the palette with the arrows", static_cast<int32_t>(basic[0]), "<Right><Down><Enter>",
       static_cast<int32_t>(basic[9])},
      {"Enter keeps the start", 0x123456, "<Enter>", 0x123456},
      {"Escape cancels", 0x123456, "<Tab>1<Esc>", -1},
      {"Enter on Cancel cancels", 0x123456, "<Tab><Tab><Tab><Tab><Tab><Enter>", -1},
  };
  for (const auto& c : cases) {
    CColorChooserForm form(c.start);
    form.Reopen();
    Play(form, c.script);
    EXPECT_TRUE(form.Closed()) << c.what;
    EXPECT_EQ(form.Result(), c.result) << c.what;
  }
  // The basic colours are all different.
  for (int i = 0; i < CColorChooserForm::kBasicCount; ++i)
    for (int j = i + 1; j < CColorChooserForm::kBasicCount; ++j)
      EXPECT_NE(basic[i], basic[j]) << i << " " << j;
}

TEST(Forms_Chooser, ColorChooserMouse) {
  CColorChooserForm form(0);
  form.Reopen();
  // Cells are 30 by 24 starting at (10, 26). Adding half a cell aims at the middle, so column 2,
  // row 3 is palette index 3 * 8 + 2 = 26.
  Click(form, 10 + 30 * 2 + 15, 26 + 24 * 3 + 12);  // column 2, row 3
  EXPECT_EQ(form.Current(), static_cast<int32_t>(CColorChooserForm::BasicColors()[3 * 8 + 2]));
  Click(form, 120, 278);  // OK
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.Result(), static_cast<int32_t>(CColorChooserForm::BasicColors()[26]));
}

// ---- pictures ----

TEST(Forms_Chooser, GoldenFileChooser) {
  CFixtureDir dir;
  // notes.txt starts as the name, and Down focuses the list with alpha selected. The painted form
  // is then compared with the stored picture.
  CFileChooserForm form(false, "Text files|*.txt|All files|*.*", dir.Path("notes.txt"));
  form.Reopen();
  Play(form, "<Down>");  // the list focused, alpha selected
  DDSurface surface;
  Render(form, surface);
  golden::ExpectMatches(surface, "windows/chooser_file");
}

TEST(Forms_Chooser, GoldenDirectoryChooser) {
  CFixtureDir dir;
  CDirectoryChooserForm form("", "Where should the saves go?", dir.Root());
  form.Reopen();
  Play(form, "<Down><Down>");
  DDSurface surface;
  Render(form, surface);
  golden::ExpectMatches(surface, "windows/chooser_directory");
}

TEST(Forms_Chooser, GoldenColorChooser) {
  CColorChooserForm form(static_cast<int32_t>(CColorChooserForm::BasicColors()[11]));
  form.Reopen();
  DDSurface surface;
  Render(form, surface);
  golden::ExpectMatches(surface, "windows/chooser_color");
}

// ---- the game functions ----

class ChooserFunctions : public CodeTest {
 protected:
  // The headless platform is running before functions are registered. TearDown drops the sink and
  // any scripted answers, then restarts the platform so the next test starts from the same state.
  void SetUp() override {
    Platform_Start(TPlatformKind::Headless);
    ASSERT_EQ(Functions_RegisterAll(), "");
    CodeTest::SetUp();
  }
  void TearDown() override {
    Form_SetSink(nullptr);
    Answers_Reset();
    CodeTest::TearDown();
    Platform_Start(TPlatformKind::Headless);
  }
};

TEST_F(ChooserFunctions, ScriptedAnswers) {
  std::string error;
  // Each line answers the next window asked for, in order. "menu 5" names an item 'a|b' does not
  // have, so the call gets its default and a "does not fit" line on stderr. b in 'a|-|b' is
  // answered as 1. cancel gives the default for menus, -1 for colours and "" for names. Once the
  // lines run out, calls behave as cancelled.
  ASSERT_TRUE(
      Answers_Parse("menu 1\ncancel\nmenu 5\ncolor 1 2 3\ncancel\nfile /x/y.txt\nfile /x/z\ncancel\n"
                    "file /d\nfile /e\ncancel\n",
                    error))
      << error;
  struct {
    const char* code;
    RValue expected;
  } cases[] = {
      {"show_menu('a|-|b', 7)", Real(1)},
      {"show_menu_pos(10, 20, 'a|b', 7)", Real(7)},
      {"show_menu('a|b', 3)", Real(3)},  // item 5 does not exist: the default
      {"get_color(255)", Real(1 + 2 * 256 + 3 * 65536)},
      {"get_color(255)", Real(-1)},
      {"get_open_filename('Text|*.txt', '')", Str("/x/y.txt")},
      {"get_save_filename('', 'a.sav')", Str("/x/z")},
      {"get_save_filename('', 'a.sav')", Str("")},
      {"get_directory('')", Str("/d")},
      {"get_directory_alt('Pick', '')", Str("/e")},
      {"get_directory_alt('Pick', '')", Str("")},
      {"get_color(255)", Real(-1)},  // the script has run out
  };
  testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    RValue v = Value(c.code);
    EXPECT_TRUE(SameValue(v, c.expected)) << c.code << " gave " << Show(v);
  }
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("does not fit"), std::string::npos) << printed;
}

// A plain global, so the sink can be a lambda without captures.
bool g_sinkCalled = false;

// With exclusive set, menus return their default argument, colours -1 and file or folder choosers
// "". The sink is never reached, so no form is shown.
TEST_F(ChooserFunctions, ExclusiveModeAnswersDefaultsWithoutWindows) {
  Options.exclusive = true;
  g_sinkCalled = false;
  Form_SetSink([](CForm& form) {
    g_sinkCalled = true;
    form.AnswerDefault();
  });
  struct {
    const char* code;
    RValue expected;
  } cases[] = {
      {"show_menu('a|b', 4)", Real(4)},
      {"show_menu_pos(1, 2, 'a|b', -1)", Real(-1)},
      {"get_color(255)", Real(-1)},
      {"get_open_filename('', 'x.txt')", Str("")},
      {"get_save_filename('', 'x.txt')", Str("")},
      {"get_directory('/')", Str("")},
      {"get_directory_alt('a', '/')", Str("")},
  };
  for (const auto& c : cases) {
    RValue v = Value(c.code);
    EXPECT_TRUE(SameValue(v, c.expected)) << c.code << " gave " << Show(v);
  }
  EXPECT_FALSE(g_sinkCalled) << "no window opens in the exclusive mode";
  Options.exclusive = false;
}

// The player browses and picks; the program's own folder stays where it
// was, and the keys held before are forgotten.
std::string g_script;

TEST_F(ChooserFunctions, PlayerChoosesAndTheWorkingDirectoryStays) {
  CFixtureDir dir;
  std::string before = File_WorkingDirectory();
  ASSERT_FALSE(before.empty());
  // The sink plays g_script into whichever form the game function opens.
  Form_SetSink([](CForm& form) { Play(form, g_script); });
  struct {
    std::string code, script;
    RValue expected;
  } cases[] = {
      {"get_open_filename('Text|*.txt', '" + dir.Root() + "/')",
       "<Down><Enter><Down><Enter><Back><Back>zeta.txt<Enter>", Str(dir.Path("zeta.txt").c_str())},
      {"get_save_filename('', '" + dir.Path("alpha/x.sav") + "')", "<Enter>",
       Str(dir.Path("alpha/x.sav").c_str())},
      {"get_directory('" + dir.Root() + "')", "<Down><Down><Enter><Enter>", Str(dir.Path("Beta").c_str())},
      {"get_directory_alt('Pick', '" + dir.Root() + "')", "<Back><Enter>", Str(dir.Root().c_str())},
      {"get_color(0)", "<Tab>255<Enter>", Real(255)},
      {"show_menu('a|-|b', -1)", "B", Real(1)},
      {"show_menu_pos(5, 5, 'a|-|b', -1)", "<Esc>", Real(-1)},
  };
  for (const auto& c : cases) {
    g_script = c.script;
    // Holding key 65 and button 1 before each call checks that both read as released once the
    // window has closed.
    Input_KeyDown(65);
    Input_MouseDown(1);
    RValue v = Value(c.code);
    EXPECT_TRUE(SameValue(v, c.expected)) << c.code << " gave " << Show(v);
    EXPECT_EQ(File_WorkingDirectory(), before) << c.code;
    EXPECT_EQ(Input_KeyState(65), 0) << c.code << ": keys are cleared after the window";
    EXPECT_EQ(Input_ButtonState(1), 0) << c.code << ": buttons too";
  }
}

}  // namespace
