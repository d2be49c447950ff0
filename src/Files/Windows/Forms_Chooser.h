// The choosers of get_open_filename, get_save_filename, get_directory,
// get_directory_alt and get_color, drawn by us like the other windows. The
// file and folder choosers browse with a folder browser; the colour chooser
// has a file of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Forms_ColorChooser.h"
#include "Forms_Dialog.h"
#include "Forms_FolderBrowser.h"

// A filter such as "Pictures|*.png;*.bmp|All files|*.*": pairs of a
// description and masks separated by ";". An empty filter lists everything.
struct TChooserFilter {
  std::string description;
  std::vector<std::string> masks;
};
std::vector<TChooserFilter> Chooser_ParseFilter(const std::string& filter);

// The open and save chooser.
class CFileChooserForm : public CForm {
 public:
  // Starts in the working directory, or in the folder fname names when it
  // names one, with fname's last part in the name field.
  CFileChooserForm(bool save, const std::string& filter, const std::string& fname);

  // The chosen path, empty when cancelled.
  const std::string& Result() const { return result_; }
  const std::string& Folder() const { return browser_.Folder(); }
  const TChooserList& List() const { return browser_.List(); }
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
  std::string result_;
  CFolderBrowser browser_;
  TFormEdit name_;
  TFont* font_ = nullptr;
  int32_t focus_ = kName;
  int32_t pressed_ = -1;  // the button held down by the mouse
  int64_t now_ = 0;
};

// The folder chooser: subfolders only. With a root the player cannot go
// above it.
class CDirectoryChooserForm : public CForm {
 public:
  CDirectoryChooserForm(const std::string& start, const std::string& prompt, const std::string& root);

  const std::string& Result() const { return result_; }
  const std::string& Folder() const { return browser_.Folder(); }
  const TChooserList& List() const { return browser_.List(); }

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
  std::string result_;
  CFolderBrowser browser_;
  TFont* font_ = nullptr;
  int32_t focus_ = 0;  // the list, OK or Cancel
  int32_t pressed_ = -1;
  int64_t now_ = 0;
};
