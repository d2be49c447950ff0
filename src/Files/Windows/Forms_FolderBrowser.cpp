// The folder browser of the file and folder choosers: paths, listing, the
// scrolling list and the way through the folders.
#include "Forms_FolderBrowser.h"

#include <algorithm>
#include <cctype>

#include "../Platform/Platform_File.h"
#include "../Platform/Platform_Keys.h"
#include "../Support/Support_Mask.h"
#include "Forms_ChooserParts.h"

namespace {
// Two clicks on the same entry within this many milliseconds make a double click.
constexpr int64_t kDoubleClickMs = 500;
constexpr uint32_t kUnfocusedSelection = 0x00D9D9D9;

// "/a/b" gives "/a"; "/a" (cut at 0) and a name without any slash both give "/".
std::string ParentOf(const std::string& dir) {
  size_t cut = dir.find_last_of('/');
  if (cut == std::string::npos || cut == 0) return "/";
  return dir.substr(0, cut);
}

// "/a/b" gives "b"; "/" leaves an empty base, which becomes "/".
std::string BaseName(const std::string& dir) {
  size_t cut = dir.find_last_of('/');
  if (cut == std::string::npos) return dir;
  std::string base = dir.substr(cut + 1);
  return base.empty() ? "/" : base;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                           [&](char x, char y) { return lower(x) < lower(y); });
  bool more = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                           [&](char x, char y) { return lower(x) < lower(y); });
  // When names differ only in case, byte order decides, so "Readme" sorts before "readme" and the
  // sort gets a fixed order.
  return less || (!more && a < b);  // names equal but for case keep a fixed order
}
}  // namespace

// ---- paths --------------------------------------------------------------

