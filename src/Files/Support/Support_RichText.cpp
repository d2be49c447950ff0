// Our own reader of the rich-text format. It walks the bytes once with an
// explicit stack of group states (no recursion, so no depth of braces can
// exhaust the stack), keeps only what the windows show, and skips every
// destination it does not know.
#include "Support_RichText.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "../Platform/Platform_Color.h"
#include "../Platform/Platform_Font.h"

namespace {

// Groups nested deeper than this are skipped whole.
constexpr int kMaxDepth = 200;
// Bounds on what a document can ask for.
constexpr size_t kMaxFonts = 4096;
// Colour-table entries past this count are not stored, so a \cf index beyond them gives the
// default colour (see Format).
constexpr size_t kMaxColours = 4096;
// Font-name bytes beyond this length are dropped, so a longer name is cut short rather than
// rejected.
constexpr size_t kMaxFontName = 256;
// Used only by \fs: sizes run from 1 to 1638 points.
constexpr int kMinHalfPoints = 2, kMaxHalfPoints = 3276;
constexpr int kMaxTwips = 31680;  // 22 inches

// Each group's destination decides where its bytes go: into the text, into a font name, into
// colour components, or nowhere.
enum TDest { kDestText, kDestSkip, kDestFontTable, kDestColourTable };

// Each group gets a copy of its parent's format on '{', and the copy is dropped on '}', so a
// change made inside braces ends with its group.
struct TCharFormat {
  int fontNumber = -1;  // -1: the default font
  int halfPoints = 24;
  bool bold = false, italic = false, underline = false, strikeOut = false, hidden = false;
  int colourIndex = 0;
};

// Read only when a paragraph closes (CloseParagraph), so a paragraph gets the settings in force at
// its break, not those at its start.
struct TParaFormat {
  int align = kRichLeft;
  int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
};

// One per open brace. The root group stays on the stack until the document ends.
struct TGroup {
  TDest dest = kDestText;
  TCharFormat chars;
  TParaFormat para;
  int unicodeSkip = 1;    // characters that stand in for each \u
  bool firstWord = true;  // nothing read in this group yet (where destinations are named)
};

// Destinations whose content is never text on the page.
constexpr const char* kSkippedDestinations[] = {
    "stylesheet",
    "info",
    "pict",
    "object",
    "header",
    "headerl",
    "headerr",
    "headerf",
    "footer",
    "footerl",
    "footerr",
    "footerf",
    "footnote",
    "annotation",
    "listtable",
    "listoverridetable",
    "revtbl",
    "rsidtbl",
    "generator",
    "fldinst",
    "xmlnstbl",
    "themedata",
    "colorschememapping",
    "latentstyles",
    "datastore",
    "filetbl",
    "pgdsctbl",
    "private",
    "nonshppict",
    "shp",
    "shpinst",
    "author",
    "operator",
    "title",
    "subject",
    "keywords",
    "comment",
    "doccomm",
    "buptim",
    "creatim",
    "revtim",
    "printim",
    "atnid",
    "atnauthor",
    "bkmkstart",
    "bkmkend",
    "template",
    "fonttbl_skip",
    "falt",
    "panose",
    "txe",
    "xe",
    "tc",
    "objdata",
};

// A linear search, consulted only for the first word of a group (see Word).
bool IsSkipped(const std::string& word) {
  for (const char* d : kSkippedDestinations)
    if (word == d) return true;
  return false;
}

char32_t ByteChar(unsigned char b) { return Font_ByteToChar(b); }

// Compares every field except the text. Append uses it to extend the last run instead of starting
// a new one.
bool SameFormat(const RRichRun& a, const RRichRun& b) {
  return a.font == b.font && a.halfPoints == b.halfPoints && a.bold == b.bold && a.italic == b.italic &&
         a.underline == b.underline && a.strikeOut == b.strikeOut && a.colour == b.colour;
}

// Single use: construct it, then call Read once, because Read moves the result out.
class TReader {
 public:
  // The paragraph list starts with one empty paragraph, so Append and CloseParagraph can always
  // use back().
  TReader(std::string_view in, const RRichDefaults& defaults) : in_(in), defaults_(defaults) {
    TGroup root;
    root.chars.halfPoints = defaults.halfPoints;
    stack_.push_back(root);
    out_.rich = true;
    out_.paragraphs.emplace_back();
  }

  // Stops when the input runs out or the root group closes. Finish then settles the last paragraph
  // either way.
  RRichText Read() {
    while (pos_ < in_.size() && !done_) Step();
    Finish();
    return std::move(out_);
  }

