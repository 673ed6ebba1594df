#pragma once
// The entries of one string table, kept sorted by key for binary search, and the parser of the
// table text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

struct TTranslationItem {
  std::string key;
  std::string value;
};

// Sorted by key with a case-sensitive byte-wise comparison. Between BeginUpdate and EndUpdate
// items are only appended and sorted once at the end. When a key occurs more than once the item
// added first wins.
class TTranslationList {
 public:
  void BeginUpdate();
  void EndUpdate();
  void Add(std::string key, std::string value);
  void Clear();

  // The item with exactly this key, or nullptr. Only valid outside an update.
  const TTranslationItem* Find(std::string_view key) const;

  std::size_t Count() const { return m_items.size(); }
  bool Empty() const { return m_items.empty(); }
  const std::vector<TTranslationItem>& Items() const { return m_items; }

 private:
  void Sort();

  std::vector<TTranslationItem> m_items;
  int m_updateDepth = 0;
};

// Adds the entries of a decoded table text to the list: lines end at CR LF, a lone CR or a lone
// LF; the key is everything before the first "=", the value everything after it; lines without
// "=" and lines whose key or value is empty are skipped.
void ParseTranslationTable(std::string_view text, TTranslationList& list);

}  // namespace mv
