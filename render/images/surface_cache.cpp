/*
 * GetCachedSurface checks Find and otherwise loads and adds. Add and Find share one lower_bound
 * over the list, which is ordered by std::string comparison. The resource cache's loader decodes
 * pictures from the embedded resources.
 */
#include "render/images/surface_cache.h"

#include <algorithm>

#include "render/images/picture_decoding.h"
#include "resources/embedded_resources.h"

namespace mv {
namespace {

template <class List>
auto LowerBound(List& items, std::string_view name) {
  // The comparator takes the item first and the name second, as lower_bound requires. It needs the
  // list ascending by name, and Add keeps it so by inserting at the position this returns.
  return std::lower_bound(items.begin(), items.end(), name,
                          [](const TSurfaceCacheItem& item, std::string_view n) { return item.name < n; });
}

}  // namespace

IImageSurface TNamedPngSurfaceCache::GetCachedSurface(const std::string& name) {
  if (const int i = Find(name); i >= 0) return Items(i).surface;
  IImageSurface surface = LoadSurface(name);
  if (surface) Add(name, surface);
  return surface;
}

void TNamedPngSurfaceCache::Add(std::string name, IImageSurface surface) {
  auto it = LowerBound(m_items, name);
  if (it != m_items.end() && it->name == name)
    it->surface = std::move(surface);
  else
    m_items.insert(it, TSurfaceCacheItem{std::move(name), std::move(surface)});
}

void TNamedPngSurfaceCache::Delete(int index) {
  // An index out of range is ignored.
  if (index >= 0 && index < Count()) m_items.erase(m_items.begin() + index);
}

int TNamedPngSurfaceCache::Find(std::string_view name) const {
  auto it = LowerBound(m_items, name);
  return (it != m_items.end() && it->name == name) ? static_cast<int>(it - m_items.begin()) : -1;
}

IImageSurface TPngResourceSurfaceCache::LoadSurface(const std::string& name) {
  return LoadResourcePicture(name);
}

TPngResourceSurfaceCache& ResourcePictures() {
  // Built on the first call and kept until the program ends.
  static TPngResourceSurfaceCache cache;
  return cache;
}

IImageSurface LoadResourcePicture(std::string_view name) {
  const std::optional<std::string_view> data = FindResource(name);
  return data ? DecodePicture(*data) : IImageSurface();
}

}  // namespace mv