 private:
  std::string_view in_;
  size_t pos_ = 0;
  RRichDefaults defaults_;
  std::vector<TGroup> stack_;
  RRichText out_;
  // Font number to name. A std::map lets any int be used as a font number.
  std::map<int, std::string> fonts_;
  // Set by \deff. Used when a group names no font, or names one the table lacks.
  int defaultFont = 0;
  std::vector<int64_t> colours_;  // -1: the automatic colour
  // -1 means the component was not given in the entry being read.
  int red_ = -1, green_ = -1, blue_ = -1;
  // The number from the latest \f inside the font table. The name gathered in fontName_ is stored
  // under it.
  int fontEntry_ = 0;
  std::string fontName_;
  int skipChars_ = 0;  // fallback characters still to drop after a \u
  char32_t highSurrogate_ = 0;
  bool done_ = false;
  // Set by a paragraph break and cleared by any appended character. Finish reads it.
  bool lastWasPar_ = false;

  TGroup& Top() { return stack_.back(); }

  // Each handler is called with pos_ already past the byte it dispatches on.
  void Step() {
    unsigned char c = static_cast<unsigned char>(in_[pos_]);
    if (c == '{') {
      ++pos_;
      OpenGroup();
    } else if (c == '}') {
      ++pos_;
      CloseGroup();
    } else if (c == '\\') {
      ++pos_;
      Control();
    } else if (c == '\r' || c == '\n') {
      ++pos_;  // line ends in the file are not text
    } else {
      ++pos_;
      // A raw tab goes through Char, not Byte, so it never becomes part of a font name or a colour
      // entry.
      if (c == '\t')
        Char(U'\t');
      else
        Byte(c);
    }
  }

  // Once 200 groups are open, a new group is skipped whole and not pushed, which bounds the stack.
  void OpenGroup() {
    if (static_cast<int>(stack_.size()) >= kMaxDepth) {
      SkipGroupRest();
      return;
    }
    // The copy keeps the parent's destination, so groups nested in a skipped destination stay
    // skipped.
    TGroup g = Top();
    g.firstWord = true;
    stack_.push_back(g);
  }

  // Skips to the brace that closes the group just opened.
  void SkipGroupRest() {
    // A backslash consumes the byte after it, so escaped braces such as \{ do not change the
    // depth.
    int depth = 1;
    while (pos_ < in_.size() && depth > 0) {
      char c = in_[pos_++];
      if (c == '\\' && pos_ < in_.size())
        ++pos_;
      else if (c == '{')
        ++depth;
      else if (c == '}')
        --depth;
    }
  }

  // Closing the font table ends an entry that has no final ';'. Pending fallback characters do not
  // carry past a group's end.
  void CloseGroup() {
    TGroup& g = Top();
    if (g.dest == kDestFontTable) EndFontEntry();
    skipChars_ = 0;
    if (stack_.size() == 1) {
      done_ = true;  // the document's own group has ended
      return;
    }
    stack_.pop_back();
  }

