// The game's message box: one skinnable window for messages, questions and
// text inputs. It has a background picture (stretched over the whole box),
// a white word-wrapped text, an optional one-line input field and up to three
// picture buttons. Games restyle it with the message_* functions; the style
// lives as long as the program runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../Support/Support_Bitmap24.h"
#include "Forms_Dialog.h"

// The three pictures every button of the box shares: 0 normal, 1 mouse
// over, 2 pressed. All have the size of the first one.
struct TMessageImages {
  std::array<CBitmap24, 3> pictures;
  bool masked = false;  // the bottom-left colour of each picture is left out
  int32_t Width() const { return pictures[0].Width(); }
  int32_t Height() const { return pictures[0].Height(); }
};

// A font with its colour.
struct TMessageFont {
  TFontDesc desc;
  uint32_t color = 0x00FFFFFF;
};

// One picture button of the box.
class TMyButton {
 public:
  int32_t tag = 0;  // 1, 2 or 3: what choosing it answers
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  bool mouseOver = false;
  bool pressed = false;
  char shortcut = 0;               // the character after the last "&"; 0 when none
  uint32_t mouseColor = 0xFFFFFF;  // the caption's colour while the mouse is over it
  TMessageFont font;
  const TMessageImages* images = nullptr;

  // Stores the caption as given and takes its shortcut from it.
  void SetText(const std::string& caption);
  const std::string& Text() const { return caption_; }
  // The button takes exactly the size of one picture.
  void SetImages(const TMessageImages* list);
  TRect Bounds() const { return TRect{left, top, left + width, top + height}; }
  void Paint(DDSurface& surface) const;

 private:
  std::string caption_;
};

class TMessageForm : public CForm {
 public:
  TMessageForm();

  // Shows the text with the buttons whose captions are not empty; 0 when
  // closed with Escape, else the number of the chosen button.
  int32_t ShowMessage(const std::string& text, const std::string& caption1, const std::string& caption2,
                      const std::string& caption3);
  // Shows the text with the input field (holding the default, all selected)
  // and only the middle button "OK"; the field's text however it closes.
  std::string Ask(const std::string& text, const std::string& defaultText);

  // ---- the style ----
  void SetCaption(bool show, const std::string& text);
  void SetBackground(const CBitmap24& picture);
  void SetButtonPictures(const CBitmap24& normal, const CBitmap24& over, const CBitmap24& pressed,
                         bool transparent);
  // Name "" keeps the name, size < 0 the size, colour < 0 the colour, and a
  // style other than 0 (normal), 1 (bold), 2 (italic), 3 (bold italic) the style.
  void SetTextFont(const std::string& name, int32_t size, int32_t color, int32_t style);
  void SetButtonFont(const std::string& name, int32_t size, int32_t color, int32_t style);
  void SetInputFont(const std::string& name, int32_t size, int32_t color, int32_t style);
  void SetMouseColor(uint32_t color);
  void SetInputColor(uint32_t color);
  void SetPosition(int32_t x, int32_t y);
  void SetSize(int32_t width, int32_t height);

  // ---- a showing, taken apart (the two calls above use these; tests too) ----
  // Sets the text, the buttons and the field as ShowMessage / Ask would.
  void PrepareMessage(const std::string& text, const std::string& caption1, const std::string& caption2,
                      const std::string& caption3);
  void PrepareAsk(const std::string& text, const std::string& defaultText);
  // Places everything for the current text, field and style.
  void Layout();

  int32_t Result() const { return result_; }
  const std::string& FieldText() const { return edit_.text; }
  bool FieldShown() const { return fieldShown_; }
  TMyButton& Button(int32_t number) { return buttons_[number - 1]; }
  int32_t ClientWidth() const { return clientWidth_; }
  int32_t ClientHeight() const { return clientHeight_; }
  TRect LabelRect() const { return label_; }
  TRect FieldRect() const { return field_; }
  const CBitmap24& Background() const { return background_; }

  // CForm
  void Paint(DDSurface& surface) override;
  void KeyDown(int32_t key, uint8_t mods) override;
  void Char(int32_t ch) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseDown(int32_t button, int32_t x, int32_t y) override;
  void MouseUp(int32_t button, int32_t x, int32_t y) override;
  void CloseCommand() override;
  std::string TerminalText() const override;
  bool Answer(const TAnswer& answer) override;
  void AnswerDefault() override;

 private:
  void Choose(int32_t result);
  TMyButton* ButtonAt(int32_t x, int32_t y);
  int32_t FirstShownButton() const;

  std::string text_;
  bool fieldShown_ = false;
  TFormEdit edit_;
  int32_t result_ = 0;

  CBitmap24 background_;
  TMessageImages images_;
  std::array<TMyButton, 3> buttons_;
  TMessageFont textFont_;
  TMessageFont inputFont_;
  uint32_t inputColor_ = 3947580;
  bool positioned_ = false;
  int32_t x_ = 0, y_ = 0;
  int32_t customWidth_ = 0, customHeight_ = 0;
  bool showCaption_ = false;
  std::string caption_;

  int32_t clientWidth_ = 0, clientHeight_ = 0;
  TRect label_{};
  TRect field_{};
};

// The box the game's functions use (made on first use), and a fresh one
// with the default style (tests).
TMessageForm& Message_Form();
void Message_ResetStyle();

// Our own default pictures: the 348 x 129 background and the three 80 x 25
// button pictures (normal, over, pressed).
CBitmap24 Message_DefaultBackground();
CBitmap24 Message_DefaultButton(int32_t picture);
