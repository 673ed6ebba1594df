#pragma once
// Word wrapping of topic and free texts. Nothing in the drawing layer breaks lines, so wrapping
// rewrites a text: its paragraphs are reflowed to a width and line breaks (CR) are inserted.
//
// This layer knows no elements and no fonts: it works on a stored text, measures through an
// ITextMeasurer supplied by the caller and returns the text to store. The model binds it to topics
// and free texts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mv {

// Measures strings on one line in an element's font.
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  // The width of text on one line, in map units.
  virtual double TextWidth(std::string_view text) = 0;
};

// A line may end after a break character: space, comma, full stop, colon, semicolon, or CJK
// punctuation (U+3000, U+3001, U+3002, U+FF01, U+FF0C, U+FF1A, U+FF1B, U+FF1F).
bool IsBreakCharacter(char32_t c);
bool IsCJKPunctuation(char32_t c);
// True when the text holds a break character, a CR or a LF.
bool HasBreakCharacters(std::string_view text);

// Cuts one paragraph into words. Line breaks inside the paragraph become one space (none after CJK
// punctuation); the result is trimmed. A word runs up to and including a break character and the
// spaces behind it; words of nothing but characters at or below U+0020 are dropped.
class TParagraphWordScanner {
 public:
  explicit TParagraphWordScanner(std::string_view paragraph);

  std::size_t WordCount() const { return m_wordEnds.size(); }
  std::string_view Word(std::size_t index) const;
  // Words a..b concatenated, trailing white space removed (a <= b < WordCount()).
  std::string_view Joined(std::size_t a, std::size_t b) const;
  // All words concatenated.
  const std::string& Text() const { return m_text; }
  // Byte offset of a word in Text(), and the end offsets of all words.
  std::size_t WordStart(std::size_t index) const { return index == 0 ? 0 : m_wordEnds[index - 1]; }
  const std::vector<std::size_t>& WordEnds() const { return m_wordEnds; }

 private:
  std::string m_text;                   // the kept words back to back
  std::vector<std::size_t> m_wordEnds;  // end offset of each word in m_text
};

// One paragraph of a text to wrap.
class TTextParagraph {
 public:
  // Paragraphs longer than this (in bytes of their words) are measured word by word: a line's width
  // is the sum of its words' widths. Shorter ones measure every candidate line as a whole.
  static constexpr std::size_t kExactMeasureLimit = 16 * 1024;

  // measurer may be null (every width is then 0); it must outlive the paragraph.
  explicit TTextParagraph(std::string_view text, ITextMeasurer* measurer = nullptr);

  bool IsListItem() const { return m_isListItem; }
  void SetIsListItem(bool value) { m_isListItem = value; }
  bool FollowsBlankLine() const { return m_followsBlankLine; }
  void SetFollowsBlankLine(bool value) { m_followsBlankLine = value; }
  // Rounded width of the paragraph on one line; valid after Measure.
  std::int32_t NaturalWidth() const { return m_naturalWidth; }
  // Rounded width of its narrowest word, never more than NaturalWidth; valid after Measure.
  std::int32_t NarrowestWordWidth() const { return m_narrowestWordWidth; }

  ITextMeasurer* Measurer() const { return m_measurer; }
  void SetMeasurer(ITextMeasurer* measurer);

  std::size_t WordCount() const { return m_scanner.WordCount(); }
  bool IsEmpty() const { return m_scanner.WordCount() == 0; }
  std::string_view Word(std::size_t index) const { return m_scanner.Word(index); }
  // Words a..b concatenated, trailing white space removed; empty when b < a or out of range.
  std::string_view Words(std::size_t a, std::size_t b) const;

  // NaturalWidth and NarrowestWordWidth. The two halves can be measured apart: the narrowest word
  // costs one measurement per word and only dragging a wrap width needs it.
  void Measure();
  void MeasureNaturalWidth();
  void MeasureNarrowestWord();

  // The greedy lines at width: each line takes words while it fits (a width equal to `width`
  // fits); a word wider than width stands alone; a list item's bullet keeps its first word. With
  // FollowsBlankLine the first line is empty. A line's end is searched, not walked to, which takes
  // for granted that a line never gets narrower when a word is added to it.
  std::vector<std::string> GreedyLines(std::int32_t width);

  // The paragraph broken into lines at width, joined with CR. Balanced wrapping narrows the width
  // (in at most 20 halving steps, to within 5 units) as long as no line is added, so that the lines
  // come out of similar length.
  std::string Wrap(std::int32_t width, bool balanced);

 private:
  struct TLine {
    std::size_t first = 0;
    std::size_t last = 0;
    bool empty = false;  // the blank line before a paragraph that follows one
  };

  double MeasureString(std::string_view text) const;
  bool UsesWordSums() const { return m_scanner.Text().size() > kExactMeasureLimit; }
  void PrepareWordSums();
  // Width of words a..b joined; measured strings are cached for the paragraph's life.
  double LineWidth(std::size_t a, std::size_t b);
  // A guess of the last word of a line from `first` that fits width.
  std::size_t EstimateLastWord(std::size_t first, double width) const;
  // The last word index of a line that starts at word `first`.
  std::size_t LastFittingWord(std::size_t first, std::int32_t width);
  std::vector<TLine> Greedy(std::int32_t width);
  std::int32_t RoundedLineWidth(const TLine& line);
  std::string JoinLines(const std::vector<TLine>& lines) const;

