// The layout of read rich text: paragraphs into lines of placed pieces, drawn
// with our fonts.
#include "Forms_RichText.h"

#include <algorithm>

#include "../Platform/Platform_Color.h"

namespace {

constexpr int kMaxHeight = 1 << 28;
constexpr int kTabTwips = 720;  // the default tab stops, half an inch apart

int TwipsToPixels(int twips) { return twips * 96 / 1440; }  // 15 twips a pixel at 96 dots per inch

struct TSeg {
  TFont* font = nullptr;
  uint32_t pixel = 0;
  std::u32string text;
  int width = 0;
};

// A word: segments up to and including a space or hyphen, or one tab or line break.
struct TWord {
  std::vector<TSeg> segs;
  int width = 0;
  int trailing = 0;      // width of the spaces it ends with, which may hang past the edge
  char32_t special = 0;  // '\t' or '\n' for those, else 0
};

TFont* FontOf(const RRichRun& r, bool smooth) {
  TFontDesc d;
  d.name = r.font;
  d.size = (r.halfPoints + 1) / 2;
  d.bold = r.bold;
  d.italic = r.italic;
  d.underline = r.underline;
  d.strikeOut = r.strikeOut;
  d.smooth = smooth;
  return Font_Get(d);
}

std::vector<TWord> Words(const RRichParagraph& para, bool smooth) {
  std::vector<TWord> words;
  TWord current;
  auto flush = [&] {
    if (!current.segs.empty()) words.push_back(std::move(current));
    current = TWord{};
  };
  for (const RRichRun& run : para.runs) {
    TFont* font = FontOf(run, smooth);
    uint32_t pixel = Color_ToPixel(run.colour);
    auto addChar = [&](char32_t c) {
      if (current.segs.empty() || current.segs.back().font != font || current.segs.back().pixel != pixel)
        current.segs.push_back(TSeg{font, pixel, {}, 0});
      int w = Font_CharWidth(font, c);
      current.segs.back().text += c;
      current.segs.back().width += w;
      current.width += w;
      current.trailing = c == U' ' ? current.trailing + w : 0;
    };
    for (char32_t c : run.text) {
      if (c == U'\t' || c == U'\n') {
        flush();
        current.special = c;
        current.segs.push_back(TSeg{font, pixel, {}, 0});
        flush();
        continue;
      }
      // Spaces stay with the word before them; a word ends at the first
      // other character after a space or a hyphen.
      if (!current.segs.empty() && c != U' ') {
        char32_t last = current.segs.back().text.empty() ? 0 : current.segs.back().text.back();
        if (last == U' ' || last == U'-') flush();
      }
      addChar(c);
    }
  }
  flush();
  return words;
}

struct TPlaced {
  TSeg seg;
  int x = 0;
  int word = 0;
};

class TLayouter {
 public:
  TLayouter(int width, bool smooth) : width_(std::max(width, 1)), smooth_(smooth) {}

  void Paragraph(const RRichParagraph& para) {
    // A text taller than any window scrolls through is cut there, so that
    // no position can overflow.
    if (y_ > kMaxHeight) return;
    y_ += TwipsToPixels(para.spaceBefore);
    para_ = &para;
    int left = std::clamp(TwipsToPixels(para.leftIndent), 0, width_ - 1);
    int right = std::clamp(TwipsToPixels(para.rightIndent), 0, width_ - 1 - left);
    firstLeft_ = std::clamp(left + TwipsToPixels(para.firstIndent), 0, width_ - 1);
    left_ = left;
    right_ = right;
    first_ = true;
    StartLine();
    for (TWord& word : Words(para, smooth_)) Place(word);
    EndLine(true);
    y_ += TwipsToPixels(para.spaceAfter);
  }

  RRichLayout Done() {
    out_.width = width_;
    out_.height = y_;
    return std::move(out_);
  }

 private:
  int width_;
  bool smooth_;
  const RRichParagraph* para_ = nullptr;
  int left_ = 0, right_ = 0, firstLeft_ = 0;
  bool first_ = true;
  int lineLeft_ = 0, avail_ = 1;
  int x_ = 0;        // pen from the line's start
  int content_ = 0;  // width without hanging spaces
  int words_ = 0;
  std::vector<TPlaced> line_;
  int y_ = 0;
  RRichLayout out_;

