// The popup menu: items and separators, accelerators, keys, mouse, picture.
#include "Files/Windows/Forms_Menu.h"

#include <gtest/gtest.h>

#include "Golden_Image.h"

namespace {

// Sends one KeyDown event with the given code through the form's Dispatch, the same path as
// platform events.
void Key(CForm& form, int32_t key) {
  TPlatformEvent e;
  e.kind = TPlatformEventKind::KeyDown;
  e.code = key;
  form.Dispatch(e);
}

// The event code is the button number, 1 here, matching the MouseDown(1, ...) calls used for the
// message box.
void Mouse(CForm& form, TPlatformEventKind kind, int32_t x, int32_t y) {
  TPlatformEvent e;
  e.kind = kind;
  e.code = 1;
  e.x = x;
  e.y = y;
  form.Dispatch(e);
}

TEST(Forms_Menu, ItemsSeparatorsAndAccelerators) {
  // Numbers count only the real items, so b gets 1. A separator keeps -1.
  auto items = Menu_Items("a|-|b");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].number, 0);
  EXPECT_TRUE(items[1].separator);
  EXPECT_EQ(items[1].number, -1);
  EXPECT_EQ(items[2].number, 1) << "a separator takes no number";

  // Each item takes its first letter or digit that is still free.
  struct {
    const char* text;
    char accelerator;
    size_t pos;
  } expected[] = {{"Open", 'O', 0}, {"Options", 'P', 1}, {"-", 0, 0},        {"oops", 'S', 3},
                  {"Quit", 'Q', 0}, {"...", 0, 0},       {"2 more", '2', 0}, {"", 0, 0}};
  // Traced: "Open" takes O at 0. In "Options" the O is taken, so it gets P at 1. In "oops" o and p
  // are taken, so it gets S at 3. Accelerators are compared without case and stored upper case.
  // "..." has no letter or digit and gets 0. The items are numbered 0 to 6, skipping the
  // separator.
  items = Menu_Items("Open|Options|-|oops|Quit|...|2 more|");
  ASSERT_EQ(items.size(), std::size(expected));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].text, expected[i].text);
    EXPECT_EQ(items[i].accelerator, expected[i].accelerator) << items[i].text;
    EXPECT_EQ(items[i].acceleratorPos, expected[i].pos) << items[i].text;
  }
  EXPECT_EQ(items.back().number, 6) << "an empty item is an item";
}

TEST(Forms_Menu, Keys) {
  struct {
    const char* what;
    std::vector<int32_t> keys;
    int32_t result;
  } cases[] = {
      {"Down, Enter", {40, 13}, 0},
      {"Down twice skips nothing", {40, 40, 13}, 1},
      {"the separator is skipped", {40, 40, 40, 13}, 2},
      {"Up from nothing is the last", {38, 13}, 2},
      {"Down wraps round", {40, 40, 40, 40, 13}, 0},
      {"End", {35, 13}, 2},
      {"an accelerator", {'P'}, 1},
      {"a digit accelerator is not there", {'9', 13}, -5},
      {"Escape", {40, 27}, -5},
      {"Enter with nothing lit", {13}, -5},
  };
  for (const auto& c : cases) {
    // The items number Open 0, Options 1 and Quit 2. The second argument, -5, is the result when
    // the menu closes without a choice: Escape, Enter with nothing lit, or an unknown key followed
    // by Enter. Reopen comes before the keys in every test.
    CMenuForm menu("Open|Options|-|Quit", -5);
    menu.Reopen();
    for (int32_t key : c.keys) Key(menu, key);
    EXPECT_TRUE(menu.Closed()) << c.what;
    EXPECT_EQ(menu.Result(), c.result) << c.what;
  }
}

TEST(Forms_Menu, TheSecondItemAfterASeparatorIsOne) {
  CMenuForm menu("a|-|b", 9);
  menu.Reopen();
  // The upper-case key matches b's accelerator. The result is 1 because the separator takes no
  // number.
  Key(menu, 'B');
  EXPECT_EQ(menu.Result(), 1);
}

