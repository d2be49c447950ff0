// The file and folder choosers, both browsing with a folder browser.
#include "Forms_Chooser.h"

#include <algorithm>

#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Keys.h"
#include "Forms_ChooserParts.h"

namespace {
// The ids start at 1, so a pressed_ of -1 means no button is held.
enum TChooserButton { kButtonUp = 1, kButtonOk, kButtonCancel };

// A path answered by a script, or a cancel.
bool AnswerPath(const TAnswer& answer, std::string& result) {
  if (answer.kind == TAnswerKind::Cancel) {
    result.clear();
    return true;
  }
  // Any other kind does not fit a chooser: false is returned and the result is left as it was. A
  // cancel gives the empty result that Escape gives too.
  if (answer.kind != TAnswerKind::File) return false;
  result = answer.text;
  return true;
}
}  // namespace

// The text is split on '|' into description and mask pairs, and an odd last part is dropped.
// "Images|*.png; *.bmp|All|*" gives Images {*.png, *.bmp} and All {*}. An empty string or a string
// with no '|' yields the single "All files" filter, so the list is never empty.
std::vector<TChooserFilter> Chooser_ParseFilter(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<TChooserFilter> filters;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    TChooserFilter f;
    f.description = parts[i];
    size_t from = 0;
    const std::string& masks = parts[i + 1];
    for (;;) {
      size_t semi = masks.find(';', from);
      std::string mask = masks.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
      // A mask of spaces only is cleared here, because find_first_not_of returns npos; the next
      // erase then removes nothing.
      mask.erase(0, mask.find_first_not_of(' '));
      mask.erase(mask.find_last_not_of(' ') + 1);
      if (!mask.empty()) f.masks.push_back(mask);
      if (semi == std::string::npos) break;
      from = semi + 1;
    }
    if (f.masks.empty()) f.masks.push_back("*");
    if (f.description.empty()) f.description = masks;
    filters.push_back(f);
  }
  if (filters.empty()) filters.push_back({"All files", {"*"}});
  return filters;
}

// ---- the file chooser -----------------------------------------------------------

namespace {
// Where the file chooser's parts are.
constexpr TRect kFileFolderBox{80, 8, 360, 30};
constexpr TRect kFileUp{366, 8, 430, 30};
constexpr TRect kFileList{10, 38, 430, 230};
constexpr TRect kFileName{100, 240, 340, 262};
constexpr TRect kFileOk{350, 240, 430, 264};
constexpr TRect kFileFilter{100, 272, 340, 294};
constexpr TRect kFileCancel{350, 272, 430, 296};
}  // namespace

// Backslashes in fname become '/'. When its folder part names an existing folder, resolved against
// the start folder, browsing starts there and only the leaf fills the name field. Otherwise the
// original fname, backslashes included, is kept whole. filters_ is never empty, so index 0 is
// valid here.
CFileChooserForm::CFileChooserForm(bool save, const std::string& filter, const std::string& fname)
    : save_(save), filters_(Chooser_ParseFilter(filter)) {
  font_ = Font_Get(Form_DefaultFont());
  setup.clientWidth = 440;
  setup.clientHeight = 306;
  setup.caption = save ? "Save As" : "Open";
  browser_.Place(kFileList, font_);
  browser_.ListFiles(filters_[filterIndex_].masks);
  std::string start = Chooser_StartFolder();
  std::string name = fname;
  std::replace(name.begin(), name.end(), '\\', '/');
  size_t cut = name.find_last_of('/');
  if (cut != std::string::npos) {
    std::string folder = File_NativePath(Chooser_Resolve(name.substr(0, cut + 1), start));
    if (File_IsDirectory(folder)) {
      start = Chooser_Normal(folder);
      name = name.substr(cut + 1);
    } else {
      name = fname;
    }
  }
  name_.Set(name, true);
  Enter(start);
}

// Lists the folder again with the filter's masks, or the one typed.
void CFileChooserForm::Refill() {
  // A typed mask overrides the filter's masks until SetFilter clears it.
  browser_.ListFiles(typedMask_.empty() ? filters_[filterIndex_].masks : std::vector{typedMask_});
  browser_.Refill();
  Invalidate();
}

