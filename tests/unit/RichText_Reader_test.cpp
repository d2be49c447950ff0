// Our rich-text reader: small documents and the runs and paragraphs they give,
// broken input, and the layout and drawing of what was read.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Files/Support/Support_RichText.h"
#include "Files/Windows/Forms_RichText.h"

namespace {

// RichText_PlainUtf8 ends every paragraph with a newline, as "a\nb\n" shows in the test below.
// pop_back drops that one newline, leaving the run's text as UTF-8.
std::string Utf8(const std::u32string& s) {
  RRichText t;
  t.paragraphs.emplace_back();
  t.paragraphs.back().runs.emplace_back();
  t.paragraphs.back().runs.back().text = s;
  std::string out = RichText_PlainUtf8(t);
  out.pop_back();
  return out;
}

// A paragraph as "<align>|{font,size,BIUS,colour}text{...}text", paragraphs
// joined by " / "; tabs and line breaks written as \t and \n.
std::string Describe(const RRichText& text) {
  std::string out;
  for (const RRichParagraph& p : text.paragraphs) {
    if (!out.empty()) out += " / ";
    // The mask keeps the index inside the four letters: 0 is left, 1 centred, 2 right and 3
    // justified, as \qc, \qr and \qj show in the table.
    out += "LCRJ"[p.align & 3];
    out += '|';
    for (const RRichRun& r : p.runs) {
      char head[200];
      // The colour prints as six hex digits with red in the low byte. \red255 therefore prints as
      // 0000FF, and a blue of 255 prints as FF0000.
      std::snprintf(head, sizeof head, "{%s,%d,%c%c%c%c,%06X}", r.font.c_str(), r.halfPoints,
                    r.bold ? 'B' : '-', r.italic ? 'I' : '-', r.underline ? 'U' : '-',
                    r.strikeOut ? 'S' : '-', r.colour);
      out += head;
      // Tabs and line breaks are written as escapes, so each description stays on one line both in
      // the expected strings and in failure output.
      for (char c : Utf8(r.text)) {
        if (c == '\t')
          out += "\\t";
        else if (c == '\n')
          out += "\\n";
        else
          out += c;
      }
    }
  }
  return out;
}

// F is the head of a default run: Arial at 24 half-points (12 points), with no styles and colour
// 0.
#define F "{Arial,24,----,000000}"

TEST(RichTextReader, SnippetTable) {
  struct Case {
    std::string rtf;
    std::string expected;
  } cases[] = {
      {R"({\rtf1 Hello})", "L|" F "Hello"},
      {R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Times New Roman;}{\f1\fmodern Courier New;}}\f1\fs20 Code\f0 Text})",
       "L|{Courier New,20,----,000000}Code{Times New Roman,20,----,000000}Text"},
      {R"({\rtf1{\fonttbl\f0\fnil Arial;\f1\froman Times New Roman;}\f1 x})",
       "L|{Times New Roman,24,----,000000}x"},
      {R"({\rtf1\deff1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}x\f7 y})", "L|{Courier New,24,----,000000}xy"},
      {R"({\rtf1{\fonttbl{\f0\fnil{\*\panose 020b0604020202020204}Verdana{\*\falt Tahoma};}}x})",
       "L|{Verdana,24,----,000000}x"},
      {R"({\rtf1 a\b b\b0 c\i d\i0\ul e\ulnone\strike f\strike0 g})",
       "L|" F "a{Arial,24,B---,000000}b" F
       "c{Arial,24,-I--,000000}d{Arial,24,--U-,000000}e{Arial,24,---S,000000}f" F "g"},
      {R"({\rtf1{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;}\cf1 red\cf2 blue\cf0 auto\cf9 bad})",
       "L|{Arial,24,----,0000FF}red{Arial,24,----,FF0000}blue" F "autobad"},
      {R"({\rtf1\qc centred\par\pard\qr right\par\qj just\par})",
       "C|" F "centred / R|" F "right / J|" F "just"},
      {R"({\rtf1 one\par\par two})", "L|" F "one / L| / L|" F "two"},
      {R"({\rtf1 a\line b\tab c})", "L|" F "a\\nb\\tc"},
      {R"({\rtf1 caf\'e9 \{x\} back\\slash \'80})", "L|" F "caf\xC3\xA9 {x} back\\slash \xE2\x82\xAC"},
      {R"({\rtf1 \u8364?x})", "L|" F "\xE2\x82\xACx"},
      {R"({\rtf1\uc2\u8364ab c})", "L|" F "\xE2\x82\xAC c"},
      {R"({\rtf1\uc0\u233x})", "L|" F "\xC3\xA9x"},
      {R"({\rtf1 \u233\'e9z})", "L|" F "\xC3\xA9z"},
      {R"({\rtf1 \u-3?})", "L|" F "\xEF\xBF\xBD"},
      {R"({\rtf1 \u-10179?\u-8704?!})", "L|" F "\xF0\x9F\x98\x80!"},
      {R"({\rtf1{\*\generator Foo;}{\*\unknownthing stuff}{\info{\title T}}visible})", "L|" F "visible"},
      {R"({\rtf1 a{\pict\pngblip 89504e470d0a}b})", "L|" F "ab"},
      {R"({\rtf1 a{\pict\bin4 }}}}}b})", "L|" F "ab"},
      {R"({\rtf1 a{\stylesheet{\s0 Normal;}}b})", "L|" F "ab"},
      {R"({\rtf1\viewkind4\uc1\lang1033\sl240\slmult1 ok\~\emdash\bullet})",
       "L|" F "ok\xC2\xA0\xE2\x80\x94\xE2\x80\xA2"},
      {R"({\rtf1 a{\v hidden}b})", "L|" F "ab"},
      {R"({\rtf1 a{\b b}c})", "L|" F "a{Arial,24,B---,000000}b" F "c"},
      {R"({\rtf1\b\fs40 a\plain b})", "L|{Arial,40,B---,000000}a" F "b"},
      {R"({\rtf1\fs999999 a\fs0 b\fs-5 c})", "L|{Arial,3276,----,000000}a{Arial,2,----,000000}bc"},
      {R"({\rtf1 hy\-phen non\_break})", "L|" F "hyphen non-break"},
      {"{\\rtf1 split\\\nline}", "L|" F "split / L|" F "line"},
      // Broken documents give what could be read.
      {R"({\rtf1 abc)", "L|" F "abc"},
      {R"({\rtf1 a}}}b)", "L|" F "a"},
      {R"({\rtf1 a\)", "L|" F "a"},
      {R"({\rtf1 \'zz ok})", "L|" F "zz ok"},
      {R"({\rtf1 \'4)", "L|" F "4"},
      {R"({\rtf1 \u)", "L|"},
      {R"({\rtf1{\colortbl\red999\green-4\blue7;}\cf0 x})", "L|{Arial,24,----,0700FF}x"},
      {R"({\rtf1 \fs99999999999999999999 x})", "L|{Arial,3276,----,000000}x"},
  };
  for (const Case& c : cases) {
    RRichText t = RichText_Parse(c.rtf);
    // rich is set for every case because each input starts with {\rtf, even the broken ones.
    EXPECT_TRUE(t.rich) << c.rtf;
    EXPECT_EQ(Describe(t), c.expected) << c.rtf;
  }
}

