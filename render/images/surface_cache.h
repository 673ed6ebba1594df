#pragma once
// Picture caches keyed by name: the base of the program's resource pictures and of every picture
// store of a document. Each picture is decoded once per name and cache; lookups bisect a list
// kept sorted by name (ordinal, case-sensitive).
#include <string>
#include <string_view>
#include <vector>

#include "render/draw/cairo_objects.h"

namespace mv {

struct TSurfaceCacheItem {
  std::string name;
  IImageSurface surface;
};
using TSurfaceCacheList = std::vector<TSurfaceCacheItem>;

class TNamedPngSurfaceCache {
 public:
  TNamedPngSurfaceCache() = default;
  virtual ~TNamedPngSurfaceCache() = default;
  TNamedPngSurfaceCache(const TNamedPngSurfaceCache&) = delete;
  TNamedPngSurfaceCache& operator=(const TNamedPngSurfaceCache&) = delete;

  // Makes the picture of this name; none when there is none (nothing is cached then).
  virtual IImageSurface LoadSurface(const std::string& name) = 0;
  // The cached picture, else the one LoadSurface makes (then cached); none is not cached, so a
  // later request tries again.
  virtual IImageSurface GetCachedSurface(const std::string& name);

  // Inserts the item at its sorted place; an item of the same name is replaced.
  void Add(std::string name, IImageSurface surface);
  void Delete(int index);
  void Clear() { m_items.clear(); }
  // Index of the item with exactly this name, or -1.
  int Find(std::string_view name) const;
  int Count() const { return static_cast<int>(m_items.size()); }
  const TSurfaceCacheItem& Items(int index) const { return m_items[static_cast<size_t>(index)]; }

 private:
  TSurfaceCacheList m_items;
};

// Pictures among the program's resources (resource names match without regard to case).
class TPngResourceSurfaceCache final : public TNamedPngSurfaceCache {
 public:
  IImageSurface LoadSurface(const std::string& name) override;
};

// The one cache of resource pictures, alive for the whole run.
TPngResourceSurfaceCache& ResourcePictures();

// Decodes the resource picture afresh, outside any cache; none when it is missing or bad.
IImageSurface LoadResourcePicture(std::string_view name);

}  // namespace mv
