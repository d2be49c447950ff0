// The file, folder and colour choosers.
#include "Forms_Chooser.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "../Platform/Platform_File.h"
#include "../Support/Support_Mask.h"

namespace {
constexpr int32_t kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyEscape = 27, kKeySpace = 32;
constexpr int32_t kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyHome = 36;
constexpr int32_t kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr int64_t kDoubleClickMs = 500;
constexpr int32_t kScrollBarWidth = 16;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kUnfocusedSelection = 0x00D9D9D9;

// ---- paths --------------------------------------------------------------

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string ParentOf(const std::string& dir) {
  size_t cut = dir.find_last_of('/');
  if (cut == std::string::npos || cut == 0) return "/";
  return dir.substr(0, cut);
}

std::string BaseName(const std::string& dir) {
  size_t cut = dir.find_last_of('/');
  if (cut == std::string::npos) return dir;
  std::string base = dir.substr(cut + 1);
  return base.empty() ? "/" : base;
}

// An absolute path with "." and ".." worked out and no doubled or trailing
// separators.
std::string Normal(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t cut = path.find('/', start);
    if (cut == std::string::npos) cut = path.size();
    std::string part = path.substr(start, cut - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = cut + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

// A name typed by the player (either separator), taken from the folder shown.
std::string Resolve(std::string typed, const std::string& dir) {
  std::replace(typed.begin(), typed.end(), '\\', '/');
  return Normal(!typed.empty() && typed[0] == '/' ? typed : JoinPath(dir, typed));
}

std::string StartFolder() {
  std::string cwd = File_WorkingDirectory();
  return cwd.empty() ? "/" : Normal(cwd);
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                           [&](char x, char y) { return lower(x) < lower(y); });
  bool more = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                           [&](char x, char y) { return lower(x) < lower(y); });
  return less || (!more && a < b);  // names equal but for case keep a fixed order
}

// ---- drawing ------------------------------------------------------------

int32_t TextTop(TFont* font, int32_t top, int32_t bottom) {
  return top + (bottom - top - Font_Metrics(font).height) / 2;
}

void Label(DDSurface& surface, TFont* font, int32_t x, int32_t top, int32_t bottom, const std::string& text) {
  Form_Text(surface, font, x, TextTop(font, top, bottom), text, kFormText);
}

// Text cut off at the rectangle's edges.
void ClippedText(DDSurface& surface, TFont* font, const TRect& r, int32_t x, const std::string& text,
                 uint32_t color) {
  TRect old = surface.Clip();
  surface.SetClip(TRect{std::max(r.left, old.left), std::max(r.top, old.top), std::min(r.right, old.right),
                        std::min(r.bottom, old.bottom)});
  Form_Text(surface, font, x, TextTop(font, r.top, r.bottom), text, color);
  surface.SetClip(old);
}

void FolderIcon(DDSurface& surface, int32_t x, int32_t y) {
  constexpr uint32_t kEdge = 0x0000A0C8, kBody = 0x0060D8F8;
  surface.FillRect(TRect{x, y, x + 6, y + 2}, kEdge);
  surface.FillRect(TRect{x, y + 2, x + 14, y + 12}, kEdge);
  surface.FillRect(TRect{x + 1, y + 3, x + 13, y + 11}, kBody);
}

void FileIcon(DDSurface& surface, int32_t x, int32_t y) {
  surface.FillRect(TRect{x + 1, y, x + 12, y + 13}, kFormDark);
  surface.FillRect(TRect{x + 2, y + 1, x + 11, y + 12}, kWhite);
  for (int32_t line = 0; line < 3; ++line)
    surface.FillRect(TRect{x + 4, y + 4 + line * 2, x + 9, y + 5 + line * 2}, kFormShadow);
}

// A small filled triangle pointing up or down, centred in r.
void Arrow(DDSurface& surface, const TRect& r, bool up, uint32_t color) {
  int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int32_t i = 0; i < 4; ++i) {
    int32_t y = up ? cy - 2 + i : cy + 1 - i;
    surface.FillRect(TRect{cx - i, y, cx + i + 1, y + 1}, color);
  }
}

void Field(DDSurface& surface, const TRect& r, const TFormEdit& edit, TFont* font, bool focused) {
  Form_Sunken(surface, r, kWhite);
  edit.Paint(surface, TRect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, font, kFormText, kWhite,
             focused);
}