TEST(RichTextReader, ParagraphFormats) {
  // Indents and spacing are in twips and belong to the paragraph that holds them. \pard resets
  // them, so the second paragraph starts again at 0.
  RRichText t = RichText_Parse(R"({\rtf1\li720\ri360\fi-180\sb120\sa240 a\par\pard b})");
  ASSERT_EQ(t.paragraphs.size(), 2u);
  const RRichParagraph& p = t.paragraphs[0];
  EXPECT_EQ(p.leftIndent, 720);
  EXPECT_EQ(p.rightIndent, 360);
  EXPECT_EQ(p.firstIndent, -180);
  EXPECT_EQ(p.spaceBefore, 120);
  EXPECT_EQ(p.spaceAfter, 240);
  EXPECT_EQ(t.paragraphs[1].leftIndent, 0);
  // The mark keeps the format at the paragraph's end.
  RRichText m = RichText_Parse(R"({\rtf1 a\par\fs48\b\par})");
  ASSERT_EQ(m.paragraphs.size(), 2u);
  EXPECT_EQ(m.paragraphs[1].mark.halfPoints, 48);
  EXPECT_TRUE(m.paragraphs[1].mark.bold);
}

TEST(RichTextReader, DefaultsAndPlainText) {
  RRichDefaults d;
  d.font = "Times New Roman";
  d.halfPoints = 20;
  d.colour = 0x123456;
  EXPECT_EQ(Describe(RichText_Parse(R"({\rtf1 x})", d)), "L|{Times New Roman,20,----,123456}x");
  // Input that is not rich text splits into one paragraph per line, accepting both \r\n and \n,
  // and takes the given defaults. The single byte E9 is read as one character and comes out as
  // UTF-8 C3 A9.
  RRichText plain = RichText_Parse("line one\r\nline two\n\xE9", d);
  EXPECT_FALSE(plain.rich);
  EXPECT_EQ(Describe(plain),
            "L|{Times New Roman,20,----,123456}line one / L|{Times New Roman,20,----,123456}line two / "
            "L|{Times New Roman,20,----,123456}\xC3\xA9");
  // Leading whitespace is skipped before {\rtf. "{rtf" has no backslash, so it is not rich text.
  // An empty input still parses to one empty paragraph.
  EXPECT_TRUE(RichText_IsRich("  \r\n{\\rtf1}"));
  EXPECT_FALSE(RichText_IsRich("{rtf"));
  EXPECT_FALSE(RichText_IsRich(""));
  EXPECT_EQ(RichText_Parse("").paragraphs.size(), 1u);
  EXPECT_EQ(RichText_PlainUtf8(RichText_Parse(R"({\rtf1 a\par b})")), "a\nb\n");
}