void CFileChooserForm::Enter(const std::string& dir) {
  browser_.Enter(dir);
  Invalidate();
}

// Back to the parent, with the folder just left selected.
void CFileChooserForm::Up() {
  if (browser_.AtTop()) return;
  browser_.Up();
  Invalidate();
}

void CFileChooserForm::SetFilter(int32_t index) {
  int32_t n = static_cast<int32_t>(filters_.size());
  // Wraps in both directions: with 3 filters, index -1 becomes ((-1 % 3) + 3) % 3 = 2 and index 3
  // becomes 0.
  filterIndex_ = ((index % n) + n) % n;
  typedMask_.clear();
  Refill();
}

// Entering a folder keeps the form open, while a file closes it with that file's full path as the
// result.
void CFileChooserForm::Activate(int32_t index) {
  const TChooserEntry& entry = browser_.List().entries[index];
  if (entry.folder) {
    Enter(browser_.PathOf(index));
    return;
  }
  result_ = browser_.PathOf(index);
  Close();
}

// The name field's text: a folder is opened, a mask lists what it matches,
// anything else is the answer (a save asks nothing more).
void CFileChooserForm::Accept() {
  // Cases are checked in order: an empty field acts on the selection, wildcards become a mask, an
  // existing folder is entered with the field cleared, and anything else becomes the result even
  // when no such file exists, as a save needs.
  const std::string& typed = name_.text;
  if (typed.empty()) {
    int32_t selected = browser_.List().selected;
    if (selected >= 0) Activate(selected);
    return;
  }
  if (typed.find_first_of("*?") != std::string::npos) {
    typedMask_ = typed;
    Refill();
    return;
  }
  // A relative name is resolved against the folder on show, not against the start folder.
  std::string native = File_NativePath(Chooser_Resolve(typed, browser_.Folder()));
  if (File_IsDirectory(native)) {
    name_.Set("", false);
    Enter(Chooser_Normal(native));
    return;
  }
  result_ = native;
  Close();
}

void CFileChooserForm::KeyDown(int32_t key, uint8_t mods) {
  Invalidate();
  switch (key) {
    // An empty result is how every cancel path reports itself.
    case Vk::Escape:
      result_.clear();
      Close();
      return;
    case Vk::Enter:
      if (focus_ == kCancel) {
        result_.clear();
        Close();
      } else if (focus_ == kList && browser_.List().selected >= 0) {
        Activate(browser_.List().selected);
      } else {
        Accept();
      }
      return;
    case Vk::Tab:
      // Shift adds kFocusCount - 1, which is one step back modulo the count: from focus 0 it goes
      // to the last one.
      focus_ = (focus_ + ((mods & kModShift) ? kFocusCount - 1 : 1)) % kFocusCount;
      if (focus_ == kName) name_.Set(name_.text, true);
      return;
    case Vk::Space:
      if (focus_ == kOk) Accept();
      if (focus_ == kCancel) {
        result_.clear();
        Close();
      }
      return;
    default:
      break;
  }
  // This relies on Left through Down forming one contiguous key range. Left and Up step back
  // through the filters, Right and Down step forward.
  if (focus_ == kFilter && key >= Vk::Left && key <= Vk::Down) {
    SetFilter(filterIndex_ + (key == Vk::Left || key == Vk::Up ? -1 : 1));
    return;
  }
  // Up, Down, PageUp and PageDown move the list from any focus that reaches here, which pulls
  // focus onto it. Home and End do so only when the list already has focus, so elsewhere they stay
  // with the name field. Selecting a file copies its name into the field, while a folder leaves
  // the field as it is.
  bool listKey = key == Vk::Up || key == Vk::Down || key == Vk::PageUp || key == Vk::PageDown;
  if (focus_ == kList) listKey = listKey || key == Vk::Home || key == Vk::End;
  if (listKey) {
    TChooserList& list = browser_.List();
    list.Key(key);
    focus_ = kList;
    if (list.selected >= 0 && !list.entries[list.selected].folder)
      name_.Set(list.entries[list.selected].name, true);
    return;
  }
  if (focus_ == kName) name_.KeyDown(key, mods);
}

