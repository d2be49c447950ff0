// The highscore window: the ten places with names and scores, the new
// entry marked in its own colour, where the player who just entered the
// table types a name. The table itself lives in Run_Score.
#pragma once

#include <cstdint>
#include <string>

#include "../Run/Run_Score.h"
#include "../Support/Support_Bitmap24.h"
#include "Forms_Dialog.h"
#include "Windows_State.h"

void ScoreStyle_Reset();

class TScoreForm : public CForm {
 public:
  static constexpr int32_t kClientWidth = 360;
  static constexpr int32_t kClientHeight = 400;
  static constexpr const char* kCaption = "Top Ten Players";
  static constexpr const char* kCloseHint = "press <Escape> to close";

  // Reads the table, the style and the background; newPlace -1 for no new entry.
  void Load(int32_t newPlace);

  int32_t NewPlace() const { return newPlace_; }
  // What the player typed for the new entry.
  const std::string& Typed() const { return typed_; }
  // The text of row n's name label (the typed name and the caret for the new entry).
  std::string NameShown(int32_t row) const;

  void Paint(DDSurface& surface) override;
  void KeyDown(int32_t key, uint8_t mods) override;
  void Char(int32_t ch) override;
  std::string TerminalText() const override;
  // "text NAME" types the name and closes; "button 1" and "cancel" close.
  bool Answer(const TAnswer& answer) override;
  // Closes without typing, so a new entry keeps an empty name.
  void AnswerDefault() override;

 private:
  TScoreStyle style_;
  int32_t newPlace_ = -1;
  std::string typed_;
  std::string names_[kScorePlaces + 1];
  int32_t values_[kScorePlaces + 1] = {};
  CBitmap24 background_;
  bool hasBackground_ = false;
};

// Shows the table with the new entry at newPlace (-1: none) and returns the
// name typed there (empty when closed without typing).
std::string ScoreForm_Show(int32_t newPlace);
