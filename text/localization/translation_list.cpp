/*
 * Keeps translation items sorted by key so that Find can binary search them. Outside an update,
 * Add inserts each item in place. Between BeginUpdate and EndUpdate, items are only appended, and
 * the outermost EndUpdate sorts them once. ParseTranslationTable adds its lines under a
 * TUpdateScope on the list.
 */
#include "text/localization/translation_list.h"

#include <algorithm>

#include "base/update_scope.h"

namespace mv {
namespace {

bool KeyLess(const TTranslationItem& a, const TTranslationItem& b) {
  return a.key < b.key;
}

}  // namespace

void TTranslationList::BeginUpdate() {
  ++m_updateDepth;
}

void TTranslationList::EndUpdate() {
  // Only the outermost EndUpdate sorts. An unmatched EndUpdate at depth 0 does nothing.
  if (m_updateDepth > 0 && --m_updateDepth == 0) Sort();
}

void TTranslationList::Sort() {
  // Stable, so that of several items with one key the first added is found first.
  std::stable_sort(m_items.begin(), m_items.end(), KeyLess);
}

void TTranslationList::Add(std::string key, std::string value) {
  TTranslationItem item{std::move(key), std::move(value)};
  if (m_updateDepth > 0) {
    m_items.push_back(std::move(item));
    return;
  }
  // upper_bound puts the new item behind existing equal keys, so the earliest one stays first,
  // where Find's lower_bound lands.
  auto pos = std::upper_bound(m_items.begin(), m_items.end(), item, KeyLess);
  m_items.insert(pos, std::move(item));
}

void TTranslationList::Clear() {
  m_items.clear();
}

// Relies on m_items being sorted. Between BeginUpdate and EndUpdate, appended items may be out of
// order and can be missed.
const TTranslationItem* TTranslationList::Find(std::string_view key) const {
  auto it = std::lower_bound(m_items.begin(), m_items.end(), key,
                             [](const TTranslationItem& item, std::string_view k) { return item.key < k; });
  if (it != m_items.end() && it->key == key) return &*it;
  return nullptr;
}

void ParseTranslationTable(std::string_view text, TTranslationList& list) {
  const TUpdateScope update(list);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end;
    // CR LF is consumed as one line ending. Empty lines produced by other endings fail the "="
    // check below.
    if (pos < text.size()) {
      const bool crlf = text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n';
      pos += crlf ? 2 : 1;
    }
    const std::size_t eq = line.find('=');
    // Only the first "=" splits, so "k=a=b" gives key "k" and value "a=b". Lines like "=x" or "x="
    // are skipped.
    if (eq == std::string_view::npos || eq == 0 || eq + 1 == line.size()) continue;
    list.Add(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
  }
}

}  // namespace mv