  // Letters after the backslash make a control word with an optional signed number. Any other byte
  // is a one-character control symbol.
  void Control() {
    if (pos_ >= in_.size()) return;
    unsigned char c = static_cast<unsigned char>(in_[pos_]);
    if (std::isalpha(c)) {
      std::string word;
      // At most 32 letters are kept. The rest are consumed, so an overlong word matches nothing.
      while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) && word.size() < 32)
        word += in_[pos_++];
      while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
      bool hasParam = false, negative = false;
      int64_t param = 0;
      // A minus counts only when a digit follows: "\li-720" gives -720.
      if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
          std::isdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
        negative = true;
        ++pos_;
      }
      int digits = 0;
      while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
        // Only the first 10 digits accumulate, which fits in int64. For example "\fs99999999999"
        // gives 9999999999, clamped to INT32_MAX, and then to 3276 by \fs.
        if (digits++ < 10) param = param * 10 + (in_[pos_] - '0');
        hasParam = true;
        ++pos_;
      }
      // A single space after the word is its delimiter, not text.
      if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
      param = std::clamp<int64_t>(negative ? -param : param, INT32_MIN, INT32_MAX);
      Word(word, hasParam, static_cast<int>(param));
      return;
    }
    ++pos_;
    switch (c) {
      // Both hex digits are needed. If either is missing, the escape yields nothing and those
      // characters are read again as ordinary input.
      case '\'': {
        int hi = pos_ < in_.size() ? Hex(in_[pos_]) : -1;
        int lo = pos_ + 1 < in_.size() ? Hex(in_[pos_ + 1]) : -1;
        if (hi < 0 || lo < 0) return;
        pos_ += 2;
        // For example \'e9 gives 14*16+9 = 233, read as a text byte.
        Byte(static_cast<unsigned char>(hi * 16 + lo));
        return;
      }
      // Marks a skip only at the start of a group. The word that follows then finds the group
      // already skipped.
      case '*':
        // An optional destination: we read none of them.
        if (Top().firstWord) Top().dest = kDestSkip;
        return;
      case '\\':
      case '{':
      case '}':
        Byte(c);
        return;
      case '~':
        Char(U'\u00A0');
        return;
      case '_':
        Char(U'-');
        return;
      case '-':
        Consumed();  // an optional hyphen is not shown
        return;
      // A backslash followed by a line end acts as \par.
      case '\r':
      case '\n':
        Word("par", false, 0);
        return;
      default:
        Consumed();
        return;
    }
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Something that counts as one fallback character was read (and dropped
  // if it is one).
  bool Consumed() {
    Top().firstWord = false;
    if (skipChars_ > 0) {
      --skipChars_;
      return true;
    }
    return false;
  }

  // The order of the checks below matters: fallback dropping first, then skipped groups, then
  // destination names, then table contents, then formatting.
  void Word(const std::string& w, bool hasParam, int p) {
    TGroup& g = Top();
    bool first = g.firstWord;
    if (skipChars_ > 0 && w != "par" && w != "u") {
      Consumed();
      return;
    }
    g.firstWord = false;
    if (g.dest == kDestSkip) {
      // Binary data is jumped over even in skipped groups, so its bytes are never read as braces.
      if (w == "bin" && hasParam) SkipBinary(p);
      return;
    }
    // A toggle word without a number turns its effect on; with 0, as in "\b0", it turns it off.
    int on = hasParam ? p : 1;
    // Destinations, named first in their group.
    if (first && IsSkipped(w)) {
      g.dest = kDestSkip;
      return;
    }
    if (w == "fonttbl") {
      g.dest = kDestFontTable;
      fontName_.clear();
      return;
    }
    if (w == "colortbl") {
      g.dest = kDestColourTable;
      red_ = green_ = blue_ = -1;
      return;
    }
    if (w == "bin") {
      if (hasParam) SkipBinary(p);
      return;
    }
    // In the font table only \f matters. It closes the previous entry, for tables that lack ';'
    // between entries.
    if (g.dest == kDestFontTable) {
      if (w == "f") {
        EndFontEntry();
        fontEntry_ = p;
      }
      return;
    }
    if (g.dest == kDestColourTable) {
      // Components are clamped to 0..255; a component word without a number gives 0.
      int v = std::clamp(p, 0, 255);
      if (w == "red") red_ = v;
      if (w == "green") green_ = v;
      if (w == "blue") blue_ = v;
      return;
    }
    TCharFormat& ch = g.chars;
    TParaFormat& pa = g.para;
    // Fonts are looked up when text is appended (Format), so \deff may come before or after the
    // font table.
    if (w == "deff") {
      defaultFont = p;
    } else if (w == "plain") {
      ch = TCharFormat{};
      ch.halfPoints = defaults_.halfPoints;
    } else if (w == "pard") {
      pa = TParaFormat{};
    } else if (w == "f") {
      ch.fontNumber = p;
    } else if (w == "fs") {
      // \fs without a number resets to 24 half points (12 points).
      ch.halfPoints = std::clamp(hasParam ? p : 24, kMinHalfPoints, kMaxHalfPoints);
    } else if (w == "b") {
      ch.bold = on != 0;
    } else if (w == "i") {
      ch.italic = on != 0;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulwave" ||
               w == "ulth") {
      ch.underline = on != 0;
    } else if (w == "ulnone") {
      ch.underline = false;
    } else if (w == "strike" || w == "striked") {
      ch.strikeOut = on != 0;
    } else if (w == "v") {
      ch.hidden = on != 0;
    } else if (w == "cf") {
      ch.colourIndex = p;
    } else if (w == "ql") {
      pa.align = kRichLeft;
    } else if (w == "qc") {
      pa.align = kRichCentre;
    } else if (w == "qr") {
      pa.align = kRichRight;
    } else if (w == "qj") {
      pa.align = kRichJustify;
    } else if (w == "li") {
      pa.leftIndent = std::clamp(p, -kMaxTwips, kMaxTwips);
    } else if (w == "ri") {
      pa.rightIndent = std::clamp(p, -kMaxTwips, kMaxTwips);
    } else if (w == "fi") {
      pa.firstIndent = std::clamp(p, -kMaxTwips, kMaxTwips);
    } else if (w == "sb") {
      pa.spaceBefore = std::clamp(p, 0, kMaxTwips);
    } else if (w == "sa") {
      pa.spaceAfter = std::clamp(p, 0, kMaxTwips);
    } else if (w == "uc") {
      // Kept per group, so the value in force is restored when the group closes.
      g.unicodeSkip = std::clamp(p, 0, 10);
    } else if (w == "u") {
      if (hasParam) Unicode(p);
    } else if (w == "par" || w == "page" || w == "row" || w == "sect") {
      Paragraph();
    } else if (w == "line") {
      Char(U'\n');
    } else if (w == "tab" || w == "cell") {
      Char(U'\t');
    } else if (w == "emdash") {
      Char(U'\u2014');
    } else if (w == "endash") {
      Char(U'\u2013');
    } else if (w == "bullet") {
      Char(U'\u2022');
    } else if (w == "lquote") {
      Char(U'\u2018');
    } else if (w == "rquote") {
      Char(U'\u2019');
    } else if (w == "ldblquote") {
      Char(U'\u201C');
    } else if (w == "rdblquote") {
      Char(U'\u201D');
    } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
      Char(U' ');
    }
    // Everything else changes nothing we show.
  }

  // A count past the end of the input stops at the end. Zero or a negative count skips nothing.
  void SkipBinary(int count) {
    if (count <= 0) return;
    pos_ = std::min(in_.size(), pos_ + static_cast<size_t>(count));
  }

  void Unicode(int p) {
    char32_t c = static_cast<char32_t>(p < 0 ? p + 65536 : p) & 0xFFFF;
    skipChars_ = Top().unicodeSkip;
    if (c >= 0xD800 && c < 0xDC00) {
      highSurrogate_ = c;
      return;
    }
    if (c >= 0xDC00 && c < 0xE000) {
      // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
      // second half with no first half is dropped.
      if (highSurrogate_) Append(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00));
      highSurrogate_ = 0;
      return;
    }
    highSurrogate_ = 0;
    Append(c);
  }

  // A byte of text, by the destination it is in.
  void Byte(unsigned char b) {
    // A byte read while fallback characters are pending is dropped here, whatever the destination.
    if (Consumed()) return;
    TGroup& g = Top();
    if (g.dest == kDestFontTable) {
      if (b == ';')
        EndFontEntry();
      else if (fontName_.size() < kMaxFontName)
        fontName_ += static_cast<char>(b);
      return;
    }
    if (g.dest == kDestColourTable) {
      if (b == ';') {
        // An entry with no component, like the leading ';' of a colour table, is the automatic
        // colour. A partly given colour treats its missing components as 0.
        bool automatic = red_ < 0 && green_ < 0 && blue_ < 0;
        if (colours_.size() < kMaxColours)
          colours_.push_back(
              automatic ? int64_t{-1}
                        : int64_t{Color_Make(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0))});
        red_ = green_ = blue_ = -1;
      }
      return;
    }
    if (g.dest != kDestText) return;
    Append(ByteChar(b));
  }

  void Char(char32_t c) {
    if (Consumed()) return;
    if (Top().dest == kDestText) Append(c);
  }

  // An empty name stores nothing, which leaves any earlier name for that number. A repeated number
  // takes the later name.
  void EndFontEntry() {
    // Names may carry trailing blanks; an entry without a name is left out.
    while (!fontName_.empty() && (fontName_.back() == ' ' || fontName_.back() == '\t')) fontName_.pop_back();
    size_t b = fontName_.find_first_not_of(' ');
    if (b != std::string::npos && fonts_.size() < kMaxFonts) fonts_[fontEntry_] = fontName_.substr(b);
    fontName_.clear();
  }

  // A font number the table lacks falls back to \deff's font, then to the caller's default font. A
  // colour index out of range, or naming the automatic colour, gives the default colour.
  RRichRun Format() const {
    const TGroup& g = stack_.back();
    RRichRun r;
    auto found = fonts_.find(g.chars.fontNumber >= 0 ? g.chars.fontNumber : defaultFont);
    if (found == fonts_.end() && g.chars.fontNumber >= 0) found = fonts_.find(defaultFont);
    r.font = found != fonts_.end() ? found->second : defaults_.font;
    r.halfPoints = g.chars.halfPoints;
    r.bold = g.chars.bold;
    r.italic = g.chars.italic;
    r.underline = g.chars.underline;
    r.strikeOut = g.chars.strikeOut;
    int index = g.chars.colourIndex;
    r.colour = index >= 0 && static_cast<size_t>(index) < colours_.size() && colours_[index] >= 0
                   ? static_cast<uint32_t>(colours_[index])
                   : defaults_.colour;
    return r;
  }

  // Hidden (\v) text and text outside the text destination are dropped. The format is rebuilt for
  // each character and compared with the last run's.
  void Append(char32_t c) {
    if (Top().dest != kDestText || Top().chars.hidden) return;
    lastWasPar_ = false;
    RRichRun format = Format();
    RRichParagraph& para = out_.paragraphs.back();
    if (!para.runs.empty() && SameFormat(para.runs.back(), format)) {
      para.runs.back().text += c;
      return;
    }
    format.text = std::u32string(1, c);
    para.runs.push_back(std::move(format));
  }

  // The paragraph settings and the end mark come from the current group at the moment of the
  // break.
  void CloseParagraph() {
    RRichParagraph& para = out_.paragraphs.back();
    const TParaFormat& pa = Top().para;
    para.align = pa.align;
    para.leftIndent = pa.leftIndent;
    para.rightIndent = pa.rightIndent;
    para.firstIndent = pa.firstIndent;
    para.spaceBefore = pa.spaceBefore;
    para.spaceAfter = pa.spaceAfter;
    para.mark = Format();
  }

  // A break can be eaten as a fallback character, and does nothing inside a table or a skipped
  // group.
  void Paragraph() {
    if (Consumed()) return;
    if (Top().dest != kDestText) return;
    CloseParagraph();
    out_.paragraphs.emplace_back();
    lastWasPar_ = true;
  }

  // A final \par does not leave an empty last paragraph: "{\rtf1 A\par}" gives one paragraph "A".
  void Finish() {
    if (lastWasPar_ && out_.paragraphs.size() > 1 && out_.paragraphs.back().runs.empty())
      out_.paragraphs.pop_back();  // the mark after the last paragraph starts none
    else
      CloseParagraph();
  }
};

