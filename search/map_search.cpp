/*
 * Folds texts for case-insensitive search and matches topics, notes and free texts against search
 * criteria. TSearchMatcher folds the needle once per FindMatches and keeps each element's folded
 * text between runs, refolding it only when the source changes. TMapSearch registers as the map's
 * search companion, reruns the matcher on request, indexes the matches by element and then calls
 * its listeners.
 */
#include "search/map_search.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ascii_text.h"
#include "model/map_services.h"
#include "model/mind_map_element.h"
#include "model/mind_map_node.h"
#include "model/mind_map_relation.h"
#include "model/node_decorations.h"
#include "text/core/text_formats.h"

namespace mv {

namespace {

// Frees strings that GLib allocated, so TGString owns the results of the GLib folding calls.
struct TGFree {
  void operator()(gchar* p) const { g_free(p); }
};
using TGString = std::unique_ptr<gchar, TGFree>;

bool IsAscii(std::string_view s) {
  const char* p = s.data();
  std::size_t n = s.size();
  // Eight bytes at a time: most texts are short, but notes may not be.
  while (n >= 8) {
    // memcpy reads eight bytes with no alignment requirement. The mask holds the top bit of each
    // byte, so any non-ASCII byte makes the test nonzero.
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (word & 0x8080808080808080ull) return false;
    p += 8;
    n -= 8;
  }
  while (n--)
    if (static_cast<unsigned char>(*p++) & 0x80) return false;
  return true;
}

bool IsBlank(std::string_view s) {
  // An empty text counts as blank, since all_of holds over no characters.
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// An ASCII text's fold is its lower case; needle is folded already.
bool AsciiContainsFolded(std::string_view hay, std::string_view needle) {
  if (needle.empty()) return true;
  if (hay.size() < needle.size()) return false;
  const char first = needle.front();
  // The needle is lower case, so a candidate start is its first letter in either case, and later
  // bytes are lowered one by one. Example: needle "ab" in "xAb" matches at i = 1.
  const char firstUpper = (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
  const std::size_t last = hay.size() - needle.size();
  for (std::size_t i = 0; i <= last; ++i) {
    const char c = hay[i];
    if (c != first && c != firstUpper) continue;
    std::size_t k = 1;
    while (k < needle.size() && AsciiToLower(hay[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

bool FoldedContains(std::string_view hay, std::string_view needle) {
  return needle.empty() || std::string_view(hay).find(needle) != std::string_view::npos;
}

// Field values must stay below 8, so that two fields of one owner give two keys.
std::uintptr_t CacheKey(const void* owner, std::uintptr_t field) {
  // Elements are at least 8-byte aligned: the low bits are free for the field.
  return reinterpret_cast<std::uintptr_t>(owner) | field;
}

// Whole days: "on or before" a day includes any time of that day.
double DayOf(double dateTime) {
  // std::trunc drops the fraction, so 10.75 and 10.2 both give day 10.
  return std::trunc(dateTime);
}

}  // namespace

namespace {

// GLib folds character by character, so a text's fold is the folds of its characters: each
// character is folded through GLib once per thread and remembered (a bounded number of them),
// instead of a GLib pass with its allocations per text.
void AppendFolded(std::string& out, const char* s, const char* end) {
  // One memo per thread, so threads need no locking. It maps a code point to its folded UTF-8.
  thread_local std::unordered_map<gunichar, std::string> memo;
  while (s < end) {
    const auto c = static_cast<unsigned char>(*s);
    if (c < 0x80) {
      out += AsciiToLower(static_cast<char>(c));
      ++s;
      continue;
    }
    // Clamped to end, so that a sequence cut short by the end of the range is not read past it.
    const char* next = std::min<const char*>(g_utf8_next_char(s), end);
    const gunichar u = g_utf8_get_char(s);
    auto it = memo.find(u);
    if (it == memo.end()) {
      const TGString folded(g_utf8_casefold(s, next - s));
      // Past 4096 memoized characters, new characters are folded each time and not stored, which
      // bounds the memo's size.
      if (memo.size() >= 4096) {
        out += folded.get();
        s = next;
        continue;
      }
      it = memo.emplace(u, folded.get()).first;
    }
    out += it->second;
    s = next;
  }
}

}  // namespace

// ASCII texts are only lowered. Other texts are made valid UTF-8, folded per character and then
// composed, so decomposed and precomposed spellings of one letter compare equal.
std::string SearchFoldText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  if (IsAscii(text)) {
    for (const char c : text) out += AsciiToLower(c);
    return out;
  }
  if (g_utf8_validate_len(text.data(), text.size(), nullptr)) {
    AppendFolded(out, text.data(), text.data() + text.size());
  } else {
    const TGString valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    const std::string_view v(valid.get());
    AppendFolded(out, v.data(), v.data() + v.size());
  }
  // Below U+0300 (no byte from 0xCC up) there is nothing to compose: most Latin texts end here.
  if (std::all_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0xCC; })) return out;
  const TGString composed(g_utf8_normalize(out.data(), static_cast<gssize>(out.size()), G_NORMALIZE_DEFAULT_COMPOSE));
  // When GLib returns no result, the uncomposed fold is used.
  return composed ? std::string(composed.get()) : out;
}

// ---------------------------------------------------------------- TSearchMatcher

const std::string& TSearchMatcher::Folded(const void* owner, TField field, std::string_view source, TTextFormat format,
                                          bool convert) {
  // The hash and length of the source stand for its content: an entry is refolded only when either
  // of them changes.
  const std::size_t hash = std::hash<std::string_view>()(source);
  TEntry* slot;
  // Free texts are keyed by address and field. Topic fields are keyed by the topic's pre-order
  // position, with one slot vector per field, and a slot taken over by another topic is reset.
  if (field == TField::FreeText) {
    slot = &m_folded[CacheKey(owner, static_cast<std::uintptr_t>(field))];
  } else {
    auto& slots = m_topicSlots[static_cast<std::size_t>(field)];
    if (m_topicIndex >= slots.size()) slots.resize(m_topicIndex + 1);
    auto& kept = slots[m_topicIndex];
    if (!kept) kept = std::make_unique<TEntry>();
    if (kept->owner != owner) {
      *kept = TEntry();
      kept->owner = owner;
    }
    slot = kept.get();
  }
  TEntry& entry = *slot;
  if (!entry.valid || entry.hash != hash || entry.size != source.size()) {
    entry.valid = true;
    entry.hash = hash;
    entry.size = source.size();
    // Without convert the text is folded as it stands. With convert, notes go through
    // NotePlainText and other texts through DisplayText first.
    if (!convert)
      entry.folded = SearchFoldText(source);
    else if (field == TField::Note)
      entry.folded = SearchFoldText(NotePlainText(source, format));
    else
      entry.folded = SearchFoldText(DisplayText(source, format));
  }
  return entry.folded;
}

bool TSearchMatcher::Contains(const void* owner, TField field, std::string_view source, TTextFormat format,
                              bool convert, bool blankSkips) {
  // An ASCII text folds by lowering alone, so it is searched in place. A needle with non-ASCII
  // bytes cannot occur in such a text.
  if (!convert && IsAscii(source)) {
    // The common case costs no copy: an ASCII text holds a folded needle only if that is ASCII.
    if (blankSkips && IsBlank(source)) return false;
    return m_needleAscii && AsciiContainsFolded(source, m_needle);
  }
  const std::string& folded = Folded(owner, field, source, format, convert);
  // With blankSkips, a text that is empty or only whitespace after conversion matches nothing, not
  // even an empty needle.
  if (blankSkips && IsBlank(folded)) return false;
  return FoldedContains(folded, m_needle);
}

// Every criterion whose bit is set must pass, so the criteria combine as AND. inNote is set only
// when the text criterion matched in the note alone.
bool TSearchMatcher::TopicPasses(const TMindMapNode& topic, const TMindMapSearchData& criteria, bool searchNotes,
                                 bool& inNote) {
  inNote = false;
  if (criteria.Criteria & scCheckbox) {
    if (topic.CheckboxMode() == cbmNone) return false;
    // CheckboxStates 3 accepts both states, 2 accepts only checked topics and 1 only unchecked
    // ones.
    const std::uint8_t state = topic.Checked() ? 2 : 1;  // bit 1 checked, bit 0 unchecked
    if ((criteria.CheckboxStates & state) == 0) return false;
  }
  if (criteria.Criteria & scIcon) {
    const TNodeIcon* icon = topic.Icon();
    if (!icon) return false;
    if (criteria.SpecificIcon) {
      const std::string& name = icon->Name();
      const bool same = IsAscii(name) ? AsciiSameText(name, m_iconNeedle) : SearchFoldText(name) == m_iconNeedle;
      if (!same) return false;
    }
  }
  if (criteria.Criteria & scDate) {
    if (!topic.HasDate()) return false;
    // DateMode 1 keeps topics dated on or before the criteria's day, and 2 keeps those on or after
    // it. Any other mode only requires a date.
    if (criteria.DateMode == 1 && DayOf(topic.Date()) > DayOf(criteria.Date)) return false;
    if (criteria.DateMode == 2 && DayOf(topic.Date()) < DayOf(criteria.Date)) return false;
  }
  if (criteria.Criteria & scText) {
    // The topic's own text first, so that a topic is shown as found in its note only when the
    // text alone would not have found it.
    if (Contains(&topic, TField::TopicText, topic.PlainText(), TTextFormat::Plain, false, false)) return true;
    if (!searchNotes || !topic.HasNote()) return false;
    const bool rich = topic.NoteFormat() == TTextFormat::Rich;
    // Rich notes are converted before folding; other notes are folded as they stand.
    if (!Contains(&topic, TField::Note, topic.Note(), topic.NoteFormat(), rich, true)) return false;
    inNote = true;
  }
  return true;
}

void TSearchMatcher::Clear() {
  for (auto& slots : m_topicSlots) slots.clear();
  m_folded.clear();
}

std::size_t TSearchMatcher::CachedTexts() const {
  // Free-text entries are valid as soon as Folded creates them, so all of them count. Topic slots
  // count only when valid.
  std::size_t n = m_folded.size();
  for (const auto& slots : m_topicSlots)
    n += static_cast<std::size_t>(
        std::count_if(slots.begin(), slots.end(), [](const auto& e) { return e && e->valid; }));
  return n;
}

void TSearchMatcher::FindMatches(const TMindMap& map, const TMindMapSearchData& criteria, bool searchNotes,
                                 std::vector<TSearchMatch>& out) {
  // The output is emptied first, so empty criteria leave no matches.
  out.clear();
  // The walk may have lost topics since the last search.
  for (auto& slots : m_topicSlots)
    if (slots.size() > map.Topics().size()) slots.resize(map.Topics().size());
  if (criteria.IsEmpty()) return;
  const bool textSearch = (criteria.Criteria & scText) != 0;
  // Folding the needle once here lets every Contains compare against it directly.
  m_needle = textSearch ? SearchFoldText(criteria.Text) : std::string();
  m_needleAscii = IsAscii(m_needle);
  m_iconNeedle = (criteria.Criteria & scIcon) ? SearchFoldText(criteria.IconName) : std::string();
  // Free texts take part only in a search by text alone.
  const bool freeTexts = criteria.Criteria == scText;

  auto testFreeTexts = [&](const TCompositeElement& owner) {
    for (int i = 0; i < owner.AttachedCount(); ++i) {
      TContainedElement& e = owner.AttachedElements(i);
      if (e.ElementKind() != TElementKind::FreeText) continue;
      const auto& text = static_cast<const TMindMapText&>(e);
      const bool convert = text.TextFormat() != TTextFormat::Plain;
      if (Contains(&text, TField::FreeText, text.Text(), text.TextFormat(), convert, false)) out.push_back({&e, false});
    }
  };

  // The index rises once per topic in pre-order, so a topic keeps its cache slots while the walk
  // order is unchanged.
  m_topicIndex = 0;
  map.ForEachTopicPreOrder([&](TMindMapNode& topic) {
    bool inNote = false;
    if (TopicPasses(topic, criteria, searchNotes, inNote)) out.push_back({&topic, inNote});
    if (freeTexts) {
      if (topic.AttachedCount() > 0) testFreeTexts(topic);
      // Free texts on the link from a topic's parent are tested along with the topic's own.
      if (topic.ParentRelation().AttachedCount() > 0) testFreeTexts(topic.ParentRelation());
    }
    ++m_topicIndex;
  });
  // Cross links are not part of the topic walk, so their free texts are tested after it.
  if (freeTexts)
    for (const auto& link : map.CrossLinks())
      if (link->AttachedCount() > 0) testFreeTexts(*link);
}

std::vector<TSearchMatch> FindSearchMatches(const TMindMap& map, const TMindMapSearchData& criteria, bool searchNotes) {
  TSearchMatcher matcher;
  std::vector<TSearchMatch> out;
  matcher.FindMatches(map, criteria, searchNotes, out);
  return out;
}

// ---------------------------------------------------------------- TMapSearch

TMapSearch::TMapSearch(TMindMap& map) : m_map(&map) {
  map.SetCompanion(TCompanionSlot::Search, this);
}

TMapSearch::~TMapSearch() {
  // The slot is cleared only while it still points at this search, so a newer companion stays
  // registered.
  if (m_map && m_map->Companion(TCompanionSlot::Search) == this) m_map->SetCompanion(TCompanionSlot::Search, nullptr);
}

void TMapSearch::DocumentGone() noexcept {
  // The elements of the matches and of the folded texts are gone with the document.
  m_map = nullptr;
  m_matches.clear();
  m_matched.clear();
  m_matcher.Clear();
}

void TMapSearch::SetCriteria(const TMindMapSearchData& criteria) {
  if (m_map) m_map->SetSearchData(criteria);
}

void TMapSearch::SetSearchNotes(bool value) {
  // An unchanged value reruns nothing. A changed one reruns the search only while it is active,
  // and the map is then told its elements changed.
  if (m_searchNotes == value) return;
  m_searchNotes = value;
  if (m_map && m_map->SearchActive()) {
    Run();
    m_map->Changed(mcfElements);
  }
}

const std::vector<TSearchMatch>& TMapSearch::Matches() const {
  static const std::vector<TSearchMatch> none;
  return Reportable() ? m_matches : none;
}

bool TMapSearch::IsMatch(const TMindMapElement& element) const {
  return Reportable() && m_matched.count(&element) > 0;
}

bool TMapSearch::MatchedInNote(const TMindMapNode& topic) const {
  if (!Reportable()) return false;
  const auto it = m_matched.find(&topic);
  return it != m_matched.end() && it->second;
}

void TMapSearch::Run() {
  // m_matched is rebuilt from scratch, so after each run it mirrors m_matches, which is left empty
  // when no search is active.
  m_matched.clear();
  if (!Reportable()) {
    // The elements the folded texts belonged to may be gone.
    m_matches.clear();
    m_matcher.Clear();
  } else if (m_map->SearchActive()) {
    m_matcher.FindMatches(*m_map, m_map->SearchData(), m_searchNotes, m_matches);
  } else {
    m_matches.clear();
  }
  m_matched.reserve(m_matches.size());
  for (const auto& m : m_matches) m_matched.emplace(m.element, m.inNote);
  // A listener may remove itself while being told.
  const auto listeners = m_listeners;
  for (const auto& [id, listener] : listeners) listener();
}

int TMapSearch::AddListener(std::function<void()> listener) {
  const int id = m_nextListener++;
  m_listeners.emplace_back(id, std::move(listener));
  return id;
}

void TMapSearch::RemoveListener(int id) {
  std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void RegisterSearchService() {
  // The map reaches the search through this callback; a map without a search companion is left as
  // it is.
  MapServices().runSearch = [](TMindMap& map) {
    // Only TMapSearch fills the search slot.
    if (auto* search = static_cast<TMapSearch*>(map.Companion(TCompanionSlot::Search))) search->Run();
  };
}

std::vector<std::string> IconNamesInUse(const TMindMap& map) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  map.ForEachTopicPreOrder([&](TMindMapNode& topic) {
    const TNodeIcon* icon = topic.Icon();
    if (!icon || icon->Name().empty()) return;
    // Names are deduplicated by their fold, and the spelling kept is the first one met in
    // pre-order.
    if (seen.insert(SearchFoldText(icon->Name())).second) names.push_back(icon->Name());
  });
  return names;
}

}  // namespace mv
