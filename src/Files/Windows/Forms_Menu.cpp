// The popup menu.
#include "Forms_Menu.h"

#include <algorithm>
#include <cctype>

#include "../Platform/Platform_Keys.h"

namespace {
constexpr int32_t kSeparatorHeight = 9;
constexpr int32_t kTextLeft = 22;  // room for a mark column, as menus keep
constexpr int32_t kTextRight = 22;
constexpr int32_t kMinWidth = 80;
constexpr int32_t kBorder = 3;

// The cast to unsigned char keeps negative chars out of isalnum and toupper.
bool Usable(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
}  // namespace

// Example: "Open|-|Save|Stop" gives Open (0, O), a separator, Save (1, S) and Stop (2, T), because
// S is already taken.
std::vector<TMenuItem> Menu_Items(const std::string& text) {
  std::vector<TMenuItem> items;
  std::string taken;
  int32_t number = 0;
  size_t start = 0;
  // The loop runs once more after the last "|", so an empty text gives one empty item numbered 0,
  // and a trailing "|" adds an empty last item.
  for (;;) {
    size_t bar = text.find('|', start);
    TMenuItem item;
    item.text = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (item.text == "-") {
      item.separator = true;
    } else {
      item.number = number++;
      for (size_t i = 0; i < item.text.size(); ++i) {
        char c = Upper(item.text[i]);
        // The taken check uses the upper-cased character, so "a" and "A" count as the same letter.
        if (!Usable(item.text[i]) || taken.find(c) != std::string::npos) continue;
        item.accelerator = c;
        item.acceleratorPos = i;
        taken += c;
        break;
      }
    }
    items.push_back(item);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return items;
}

CMenuForm::CMenuForm(const std::string& text, int32_t def)
    : items_(Menu_Items(text)), def_(def), result_(def) {
  font_ = Font_Get(Form_DefaultFont());
  // Items are at least 20 pixels tall, or the font height plus 6 if that is more.
  int32_t itemHeight = std::max(20, Font_Metrics(font_).height + 6);
  int32_t widest = 0;
  int32_t y = kBorder;
  for (const TMenuItem& item : items_) {
    tops_.push_back(y);
    y += item.separator ? kSeparatorHeight : itemHeight;
    if (!item.separator) widest = std::max(widest, Font_TextWidth(font_, item.text));
  }
  // tops_ holds one entry more than items_, the bottom of the last item, so ItemRect(i) can read
  // tops_[i + 1].
  tops_.push_back(y);
  // Example: a widest item of 60 gives 60 + 22 + 22 + 6 = 110; the width is never below 80.
  width_ = std::max(kMinWidth, widest + kTextLeft + kTextRight + 2 * kBorder);
  height_ = y + kBorder;
  setup.clientWidth = width_;
  setup.clientHeight = height_;
  setup.border = false;
}

void CMenuForm::PlaceAt(int32_t screenX, int32_t screenY) {
  int32_t sw = 0, sh = 0;
  Platform().ScreenSize(sw, sh);
  // Keeps the menu on the screen; a menu wider or taller than the screen sits at 0.
  setup.x = std::max(0, std::min(screenX, sw - width_));
  setup.y = std::max(0, std::min(screenY, sh - height_));
}

TRect CMenuForm::ItemRect(size_t index) const {
  return TRect{kBorder, tops_[index], width_ - kBorder, tops_[index + 1]};
}

int32_t CMenuForm::ItemAt(int32_t x, int32_t y) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].separator && Form_Inside(ItemRect(i), x, y)) return static_cast<int32_t>(i);
  return -1;
}

void CMenuForm::Paint(DDSurface& surface) {
  surface.Fill(kFormFace);
  // A raised edge all round.
  Form_Frame(surface, TRect{0, 0, width_, height_}, kFormShadow);
  // A shadow outer line and a highlight inner line give the raised edge.
  Form_Frame(surface, TRect{1, 1, width_ - 1, height_ - 1}, kFormHighlight);
  const TFontMetrics& m = Font_Metrics(font_);
  for (size_t i = 0; i < items_.size(); ++i) {
    TRect r = ItemRect(i);
    const TMenuItem& item = items_[i];
    if (item.separator) {
      int32_t mid = (r.top + r.bottom) / 2;
      surface.FillRect(TRect{r.left + 2, mid - 1, r.right - 2, mid}, kFormShadow);
      surface.FillRect(TRect{r.left + 2, mid, r.right - 2, mid + 1}, kFormHighlight);
      continue;
    }
    // A hover_ of -1 lights no item.
    bool lit = static_cast<int32_t>(i) == hover_;
    uint32_t color = lit ? kFormHighlight : kFormText;
    if (lit) surface.FillRect(r, kFormSelection);
    int32_t x = r.left + kTextLeft;
    int32_t y = r.top + (r.bottom - r.top - m.height) / 2;
    Form_Text(surface, font_, x, y, item.text, color);
    if (item.accelerator) {
      // The underline starts where the accelerator character starts and lies one pixel below the
      // baseline, at least one pixel wide.
      int32_t ux = x + Font_TextWidth(font_, std::string_view(item.text).substr(0, item.acceleratorPos));
      int32_t uw =
          Font_CharWidth(font_, Font_ByteToChar(static_cast<unsigned char>(item.text[item.acceleratorPos])));
      int32_t uy = y + m.ascent + 1;
      surface.FillRect(TRect{ux, uy, ux + std::max(1, uw), uy + 1}, color);
    }
  }
}

