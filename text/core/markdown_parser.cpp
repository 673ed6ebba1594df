/*
 * Decides whether emphasis markers are filtered from display text, and removes them. A
 * process-wide switch lives in a singleton that notifies registered handlers when it changes. A
 * thread-local value, set and restored by TMarkDownThreadSetting, overrides that switch for one
 * thread. ParseMarkdownSpans pairs markers by the white space around them, RemoveMarkdown cuts the
 * paired markers out, and FilterMarkdown does that only while the calling thread sees filtering
 * on.
 */
#include "text/core/markdown_parser.h"

#include <algorithm>
#include <array>
#include <optional>

namespace mv {

namespace {

// -1: the thread follows the process-wide value; else 0 or 1.
thread_local signed char t_threadFiltering = -1;

}  // namespace

TMarkDownProperties& TMarkDownProperties::Instance() {
  static TMarkDownProperties instance;
  return instance;
}

bool TMarkDownProperties::MarkDownFilteringEnabled() const {
  // A thread value of -1 defers to the process-wide field, while 0 or 1 is this thread's own
  // value.
  return t_threadFiltering < 0 ? m_filteringEnabled : t_threadFiltering != 0;
}

// The previous value is saved and put back by the destructor, so nested settings on one thread
// unwind in reverse order.
TMarkDownThreadSetting::TMarkDownThreadSetting(bool filteringEnabled) : m_previous(t_threadFiltering) {
  t_threadFiltering = filteringEnabled ? 1 : 0;
}

TMarkDownThreadSetting::~TMarkDownThreadSetting() { t_threadFiltering = m_previous; }

void TMarkDownProperties::SetMarkDownFilteringEnabled(bool value) {
  // Setting the same value again notifies nobody.
  if (m_filteringEnabled == value) return;
  m_filteringEnabled = value;
  // A handler may remove itself (or others) while it runs: walk a copy.
  const std::vector<THandler> handlers = m_handlers;
  for (const THandler& h : handlers)
    if (h.handler) h.handler();
}

int TMarkDownProperties::AddChangeHandler(TChangeHandler handler) {
  // Ids start at 1 and grow by one per call. Removing an unknown id does nothing.
  const int id = m_nextId++;
  m_handlers.push_back({id, std::move(handler)});
  return id;
}

void TMarkDownProperties::RemoveChangeHandler(int id) {
  std::erase_if(m_handlers, [id](const THandler& h) { return h.id == id; });
}

namespace {

// All markers are ASCII, and bytes of multi-byte UTF-8 sequences are never ASCII, so the scan can
// work on bytes. U+0085 and U+00A0 are the two-byte sequences C2 85 and C2 A0.
bool BlankBefore(std::string_view s, std::size_t pos) {
  // The start of the text counts as blank, so a marker at offset 0 can open.
  if (pos == 0) return true;
  const auto b = static_cast<unsigned char>(s[pos - 1]);
  if (b <= 0x20) return true;
  return (b == 0x85 || b == 0xA0) && pos >= 2 && static_cast<unsigned char>(s[pos - 2]) == 0xC2;
}

bool BlankAt(std::string_view s, std::size_t pos) {
  // The end of the text counts as blank, so a marker at the end can close.
  if (pos >= s.size()) return true;
  const auto b = static_cast<unsigned char>(s[pos]);
  if (b <= 0x20) return true;
  if (b != 0xC2 || pos + 1 >= s.size()) return false;
  const auto b2 = static_cast<unsigned char>(s[pos + 1]);
  return b2 == 0x85 || b2 == 0xA0;
}

// The marker at pos: kind (0 = none) and length.
std::pair<std::uint8_t, std::size_t> MarkerAt(std::string_view s, std::size_t pos) {
  const char c = s[pos];
  // '~' has a kind for single and for double, while '^' and ',' count only doubled. A doubled '*'
  // or '_' is two markers of length 1. Example: '~~~' gives kind 4 at 0, then kind 3 at 2.
  const bool doubled = pos + 1 < s.size() && s[pos + 1] == c;
  switch (c) {
    case '*':
      return {1, 1};
    case '_':
      return {2, 1};
    case '~':
      return doubled ? std::pair<std::uint8_t, std::size_t>{4, 2} : std::pair<std::uint8_t, std::size_t>{3, 1};
    case '^':
      if (doubled) return {5, 2};
      break;
    case ',':
      if (doubled) return {6, 2};
      break;
    default:
      break;
  }
  return {0, 0};
}

std::size_t MarkerLength(std::uint8_t kind) {
  return kind >= 4 ? 2 : 1;
}

}  // namespace

std::vector<TMarkdownSpanNode> ParseMarkdownSpans(std::string_view text) {
  std::vector<TMarkdownSpanNode> spans;
  // pending holds, per kind, the offset of the latest opening marker, and index 0 is unused.
  // Example: '*bold*' opens kind 1 at 0 and closes at 5, giving {1, 0, 5}. A later opening of the
  // same kind replaces an unclosed one, and openings still pending at the end are dropped.
  std::array<std::optional<std::size_t>, 7> pending{};
  std::size_t pos = 0;
  const std::size_t n = text.size();
  while (pos < n) {
    const auto [kind, length] = MarkerAt(text, pos);
    if (kind == 0) {
      ++pos;
      continue;
    }
    const bool before = BlankBefore(text, pos);
    const bool after = BlankAt(text, pos + length);
    // A marker with white space on both sides leaves pending untouched.
    if (!(before && after)) {
      // A marker glued on both sides closes when its kind is open, and otherwise opens.
      if (!before && pending[kind]) {
        spans.push_back({kind, *pending[kind], pos});
        pending[kind].reset();
      } else if (!after) {
        pending[kind] = pos;
      } else {
        pending[kind].reset();
      }
    }
    pos += length;
  }
  return spans;
}

std::string RemoveMarkdown(std::string_view text) {
  const std::vector<TMarkdownSpanNode> spans = ParseMarkdownSpans(text);
  // Example: '*bold*' drops (0,1) and (5,1), which leaves 'bold'.
  if (spans.empty()) return std::string(text);
  // Every marker belongs to at most one span, so the ranges to drop never overlap.
  std::vector<std::pair<std::size_t, std::size_t>> drop;
  drop.reserve(spans.size() * 2);
  for (const TMarkdownSpanNode& span : spans) {
    drop.emplace_back(span.start, MarkerLength(span.kind));
    drop.emplace_back(span.end, MarkerLength(span.kind));
  }
  // Spans come in closing order, not by position. Sorting by offset lets one forward copy skip
  // each marker.
  std::sort(drop.begin(), drop.end());
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (const auto& [at, length] : drop) {
    out.append(text.substr(from, at - from));
    from = at + length;
  }
  out.append(text.substr(from));
  return out;
}

std::string FilterMarkdown(std::string_view text) {
  // An empty text returns before the switch is read.
  if (text.empty() || !TMarkDownProperties::Instance().MarkDownFilteringEnabled()) return std::string(text);
  return RemoveMarkdown(text);
}

}  // namespace mv
