/*
 * Wraps map texts to a width. SplitParagraphs cuts the text at blank lines and list items into
 * TTextParagraph objects. Each paragraph's TParagraphWordScanner turns its lines into words that
 * end at break characters. Paragraphs measure line widths through ITextMeasurer, either by
 * per-word prefix sums or by caching whole-line measurements. Greedy fills each line by searching
 * for the last word that fits, and Wrap can then balance the lines by retrying narrower widths.
 * TWordWrapState holds the paragraphs of one text and rewraps them when the width changes; the
 * automatic functions derive a width from the text extent's proportions.
 */
#include "text/core/text_wrapper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "text/core/utf8_chars.h"

namespace mv {

namespace {

// Rounds to the nearest integer, halves to even, clamped to the int32 range (NaN gives 0).
std::int32_t RoundWidth(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  // Example: 2.5 gives 2 and 3.5 gives 4. For -0.5, the floor is -1, which is odd, so the result
  // is 0.
  const double f = std::floor(v);
  const double diff = v - f;
  double r = f;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) r = f + 1.0;
  return static_cast<std::int32_t>(r);
}

// The cache of line widths is dropped when it grows past this many entries (a long drag over many
// widths would otherwise keep every width it ever saw).
constexpr std::size_t kMaxCachedLineWidths = 1 << 18;

// A line is a bullet item when it is "*", "+" or "-" alone, or one of these followed by a
// blank-like character: "- x" counts, "-x" and "-5" do not.
bool IsBulletItem(std::string_view line) {
  if (line.empty()) return false;
  const char c = line[0];
  if (c != '*' && c != '+' && c != '-') return false;
  if (line.size() == 1) return true;
  std::size_t len = 0;
  return utf8::IsBlankLike(utf8::DecodeAt(line, 1, len));
}

// Digits followed by a dot, then the end of the line or a blank-like character: "12. x" and "12."
// count, while "12" and ".x" do not.
bool IsNumberedItem(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  if (i == 0 || i >= line.size() || line[i] != '.') return false;
  ++i;
  if (i == line.size()) return true;
  std::size_t len = 0;
  return utf8::IsBlankLike(utf8::DecodeAt(line, i, len));
}

}  // namespace

// Eight code points; a line break after one of them is dropped rather than turned into a space.
bool IsCJKPunctuation(char32_t c) {
  switch (c) {
    case 0x3000:
    case 0x3001:
    case 0x3002:
    case 0xFF01:
    case 0xFF0C:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
      return true;
    default:
      return false;
  }
}

// A break character ends a word and stays with the word before it.
bool IsBreakCharacter(char32_t c) {
  switch (c) {
    case U' ':
    case U',':
    case U'.':
    case U':':
    case U';':
      return true;
    default:
      return IsCJKPunctuation(c);
  }
}

