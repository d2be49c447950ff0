// The folder browser of the file and folder choosers: a folder's listing, the
// scrolling list that shows it, and the way down into subfolders and up.
//
// Folders are browsed in the browser's own state: the working directory of
// the program is never changed, so it is the same afterwards. Paths are the
// names this system uses, which game code hands to the file functions as
// they are. Names starting with a dot (hidden here) are not listed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Forms_Dialog.h"

// ---- paths ------------------------------------------------------------------

std::string Chooser_JoinPath(const std::string& dir, const std::string& name);
// An absolute path with "." and ".." worked out and no doubled or trailing
// separators.
std::string Chooser_Normal(const std::string& path);
// A name typed by the player (either separator), taken from the folder dir.
std::string Chooser_Resolve(std::string typed, const std::string& dir);
// The working directory, where the choosers start.
std::string Chooser_StartFolder();

// ---- listing ------------------------------------------------------------------

// One line of a folder's listing.
struct TChooserEntry {
  std::string name;
  bool folder = false;
};

// The folders (when folders) and the files matching one of the masks (when
// any are given) of a directory, hidden names left out: folders first, each
// group by name ignoring letter case. False when it cannot be read.
bool Chooser_List(const std::string& dir, const std::vector<std::string>& masks, bool files,
                  std::vector<TChooserEntry>& out);

// A scrolling list of folders and files.
struct TChooserList {
  std::vector<TChooserEntry> entries;
  int32_t selected = -1;
  int32_t top = 0;
  TRect rect{};
  int32_t rowHeight = 18;

  int32_t VisibleRows() const;
  bool HasScrollBar() const;
  void Select(int32_t index);  // clamped, and scrolled into sight
  void Scroll(int32_t rows);
  // The entry under a point, -1 for none; scroll-bar clicks scroll.
  int32_t Click(int32_t x, int32_t y);
  // Up, Down, Page Up, Page Down, Home, End; true when it was one of them.
  bool Key(int32_t key);
  void Paint(DDSurface& surface, TFont* font, bool focused) const;
};

// ---- browsing -----------------------------------------------------------------

// The folder a chooser shows and its list: subfolders only, unless files are
// asked for. With a root it never goes above it.
class CFolderBrowser {
 public:
  // The list's place, with rows tall enough for the font.
  void Place(const TRect& rect, TFont* font);
  // From the next listing on, files matching one of the masks (every file
  // when there are none) are listed after the folders.
  void ListFiles(std::vector<std::string> masks);
  // A normalised folder Up stops at; empty for none.
  void SetRoot(const std::string& root) { root_ = root; }

  const std::string& Folder() const { return dir_; }
  const TChooserList& List() const { return list_; }
  TChooserList& List() { return list_; }
  // The path of an entry of the list.
  std::string PathOf(int32_t index) const;

  // Shows a folder, listed afresh with nothing selected.
  void Enter(const std::string& dir);
  // Lists the folder shown again, with nothing selected.
  void Refill();
  // At "/" or at the root, where Up cannot go.
  bool AtTop() const;
  // Back to the parent, with the folder just left selected.
  void Up();
  // A left click in the list at now (milliseconds): the entry clicked, now
  // selected, with twice set when the click before was on it too and recent
  // enough to make a double click; -1 when no entry was hit (nothing is
  // selected then), -2 when the scroll bar was.
  int32_t Click(int32_t x, int32_t y, int64_t now, bool& twice);
  // The box naming the folder shown, with a folder icon.
  void PaintFolder(DDSurface& surface, TFont* font, const TRect& box) const;

 private:
  std::string dir_;
  std::string root_;
  bool files_ = false;
  std::vector<std::string> masks_;
  TChooserList list_;
  int64_t lastClick_ = -1000;
  int32_t lastClicked_ = -1;
};
