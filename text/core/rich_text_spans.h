#pragma once
// The backslash-based rich markup ("rtf1") of texts and notes, its span form, and the conversions
// between it and a formatted-text editor (the note panel's rich text view).
//
// Markers: "\*" bold, "\/" italic, "\_" underline, "\~" strikeout, "\^" raised, "\`" lowered;
// the same marker opens and closes its kind. "\\" is a literal backslash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// Character styles as a bit set. The bits are those of the style layer's font styles (bold 1,
// italic 2, underline 4, strikeout 8), so a font's style set passes through unchanged.
using TRichStyles = std::uint8_t;
inline constexpr TRichStyles rsNone = 0;
inline constexpr TRichStyles rsBold = 1;
inline constexpr TRichStyles rsItalic = 2;
inline constexpr TRichStyles rsUnderline = 4;
inline constexpr TRichStyles rsStrikeOut = 8;

// Vertical offset of characters. An editor shows it as a quarter of its font size up or down.
enum class TRichOffset : std::int8_t { None = 0, Raised = 1, Lowered = -1 };

// Kinds 1 bold, 2 italic, 3 underline, 4 strikeout, 5 raised, 6 lowered; start and end are byte
// offsets into the plain text, end exclusive. Never empty.
struct TRichTextSpanNode {
  std::uint8_t kind = 0;
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const TRichTextSpanNode&, const TRichTextSpanNode&) = default;
};

struct TRichTextParseResult {
  std::string plainText;
  std::vector<TRichTextSpanNode> spans;  // in the order they close
};

// Parses rich markup in one pass. An empty span records nothing; spans still open at the end are
// dropped; a backslash before any other character is kept together with that character.
TRichTextParseResult ParseRichText(std::string_view text);

// The display text of a rich text: the text without its markup.
std::string StripRichText(std::string_view text);

// A stretch of text with one format.
struct TFormattedRun {
  std::string text;
  TRichStyles styles = rsNone;
  TRichOffset offset = TRichOffset::None;
  friend bool operator==(const TFormattedRun&, const TFormattedRun&) = default;
};

// What the conversions need of a formatted-text editor.
class IFormattedText {
 public:
  virtual ~IFormattedText() = default;
  // Replaces the whole content, in one update, with the runs in order. The editor puts the caret
  // at the end and clears its undo history.
  virtual void SetFormattedText(std::span<const TFormattedRun> runs) = 0;
  // The whole content as runs in order; neighbouring runs may share a format. Line breaks are CR;
  // vertical tab, U+2028 and U+2029 are accepted as line breaks too.
  virtual std::vector<TFormattedRun> GetFormattedText() const = 0;
};

// The runs that show a rich text: each stretch carries the styles of the spans open over it, plus
// those of baseStyles that no span of the text uses, and the offset of an open raised or lowered
// span. Empty stretches are left out and neighbours of equal format are merged.
std::vector<TFormattedRun> RichTextToRuns(std::string_view text, TRichStyles baseStyles);

// Shows a rich text with its formatting in the editor.
void ApplyRichTextToEditor(std::string_view text, TRichStyles baseStyles, IFormattedText& editor);

struct TRichTextFromEditor {
  std::string text;
  // True when no style differs from baseStyles and nothing is raised or lowered: text is then the
  // plain text, without markup or escaping.
  bool noFormatting = false;
};

// Rich markup for formatted runs. A style gets markers only when it varies within the text or,
// uniform, differs from baseStyles. Backslashes of the text are doubled.
TRichTextFromEditor RunsToRichText(std::span<const TFormattedRun> runs, TRichStyles baseStyles);

// Rich markup for the editor's content.
TRichTextFromEditor RichEditToRichText(const IFormattedText& editor, TRichStyles baseStyles);

}  // namespace mv