TEST(RichTextReader, DeepAndLongInputStaysBounded) {
  // Groups far deeper than any document are skipped whole; what follows reads on.
  std::string deep = R"({\rtf1 a)" + std::string(100000, '{') + "deep" + std::string(100000, '}') + "b}";
  EXPECT_EQ(Describe(RichText_Parse(deep)), "L|" F "ab");
  // The input ends inside the open groups, so only the text before them remains.
  std::string unclosed = R"({\rtf1 a)" + std::string(100000, '{') + "deep";
  EXPECT_EQ(RichText_PlainUtf8(RichText_Parse(unclosed)), "a\n");
  // A huge font table stops growing but the text still reads.
  std::string table = R"({\rtf1{\fonttbl)";
  for (int i = 0; i < 6000; ++i) table += "{\\f" + std::to_string(i) + " F" + std::to_string(i) + ";}";
  // The table stops growing before entry 5999, so \f5999 finds no font and falls back to font 0,
  // named F0. \f5 still finds F5.
  table += R"(}\f5 x\f5999 y})";  // past the table's bound: the default font
  EXPECT_EQ(Describe(RichText_Parse(table)), "L|{F5,24,----,000000}x{F0,24,----,000000}y");
  // A binary block that claims more bytes than there are ends the input.
  EXPECT_EQ(RichText_PlainUtf8(RichText_Parse(R"({\rtf1 a{\pict\bin999999999 xx}b})")), "a\n");
}

// Lines of a layout: the text of the pieces on each row, by their top.
std::map<int, std::string> Rows(const RRichLayout& l) {
  std::map<int, std::string> rows;
  // Pieces with the same top are joined in their layout order, giving one string per row.
  for (const RRichPiece& p : l.pieces) rows[p.y] += Utf8(p.text);
  return rows;
}

class RichTextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    Font_Reset();
    TFontDesc d;
    d.name = "Courier New";
    d.size = 12;
    // Courier New gives every character the same width, so cw, the width of one "x", times a
    // character count is a width in pixels. Every width the tests use rests on cw, hence the check
    // below that it is above 0.
    cw = Font_TextWidth(Font_Get(d), "x");
    h = Font_Metrics(Font_Get(d)).height;
    ASSERT_GT(cw, 0);
  }
  void TearDown() override { Font_Reset(); }
  RRichLayout Lay(const std::string& body, int chars) {
    // The body is placed after \f0, so all its text is in Courier New at the default size, and the
    // layout width is chars * cw.
    return RichText_Layout(RichText_Parse(R"({\rtf1{\fonttbl{\f0 Courier New;}}\f0 )" + body + "}"),
                           chars * cw, false);
  }
  int cw = 0, h = 0;
};