// Typing goes to the name field; Backspace in an empty field (or in the
// list) goes up a folder.
void CFileChooserForm::Char(int32_t ch) {
  Invalidate();
  // Backspace edits a non-empty name. In an empty name field, or in the list, it goes up one
  // folder, and with the other focuses it does nothing.
  if (ch == Vk::Backspace) {
    if (focus_ == kName && !name_.text.empty())
      name_.Char(ch);
    else if (focus_ == kName || focus_ == kList)
      Up();
    return;
  }
  // Control characters and DEL are dropped. A printable character typed while the list has focus
  // moves focus to the name field.
  if (ch < 32 || ch == 127 || (focus_ != kName && focus_ != kList)) return;
  focus_ = kName;
  name_.Char(ch);
}

// Only the left button counts. A button press is just recorded here, and it acts in MouseUp. A
// list click asks the browser for the entry under the pointer and whether the click is a second
// one at time now_.
void CFileChooserForm::MouseDown(int32_t button, int32_t x, int32_t y) {
  if (button != 1) return;
  Invalidate();
  pressed_ = -1;
  if (Form_Inside(kFileList, x, y)) {
    focus_ = kList;
    bool twice = false;
    int32_t at = browser_.Click(x, y, now_, twice);
    if (at < 0) return;
    const TChooserEntry& entry = browser_.List().entries[at];
    if (!entry.folder) name_.Set(entry.name, true);
    if (twice) Activate(at);
  } else if (Form_Inside(kFileName, x, y)) {
    focus_ = kName;
    Chooser_CaretAt(name_, font_, kFileName, x);
  } else if (Form_Inside(kFileFilter, x, y)) {
    focus_ = kFilter;
    SetFilter(filterIndex_ + 1);
  } else if (Form_Inside(kFileUp, x, y)) {
    pressed_ = kButtonUp;
  } else if (Form_Inside(kFileOk, x, y)) {
    pressed_ = kButtonOk;
  } else if (Form_Inside(kFileCancel, x, y)) {
    pressed_ = kButtonCancel;
  }
}

void CFileChooserForm::MouseUp(int32_t button, int32_t x, int32_t y) {
  // pressed_ is cleared before acting, so a release with no matching press does nothing.
  if (button != 1 || pressed_ < 0) return;
  int32_t was = pressed_;
  pressed_ = -1;
  Invalidate();
  if (Chooser_Released(was, kButtonUp, kFileUp, x, y)) {
    Up();
  } else if (Chooser_Released(was, kButtonOk, kFileOk, x, y)) {
    // With an empty name and a selection, OK acts like Enter on the list; otherwise it goes
    // through Accept.
    if (name_.text.empty() && browser_.List().selected >= 0)
      Activate(browser_.List().selected);
    else
      Accept();
  } else if (Chooser_Released(was, kButtonCancel, kFileCancel, x, y)) {
    result_.clear();
    Close();
  }
}

