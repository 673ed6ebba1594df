#pragma once
// Picture caches keyed by name: the base of the program's resource pictures and of every picture
// store of a document. Each picture is decoded once per name and cache; lookups are logarithmic
// in a list ordered by name (ordinal, case-sensitive).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "draw/cairo_objects.h"

namespace mv {

// Pictures by name, in ordinal (byte-wise, case-sensitive) name order. A tree rather than a
// sorted array, so that filling a store with many pictures in any order stays n log n.
using TSurfaceCacheList = std::map<std::string, IImageSurface, std::less<>>;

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

  // Adds the picture under the name; a picture of the same name is replaced.
  void Add(std::string name, IImageSurface surface);
  // Removes the picture of this name; false when there is none.
  bool Delete(std::string_view name);
  void Clear() { m_items.clear(); }
  // The cached picture of exactly this name, or none (nothing is loaded).
  IImageSurface Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return m_items.find(name) != m_items.end(); }
  int Count() const { return static_cast<int>(m_items.size()); }
  const TSurfaceCacheList& Items() const { return m_items; }

 protected:
  // Removes, from the last name to the first, every item for which drop(name, surface) is true.
  template <typename F>
  void DeleteIf(F&& drop) {
    for (auto it = m_items.end(); it != m_items.begin();) {
      --it;
      if (drop(it->first, it->second)) it = m_items.erase(it);
    }
  }

 private:
  TSurfaceCacheList m_items;
};

// Pictures among the program's resources (resource names match without regard to case). Every
// spelling of a resource's name shares one decoded picture, cached under the first spelling
// asked: documents name icons, and this cache lives for the whole run, so a document that spells
// one name in many ways must not make it decode and keep a picture per spelling.
class TPngResourceSurfaceCache final : public TNamedPngSurfaceCache {
 public:
  IImageSurface LoadSurface(const std::string& name) override;
  IImageSurface GetCachedSurface(const std::string& name) override;

 private:
  // Decoded pictures by the address of their resource bytes (none for a resource that is no
  // picture, so that it is not decoded again).
  std::unordered_map<const char*, IImageSurface> m_byResource;
};

// The one cache of resource pictures, alive for the whole run.
TPngResourceSurfaceCache& ResourcePictures();

// Decodes the resource picture afresh, outside any cache; none when it is missing or bad.
IImageSurface LoadResourcePicture(std::string_view name);

}  // namespace mv