void CMenuForm::Choose(size_t index) {
  // The result is the item's number, not its index; separators are skipped in the numbering.
  result_ = items_[index].number;
  Close();
}

// The keyboard's cursor walks the items round, skipping separators.
void CMenuForm::Step(int32_t delta) {
  int32_t n = static_cast<int32_t>(items_.size());
  int32_t at = hover_;
  for (int32_t tries = 0; tries < n; ++tries) {
    // From -1 the walk starts at the first or the last item, depending on direction; otherwise it
    // wraps (n = 4, at 3, +1 gives 0). At most n tries, so a menu of only separators leaves hover_
    // unchanged.
    at = at < 0 ? (delta > 0 ? 0 : n - 1) : (at + delta + n) % n;
    if (!items_[at].separator) {
      hover_ = at;
      Invalidate();
      return;
    }
  }
}

void CMenuForm::KeyDown(int32_t key, uint8_t mods) {
  switch (key) {
    case Vk::Escape:
      Close();
      return;
    case Vk::Enter:
      if (hover_ >= 0)
        Choose(hover_);
      else
        Close();
      return;
    case Vk::Up:
      Step(-1);
      return;
    case Vk::Down:
      Step(1);
      return;
    case Vk::Home:
      // Home and End reset the cursor so Step lands on the first or last usable item.
      hover_ = -1;
      Step(1);
      return;
    case Vk::End:
      hover_ = -1;
      Step(-1);
      return;
    default:
      break;
  }
  // Ctrl and Alt combinations are not accelerators.
  if (mods & (kModCtrl | kModAlt)) return;
  char c = 0;
  // Letter keys are compared as their upper-case character codes, and numpad keys are mapped onto
  // the digits.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    c = static_cast<char>(key);
  else if (key >= Vk::Numpad0 && key <= Vk::Numpad9)
    c = static_cast<char>('0' + key - Vk::Numpad0);
  if (!c) return;
  // Menu_Items never gives two items the same accelerator, so at most one item matches.
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].accelerator == c) {
      Choose(i);
      return;
    }
}

void CMenuForm::MouseMove(int32_t x, int32_t y) {
  int32_t at = ItemAt(x, y);
  // Once the mouse has been over an item, a later release can choose.
  if (at >= 0) armed_ = true;
  if (at != hover_) {
    hover_ = at;
    Invalidate();
  }
}

void CMenuForm::MouseDown(int32_t button, int32_t x, int32_t y) {
  armed_ = true;
  MouseMove(x, y);
}

// Chosen on the button's release; a release with nothing before it is the
// end of the click that opened the menu.
void CMenuForm::MouseUp(int32_t button, int32_t x, int32_t y) {
  int32_t at = ItemAt(x, y);
  // A release outside the items keeps the menu open.
  if (armed_ && at >= 0) Choose(at);
}

// Losing the focus it had means the player clicked elsewhere.
void CMenuForm::FocusChanged(bool gained) {
  // The menu closes only after it has once had the focus, so a loss before the focus arrives does
  // not close it.
  if (gained)
    focused_ = true;
  else if (focused_)
    Close();
  Invalidate();
}

void CMenuForm::CloseCommand() { Close(); }

std::string CMenuForm::TerminalText() const {
  std::string text = "Menu:";
  for (const TMenuItem& item : items_)
    text += item.separator ? std::string("\n  -") : "\n  " + std::to_string(item.number) + " " + item.text;
  return text;
}

bool CMenuForm::Answer(const TAnswer& answer) {
  if (answer.kind == TAnswerKind::Cancel) {
    // Cancel restores the default, even after an item was highlighted or chosen.
    result_ = def_;
    return true;
  }
  if (answer.kind != TAnswerKind::Menu) return false;
  // Answers are matched by item number, as shown in TerminalText.
  for (const TMenuItem& item : items_)
    if (item.number == answer.number) {
      result_ = item.number;
      return true;
    }
  return false;
}
