#pragma once
// Searching a document: the criteria the document keeps (TMindMapSearchData) tested against its
// topics, their notes and the free texts, in document order. Text is compared without regard to
// case in any script: both sides are case-folded and composed (NFC), so "Tree" finds "tree",
// "TREE" and "Street", and "STRASSE" finds "Straße".
//
// The results of a document live beside it in a TMapSearch, which the owner of the document keeps
// (like its picture binding); the model's runSearch service fills the TMapSearch in the map's
// search slot.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/mind_map.h"

namespace mv {

class TMindMapElement;
class TMindMapNode;

// One match: a topic or a free text. inNote: a topic found only through its note.
struct TSearchMatch {
  TMindMapElement* element = nullptr;
  bool inNote = false;
  friend bool operator==(const TSearchMatch&, const TSearchMatch&) = default;
};

// The key a search text is compared by: case-folded and composed; invalid UTF-8 is repaired first.
std::string SearchFoldText(std::string_view text);

// Tests documents against criteria. It keeps the folded forms of the texts that are not plain
// ASCII (and of rich notes and marked-up free texts), each checked against a hash of its source
// on every use, so repeated searches of a large map fold each text once and a changed text is
// folded again.
class TSearchMatcher {
 public:
  // The matches of the map in document order: for each topic in pre-order the topic, then the
  // free texts attached to it and to its parent relation; after all topics those attached to
  // cross links. Empty criteria find nothing.
  void FindMatches(const TMindMap& map, const TMindMapSearchData& criteria, bool searchNotes,
                   std::vector<TSearchMatch>& out);
  // Forgets the folded texts (their elements are gone).
  void Clear();
  // How many folded texts are kept.
  std::size_t CachedTexts() const;

 private:
  enum class TField : std::uintptr_t { TopicText = 0, Note = 1, FreeText = 2 };
  struct TEntry {
    const void* owner = nullptr;
    bool valid = false;
    std::size_t hash = 0;
    std::size_t size = 0;
    std::string folded;
  };
  // Whether the field's text contains the folded needle; blankSkips: a blank text never matches.
  bool Contains(const void* owner, TField field, std::string_view source, TTextFormat format, bool convert,
                bool blankSkips);
  const std::string& Folded(const void* owner, TField field, std::string_view source, TTextFormat format, bool convert);
  bool TopicPasses(const TMindMapNode& topic, const TMindMapSearchData& criteria, bool searchNotes, bool& inNote);

  std::string m_needle;      // folded search text
  std::string m_iconNeedle;  // folded icon name
  bool m_needleAscii = true;
  // Topic texts and notes by the topic's place in the pre-order walk, so that a search reads them
  // in memory order; a slot whose owner differs (the tree changed) is folded again. Free texts,
  // which are few, by element.
  std::vector<std::unique_ptr<TEntry>> m_topicSlots[2];
  std::size_t m_topicIndex = 0;
  std::unordered_map<std::uintptr_t, TEntry> m_folded;
};

// Convenience for one search without keeping folded texts.
std::vector<TSearchMatch> FindSearchMatches(const TMindMap& map, const TMindMapSearchData& criteria, bool searchNotes);

// The search results of one document. It sits in the map's search slot while it lives (the map
// holds it by pointer), so that the document's runSearch service finds it; making a second one for
// the same map replaces the first there. Whoever shows the matches gets this object from the
// document's owner. A map destroyed first tells it, and from then on it reports no matches and
// never touches the map. Matches of a map that is not loaded (cleared, or failed to load) are not
// reported.
class TMapSearch final : public TMapCompanion {
 public:
  explicit TMapSearch(TMindMap& map);
  ~TMapSearch() override;
  TMapSearch(const TMapSearch&) = delete;
  TMapSearch& operator=(const TMapSearch&) = delete;

  // The searched map; null once it was destroyed.
  TMindMap* Map() const { return m_map; }
  // Whether notes are searched (topics found through their notes); off until set. A change runs
  // an active search again.
  bool SearchNotes() const { return m_searchNotes; }
  void SetSearchNotes(bool value);

  // Hands the criteria to the document (which does nothing when they equal the current ones).
  void SetCriteria(const TMindMapSearchData& criteria);
  // Ends the search: empty criteria, no matches.
  void EndSearch() { SetCriteria(TMindMapSearchData()); }

  // The matches in document order (empty while no search is active or the map is not loaded).
  const std::vector<TSearchMatch>& Matches() const;
  bool IsMatch(const TMindMapElement& element) const;
  // A topic matched only through its note.
  bool MatchedInNote(const TMindMapNode& topic) const;

  // Matching: the service calls it after the criteria change and whenever the document asks for
  // the search again. Then tells the listeners.
  void Run();

  // Called after every run (the list of matches may be the same). Answers an id for removal.
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);

  const TSearchMatcher& Matcher() const { return m_matcher; }

  void DocumentGone() noexcept override;

 private:
  bool Reportable() const { return m_map != nullptr && m_map->Loaded(); }

  TMindMap* m_map;
  bool m_searchNotes = false;
  TSearchMatcher m_matcher;
  std::vector<TSearchMatch> m_matches;
  std::unordered_map<const TMindMapElement*, bool> m_matched;  // element -> matched in note
  std::vector<std::pair<int, std::function<void()>>> m_listeners;
  int m_nextListener = 1;
};

// Registers the model's runSearch service: it runs the search in the map's search slot, if any.
void RegisterSearchService();

// The icon names the document's topics use, each once (compared without regard to case), in
// document order; what an icon filter can choose from.
std::vector<std::string> IconNamesInUse(const TMindMap& map);

}  // namespace mv
