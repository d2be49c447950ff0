// The choosers of get_open_filename, get_save_filename, get_directory,
// get_directory_alt and get_color, drawn by us like the other windows.
//
// Folders are browsed in the chooser's own state: the working directory of
// the program is never changed, so it is the same afterwards. Paths are the
// names this system uses, which game code hands to the file functions as
// they are. Names starting with a dot (hidden here) are not listed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Forms_Dialog.h"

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

// A filter such as "Pictures|*.png;*.bmp|All files|*.*": pairs of a
// description and masks separated by ";". An empty filter lists everything.
struct TChooserFilter {
  std::string description;
  std::vector<std::string> masks;
};
std::vector<TChooserFilter> Chooser_ParseFilter(const std::string& filter);

// A scrolling list of folders and files (shared by the file and directory
// choosers).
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

// The open and save chooser.
class CFileChooserForm : public CForm {
 public:
  // Starts in the working directory, or in the folder fname names when it
  // names one, with fname's last part in the name field.
  CFileChooserForm(bool save, const std::string& filter, const std::string& fname);

  // The chosen path, empty when cancelled.
  const std::string& Result() const { return result_; }
  const std::string& Folder() const { return dir_; }
  const TChooserList& List() const { return list_; }
  const TFormEdit& NameField() const { return name_; }
  int32_t FilterIndex() const { return filterIndex_; }

  void Paint(DDSurface& surface) override;
  void KeyDown(int32_t key, uint8_t mods) override;
  void Char(int32_t ch) override;
  void MouseDown(int32_t button, int32_t x, int32_t y) override;
  void MouseUp(int32_t button, int32_t x, int32_t y) override;
  void Tick(int64_t elapsedMs) override { now_ = elapsedMs; }
  std::string TerminalText() const override;
  bool Answer(const TAnswer& answer) override;
  void AnswerDefault() override { result_.clear(); }

 private:
  enum TFocus { kList, kName, kFilter, kOk, kCancel, kFocusCount };
  void Enter(const std::string& dir);
  void Refill();
  void Up();
  void Accept();
  void Activate(int32_t index);
  void SetFilter(int32_t index);

  bool save_;
  std::vector<TChooserFilter> filters_;
  int32_t filterIndex_ = 0;
  std::string typedMask_;  // a mask typed into the name field replaces the filter's
  std::string dir_;
  std::string result_;
  TChooserList list_;
  TFormEdit name_;
  TFont* font_ = nullptr;
  int32_t focus_ = kName;
  int32_t pressed_ = -1;  // the button held down by the mouse
  int64_t now_ = 0, lastClick_ = -1000;
  int32_t lastClicked_ = -1;
};

// The folder chooser: subfolders only. With a root the player cannot go
// above it.
class CDirectoryChooserForm : public CForm {
 public:
  CDirectoryChooserForm(const std::string& start, const std::string& prompt, const std::string& root);

  const std::string& Result() const { return result_; }
  const std::string& Folder() const { return dir_; }
  const TChooserList& List() const { return list_; }

  void Paint(DDSurface& surface) override;
  void KeyDown(int32_t key, uint8_t mods) override;
  void Char(int32_t ch) override;
  void MouseDown(int32_t button, int32_t x, int32_t y) override;
  void MouseUp(int32_t button, int32_t x, int32_t y) override;
  void Tick(int64_t elapsedMs) override { now_ = elapsedMs; }
  std::string TerminalText() const override;
  bool Answer(const TAnswer& answer) override;
  void AnswerDefault() override { result_.clear(); }

 private:
  void Enter(const std::string& dir);
  void Up();
  void Accept();

  std::string prompt_;
  std::string root_;
  std::string dir_;
  std::string result_;
  TChooserList list_;
  TFont* font_ = nullptr;
  int32_t focus_ = 0;  // the list, OK or Cancel
  int32_t pressed_ = -1;
  int64_t now_ = 0, lastClick_ = -1000;
  int32_t lastClicked_ = -1;
};

// The colour chooser: 48 basic colours and red, green and blue fields.
class CColorChooserForm : public CForm {
 public:
  explicit CColorChooserForm(int32_t color);

  // The chosen colour (0x00BBGGRR), -1 when cancelled.
  int32_t Result() const { return result_; }
  // The colour shown now.
  int32_t Current() const { return color_; }
  static const uint32_t* BasicColors();  // 48 of them, row by row
  static constexpr int32_t kBasicCount = 48;

  void Paint(DDSurface& surface) override;
  void KeyDown(int32_t key, uint8_t mods) override;
  void Char(int32_t ch) override;
  void MouseDown(int32_t button, int32_t x, int32_t y) override;
  void MouseUp(int32_t button, int32_t x, int32_t y) override;
  std::string TerminalText() const override;
  bool Answer(const TAnswer& answer) override;
  void AnswerDefault() override { result_ = -1; }

 private:
  enum TFocus { kPalette, kRed, kGreen, kBlue, kOk, kCancel, kFocusCount };
  void SetColor(int32_t color, bool fields);
  void FromFields();
  void Focus(int32_t focus);

  int32_t color_ = 0;
  int32_t result_ = -1;
  int32_t cell_ = 0;  // the palette's cursor
  int32_t focus_ = kPalette;
  int32_t pressed_ = -1;
  TFormEdit fields_[3];
  TFont* font_ = nullptr;
};