TEST(Forms_Menu, Mouse) {
  CMenuForm menu("Open|-|Quit", -1);
  const int32_t x = 30;
  // quitY lies in the last row. Highlighted counts the separator (Quit is 2), while Result does
  // not (Quit gives 1).
  const int32_t quitY = menu.setup.clientHeight - 10;
  // The release of the click that opened the menu chooses nothing.
  menu.Reopen();
  Mouse(menu, TPlatformEventKind::MouseUp, x, 8);
  EXPECT_FALSE(menu.Closed());
  Mouse(menu, TPlatformEventKind::MouseMove, x, quitY);
  EXPECT_EQ(menu.Highlighted(), 2);
  // The middle row of three is the separator, so moving over it clears the highlight.
  Mouse(menu, TPlatformEventKind::MouseMove, x, menu.setup.clientHeight / 2 + 1);
  EXPECT_EQ(menu.Highlighted(), -1) << "a separator is never lit";
  Mouse(menu, TPlatformEventKind::MouseDown, x, quitY);
  Mouse(menu, TPlatformEventKind::MouseUp, x, quitY);
  EXPECT_TRUE(menu.Closed());
  EXPECT_EQ(menu.Result(), 1);

  // Clicking elsewhere takes the focus away: nothing chosen.
  CMenuForm away("Open|Quit", -1);
  away.Reopen();
  // A FocusLost that comes before any FocusGained is ignored. Only a loss after a gain closes the
  // menu, with the cancel value -1.
  TPlatformEvent focus;
  focus.kind = TPlatformEventKind::FocusLost;
  away.Dispatch(focus);
  EXPECT_FALSE(away.Closed()) << "a loss before the menu ever had the focus";
  focus.kind = TPlatformEventKind::FocusGained;
  away.Dispatch(focus);
  focus.kind = TPlatformEventKind::FocusLost;
  away.Dispatch(focus);
  EXPECT_TRUE(away.Closed());
  EXPECT_EQ(away.Result(), -1);
}

TEST(Forms_Menu, ScriptedAnswers) {
  CMenuForm menu("a|-|b", 4);
  TAnswer a;
  a.kind = TAnswerKind::Menu;
  // A Menu answer counts items without separators: 1 is b and 2 does not exist, so that answer is
  // refused. Cancel gives the cancel value 4, and a Text answer does not apply to a menu.
  a.number = 1;
  EXPECT_TRUE(menu.Answer(a));
  EXPECT_EQ(menu.Result(), 1);
  a.number = 2;
  EXPECT_FALSE(menu.Answer(a)) << "there is no item 2";
  a.kind = TAnswerKind::Cancel;
  EXPECT_TRUE(menu.Answer(a));
  EXPECT_EQ(menu.Result(), 4);
  a.kind = TAnswerKind::Text;
  EXPECT_FALSE(menu.Answer(a));
}

TEST(Forms_Menu, KeptOnTheScreen) {
  CMenuForm menu("a|b", 0);
  // PlaceAt clamps the position: x so that the right edge meets the screen width, and a negative y
  // to 0.
  menu.PlaceAt(100000, -50);
  int32_t sw = 0, sh = 0;
  Platform().ScreenSize(sw, sh);
  EXPECT_EQ(menu.setup.x, sw - menu.setup.clientWidth);
  EXPECT_EQ(menu.setup.y, 0);
  EXPECT_FALSE(menu.setup.border);
}

TEST(Forms_Menu, Golden) {
  CMenuForm menu("New game|Load game|Save game|-|Options|Quit", -1);
  menu.Reopen();
  // The first Down lights the first item ("New game").
  Key(menu, 40);
  Key(menu, 40);  // Load game lit
  DDSurface surface;
  ASSERT_TRUE(surface.Create(menu.setup.clientWidth, menu.setup.clientHeight, false, 0, false));
  menu.Paint(surface);
  golden::ExpectMatches(surface, "windows/menu");
}

}  // namespace