// Puts the caret of a field at a clicked point.
void CaretAt(TFormEdit& edit, TFont* font, const TRect& r, int32_t x) {
  edit.allSelected = false;
  int32_t at = x - (r.left + 2 + 3);
  size_t caret = 0;
  while (caret < edit.text.size() &&
         Font_TextWidth(font, std::string_view(edit.text).substr(0, caret + 1)) <= at)
    ++caret;
  edit.caret = caret;
}

// A button pressed with the mouse acts when released over it.
bool Released(int32_t& pressed, int32_t id, const TRect& r, int32_t x, int32_t y) {
  return pressed == id && Form_Inside(r, x, y);
}
}  // namespace

// ---- listing --------------------------------------------------------------

bool Chooser_List(const std::string& dir, const std::vector<std::string>& masks, bool files,
                  std::vector<TChooserEntry>& out) {
  out.clear();
  std::vector<std::string> names;
  if (!File_ListDirectory(dir, names)) return false;
  std::vector<TChooserEntry> folders, found;
  for (const std::string& name : names) {
    if (name.empty() || name[0] == '.') continue;
    TFileKind kind = File_Info(JoinPath(dir, name)).kind;
    if (kind == TFileKind::Directory) {
      folders.push_back({name, true});
    } else if (files && kind == TFileKind::Regular) {
      bool matches = masks.empty();
      for (const std::string& mask : masks) matches = matches || File_MaskMatches(mask, name);
      if (matches) found.push_back({name, false});
    }
  }
  auto byName = [](const TChooserEntry& a, const TChooserEntry& b) {
    return LessIgnoringCase(a.name, b.name);
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(found.begin(), found.end(), byName);
  out = std::move(folders);
  out.insert(out.end(), found.begin(), found.end());
  return true;
}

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

// ---- the list ---------------------------------------------------------------

int32_t TChooserList::VisibleRows() const { return std::max(1, (rect.bottom - rect.top - 4) / rowHeight); }

bool TChooserList::HasScrollBar() const { return static_cast<int32_t>(entries.size()) > VisibleRows(); }

void TChooserList::Select(int32_t index) {
  int32_t n = static_cast<int32_t>(entries.size());
  if (n == 0) {
    selected = -1;
    return;
  }
  selected = std::clamp(index, 0, n - 1);
  if (selected < top) top = selected;
  if (selected >= top + VisibleRows()) top = selected - VisibleRows() + 1;
}

void TChooserList::Scroll(int32_t rows) {
  int32_t most = std::max(0, static_cast<int32_t>(entries.size()) - VisibleRows());
  top = std::clamp(top + rows, 0, most);
}

namespace {
struct TScrollParts {
  TRect bar, up, down, thumb;
};
TScrollParts ScrollParts(const TChooserList& list) {
  TScrollParts p;
  p.bar = TRect{list.rect.right - 2 - kScrollBarWidth, list.rect.top + 2, list.rect.right - 2,
                list.rect.bottom - 2};
  p.up = TRect{p.bar.left, p.bar.top, p.bar.right, p.bar.top + kScrollBarWidth};
  p.down = TRect{p.bar.left, p.bar.bottom - kScrollBarWidth, p.bar.right, p.bar.bottom};
  int32_t track = p.down.top - p.up.bottom;
  int32_t n = static_cast<int32_t>(list.entries.size()), visible = list.VisibleRows();
  int32_t thumb = std::max(8, track * visible / std::max(1, n));
  int32_t travel = std::max(1, n - visible);
  int32_t top = p.up.bottom + (track - thumb) * list.top / travel;
  p.thumb = TRect{p.bar.left, top, p.bar.right, top + thumb};
  return p;
}
}  // namespace

int32_t TChooserList::Click(int32_t x, int32_t y) {
  if (!Form_Inside(rect, x, y)) return -1;
  if (HasScrollBar()) {
    TScrollParts p = ScrollParts(*this);
    if (Form_Inside(p.bar, x, y)) {
      if (y < p.up.bottom)
        Scroll(-1);
      else if (y >= p.down.top)
        Scroll(1);
      else if (y < p.thumb.top)
        Scroll(-VisibleRows());
      else if (y >= p.thumb.bottom)
        Scroll(VisibleRows());
      return -2;
    }
  }
  int32_t row = (y - rect.top - 2) / rowHeight;
  if (y < rect.top + 2 || row >= VisibleRows()) return -1;
  int32_t index = top + row;
  return index < static_cast<int32_t>(entries.size()) ? index : -1;
}

bool TChooserList::Key(int32_t key) {
  int32_t page = std::max(1, VisibleRows() - 1);
  switch (key) {
    case kKeyUp:
      Select(selected < 0 ? 0 : selected - 1);
      return true;
    case kKeyDown:
      Select(selected < 0 ? 0 : selected + 1);
      return true;
    case kKeyPageUp:
      Select(selected - page);
      return true;
    case kKeyPageDown:
      Select(selected < 0 ? page : selected + page);
      return true;
    case kKeyHome:
      Select(0);
      return true;
    case kKeyEnd:
      Select(static_cast<int32_t>(entries.size()) - 1);
      return true;
    default:
      return false;
  }
}

void TChooserList::Paint(DDSurface& surface, TFont* font, bool focused) const {
  Form_Sunken(surface, rect, kWhite);
  bool bar = HasScrollBar();
  TRect inner{rect.left + 2, rect.top + 2, rect.right - 2 - (bar ? kScrollBarWidth : 0), rect.bottom - 2};
  TRect old = surface.Clip();
  surface.SetClip(inner);
  int32_t n = static_cast<int32_t>(entries.size());
  for (int32_t i = top; i < std::min(n, top + VisibleRows() + 1); ++i) {
    int32_t y = inner.top + (i - top) * rowHeight;
    TRect row{inner.left, y, inner.right, y + rowHeight};
    bool lit = i == selected;
    if (lit) surface.FillRect(row, focused ? kFormSelection : kUnfocusedSelection);
    if (entries[i].folder)
      FolderIcon(surface, row.left + 4, y + (rowHeight - 12) / 2);
    else
      FileIcon(surface, row.left + 4, y + (rowHeight - 13) / 2);
    Form_Text(surface, font, row.left + 24, TextTop(font, row.top, row.bottom), entries[i].name,
              lit && focused ? kFormHighlight : kFormText);
  }
  surface.SetClip(old);
  if (focused && selected < 0) Form_Frame(surface, inner, kFormShadow);
  if (!bar) return;
  TScrollParts p = ScrollParts(*this);
  surface.FillRect(p.bar, 0x00E8E8E8);
  Form_Button(surface, p.up, "", font, false, false);
  Arrow(surface, p.up, true, kFormText);
  Form_Button(surface, p.down, "", font, false, false);
  Arrow(surface, p.down, false, kFormText);
  Form_Button(surface, p.thumb, "", font, false, false);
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
enum TFileButton { kButtonUp = 1, kButtonOk, kButtonCancel };
}  // namespace

CFileChooserForm::CFileChooserForm(bool save, const std::string& filter, const std::string& fname)
    : save_(save), filters_(Chooser_ParseFilter(filter)) {
  font_ = Font_Get(Form_DefaultFont());
  setup.clientWidth = 440;
  setup.clientHeight = 306;
  setup.caption = save ? "Save As" : "Open";
  list_.rect = kFileList;
  list_.rowHeight = std::max(18, Font_Metrics(font_).height + 4);
  std::string start = StartFolder();
  std::string name = fname;
  std::replace(name.begin(), name.end(), '\\', '/');
  size_t cut = name.find_last_of('/');
  if (cut != std::string::npos) {
    std::string folder = File_NativePath(Resolve(name.substr(0, cut + 1), start));
    if (File_IsDirectory(folder)) {
      start = Normal(folder);
      name = name.substr(cut + 1);
    } else {
      name = fname;
    }
  }
  name_.Set(name, true);
  Enter(start);
}

void CFileChooserForm::Refill() {
  std::vector<std::string> masks =
      typedMask_.empty() ? filters_[filterIndex_].masks : std::vector{typedMask_};
  Chooser_List(dir_, masks, true, list_.entries);
  list_.selected = -1;
  list_.top = 0;
  lastClicked_ = -1;
  Invalidate();
}

void CFileChooserForm::Enter(const std::string& dir) {
  dir_ = dir;
  Refill();
}

// Back to the parent, with the folder just left selected.
void CFileChooserForm::Up() {
  if (dir_ == "/") return;
  std::string from = BaseName(dir_);
  Enter(ParentOf(dir_));
  for (size_t i = 0; i < list_.entries.size(); ++i)
    if (list_.entries[i].folder && list_.entries[i].name == from) list_.Select(static_cast<int32_t>(i));
}

void CFileChooserForm::SetFilter(int32_t index) {
  int32_t n = static_cast<int32_t>(filters_.size());
  filterIndex_ = ((index % n) + n) % n;
  typedMask_.clear();
  Refill();
}

void CFileChooserForm::Activate(int32_t index) {
  const TChooserEntry& entry = list_.entries[index];
  if (entry.folder) {
    Enter(JoinPath(dir_, entry.name));
    return;
  }
  result_ = JoinPath(dir_, entry.name);
  Close();
}

// The name field's text: a folder is opened, a mask lists what it matches,
// anything else is the answer (a save asks nothing more).
void CFileChooserForm::Accept() {
  const std::string& typed = name_.text;
  if (typed.empty()) {
    if (list_.selected >= 0) Activate(list_.selected);
    return;
  }
  if (typed.find_first_of("*?") != std::string::npos) {
    typedMask_ = typed;
    Refill();
    return;
  }
  std::string native = File_NativePath(Resolve(typed, dir_));
  if (File_IsDirectory(native)) {
    name_.Set("", false);
    Enter(Normal(native));
    return;
  }
  result_ = native;
  Close();
}

void CFileChooserForm::KeyDown(int32_t key, uint8_t mods) {
  Invalidate();
  switch (key) {
    case kKeyEscape:
      result_.clear();
      Close();
      return;
    case kKeyEnter:
      if (focus_ == kCancel) {
        result_.clear();
        Close();
      } else if (focus_ == kList && list_.selected >= 0) {
        Activate(list_.selected);
      } else {
        Accept();
      }
      return;
    case kKeyTab:
      focus_ = (focus_ + ((mods & kModShift) ? kFocusCount - 1 : 1)) % kFocusCount;
      if (focus_ == kName) name_.Set(name_.text, true);
      return;
    case kKeySpace:
      if (focus_ == kOk) Accept();
      if (focus_ == kCancel) {
        result_.clear();
        Close();
      }
      return;
    default:
      break;
  }
  if (focus_ == kFilter && key >= kKeyLeft && key <= kKeyDown) {
    SetFilter(filterIndex_ + (key == kKeyLeft || key == kKeyUp ? -1 : 1));
    return;
  }
  bool listKey = key == kKeyUp || key == kKeyDown || key == kKeyPageUp || key == kKeyPageDown;
  if (focus_ == kList) listKey = listKey || key == kKeyHome || key == kKeyEnd;
  if (listKey) {
    list_.Key(key);
    focus_ = kList;
    if (list_.selected >= 0 && !list_.entries[list_.selected].folder)
      name_.Set(list_.entries[list_.selected].name, true);
    return;
  }
  if (focus_ == kName) name_.KeyDown(key, mods);
}

// Typing goes to the name field; Backspace in an empty field (or in the
// list) goes up a folder.
void CFileChooserForm::Char(int32_t ch) {
  Invalidate();
  if (ch == kKeyBackspace) {
    if (focus_ == kName && !name_.text.empty())
      name_.Char(ch);
    else if (focus_ == kName || focus_ == kList)
      Up();
    return;
  }
  if (ch < 32 || ch == 127 || (focus_ != kName && focus_ != kList)) return;
  focus_ = kName;
  name_.Char(ch);
}

void CFileChooserForm::MouseDown(int32_t button, int32_t x, int32_t y) {
  if (button != 1) return;
  Invalidate();
  pressed_ = -1;
  if (Form_Inside(kFileList, x, y)) {
    focus_ = kList;
    int32_t at = list_.Click(x, y);
    if (at == -2) return;
    if (at < 0) {
      list_.selected = -1;
      lastClicked_ = -1;
      return;
    }
    bool twice = at == lastClicked_ && now_ - lastClick_ <= kDoubleClickMs;
    list_.Select(at);
    if (!list_.entries[at].folder) name_.Set(list_.entries[at].name, true);
    if (twice) {
      lastClicked_ = -1;
      Activate(at);
      return;
    }
    lastClicked_ = at;
    lastClick_ = now_;
  } else if (Form_Inside(kFileName, x, y)) {
    focus_ = kName;
    CaretAt(name_, font_, kFileName, x);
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
  if (button != 1 || pressed_ < 0) return;
  int32_t was = pressed_;
  pressed_ = -1;
  Invalidate();
  if (Released(was, kButtonUp, kFileUp, x, y)) {
    Up();
  } else if (Released(was, kButtonOk, kFileOk, x, y)) {
    if (name_.text.empty() && list_.selected >= 0)
      Activate(list_.selected);
    else
      Accept();
  } else if (Released(was, kButtonCancel, kFileCancel, x, y)) {
    result_.clear();
    Close();
  }
}

void CFileChooserForm::Paint(DDSurface& surface) {
  surface.Fill(kFormFace);
  Label(surface, font_, 10, kFileFolderBox.top, kFileFolderBox.bottom, "Look in:");
  Form_Sunken(surface, kFileFolderBox, kWhite);
  FolderIcon(surface, kFileFolderBox.left + 5, kFileFolderBox.top + 5);
  TRect folderText{kFileFolderBox.left + 2, kFileFolderBox.top + 2, kFileFolderBox.right - 2,
                   kFileFolderBox.bottom - 2};
  ClippedText(surface, font_, folderText, kFileFolderBox.left + 24, BaseName(dir_), kFormText);
  Form_Button(surface, kFileUp, "Up", font_, pressed_ == kButtonUp, false);
  list_.Paint(surface, font_, focus_ == kList);

  Label(surface, font_, 10, kFileName.top, kFileName.bottom, "File name:");
  Field(surface, kFileName, name_, font_, focus_ == kName);
  Form_Button(surface, kFileOk, save_ ? "Save" : "Open", font_, pressed_ == kButtonOk, focus_ == kOk);

  Label(surface, font_, 10, kFileFilter.top, kFileFilter.bottom, "Files of type:");
  Form_Sunken(surface, kFileFilter, kWhite);
  TRect drop{kFileFilter.right - 2 - kScrollBarWidth, kFileFilter.top + 2, kFileFilter.right - 2,
             kFileFilter.bottom - 2};
  TRect filterText{kFileFilter.left + 2, kFileFilter.top + 2, drop.left, kFileFilter.bottom - 2};
  bool lit = focus_ == kFilter;
  if (lit) surface.FillRect(filterText, kFormSelection);
  std::string shown = typedMask_.empty() ? filters_[filterIndex_].description : typedMask_;
  ClippedText(surface, font_, filterText, filterText.left + 3, shown, lit ? kFormHighlight : kFormText);
  Form_Button(surface, drop, "", font_, false, false);
  Arrow(surface, drop, false, kFormText);
  Form_Button(surface, kFileCancel, "Cancel", font_, pressed_ == kButtonCancel, focus_ == kCancel);
}

std::string CFileChooserForm::TerminalText() const {
  std::string text = save_ ? "Save a file" : "Open a file";
  // No folder named: what standard error shows stays the same on every machine.
  text += " (" + filters_[filterIndex_].description + ")";
  if (!name_.text.empty()) text += ": " + name_.text;
  return text;
}

bool CFileChooserForm::Answer(const TAnswer& answer) {
  if (answer.kind == TAnswerKind::Cancel) {
    result_.clear();
    return true;
  }
  if (answer.kind != TAnswerKind::File) return false;
  result_ = answer.text;
  return true;
}

// ---- the folder chooser ----------------------------------------------------------

namespace {
constexpr TRect kDirFolderBox{10, 30, 282, 52};
constexpr TRect kDirUp{288, 30, 350, 52};
constexpr TRect kDirList{10, 60, 350, 280};
constexpr TRect kDirOk{190, 292, 265, 316};
constexpr TRect kDirCancel{275, 292, 350, 316};
enum TDirFocus { kDirFocusList, kDirFocusOk, kDirFocusCancel, kDirFocusCount };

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
  list_.rect = kDirList;
  list_.rowHeight = std::max(18, Font_Metrics(font_).height + 4);
  std::string cwd = StartFolder();
  if (!root.empty()) {
    std::string native = File_NativePath(Resolve(root, cwd));
    if (File_IsDirectory(native)) root_ = Normal(native);
  }
  std::string first = root_.empty() ? cwd : root_;
  if (!start.empty()) {
    std::string native = File_NativePath(Resolve(start, cwd));
    if (File_IsDirectory(native) && Within(Normal(native), root_)) first = Normal(native);
  }
  Enter(first);
}

void CDirectoryChooserForm::Enter(const std::string& dir) {
  dir_ = dir;
  Chooser_List(dir_, {}, false, list_.entries);
  list_.selected = -1;
  list_.top = 0;
  lastClicked_ = -1;
  Invalidate();
}

void CDirectoryChooserForm::Up() {
  if (dir_ == "/" || (!root_.empty() && dir_ == root_)) return;
  std::string from = BaseName(dir_);
  Enter(ParentOf(dir_));
  for (size_t i = 0; i < list_.entries.size(); ++i)
    if (list_.entries[i].name == from) list_.Select(static_cast<int32_t>(i));
}

// The selected subfolder, or the folder shown when none is selected.
void CDirectoryChooserForm::Accept() {
  result_ = list_.selected >= 0 ? JoinPath(dir_, list_.entries[list_.selected].name) : dir_;
  Close();
}

void CDirectoryChooserForm::KeyDown(int32_t key, uint8_t mods) {
  Invalidate();
  switch (key) {
    case kKeyEscape:
      result_.clear();
      Close();
      return;
    case kKeyEnter:
      if (focus_ == kDirFocusCancel) {
        result_.clear();
        Close();
      } else if (focus_ == kDirFocusList && list_.selected >= 0) {
        Enter(JoinPath(dir_, list_.entries[list_.selected].name));
      } else {
        Accept();
      }
      return;
    case kKeyTab:
      focus_ = (focus_ + ((mods & kModShift) ? kDirFocusCount - 1 : 1)) % kDirFocusCount;
      return;
    case kKeySpace:
      if (focus_ == kDirFocusOk) Accept();
      if (focus_ == kDirFocusCancel) {
        result_.clear();
        Close();
      }
      return;
    default:
      break;
  }
  if (list_.Key(key)) focus_ = kDirFocusList;
}

void CDirectoryChooserForm::Char(int32_t ch) {
  if (ch == kKeyBackspace) Up();
}

void CDirectoryChooserForm::MouseDown(int32_t button, int32_t x, int32_t y) {
  if (button != 1) return;
  Invalidate();
  pressed_ = -1;
  if (Form_Inside(kDirList, x, y)) {
    focus_ = kDirFocusList;
    int32_t at = list_.Click(x, y);
    if (at == -2) return;
    if (at < 0) {
      list_.selected = -1;
      lastClicked_ = -1;
      return;
    }
    bool twice = at == lastClicked_ && now_ - lastClick_ <= kDoubleClickMs;
    list_.Select(at);
    if (twice) {
      Enter(JoinPath(dir_, list_.entries[at].name));
      return;
    }
    lastClicked_ = at;
    lastClick_ = now_;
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
  if (Released(was, kButtonUp, kDirUp, x, y)) {
    Up();
  } else if (Released(was, kButtonOk, kDirOk, x, y)) {
    Accept();
  } else if (Released(was, kButtonCancel, kDirCancel, x, y)) {
    result_.clear();
    Close();
  }
}

void CDirectoryChooserForm::Paint(DDSurface& surface) {
  surface.Fill(kFormFace);
  ClippedText(surface, font_, TRect{10, 6, 350, 26}, 10, prompt_, kFormText);
  Form_Sunken(surface, kDirFolderBox, kWhite);
  FolderIcon(surface, kDirFolderBox.left + 5, kDirFolderBox.top + 5);
  TRect folderText{kDirFolderBox.left + 2, kDirFolderBox.top + 2, kDirFolderBox.right - 2,
                   kDirFolderBox.bottom - 2};
  ClippedText(surface, font_, folderText, kDirFolderBox.left + 24, BaseName(dir_), kFormText);
  bool top = dir_ == "/" || (!root_.empty() && dir_ == root_);
  // Greyed at the top, where it cannot go.
  Form_Button(surface, kDirUp, "", font_, pressed_ == kButtonUp, false);
  Form_TextCentred(surface, font_, kDirUp, "Up", top ? kFormShadow : kFormText);
  list_.Paint(surface, font_, focus_ == kDirFocusList);
  Form_Button(surface, kDirOk, "OK", font_, pressed_ == kButtonOk, focus_ == kDirFocusOk);
  Form_Button(surface, kDirCancel, "Cancel", font_, pressed_ == kButtonCancel, focus_ == kDirFocusCancel);
}

std::string CDirectoryChooserForm::TerminalText() const {
  std::string text = "Choose a folder";
  if (!prompt_.empty()) text += ": " + prompt_;
  return text;
}

bool CDirectoryChooserForm::Answer(const TAnswer& answer) {
  if (answer.kind == TAnswerKind::Cancel) {
    result_.clear();
    return true;
  }
  if (answer.kind != TAnswerKind::File) return false;
  result_ = answer.text;
  return true;
}

// ---- the colour chooser -------------------------------------------------------------

namespace {
constexpr int32_t kColumns = 8;
constexpr int32_t kPaletteLeft = 10, kPaletteTop = 26, kCellWidth = 30, kCellHeight = 24;
constexpr TRect kPreview{140, 180, 250, 254};
constexpr TRect kColorOk{90, 266, 165, 290};
constexpr TRect kColorCancel{175, 266, 250, 290};
constexpr int32_t kFieldTop[3] = {180, 206, 232};
const char* const kFieldName[3] = {"Red:", "Green:", "Blue:"};

TRect FieldRect(int32_t i) { return TRect{60, kFieldTop[i], 120, kFieldTop[i] + 22}; }

TRect CellRect(int32_t i) {
  int32_t x = kPaletteLeft + (i % kColumns) * kCellWidth, y = kPaletteTop + (i / kColumns) * kCellHeight;
  return TRect{x, y, x + kCellWidth, y + kCellHeight};
}

constexpr uint32_t Rgb(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

// Eight hues in five shades from pale to deep, then eight greys from black
// to white.
std::array<uint32_t, CColorChooserForm::kBasicCount> MakeBasic() {
  constexpr int32_t kHues[kColumns][3] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {0, 192, 0},
                                          {0, 255, 255}, {0, 0, 255},   {128, 0, 255}, {255, 0, 255}};
  std::array<uint32_t, CColorChooserForm::kBasicCount> out{};
  for (int32_t row = 0; row < 5; ++row)
    for (int32_t col = 0; col < kColumns; ++col) {
      int32_t c[3];
      for (int32_t k = 0; k < 3; ++k) {
        int32_t v = kHues[col][k];
        c[k] = row == 0   ? v + (255 - v) * 2 / 3
               : row == 1 ? v + (255 - v) / 3
               : row == 2 ? v
               : row == 3 ? v * 2 / 3
                          : v / 3;
      }
      out[row * kColumns + col] = Rgb(c[0], c[1], c[2]);
    }
  for (int32_t col = 0; col < kColumns; ++col) {
    int32_t v = col * 255 / (kColumns - 1);
    out[5 * kColumns + col] = Rgb(v, v, v);
  }
  return out;
}

int32_t Component(int32_t color, int32_t i) { return (color >> (8 * i)) & 0xFF; }
}  // namespace

const uint32_t* CColorChooserForm::BasicColors() {
  static const std::array<uint32_t, kBasicCount> basic = MakeBasic();
  return basic.data();
}

CColorChooserForm::CColorChooserForm(int32_t color) {
  font_ = Font_Get(Form_DefaultFont());
  setup.clientWidth = 260;
  setup.clientHeight = 300;
  setup.caption = "Colour";
  SetColor(color & 0xFFFFFF, true);
}

void CColorChooserForm::SetColor(int32_t color, bool fields) {
  color_ = color;
  const uint32_t* basic = BasicColors();
  for (int32_t i = 0; i < kBasicCount; ++i)
    if (static_cast<int32_t>(basic[i]) == color) cell_ = i;
  if (fields)
    for (int32_t i = 0; i < 3; ++i) fields_[i].Set(std::to_string(Component(color, i)), focus_ == kRed + i);
  Invalidate();
}

void CColorChooserForm::FromFields() {
  int32_t color = 0;
  for (int32_t i = 0; i < 3; ++i) {
    int32_t v = 0;
    for (char c : fields_[i].text)
      if (c >= '0' && c <= '9') v = std::min(255, v * 10 + (c - '0'));
    color |= v << (8 * i);
  }
  SetColor(color, false);
}

void CColorChooserForm::Focus(int32_t focus) {
  focus_ = focus;
  if (focus >= kRed && focus <= kBlue) fields_[focus - kRed].Set(fields_[focus - kRed].text, true);
  Invalidate();
}

void CColorChooserForm::KeyDown(int32_t key, uint8_t mods) {
  Invalidate();
  switch (key) {
    case kKeyEscape:
      result_ = -1;
      Close();
      return;
    case kKeyEnter:
      result_ = focus_ == kCancel ? -1 : color_;
      Close();
      return;
    case kKeyTab:
      Focus((focus_ + ((mods & kModShift) ? kFocusCount - 1 : 1)) % kFocusCount);
      return;
    case kKeySpace:
      if (focus_ == kOk || focus_ == kCancel) {
        result_ = focus_ == kOk ? color_ : -1;
        Close();
      }
      return;
    default:
      break;
  }
  if (focus_ == kPalette) {
    int32_t step = key == kKeyLeft    ? -1
                   : key == kKeyRight ? 1
                   : key == kKeyUp    ? -kColumns
                   : key == kKeyDown  ? kColumns
                                      : 0;
    if (step == 0) return;
    int32_t next = cell_ + step;
    if (next < 0 || next >= kBasicCount) return;
    cell_ = next;
    SetColor(static_cast<int32_t>(BasicColors()[cell_]), true);
    return;
  }
  if (focus_ >= kRed && focus_ <= kBlue && fields_[focus_ - kRed].KeyDown(key, mods)) FromFields();
}

// The fields take digits only.
void CColorChooserForm::Char(int32_t ch) {
  if (focus_ < kRed || focus_ > kBlue) return;
  if (ch != kKeyBackspace && (ch < '0' || ch > '9')) return;
  TFormEdit& field = fields_[focus_ - kRed];
  field.Char(ch);
  if (field.text.size() > 3) field.Set(field.text.substr(0, 3), false);
  FromFields();
}

void CColorChooserForm::MouseDown(int32_t button, int32_t x, int32_t y) {
  if (button != 1) return;
  Invalidate();
  pressed_ = -1;
  for (int32_t i = 0; i < kBasicCount; ++i)
    if (Form_Inside(CellRect(i), x, y)) {
      focus_ = kPalette;
      cell_ = i;
      SetColor(static_cast<int32_t>(BasicColors()[i]), true);
      return;
    }
  for (int32_t i = 0; i < 3; ++i)
    if (Form_Inside(FieldRect(i), x, y)) {
      focus_ = kRed + i;
      CaretAt(fields_[i], font_, FieldRect(i), x);
      return;
    }
  if (Form_Inside(kColorOk, x, y)) pressed_ = kOk;
  if (Form_Inside(kColorCancel, x, y)) pressed_ = kCancel;
}

void CColorChooserForm::MouseUp(int32_t button, int32_t x, int32_t y) {
  if (button != 1 || pressed_ < 0) return;
  int32_t was = pressed_;
  pressed_ = -1;
  Invalidate();
  if (Released(was, kOk, kColorOk, x, y)) {
    result_ = color_;
    Close();
  } else if (Released(was, kCancel, kColorCancel, x, y)) {
    result_ = -1;
    Close();
  }
}

void CColorChooserForm::Paint(DDSurface& surface) {
  surface.Fill(kFormFace);
  Form_Text(surface, font_, kPaletteLeft, 6, "Basic colours:", kFormText);
  const uint32_t* basic = BasicColors();
  for (int32_t i = 0; i < kBasicCount; ++i) {
    TRect r = CellRect(i);
    TRect swatch{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    if (i == cell_ && static_cast<int32_t>(basic[i]) == color_)
      Form_Frame(surface, TRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kFormText);
    if (i == cell_ && focus_ == kPalette)
      Form_Frame(surface, TRect{r.left, r.top, r.right, r.bottom}, kFormSelection);
    Form_Frame(surface, swatch, kFormDark);
    surface.FillRect(TRect{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1}, basic[i]);
  }
  for (int32_t i = 0; i < 3; ++i) {
    TRect r = FieldRect(i);
    Label(surface, font_, 10, r.top, r.bottom, kFieldName[i]);
    Field(surface, r, fields_[i], font_, focus_ == kRed + i);
  }
  Form_Sunken(surface, kPreview, kWhite);
  surface.FillRect(TRect{kPreview.left + 2, kPreview.top + 2, kPreview.right - 2, kPreview.bottom - 2},
                   static_cast<uint32_t>(color_));
  Form_Button(surface, kColorOk, "OK", font_, pressed_ == kOk, focus_ == kOk);
  Form_Button(surface, kColorCancel, "Cancel", font_, pressed_ == kCancel, focus_ == kCancel);
}

std::string CColorChooserForm::TerminalText() const {
  return "Choose a colour (now " + std::to_string(Component(color_, 0)) + " " +
         std::to_string(Component(color_, 1)) + " " + std::to_string(Component(color_, 2)) + ")";
}

bool CColorChooserForm::Answer(const TAnswer& answer) {
  if (answer.kind == TAnswerKind::Cancel) {
    result_ = -1;
    return true;
  }
  if (answer.kind != TAnswerKind::Color) return false;
  result_ = answer.color;
  return true;
}