  void StartLine() {
    lineLeft_ = first_ ? firstLeft_ : left_;
    avail_ = std::max(1, width_ - lineLeft_ - right_);
    x_ = content_ = words_ = 0;
    line_.clear();
  }

  void Put(const TSeg& seg) {
    line_.push_back(TPlaced{seg, x_, words_});
    x_ += seg.width;
  }

  void Place(TWord& word) {
    if (word.special == U'\n') {
      EndLine(true);
      return;
    }
    if (word.special == U'\t') {
      int tab = TwipsToPixels(kTabTwips);
      int next = (x_ / tab + 1) * tab;
      if (next > avail_ && !line_.empty()) {
        EndLine(false);
        next = tab;
      }
      x_ = content_ = next;
      ++words_;
      return;
    }
    int solid = word.width - word.trailing;
    if (!line_.empty() && x_ + solid > avail_) EndLine(false);
    if (line_.empty() && x_ + solid > avail_) {
      BreakLetters(word);
      return;
    }
    for (const TSeg& seg : word.segs) Put(seg);
    content_ = x_ - word.trailing;
    ++words_;
  }

  // A word wider than a whole line goes letter by letter, a new line
  // whenever the next letter would pass the edge.
  void BreakLetters(const TWord& word) {
    for (const TSeg& seg : word.segs) {
      TSeg piece{seg.font, seg.pixel, {}, 0};
      for (char32_t c : seg.text) {
        int w = Font_CharWidth(seg.font, c);
        if (x_ + piece.width + w > avail_ && (x_ > 0 || !piece.text.empty()) && c != U' ') {
          if (!piece.text.empty()) Put(piece);
          content_ = x_;
          EndLine(false);
          piece = TSeg{seg.font, seg.pixel, {}, 0};
        }
        piece.text += c;
        piece.width += w;
      }
      if (!piece.text.empty()) Put(piece);
    }
    content_ = x_ - word.trailing;
    ++words_;
  }

  void EndLine(bool last) {
    int ascent = 0, descent = 0;
    for (const TPlaced& p : line_) {
      const TFontMetrics& m = Font_Metrics(p.seg.font);
      ascent = std::max(ascent, m.ascent);
      descent = std::max(descent, m.descent);
    }
    if (line_.empty()) {
      const TFontMetrics& m = Font_Metrics(FontOf(para_->mark, smooth_));
      ascent = m.ascent;
      descent = m.descent;
    }
    int extra = std::max(0, avail_ - content_);
    int shift = 0;
    if (para_->align == kRichCentre) shift = extra / 2;
    if (para_->align == kRichRight) shift = extra;
    bool justify = para_->align == kRichJustify && !last && words_ > 1;
    for (TPlaced& p : line_) {
      if (p.seg.text.empty()) continue;
      // Justified lines spread the room left over between their words.
      int spread = justify ? static_cast<int>(static_cast<int64_t>(extra) * p.word / (words_ - 1)) : 0;
      const TFontMetrics& m = Font_Metrics(p.seg.font);
      out_.pieces.push_back(RRichPiece{p.seg.font, std::move(p.seg.text), lineLeft_ + p.x + shift + spread,
                                       y_ + ascent - m.ascent, p.seg.pixel});
    }
    y_ += ascent + descent;
    first_ = false;
    StartLine();
  }
};

}  // namespace

RRichLayout RichText_Layout(const RRichText& text, int width, bool smooth) {
  TLayouter layouter(width, smooth);
  for (const RRichParagraph& para : text.paragraphs) layouter.Paragraph(para);
  return layouter.Done();
}

void RichText_Draw(const RRichLayout& layout, const TPixelView& view, int x, int y) {
  for (const RRichPiece& p : layout.pieces) {
    int64_t top = static_cast<int64_t>(y) + p.y;
    const TFontMetrics& m = Font_Metrics(p.font);
    // Only the lines that show are drawn, so a long text scrolls cheaply.
    if (top + m.height <= view.clipTop || top >= view.clipBottom) continue;
    Font_DrawTextU(p.font, view, x + p.x, static_cast<int>(top), p.text, 0, p.pixel);
  }
}
