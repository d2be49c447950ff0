// Rich text as the game information and the text splash carry it: a reader
// of the rich-text format into paragraphs of runs. Broken or hostile input
// gives whatever text could be read, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A stretch of text in one format. Line breaks inside a paragraph are '\n'
// and tabs '\t'.
struct RRichRun {
  std::u32string text;
  std::string font;     // the font's name
  int halfPoints = 24;  // size in half points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint32_t colour = 0;  // 0x00BBGGRR
  bool operator==(const RRichRun&) const = default;
};

enum TRichAlign { kRichLeft = 0, kRichCentre = 1, kRichRight = 2, kRichJustify = 3 };

struct RRichParagraph {
  std::vector<RRichRun> runs;
  RRichRun mark;  // the format at its end (the height of an empty paragraph)
  int align = kRichLeft;
  // In twips (1/1440 inch).
  int leftIndent = 0, rightIndent = 0, firstIndent = 0;
  int spaceBefore = 0, spaceAfter = 0;
};

struct RRichText {
  std::vector<RRichParagraph> paragraphs;
  bool rich = false;  // false: the input was plain text
};

// The format of text that sets none of its own.
struct RRichDefaults {
  std::string font = "Arial";
  int halfPoints = 24;
  uint32_t colour = 0;
};

// True when the bytes start as rich text ("{\rtf").
bool RichText_IsRich(std::string_view bytes);
// Reads rich text; anything else is read as plain text, one paragraph a line.
RRichText RichText_Parse(std::string_view bytes, const RRichDefaults& defaults = {});
// All the text, paragraphs ended by '\n', as UTF-8 (tests and headless output).
std::string RichText_PlainUtf8(const RRichText& text);