// CR, LF or CRLF each end a paragraph, so "a\r\nb\n" gives "a" and "b". Empty input gives one
// empty paragraph. The result's rich flag stays false.
RRichText ReadPlain(std::string_view bytes, const RRichDefaults& defaults) {
  RRichText out;
  RRichRun format;
  format.font = defaults.font;
  format.halfPoints = defaults.halfPoints;
  format.colour = defaults.colour;
  out.paragraphs.emplace_back();
  out.paragraphs.back().mark = format;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r' || b == '\n') {
      if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      out.paragraphs.emplace_back();
      out.paragraphs.back().mark = format;
      continue;
    }
    auto& runs = out.paragraphs.back().runs;
    if (runs.empty()) runs.push_back(format);
    runs.back().text += Font_ByteToChar(b);
  }
  if (out.paragraphs.size() > 1 && out.paragraphs.back().runs.empty()) out.paragraphs.pop_back();
  return out;
}

// Uses one to four bytes by the code point's range: U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Leading spaces, tabs and line ends are allowed. The match is case-sensitive.
bool RichText_IsRich(std::string_view bytes) {
  size_t b = 0;
  while (b < bytes.size() && (bytes[b] == ' ' || bytes[b] == '\r' || bytes[b] == '\n' || bytes[b] == '\t'))
    ++b;
  return bytes.substr(b, 5) == "{\\rtf";
}

RRichText RichText_Parse(std::string_view bytes, const RRichDefaults& defaults) {
  if (!RichText_IsRich(bytes)) return ReadPlain(bytes, defaults);
  size_t b = bytes.find('{');
  // Reading starts after the first '{', so the root group is the document's own group and its
  // closing brace ends reading.
  return TReader(bytes.substr(b + 1), defaults).Read();
}

// Formatting is dropped, and every paragraph, the last included, ends with '\n'.
std::string RichText_PlainUtf8(const RRichText& text) {
  std::string out;
  for (const RRichParagraph& p : text.paragraphs) {
    for (const RRichRun& r : p.runs)
      for (char32_t c : r.text) AppendUtf8(out, c);
    out += '\n';
  }
  return out;
}