  TParagraphWordScanner m_scanner;
  ITextMeasurer* m_measurer = nullptr;
  bool m_isListItem = false;
  bool m_followsBlankLine = false;
  std::int32_t m_naturalWidth = 0;
  std::int32_t m_narrowestWordWidth = 0;
  // Exact measuring: the widths of words a..b measured so far, by a, then b.
  std::unordered_map<std::size_t, std::map<std::size_t, double>> m_lineWidths;
  std::size_t m_cachedLineWidths = 0;
  // Totals of everything measured exactly, for guessing where a line ends.
  std::size_t m_measuredBytes = 0;
  double m_measuredWidth = 0;
  // Word sums: m_widthBefore[i] = sum of the full widths of words 0..i-1; m_trimmedWidth[i] = the
  // width of word i without its trailing spaces.
  std::vector<double> m_widthBefore;
  std::vector<double> m_trimmedWidth;
};

// Cuts a text into paragraphs. Lines end at CR, LF or CR LF. A blank line ends a paragraph (several
// count as one; the next paragraph FollowsBlankLine); a line that begins with a bullet ("*", "+"
// or "-" alone or before white space) or a number ("12." alone or before white space) starts a new
// paragraph that IsListItem; other lines continue the current paragraph.
std::vector<TTextParagraph> SplitParagraphs(std::string_view text, ITextMeasurer* measurer = nullptr);

// The wrap state of one element text: the paragraphs captured when it was created, so that a width
// can be changed back and forth without loss.
class TWordWrapState {
 public:
  // Texts longer than this are never reflowed: the state captures nothing and never changes the text.
  static constexpr std::size_t kMaxWrapTextBytes = 1024 * 1024;

  // text: the element's stored text (markup included); measurer: the element's font, must outlive
  // the state; lineHeight: the font's line height (no wrap width is ever below it, rounded);
  // textExtentWidth: the current width of the element's text, the initial WrapWidth (rounded).
  TWordWrapState(std::string_view text, ITextMeasurer* measurer, double lineHeight, double textExtentWidth);

  std::int32_t MinimumWidth() const { return m_minimumWidth; }
  // The largest NaturalWidth of the paragraphs, at least MinimumWidth.
  std::int32_t MaxWrapWidth() const { return m_maxWrapWidth; }
  // The largest NarrowestWordWidth of the paragraphs, at least MinimumWidth. Measured on first use:
  // only an editing tool that drags a wrap width asks for it.
  std::int32_t MinWrapWidth();
  // -1 when there is no wrap width.
  std::int32_t WrapWidth() const { return m_wrapWidth; }
  bool Balanced() const { return m_balanced; }
  // False when the text was too long to be captured.
  bool Captured() const { return m_captured; }
  const std::vector<TTextParagraph>& Paragraphs() const { return m_paragraphs; }

  // The captured paragraphs wrapped at WrapWidth, joined with CR and trimmed.
  std::string WrappedText();

  // Sets the wrap width (raised to MinimumWidth; below 0 clears it) and returns the text the element
  // should now hold, or nothing when its current text stays as it is.
  std::optional<std::string> SetWrapWidth(std::int32_t width, bool balanced, std::string_view currentText);

 private:
  std::vector<TTextParagraph> m_paragraphs;
  std::int32_t m_minimumWidth = 0;
  std::int32_t m_maxWrapWidth = 0;
  std::optional<std::int32_t> m_minWrapWidth;
  std::int32_t m_wrapWidth = -1;
  bool m_balanced = false;
  bool m_captured = false;
};

// What the automatic word wrap needs to know of an element, after it has been recalculated.
struct TAutoWrapInput {
  std::string_view text;        // the stored text, markup included
  double textExtentWidth = 0;   // the width of the element's text extent
  double textExtentHeight = 0;  // its height
  double lineHeight = 0;        // the line height of the element's font
  ITextMeasurer* measurer = nullptr;
};

// The wrap width the automatic word wrap picks, or nothing when the text is left alone: it has no
// height, is blank, has no break character, or (without force) is not more than 14 times as wide
// as high or already has a line break. It aims at (ratio div 30) + 2 lines, 20 % wider than even.
std::optional<std::int32_t> AutoWordWrapWidth(const TAutoWrapInput& input, bool force);

// The text after the automatic word wrap (balanced), or nothing when it does not change.
std::optional<std::string> AutoWordWrapText(const TAutoWrapInput& input, bool force);

// The text after wrapping at a given width, as a temporary wrap state does (a width read from a
// document is applied greedily: balanced = false), or nothing when it does not change.
std::optional<std::string> WrapTextToWidth(std::string_view text, ITextMeasurer* measurer, double lineHeight,
                                           double textExtentWidth, std::int32_t width, bool balanced);

}  // namespace mv