void CFileChooserForm::Paint(DDSurface& surface) {
  surface.Fill(kFormFace);
  Chooser_Label(surface, font_, 10, kFileFolderBox.top, kFileFolderBox.bottom, "Look in:");
  browser_.PaintFolder(surface, font_, kFileFolderBox);
  Form_Button(surface, kFileUp, "Up", font_, pressed_ == kButtonUp, false);
  browser_.List().Paint(surface, font_, focus_ == kList);

  Chooser_Label(surface, font_, 10, kFileName.top, kFileName.bottom, "File name:");
  Chooser_Field(surface, kFileName, name_, font_, focus_ == kName);
  Form_Button(surface, kFileOk, save_ ? "Save" : "Open", font_, pressed_ == kButtonOk, focus_ == kOk);

  Chooser_Label(surface, font_, 10, kFileFilter.top, kFileFilter.bottom, "Files of type:");
  Form_Sunken(surface, kFileFilter, kChooserWhite);
  // The filter box is drawn as a drop-down: a button of scroll-bar width at the right, with text
  // clipped to the space left of it.
  TRect drop{kFileFilter.right - 2 - kChooserScrollBarWidth, kFileFilter.top + 2, kFileFilter.right - 2,
             kFileFilter.bottom - 2};
  TRect filterText{kFileFilter.left + 2, kFileFilter.top + 2, drop.left, kFileFilter.bottom - 2};
  bool lit = focus_ == kFilter;
  if (lit) surface.FillRect(filterText, kFormSelection);
  // A typed mask is shown instead of the filter's description while it is in force.
  std::string shown = typedMask_.empty() ? filters_[filterIndex_].description : typedMask_;
  Chooser_ClippedText(surface, font_, filterText, filterText.left + 3, shown,
                      lit ? kFormHighlight : kFormText);
  Form_Button(surface, drop, "", font_, false, false);
  Chooser_Arrow(surface, drop, false, kFormText);
  Form_Button(surface, kFileCancel, "Cancel", font_, pressed_ == kButtonCancel, focus_ == kCancel);
}

std::string CFileChooserForm::TerminalText() const {
  std::string text = save_ ? "Save a file" : "Open a file";
  // No folder named: what standard error shows stays the same on every machine.
  text += " (" + filters_[filterIndex_].description + ")";
  // The name typed so far is appended, as in "Open a file (Images): a.png".
  if (!name_.text.empty()) text += ": " + name_.text;
  return text;
}

bool CFileChooserForm::Answer(const TAnswer& answer) { return AnswerPath(answer, result_); }

// ---- the folder chooser ----------------------------------------------------------

namespace {
constexpr TRect kDirFolderBox{10, 30, 282, 52};
constexpr TRect kDirUp{288, 30, 350, 52};
constexpr TRect kDirList{10, 60, 350, 280};
constexpr TRect kDirOk{190, 292, 265, 316};
constexpr TRect kDirCancel{275, 292, 350, 316};
enum TDirFocus { kDirFocusList, kDirFocusOk, kDirFocusCancel, kDirFocusCount };

// An empty root or "/" admits every folder. Otherwise the folder must be the root or lie below it.
// The compare against root + "/" keeps "/data2" outside a root of "/data".
bool Within(const std::string& dir, const std::string& root) {
  return root.empty() || root == "/" || dir == root || dir.compare(0, root.size() + 1, root + "/") == 0;
}
}  // namespace

CDirectoryChooserForm::CDirectoryChooserForm(const std::string& start, const std::string& prompt,
                                             const std::string& root)
    : prompt_(prompt) {
  font_ = Font_Get(Form_DefaultFont());
  setup.clientWidth = 360;
  setup.clientHeight = 326;
  setup.caption = "Choose a folder";
  browser_.Place(kDirList, font_);
  std::string cwd = Chooser_StartFolder();
  std::string top;
  // A root that is not an existing folder is ignored, which leaves top empty and means no limit.
  if (!root.empty()) {
    std::string native = File_NativePath(Chooser_Resolve(root, cwd));
    if (File_IsDirectory(native)) top = Chooser_Normal(native);
  }
  browser_.SetRoot(top);
  std::string first = top.empty() ? cwd : top;
  // start is used only when it exists and lies within top; otherwise browsing opens at top, or at
  // the start folder when there is no root.
  if (!start.empty()) {
    std::string native = File_NativePath(Chooser_Resolve(start, cwd));
    if (File_IsDirectory(native) && Within(Chooser_Normal(native), top)) first = Chooser_Normal(native);
  }
  Enter(first);
}

void CDirectoryChooserForm::Enter(const std::string& dir) {
  browser_.Enter(dir);
  Invalidate();
}

void CDirectoryChooserForm::Up() {
  if (browser_.AtTop()) return;
  browser_.Up();
  Invalidate();
}

// The selected subfolder, or the folder shown when none is selected.
void CDirectoryChooserForm::Accept() {
  const TChooserList& list = browser_.List();
  result_ = list.selected >= 0 ? browser_.PathOf(list.selected) : browser_.Folder();
  Close();
}