std::string Chooser_JoinPath(const std::string& dir, const std::string& name) {
  // An empty dir gives the name alone; a dir already ending in '/' such as "/" gets no second
  // separator.
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string Chooser_Normal(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Splitting runs up to start == size so the last part is taken too. ".." drops the previous part
  // but never goes above "/", and "." and empty parts are skipped: "/a//b/./../c/" becomes "/a/c".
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

std::string Chooser_Resolve(std::string typed, const std::string& dir) {
  // Backslashes become '/'; a leading '/' makes the name absolute, otherwise it is joined to dir:
  // "sub\x" in "/home" gives "/home/sub/x".
  std::replace(typed.begin(), typed.end(), '\\', '/');
  return Chooser_Normal(!typed.empty() && typed[0] == '/' ? typed : Chooser_JoinPath(dir, typed));
}

std::string Chooser_StartFolder() {
  std::string cwd = File_WorkingDirectory();
  return cwd.empty() ? "/" : Chooser_Normal(cwd);
}

// ---- listing --------------------------------------------------------------

bool Chooser_List(const std::string& dir, const std::vector<std::string>& masks, bool files,
                  std::vector<TChooserEntry>& out) {
  out.clear();
  std::vector<std::string> names;
  // out is already cleared, so an unreadable folder leaves an empty listing.
  if (!File_ListDirectory(dir, names)) return false;
  std::vector<TChooserEntry> folders, found;
  for (const std::string& name : names) {
    // Dot names are hidden, which also drops "." and "..".
    if (name.empty() || name[0] == '.') continue;
    // Anything that is neither a directory nor a regular file is left out.
    TFileKind kind = File_Info(Chooser_JoinPath(dir, name)).kind;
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
  // Folders come first, then matching files, each group sorted on its own.
  out = std::move(folders);
  out.insert(out.end(), found.begin(), found.end());
  return true;
}

// ---- the list ---------------------------------------------------------------

int32_t TChooserList::VisibleRows() const { return std::max(1, (rect.bottom - rect.top - 4) / rowHeight); }

// VisibleRows is the height inside the 2-pixel border divided by the row height, at least 1: 200
// pixels at 18 per row gives 196 / 18 = 10 rows.
bool TChooserList::HasScrollBar() const { return static_cast<int32_t>(entries.size()) > VisibleRows(); }

void TChooserList::Select(int32_t index) {
  int32_t n = static_cast<int32_t>(entries.size());
  if (n == 0) {
    selected = -1;
    return;
  }
  // Clamped, then scrolled just enough: selecting 15 with top 0 and 10 rows sets top to 6.
  selected = std::clamp(index, 0, n - 1);
  if (selected < top) top = selected;
  if (selected >= top + VisibleRows()) top = selected - VisibleRows() + 1;
}

void TChooserList::Scroll(int32_t rows) {
  // top is capped so the last page stays full: 25 entries and 10 rows allow top up to 15.
  int32_t most = std::max(0, static_cast<int32_t>(entries.size()) - VisibleRows());
  top = std::clamp(top + rows, 0, most);
}

namespace {
struct TScrollParts {
  TRect bar, up, down, thumb;
};
TScrollParts ScrollParts(const TChooserList& list) {
  TScrollParts p;
  p.bar = TRect{list.rect.right - 2 - kChooserScrollBarWidth, list.rect.top + 2, list.rect.right - 2,
                list.rect.bottom - 2};
  p.up = TRect{p.bar.left, p.bar.top, p.bar.right, p.bar.top + kChooserScrollBarWidth};
  p.down = TRect{p.bar.left, p.bar.bottom - kChooserScrollBarWidth, p.bar.right, p.bar.bottom};
  int32_t track = p.down.top - p.up.bottom;
  int32_t n = static_cast<int32_t>(list.entries.size()), visible = list.VisibleRows();
  // The thumb is sized by the visible share, at least 8 pixels, and travel is at least 1. With
  // track 100, 40 entries and 10 visible, the thumb is 25; at top 15 of travel 30 it sits (100 -
  // 25) * 15 / 30 = 37 below the up button.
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
    // The arrows scroll one row and the track above or below the thumb a page. A click on the
    // thumb does nothing, and every bar click returns -2.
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
  // Clicks on the top border, or on the partly shown row below the last whole one, hit no entry.
  if (y < rect.top + 2 || row >= VisibleRows()) return -1;
  int32_t index = top + row;
  return index < static_cast<int32_t>(entries.size()) ? index : -1;
}

bool TChooserList::Key(int32_t key) {
  // A page keeps one row of the old view in sight, and is at least 1.
  int32_t page = std::max(1, VisibleRows() - 1);
  switch (key) {
    case Vk::Up:
      // With nothing selected, Up and Down select the first entry; Page Up from -1 clamps to 0 in
      // Select.
      Select(selected < 0 ? 0 : selected - 1);
      return true;
    case Vk::Down:
      Select(selected < 0 ? 0 : selected + 1);
      return true;
    case Vk::PageUp:
      Select(selected - page);
      return true;
    case Vk::PageDown:
      Select(selected < 0 ? page : selected + page);
      return true;
    case Vk::Home:
      Select(0);
      return true;
    case Vk::End:
      // On an empty list this is Select(-1), which leaves nothing selected.
      Select(static_cast<int32_t>(entries.size()) - 1);
      return true;
    default:
      return false;
  }
}

void TChooserList::Paint(DDSurface& surface, TFont* font, bool focused) const {
  Form_Sunken(surface, rect, kChooserWhite);
  bool bar = HasScrollBar();
  TRect inner{rect.left + 2, rect.top + 2, rect.right - 2 - (bar ? kChooserScrollBarWidth : 0),
              rect.bottom - 2};
  TRect old = surface.Clip();
  // Clipped to the inside so rows never paint over the border or the scroll bar.
  surface.SetClip(inner);
  int32_t n = static_cast<int32_t>(entries.size());
  // One row past the visible count is painted so a partly visible bottom row shows, cut by the
  // clip.
  for (int32_t i = top; i < std::min(n, top + VisibleRows() + 1); ++i) {
    int32_t y = inner.top + (i - top) * rowHeight;
    TRect row{inner.left, y, inner.right, y + rowHeight};
    bool lit = i == selected;
    if (lit) surface.FillRect(row, focused ? kFormSelection : kUnfocusedSelection);
    if (entries[i].folder)
      Chooser_FolderIcon(surface, row.left + 4, y + (rowHeight - 12) / 2);
    else
      Chooser_FileIcon(surface, row.left + 4, y + (rowHeight - 13) / 2);
    Form_Text(surface, font, row.left + 24, Chooser_TextTop(font, row.top, row.bottom), entries[i].name,
              lit && focused ? kFormHighlight : kFormText);
  }
  surface.SetClip(old);
  // A focused list with no selection shows its focus with a frame.
  if (focused && selected < 0) Form_Frame(surface, inner, kFormShadow);
  if (!bar) return;
  TScrollParts p = ScrollParts(*this);
  surface.FillRect(p.bar, 0x00E8E8E8);
  Form_Button(surface, p.up, "", font, false, false);
  Chooser_Arrow(surface, p.up, true, kFormText);
  Form_Button(surface, p.down, "", font, false, false);
  Chooser_Arrow(surface, p.down, false, kFormText);
  Form_Button(surface, p.thumb, "", font, false, false);
}

// ---- browsing -----------------------------------------------------------------

void CFolderBrowser::Place(const TRect& rect, TFont* font) {
  list_.rect = rect;
  // Rows are the font height plus 4, but never under 18 pixels.
  list_.rowHeight = std::max(18, Font_Metrics(font).height + 4);
}

void CFolderBrowser::ListFiles(std::vector<std::string> masks) {
  // This takes effect at the next Enter or Refill.
  files_ = true;
  masks_ = std::move(masks);
}

std::string CFolderBrowser::PathOf(int32_t index) const {
  // index must be an entry of the current listing.
  return Chooser_JoinPath(dir_, list_.entries[index].name);
}

void CFolderBrowser::Enter(const std::string& dir) {
  dir_ = dir;
  Refill();
}

void CFolderBrowser::Refill() {
  // A folder that cannot be read shows as an empty list.
  Chooser_List(dir_, masks_, files_, list_.entries);
  list_.selected = -1;
  list_.top = 0;
  // Forgetting the last click keeps a click in the new listing from pairing with one in the old.
  lastClicked_ = -1;
}

// A plain string comparison, so the root only stops Up when it is normalised like dir_.
bool CFolderBrowser::AtTop() const { return dir_ == "/" || (!root_.empty() && dir_ == root_); }

void CFolderBrowser::Up() {
  if (AtTop()) return;
  // The name is taken before leaving, so the folder just left can be found and selected (scrolled
  // into sight) in the parent's listing.
  std::string from = BaseName(dir_);
  Enter(ParentOf(dir_));
  for (size_t i = 0; i < list_.entries.size(); ++i)
    if (list_.entries[i].folder && list_.entries[i].name == from) list_.Select(static_cast<int32_t>(i));
}

int32_t CFolderBrowser::Click(int32_t x, int32_t y, int64_t now, bool& twice) {
  twice = false;
  int32_t at = list_.Click(x, y);
  // A scroll-bar click leaves the selection and the double-click state alone.
  if (at == -2) return at;
  if (at < 0) {
    list_.selected = -1;
    lastClicked_ = -1;
    return -1;
  }
  // The first click can never count as twice, because lastClicked_ starts at -1.
  twice = at == lastClicked_ && now - lastClick_ <= kDoubleClickMs;
  list_.Select(at);
  if (twice) {
    // After a double click the pairing resets, so a third quick click starts a new pair.
    lastClicked_ = -1;
    return at;
  }
  lastClicked_ = at;
  lastClick_ = now;
  return at;
}

void CFolderBrowser::PaintFolder(DDSurface& surface, TFont* font, const TRect& box) const {
  Form_Sunken(surface, box, kChooserWhite);
  Chooser_FolderIcon(surface, box.left + 5, box.top + 5);
  // The name is clipped to the box's inside and starts 24 pixels in, past the icon.
  TRect folderText{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
  Chooser_ClippedText(surface, font, folderText, box.left + 24, BaseName(dir_), kFormText);
}
