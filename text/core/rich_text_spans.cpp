/*
 * Converts between backslash markup and the styled runs of an editor. A backslash followed by one
 * of six marker characters toggles bold, italic, underline, strike-out, raised or lowered.
 * ParseRichText strips the markup into plain text plus spans, RichTextToRuns turns those spans
 * into runs with styles and offset, and ApplyRichTextToEditor hands the runs to an IFormattedText.
 * The reverse path, RunsToRichText and RichEditToRichText, writes markers only for styles that
 * vary across the runs or differ from the base styles, and turns the editor's line breaks into CR.
 */
#include "text/core/rich_text_spans.h"

#include <algorithm>
#include <array>
#include <optional>

namespace mv {

namespace {

// Indexed by kind with index 0 unused: 1 bold, 2 italic, 3 underline, 4 strike-out, 5 raised, 6
// lowered, as kKindStyle and OffsetKind map them.
constexpr std::array<char, 7> kMarkerChars = {0, '*', '/', '_', '~', '^', '`'};
// Style bit of kinds 1 to 4; kinds 5 and 6 are offsets.
constexpr std::array<TRichStyles, 5> kKindStyle = {rsNone, rsBold, rsItalic, rsUnderline, rsStrikeOut};

// Returns 0 for any other character, including NUL, so callers can use the result as a test.
std::uint8_t MarkerKind(char c) {
  for (std::uint8_t k = 1; k < kMarkerChars.size(); ++k)
    if (kMarkerChars[k] == c) return k;
  return 0;
}

void AppendMarker(std::string& out, std::uint8_t kind) {
  out.push_back('\\');
  out.push_back(kMarkerChars[kind]);
}

std::uint8_t OffsetKind(TRichOffset offset) {
  // Called only with Raised or Lowered, since any other value would map to 6.
  return offset == TRichOffset::Raised ? 5 : 6;
}

// Appends the editor's text with every line break as CR; with escapeBackslashes every backslash
// doubled, as rich markup needs it.
void AppendEditorText(std::string& out, std::string_view text, bool escapeBackslashes) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Doubling lets ParseRichText read a single backslash back, so the user's backslashes are not
    // taken for markers.
    if (c == '\\' && escapeBackslashes) {
      out.append("\\\\");
    } else if (c == '\v') {
      out.push_back('\r');
    } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
               (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      out.push_back('\r');  // U+2028 line separator, U+2029 paragraph separator
      i += 2;
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace

TRichTextParseResult ParseRichText(std::string_view text) {
  TRichTextParseResult result;
  std::string& plain = result.plainText;
  plain.reserve(text.size());
  // open holds, per kind, the plain-text offset where the current span began. Example: 'a\*b\*c'
  // gives plain 'abc' and the span {1, 1, 2}. An empty span is dropped, and spans still open at
  // the end are dropped while their markers stay removed.
  std::array<std::optional<std::size_t>, 7> open{};
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = text[i];
    // A backslash as the last character is kept as text.
    if (c != '\\' || i + 1 >= n) {
      plain.push_back(c);
      ++i;
      continue;
    }
    const char next = text[i + 1];
    if (const std::uint8_t kind = MarkerKind(next)) {
      if (!open[kind]) {
        open[kind] = plain.size();
      } else {
        if (*open[kind] < plain.size()) result.spans.push_back({kind, *open[kind], plain.size()});
        open[kind].reset();
      }
    } else if (next == '\\') {
      plain.push_back('\\');
    } else {
      // A backslash before any other character is kept together with that character.
      plain.push_back('\\');
      plain.push_back(next);
    }
    i += 2;
  }
  return result;
}

std::string StripRichText(std::string_view text) {
  // Texts without a backslash carry no markup: skip the parse.
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  return ParseRichText(text).plainText;
}

std::vector<TFormattedRun> RichTextToRuns(std::string_view text, TRichStyles baseStyles) {
  TRichTextParseResult parsed = ParseRichText(text);
  const std::string& plain = parsed.plainText;

  struct TBoundary {
    std::size_t pos;
    bool isStart;
    std::uint8_t kind;
  };
  std::vector<TBoundary> boundaries;
  boundaries.reserve(parsed.spans.size() * 2);
  TRichStyles spanStyles = rsNone;
  for (const TRichTextSpanNode& span : parsed.spans) {
    boundaries.push_back({span.start, true, span.kind});
    boundaries.push_back({span.end, false, span.kind});
    // Offset kinds add no style bit.
    if (span.kind <= 4) spanStyles |= kKindStyle[span.kind];
  }
  // Ends before starts at the same position, so that a span that begins where another of its kind
  // ends is not switched off.
  std::stable_sort(boundaries.begin(), boundaries.end(), [](const TBoundary& a, const TBoundary& b) {
    if (a.pos != b.pos) return a.pos < b.pos;
    return !a.isStart && b.isStart;
  });
  // Base styles that some span controls are removed from the fixed part, so they apply only inside
  // spans. Example: base bold with '\*x\*y' gives bold 'x' and plain 'y'.
  const TRichStyles fixedStyles = baseStyles & static_cast<TRichStyles>(~spanStyles);

  // Open spans per kind. A count above zero turns the kind on for the piece being emitted.
  std::array<int, 7> openCount{};
  std::vector<TFormattedRun> runs;
  const auto emit = [&](std::size_t from, std::size_t to) {
    if (to <= from) return;
    TRichStyles styles = fixedStyles;
    for (std::uint8_t k = 1; k <= 4; ++k)
      if (openCount[k] > 0) styles |= kKindStyle[k];
    // When raised and lowered are both open, raised wins.
    const TRichOffset offset = openCount[5] > 0   ? TRichOffset::Raised
                               : openCount[6] > 0 ? TRichOffset::Lowered
                                                  : TRichOffset::None;
    const std::string_view piece = std::string_view(plain).substr(from, to - from);
    // A piece with the same styles and offset as the last run extends that run instead of starting
    // a new one.
    if (!runs.empty() && runs.back().styles == styles && runs.back().offset == offset)
      runs.back().text.append(piece);
    else
      runs.push_back({std::string(piece), styles, offset});
  };
  std::size_t current = 0;
  for (const TBoundary& b : boundaries) {
    emit(current, b.pos);
    current = std::max(current, b.pos);
    openCount[b.kind] += b.isStart ? 1 : -1;
  }
  // The rest after the last boundary. Empty plain text yields no runs.
  emit(current, plain.size());
  return runs;
}

void ApplyRichTextToEditor(std::string_view text, TRichStyles baseStyles, IFormattedText& editor) {
  const std::vector<TFormattedRun> runs = RichTextToRuns(text, baseStyles);
  editor.SetFormattedText(runs);
}

TRichTextFromEditor RunsToRichText(std::span<const TFormattedRun> runs, TRichStyles baseStyles) {
  constexpr TRichStyles kAllStyles = rsBold | rsItalic | rsUnderline | rsStrikeOut;
  TRichStyles seenOn = rsNone;
  TRichStyles seenOff = rsNone;
  bool anyOffset = false;
  bool anyText = false;
  for (const TFormattedRun& run : runs) {
    if (run.text.empty()) continue;
    anyText = true;
    seenOn |= run.styles & kAllStyles;
    seenOff |= static_cast<TRichStyles>(~run.styles) & kAllStyles;
    anyOffset = anyOffset || run.offset != TRichOffset::None;
  }
  // A style needs markers when it varies, or when it is uniform and differs from the base.
  const TRichStyles varying = seenOn & seenOff;
  const TRichStyles uniformOn = seenOn & static_cast<TRichStyles>(~seenOff);
  const TRichStyles marked =
      anyText ? static_cast<TRichStyles>(varying | ((uniformOn ^ baseStyles) & kAllStyles & ~varying)) : rsNone;

  TRichTextFromEditor result;
  // With nothing to mark, the text is joined unescaped and flagged noFormatting.
  if (marked == rsNone && !anyOffset) {
    result.noFormatting = true;
    for (const TFormattedRun& run : runs) AppendEditorText(result.text, run.text, false);
    return result;
  }

  std::string& out = result.text;
  TRichStyles prevStyles = rsNone;
  TRichOffset prevOffset = TRichOffset::None;
  for (const TFormattedRun& run : runs) {
    if (run.text.empty()) continue;
    // Only marked styles take part, so a uniform style equal to the base writes no markers.
    const TRichStyles styles = run.styles & marked;
    if (styles != prevStyles || run.offset != prevOffset) {
      // Styles going off close first, then the offset is switched, then styles coming on open from
      // strike-out down to bold. Example: a plain 'a' and a bold 'b' with base none give 'a\*b\*'.
      for (std::uint8_t k = 1; k <= 4; ++k)
        if ((prevStyles & kKindStyle[k]) && !(styles & kKindStyle[k])) AppendMarker(out, k);
      if (run.offset != prevOffset) {
        if (prevOffset != TRichOffset::None) AppendMarker(out, OffsetKind(prevOffset));
        if (run.offset != TRichOffset::None) AppendMarker(out, OffsetKind(run.offset));
      }
      for (std::uint8_t k = 4; k >= 1; --k)
        if (!(prevStyles & kKindStyle[k]) && (styles & kKindStyle[k])) AppendMarker(out, k);
      prevStyles = styles;
      prevOffset = run.offset;
    }
    AppendEditorText(out, run.text, true);
  }
  // Everything still open after the last run is closed, so every marker written has a partner.
  for (std::uint8_t k = 1; k <= 4; ++k)
    if (prevStyles & kKindStyle[k]) AppendMarker(out, k);
  if (prevOffset != TRichOffset::None) AppendMarker(out, OffsetKind(prevOffset));
  return result;
}

TRichTextFromEditor RichEditToRichText(const IFormattedText& editor, TRichStyles baseStyles) {
  // The editor's runs go through the same rules as RunsToRichText.
  const std::vector<TFormattedRun> runs = editor.GetFormattedText();
  return RunsToRichText(runs, baseStyles);
}

}  // namespace mv