void CDirectoryChooserForm::KeyDown(int32_t key, uint8_t mods) {
  Invalidate();
  switch (key) {
    case Vk::Escape:
      result_.clear();
      Close();
      return;
    case Vk::Enter:
      if (focus_ == kDirFocusCancel) {
        result_.clear();
        Close();
      } else if (focus_ == kDirFocusList && browser_.List().selected >= 0) {
        // Enter on a selected subfolder opens it instead of choosing it. Choosing takes OK, or
        // Enter with another focus or with nothing selected.
        Enter(browser_.PathOf(browser_.List().selected));
      } else {
        Accept();
      }
      return;
    case Vk::Tab:
      focus_ = (focus_ + ((mods & kModShift) ? kDirFocusCount - 1 : 1)) % kDirFocusCount;
      return;
    case Vk::Space:
      if (focus_ == kDirFocusOk) Accept();
      if (focus_ == kDirFocusCancel) {
        result_.clear();
        Close();
      }
      return;
    default:
      break;
  }
  // Any other key goes to the list, and focus moves there only when the list used the key.
  if (browser_.List().Key(key)) focus_ = kDirFocusList;
}

void CDirectoryChooserForm::Char(int32_t ch) {
  // Only Backspace matters here; there is no name field to type into.
  if (ch == Vk::Backspace) Up();
}

void CDirectoryChooserForm::MouseDown(int32_t button, int32_t x, int32_t y) {
  if (button != 1) return;
  Invalidate();
  pressed_ = -1;
  if (Form_Inside(kDirList, x, y)) {
    focus_ = kDirFocusList;
    bool twice = false;
    int32_t at = browser_.Click(x, y, now_, twice);
    // A double click opens the folder, while a single click only selects it for OK.
    if (at >= 0 && twice) Enter(browser_.PathOf(at));
  } else if (Form_Inside(kDirUp, x, y)) {
    pressed_ = kButtonUp;
  } else if (Form_Inside(kDirOk, x, y)) {
    pressed_ = kButtonOk;
  } else if (Form_Inside(kDirCancel, x, y)) {
    pressed_ = kButtonCancel;
  }
}

void CDirectoryChooserForm::MouseUp(int32_t button, int32_t x, int32_t y) {
  if (button != 1 || pressed_ < 0) return;
  int32_t was = pressed_;
  pressed_ = -1;
  Invalidate();
  if (Chooser_Released(was, kButtonUp, kDirUp, x, y)) {
    Up();
  } else if (Chooser_Released(was, kButtonOk, kDirOk, x, y)) {
    Accept();
  } else if (Chooser_Released(was, kButtonCancel, kDirCancel, x, y)) {
    result_.clear();
    Close();
  }
}

void CDirectoryChooserForm::Paint(DDSurface& surface) {
  surface.Fill(kFormFace);
  Chooser_ClippedText(surface, font_, TRect{10, 6, 350, 26}, 10, prompt_, kFormText);
  browser_.PaintFolder(surface, font_, kDirFolderBox);
  // Greyed at the top, where it cannot go.
  Form_Button(surface, kDirUp, "", font_, pressed_ == kButtonUp, false);
  Form_TextCentred(surface, font_, kDirUp, "Up", browser_.AtTop() ? kFormShadow : kFormText);
  browser_.List().Paint(surface, font_, focus_ == kDirFocusList);
  Form_Button(surface, kDirOk, "OK", font_, pressed_ == kButtonOk, focus_ == kDirFocusOk);
  Form_Button(surface, kDirCancel, "Cancel", font_, pressed_ == kButtonCancel, focus_ == kDirFocusCancel);
}

std::string CDirectoryChooserForm::TerminalText() const {
  std::string text = "Choose a folder";
  // The prompt is added only when one was given.
  if (!prompt_.empty()) text += ": " + prompt_;
  return text;
}

bool CDirectoryChooserForm::Answer(const TAnswer& answer) { return AnswerPath(answer, result_); }