// Line breaks count here too; without any of these characters, ChooseAutoWrapWidth offers no
// width.
bool HasBreakCharacters(std::string_view text) {
  std::size_t len = 0;
  for (std::size_t i = 0; i < text.size(); i += len) {
    const char32_t c = utf8::DecodeAt(text, i, len);
    if (c == U'\r' || c == U'\n' || IsBreakCharacter(c)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// TParagraphWordScanner

TParagraphWordScanner::TParagraphWordScanner(std::string_view paragraph) {
  // Line breaks become a space, except after CJK punctuation, which needs none.
  std::string normalized;
  normalized.reserve(paragraph.size());
  char32_t previous = 0;
  std::size_t len = 0;
  for (std::size_t i = 0; i < paragraph.size();) {
    // A CR or CRLF becomes at most one space. A lone LF is not handled here and is copied like any
    // other character. Example: an ideographic full stop followed by CR and "X" joins directly to
    // "X".
    if (paragraph[i] == '\r') {
      if (!IsCJKPunctuation(previous)) normalized.push_back(' ');
      previous = U'\r';
      ++i;
      if (i < paragraph.size() && paragraph[i] == '\n') ++i;
      continue;
    }
    previous = utf8::DecodeAt(paragraph, i, len);
    normalized.append(paragraph.substr(i, len));
    i += len;
  }
  const std::string_view text = utf8::Trim(normalized);
  m_text.reserve(text.size());

  // Blank pieces are skipped. Each word's end offset in m_text is recorded, so the words are
  // stored back to back with their break character and trailing spaces. Example: "a, b" gives "a,
  // " and "b".
  const auto addWord = [&](std::size_t from, std::size_t to) {
    const std::string_view word = text.substr(from, to - from);
    if (utf8::IsBlank(word)) return;
    m_text.append(word);
    m_wordEnds.push_back(m_text.size());
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = utf8::DecodeAt(text, i, len);
    i += len;
    if (IsBreakCharacter(c)) {
      while (i < text.size() && text[i] == ' ') ++i;
      addWord(start, i);
      start = i;
    }
  }
  // What follows the last break character is the final word.
  if (start < text.size()) addWord(start, text.size());
}

std::string_view TParagraphWordScanner::Word(std::size_t index) const {
  if (index >= m_wordEnds.size()) return {};
  const std::size_t from = WordStart(index);
  return std::string_view(m_text).substr(from, m_wordEnds[index] - from);
}

std::string_view TParagraphWordScanner::Joined(std::size_t a, std::size_t b) const {
  if (b < a || b >= m_wordEnds.size()) return {};
  const std::size_t from = WordStart(a);
  // The trailing spaces of word b are cut, so a line never ends with the space that separated it
  // from the next line.
  return utf8::TrimRight(std::string_view(m_text).substr(from, m_wordEnds[b] - from));
}

// ---------------------------------------------------------------------------------------------
// TTextParagraph

TTextParagraph::TTextParagraph(std::string_view text, ITextMeasurer* measurer)
    : m_scanner(text), m_measurer(measurer) {}

void TTextParagraph::SetMeasurer(ITextMeasurer* measurer) {
  // The same measurer keeps every cache; any other measurer invalidates all the widths measured so
  // far.
  if (measurer == m_measurer) return;
  m_measurer = measurer;
  m_lineWidths.clear();
  m_cachedLineWidths = 0;
  m_measuredBytes = 0;
  m_measuredWidth = 0;
  m_widthBefore.clear();
  m_trimmedWidth.clear();
}

std::string_view TTextParagraph::Words(std::size_t a, std::size_t b) const {
  return m_scanner.Joined(a, b);
}

double TTextParagraph::MeasureString(std::string_view text) const {
  // Without a measurer every width is 0, so every line fits any width that is not negative.
  if (m_measurer == nullptr || text.empty()) return 0;
  return m_measurer->TextWidth(text);
}

void TTextParagraph::PrepareWordSums() {
  // Built once and reused until SetMeasurer clears it. The map keys are views into the scanner's
  // text, which does not change while they are used.
  if (!m_widthBefore.empty()) return;
  const std::size_t n = WordCount();
  m_widthBefore.resize(n + 1);
  m_trimmedWidth.resize(n);
  // Long texts repeat their words: measure each distinct string once.
  std::unordered_map<std::string_view, double> measured;
  const auto width = [&](std::string_view s) {
    if (s.empty()) return 0.0;
    auto it = measured.find(s);
    if (it == measured.end()) it = measured.emplace(s, MeasureString(s)).first;
    return it->second;
  };
  double sum = 0;
  // m_widthBefore[i] is the sum of the full widths of the words before i, and m_trimmedWidth[i] is
  // word i without its trailing spaces. Example: "a, " (10 for "a," and 3 for " ") then "b" (5)
  // gives m_widthBefore 0, 13, 18.
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view word = m_scanner.Word(i);
    const std::string_view trimmed = utf8::TrimRight(word);
    m_trimmedWidth[i] = width(trimmed);
    m_widthBefore[i] = sum;
    sum += m_trimmedWidth[i] + width(word.substr(trimmed.size()));
  }
  m_widthBefore[n] = sum;
}

double TTextParagraph::LineWidth(std::size_t a, std::size_t b) {
  if (UsesWordSums()) {
    PrepareWordSums();
    return m_widthBefore[b] - m_widthBefore[a] + m_trimmedWidth[b];
  }
  // Without word sums, each line (a, b) is measured whole and cached under a, then under b.
  std::map<std::size_t, double>& known = m_lineWidths[a];
  if (const auto it = known.find(b); it != known.end()) return it->second;
  // At the cap the whole cache is dropped at once. The running byte and width totals are kept.
  if (m_cachedLineWidths >= kMaxCachedLineWidths) {
    m_lineWidths.clear();
    m_cachedLineWidths = 0;
  }
  const std::string_view line = m_scanner.Joined(a, b);
  const double w = MeasureString(line);
  // These totals give EstimateLastWord its average width per byte.
  m_measuredBytes += line.size();
  m_measuredWidth += w;
  // known may refer to an entry removed by the clear above, so the entry is looked up again.
  m_lineWidths[a].emplace(b, w);
  ++m_cachedLineWidths;
  return w;
}

void TTextParagraph::Measure() {
  MeasureNaturalWidth();
  MeasureNarrowestWord();
}

void TTextParagraph::MeasureNaturalWidth() {
  const std::size_t n = WordCount();
  // The natural width is the whole paragraph on a single line.
  m_naturalWidth = n == 0 ? 0 : RoundWidth(LineWidth(0, n - 1));
}

void TTextParagraph::MeasureNarrowestWord() {
  const std::size_t n = WordCount();
  // This reads m_naturalWidth, so MeasureNaturalWidth has to run first; a paragraph without words
  // keeps 0.
  m_narrowestWordWidth = m_naturalWidth;
  if (n > 0 && UsesWordSums()) PrepareWordSums();
  for (std::size_t i = 0; i < n; ++i) {
    // Both ways of measuring include the word's trailing spaces.
    const double w = UsesWordSums() ? m_widthBefore[i + 1] - m_widthBefore[i] : MeasureString(m_scanner.Word(i));
    m_narrowestWordWidth = std::min(m_narrowestWordWidth, RoundWidth(w));
  }
}

std::size_t TTextParagraph::EstimateLastWord(std::size_t first, double width) const {
  // The average width of a byte over everything measured so far predicts where the line ends.
  if (m_measuredBytes == 0 || !(m_measuredWidth > 0) || !(width > 0)) return first;
  // Example: 5000 px measured over 1000 bytes is 5 px a byte, so a 200 px limit is about 40 bytes.
  // A line from byte 100 then aims at byte 140, and the guess is the last word ending at or before
  // it.
  const double bytes = width / (m_measuredWidth / static_cast<double>(m_measuredBytes));
  const double target = static_cast<double>(m_scanner.WordStart(first)) + bytes;
  if (!(target < static_cast<double>(m_scanner.Text().size()))) return WordCount() - 1;
  const auto& ends = m_scanner.WordEnds();
  const auto it = std::upper_bound(ends.begin(), ends.end(), static_cast<std::size_t>(target));
  const std::size_t index = static_cast<std::size_t>(it - ends.begin());
  // The guess never falls before first.
  return index == 0 ? first : std::max(first, index - 1);
}

std::size_t TTextParagraph::LastFittingWord(std::size_t first, std::int32_t width) {
  // Lines grow wider with every word, so the last word that fits is searched, not walked to: from a
  // guess, in steps that double until the answer is bracketed, then by halving the bracket. Widths
  // measured earlier for lines from the same word (the rounds of a balanced wrap try many widths)
  // narrow the bracket before anything new is measured.
  const std::size_t count = WordCount();
  const double limit = static_cast<double>(width);
  // The search assumes that adding words never makes a line narrower.
  const auto fits = [&](std::size_t last) { return LineWidth(first, last) <= limit; };
  bool haveGood = false;
  std::size_t good = first;  // last word known to fit, when haveGood
  std::size_t bad = count;   // first word known not to fit (count: none known)
  if (!UsesWordSums()) {
    if (const auto it = m_lineWidths.find(first); it != m_lineWidths.end()) {
      // The map is ordered by last word, so the cached fits form a run that ends at the first
      // cached width over the limit.
      for (const auto& [last, w] : it->second) {
        if (w > limit) {
          bad = last;
          break;
        }
        good = last;
        haveGood = true;
      }
    }
  }
  const std::size_t lowest = haveGood ? good + 1 : first;
  // An already closed bracket needs no measuring. Example: good 3 and bad 4 give 3.
  if (bad <= lowest) return haveGood ? good : first;
  const std::size_t guess = std::clamp(EstimateLastWord(first, limit), lowest, bad - 1);
  if (fits(guess)) {
    good = guess;
    haveGood = true;
    // Upward probes lie 1, 2, 4 and so on past the last fit, never reaching a word already known
    // not to fit.
    for (std::size_t step = 1; good + 1 < bad; step *= 2) {
      const std::size_t probe = std::min(good + step, bad - 1);
      if (!fits(probe)) {
        bad = probe;
        break;
      }
      good = probe;
    }
  } else {
    bad = guess;
    // Downward probes step 1, 2, 4 and so on below the guess, stopping at lowest.
    for (std::size_t step = 1; bad > lowest; step *= 2) {
      const std::size_t probe = bad - lowest >= step ? bad - step : lowest;
      if (fits(probe)) {
        good = probe;
        haveGood = true;
        break;
      }
      bad = probe;
    }
    // A word wider than the limit still gets a line of its own, because callers place at least one
    // word per line.
    if (!haveGood) return first;  // not even the first word fits
  }
  // Bisection keeps good fitting and bad not fitting until the two are neighbours.
  while (good + 1 < bad) {
    const std::size_t mid = good + (bad - good) / 2;
    if (fits(mid))
      good = mid;
    else
      bad = mid;
  }
  return good;
}

std::vector<TTextParagraph::TLine> TTextParagraph::Greedy(std::int32_t width) {
  std::vector<TLine> lines;
  // The {0, 0, true} line marks the blank line before the paragraph; it becomes an empty line when
  // joined.
  if (m_followsBlankLine) lines.push_back({0, 0, true});
  const std::size_t count = WordCount();
  std::size_t b = 0;
  while (b < count) {
    std::size_t e = LastFittingWord(b, width);
    // A bullet or number never stands alone on the first line.
    if (m_isListItem && b == 0 && e == 0 && count > 1) e = 1;
    lines.push_back({b, e, false});
    // LastFittingWord never returns less than b, so every word lands on exactly one line and the
    // loop ends.
    b = e + 1;
  }
  return lines;
}

std::int32_t TTextParagraph::RoundedLineWidth(const TLine& line) {
  // Blank-marker lines count as width 0.
  return line.empty ? 0 : RoundWidth(LineWidth(line.first, line.last));
}

std::string TTextParagraph::JoinLines(const std::vector<TLine>& lines) const {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out.push_back('\r');
    if (!lines[i].empty) out.append(m_scanner.Joined(lines[i].first, lines[i].last));
  }
  // Trailing blanks of the last line, and of the joined whole, are cut.
  out.resize(utf8::TrimRight(out).size());
  return out;
}

std::vector<std::string> TTextParagraph::GreedyLines(std::int32_t width) {
  std::vector<std::string> out;
  for (const TLine& line : Greedy(width))
    out.emplace_back(line.empty ? std::string_view() : m_scanner.Joined(line.first, line.last));
  return out;
}

std::string TTextParagraph::Wrap(std::int32_t width, bool balanced) {
  const std::size_t count = WordCount();
  if (count == 0) return {};
  // A single word cannot be wrapped; only the blank-line marker is kept, as a leading CR.
  if (count == 1) {
    std::string out = m_followsBlankLine ? "\r" : "";
    out.append(m_scanner.Word(0));
    return out;
  }
  std::vector<TLine> best = Greedy(width);
  const std::size_t lineCount = best.size();
  if (!balanced || lineCount <= 1) return JoinLines(best);

  // lo becomes the narrowest rounded line, never above width, and hi the widest.
  std::int64_t lo = width;
  std::int64_t hi = std::numeric_limits<std::int64_t>::min();
  for (const TLine& line : best) {
    const std::int32_t w = RoundedLineWidth(line);
    lo = std::min<std::int64_t>(lo, w);
    hi = std::max<std::int64_t>(hi, w);
  }
  // Narrower widths that need more lines than the plain wrap raise lo; any other width becomes the
  // new best and lowers hi. Example: lines of 280 and 60 try 170 first. This stops within 5 px or
  // after 20 rounds.
  for (int round = 0; hi - lo > 5 && round < 20; ++round) {
    const std::int32_t mid = RoundWidth(static_cast<double>(lo + hi) / 2.0);
    std::vector<TLine> trial = Greedy(mid);
    if (trial.size() > lineCount) {
      lo = mid;
    } else {
      best = std::move(trial);
      hi = mid;
    }
  }
  return JoinLines(best);
}

// ---------------------------------------------------------------------------------------------
// SplitParagraphs

std::vector<TTextParagraph> SplitParagraphs(std::string_view text, ITextMeasurer* measurer) {
  std::vector<TTextParagraph> paragraphs;
  std::string current;
  bool hasLines = false;
  bool blankSeen = false;
  bool item = false;
  // blankSeen and item describe the paragraph collected since the last flush, and flush resets
  // both.
  const auto flush = [&] {
    if (!hasLines) return;
    TTextParagraph& p = paragraphs.emplace_back(current, measurer);
    p.SetFollowsBlankLine(blankSeen);
    p.SetIsListItem(item);
    current.clear();
    hasLines = false;
    blankSeen = false;
    item = false;
  };
  const auto appendLine = [&](std::string_view line) {
    if (hasLines) current.push_back('\r');
    current.append(line);
    hasLines = true;
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    // CR and LF each end a line, and CRLF counts as a single break (see below).
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // A blank line ends the current paragraph and marks the next one as following a blank line.
    if (utf8::IsBlank(line)) {
      flush();
      blankSeen = true;
    } else if (IsBulletItem(line) || IsNumberedItem(line)) {
      flush();
      appendLine(line);
      item = true;
    } else {
      appendLine(line);
    }
    if (end >= text.size()) break;
    // A text that ends with a line break gets an empty last line, which only counts as blank.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  // The last collected paragraph is emitted as well.
  flush();
  return paragraphs;
}

// ---------------------------------------------------------------------------------------------
// TWordWrapState

TWordWrapState::TWordWrapState(std::string_view text, ITextMeasurer* measurer, double lineHeight,
                               double textExtentWidth)
    : m_minimumWidth(RoundWidth(lineHeight)), m_wrapWidth(RoundWidth(textExtentWidth)) {
  // The widest paragraph can only raise this floor, which is the rounded line height.
  m_maxWrapWidth = m_minimumWidth;
  // A text over the limit is not captured. SetWrapWidth then records widths but produces no text.
  if (text.size() > kMaxWrapTextBytes) return;
  m_captured = true;
  m_paragraphs = SplitParagraphs(text, measurer);
  for (TTextParagraph& p : m_paragraphs) {
    // Only natural widths are measured here; the narrowest word widths wait for MinWrapWidth.
    p.MeasureNaturalWidth();
    m_maxWrapWidth = std::max(m_maxWrapWidth, p.NaturalWidth());
  }
}

std::int32_t TWordWrapState::MinWrapWidth() {
  // Measured on the first call only and cached for the rest.
  if (!m_minWrapWidth) {
    std::int32_t w = m_minimumWidth;
    for (TTextParagraph& p : m_paragraphs) {
      p.MeasureNarrowestWord();
      w = std::max(w, p.NarrowestWordWidth());
    }
    m_minWrapWidth = w;
  }
  return *m_minWrapWidth;
}

std::string TWordWrapState::WrappedText() {
  std::string out;
  bool first = true;
  for (TTextParagraph& p : m_paragraphs) {
    if (p.IsEmpty()) continue;
    // Paragraphs are separated by one CR; a blank line between them comes from the leading CR of a
    // paragraph that follows one. The final Trim removes such a CR before the first paragraph.
    if (!first) out.push_back('\r');
    first = false;
    out.append(p.Wrap(m_wrapWidth, m_balanced));
  }
  return std::string(utf8::Trim(out));
}

std::optional<std::string> TWordWrapState::SetWrapWidth(std::int32_t width, bool balanced,
                                                        std::string_view currentText) {
  m_balanced = balanced;
  // A negative width turns wrapping off. m_balanced is updated even on this early return.
  if (width < 0) {
    m_wrapWidth = -1;
    return std::nullopt;
  }
  const std::int32_t w = std::max(width, m_minimumWidth);
  // Widths below the minimum are raised to it. Example: with a minimum of 16, asking for 10 and
  // then 12 gives one change only.
  if (w == m_wrapWidth) return std::nullopt;
  m_wrapWidth = w;
  if (!m_captured) return std::nullopt;
  std::string text = WrappedText();
  // No result also when the wrapped text equals the text already shown.
  if (text == currentText) return std::nullopt;
  return text;
}

// ---------------------------------------------------------------------------------------------
// Automatic word wrap

namespace {

std::optional<std::int32_t> ChooseAutoWrapWidth(const TAutoWrapInput& input, bool force,
                                                std::optional<TWordWrapState>& state) {
  // A height that is zero, negative or NaN gives no width.
  if (!(input.textExtentHeight > 0)) return std::nullopt;
  if (utf8::IsBlank(input.text)) return std::nullopt;
  if (!HasBreakCharacters(input.text)) return std::nullopt;
  double ratio = input.textExtentWidth / input.textExtentHeight;
  if (!force) {
    // Unforced, only extents wider than 14 times their height qualify, and only for texts without
    // a CR.
    if (!(ratio > 14)) return std::nullopt;
    if (input.text.find('\r') != std::string_view::npos) return std::nullopt;
  }
  if (input.text.size() > TWordWrapState::kMaxWrapTextBytes) return std::nullopt;
  // The state is built here so that AutoWordWrapText can wrap with the widths already measured.
  state.emplace(input.text, input.measurer, input.lineHeight, input.textExtentWidth);
  double base = input.textExtentWidth;
  if (force) {
    base = state->MaxWrapWidth();
    // Forced, the base is the widest paragraph's natural width, and the ratio is against the line
    // height with a floor of 6.
    ratio = base / (input.lineHeight > 6 ? input.lineHeight : 6.0);
  }
  // Integer division: a ratio of 75 gives 75 / 30 + 2 = 4 lines, and the width is 1.2 / 4 of the
  // base, so a base of 1000 gives 300.
  const std::int64_t lines = static_cast<std::int64_t>(RoundWidth(ratio)) / 30 + 2;
  return RoundWidth(1.2 / static_cast<double>(lines) * base);
}

}  // namespace

std::optional<std::int32_t> AutoWordWrapWidth(const TAutoWrapInput& input, bool force) {
  std::optional<TWordWrapState> state;
  return ChooseAutoWrapWidth(input, force, state);
}

std::optional<std::string> AutoWordWrapText(const TAutoWrapInput& input, bool force) {
  std::optional<TWordWrapState> state;
  const std::optional<std::int32_t> width = ChooseAutoWrapWidth(input, force, state);
  if (!width) return std::nullopt;
  // The chosen width is applied with balancing; an unchanged text gives no result.
  return state->SetWrapWidth(*width, true, input.text);
}

std::optional<std::string> WrapTextToWidth(std::string_view text, ITextMeasurer* measurer, double lineHeight,
                                           double textExtentWidth, std::int32_t width, bool balanced) {
  TWordWrapState state(text, measurer, lineHeight, textExtentWidth);
  // The state starts at the rounded textExtentWidth, so asking for that same width gives no
  // result.
  return state.SetWrapWidth(width, balanced, text);
}

}  // namespace mv