TEST_F(RichTextLayout, WrapsWordsToTheWidth) {
  struct Case {
    std::string body;
    int chars;
    std::vector<std::string> rows;
  } cases[] = {
      {"aaa bbb ccc", 8, {"aaa bbb ", "ccc"}},
      {"aaa bbb ccc", 7, {"aaa bbb ", "ccc"}},  // the space after a word may pass the edge
      {"aaa bbb ccc", 6, {"aaa ", "bbb ", "ccc"}},
      {"aaa bbb ccc", 11, {"aaa bbb ccc"}},
      {"aaa bbb  ", 7, {"aaa bbb  "}},  // spaces hang past the edge
      {"well-known fact", 6, {"well-", "known ", "fact"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"a\\line b", 20, {"a", "b"}},
      {"a\\par\\par b", 20, {"a", "", "b"}},
      {"a\\line", 20, {"a", ""}},
  };
  for (const Case& c : cases) {
    RRichLayout l = Lay(c.body, c.chars);
    std::map<int, std::string> rows = Rows(l);
    // Every line is one font high, so row k starts at k * h.
    std::vector<std::string> got(static_cast<size_t>(l.height / h));
    for (auto& [y, text] : rows) {
      ASSERT_EQ(y % h, 0) << c.body;
      got.at(static_cast<size_t>(y / h)) = text;
    }
    EXPECT_EQ(got, c.rows) << c.body;
    EXPECT_EQ(l.height, static_cast<int>(c.rows.size()) * h) << c.body;
    for (const RRichPiece& p : l.pieces)
      EXPECT_LE(p.x + Font_TextWidthU(p.font, p.text), c.chars * cw + 2 * cw);
  }
}

TEST_F(RichTextLayout, AlignmentTabsIndentsAndSpacing) {
  auto firstX = [](const RRichLayout& l) { return l.pieces.empty() ? -1 : l.pieces[0].x; };
  // "ab" is two characters wide in a ten-character line. Centred, it starts at (10 - 2) / 2 = 4
  // widths; right-aligned, it starts at 8.
  EXPECT_EQ(firstX(Lay("\\qc ab", 10)), 4 * cw);
  EXPECT_EQ(firstX(Lay("\\qr ab", 10)), 8 * cw);
  EXPECT_EQ(firstX(Lay("\\qr ab  ", 10)), 8 * cw);  // hanging spaces do not count
  // 720 twips is half an inch, and 1440 twips an inch at 96 pixels gives 15 twips a pixel, so 720
  // / 15 = 48 pixels. With \fi-360 the first line starts at 360 twips, 24 pixels.
  EXPECT_EQ(firstX(Lay("\\li720 ab", 20)), 48);     // half an inch at 96 dots per inch
  EXPECT_EQ(firstX(Lay("\\li720\\fi-360 ab", 20)), 24);
  // A tab goes to the next half-inch stop.
  RRichLayout tab = Lay("a\\tab b", 30);
  ASSERT_EQ(tab.pieces.size(), 2u);
  EXPECT_EQ(tab.pieces[1].x, 48);
  // Space before and after, in twips (15 a pixel).
  EXPECT_EQ(Lay("\\sb300\\sa150 a", 20).height, h + 30);
  EXPECT_EQ(Lay("\\sb300 a", 20).pieces[0].y, 20);
  // Justified lines spread the spare room between words; the last line not.
  RRichLayout j = Lay("\\qj aaa bbb ccc", 8);
  ASSERT_EQ(j.pieces.size(), 3u);
  EXPECT_EQ(j.pieces[0].x, 0);
  // "aaa bbb" fills 7 of 8 widths. The one spare width goes into the gap, so "bbb" starts at 3 + 1
  // + 1 = 5 widths.
  EXPECT_EQ(j.pieces[1].x, 5 * cw);
  EXPECT_EQ(j.pieces[2].x, 0);
}

TEST_F(RichTextLayout, MixedSizesShareABaseline) {
  RRichLayout l = RichText_Layout(RichText_Parse(R"({\rtf1\fs24 small\fs48 BIG})"), 500, false);
  ASSERT_EQ(l.pieces.size(), 2u);
  const RRichPiece &small = l.pieces[0], &big = l.pieces[1];
  // The smaller piece sits lower, so that both tops plus their ascents meet on one baseline. The
  // line then takes the taller font's height. \fs24 and \fs48 become 12- and 24-point fonts.
  EXPECT_GT(small.y, big.y);
  EXPECT_EQ(small.y + Font_Metrics(small.font).ascent, big.y + Font_Metrics(big.font).ascent);
  EXPECT_EQ(l.height, Font_Metrics(big.font).height);
  EXPECT_EQ(Font_Desc(small.font).size, 12);
  EXPECT_EQ(Font_Desc(big.font).size, 24);
}

TEST_F(RichTextLayout, DrawsInItsColoursAndScrolls) {
  RRichText t =
      RichText_Parse(R"({\rtf1{\colortbl ;\red255\green0\blue0;}\cf1 red words\par\cf0 black words})");
  RRichLayout l = RichText_Layout(t, 200, false);
  int w = 200, ht = 60;
  std::vector<uint32_t> a(static_cast<size_t>(w) * ht, 0xFFFFFF), b = a;
  RichText_Draw(l, Font_View(a.data(), w, ht), 0, 0);
  int red = 0, black = 0;
  // Only exact pixels are counted. In this pixel buffer red is 0xFF0000, the reverse of the order
  // that Describe prints for a run's colour.
  for (uint32_t p : a) red += p == 0xFF0000, black += p == 0x000000;
  EXPECT_GT(red, 20);
  EXPECT_GT(black, 20);
  // Drawn 10 pixels higher, every row is the row 10 below.
  RichText_Draw(l, Font_View(b.data(), w, ht), 0, -10);
  for (int y = 0; y + 10 < ht; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(b[y * w + x], a[(y + 10) * w + x]) << x << "," << y;
}

}  // namespace
