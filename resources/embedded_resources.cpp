/*
 * Looks up compiled-in resources by name with a binary search that ignores ASCII case, so the
 * table must be sorted by that same comparison.
 */
#include "embedded_resources.h"

#include <algorithm>
#include <cctype>

namespace mv {
namespace {

int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::toupper(static_cast<unsigned char>(a[i]));
    const int cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // Equal prefixes put the shorter name first: "ab" sorts before "AbC", and "ab" against "AB"
  // gives 0.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

std::optional<std::string_view> FindResource(std::string_view name) {
  const auto* begin = detail::kEmbeddedResources;
  const auto* end = begin + detail::kEmbeddedResourceCount;
  const auto* it = std::lower_bound(begin, end, name, [](const EmbeddedResource& r, std::string_view n) {
    return CompareNoCase(r.name, n) < 0;
  });
  if (it != end && CompareNoCase(it->name, name) == 0) return it->data;
  return std::nullopt;
}

std::vector<std::string_view> ResourceNames() {
  std::vector<std::string_view> names;
  names.reserve(detail::kEmbeddedResourceCount);
  // Names come in table order, which is the order the lookup searches.
  for (size_t i = 0; i < detail::kEmbeddedResourceCount; ++i) names.emplace_back(detail::kEmbeddedResources[i].name);
  return names;
}

}  // namespace mv
