#include "images/surface_cache.h"

#include <mutex>

#include "images/picture_decoding.h"
#include "resources/embedded_resources.h"

namespace mv {
IImageSurface TNamedPngSurfaceCache::GetCachedSurface(const std::string& name) {
  if (auto it = m_items.find(name); it != m_items.end()) return it->second;
  IImageSurface surface = LoadSurface(name);
  if (surface) Add(name, surface);
  return surface;
}

void TNamedPngSurfaceCache::Add(std::string name, IImageSurface surface) {
  m_items.insert_or_assign(std::move(name), std::move(surface));
}

bool TNamedPngSurfaceCache::Delete(std::string_view name) {
  auto it = m_items.find(name);
  if (it == m_items.end()) return false;
  m_items.erase(it);
  return true;
}

IImageSurface TNamedPngSurfaceCache::Find(std::string_view name) const {
  auto it = m_items.find(name);
  return it == m_items.end() ? IImageSurface() : it->second;
}

IImageSurface TPngResourceSurfaceCache::LoadSurface(const std::string& name) {
  return LoadResourcePicture(name);
}

// Resource pictures are asked for from several threads at once (a document laid out on a worker
// thread sizes its icons while the window paints and lays out its own), so their caches are filled
// under a lock. One lock serves every cache of resource pictures: there is one in the program.
namespace {
std::mutex& ResourceCacheMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

IImageSurface TPngResourceSurfaceCache::GetCachedSurface(const std::string& name) {
  std::lock_guard lock(ResourceCacheMutex());
  if (IImageSurface cached = Find(name)) return cached;
  const std::optional<std::string_view> data = FindResource(name);
  if (!data) return {};
  const auto [it, decoded] = m_byResource.try_emplace(data->data());
  if (decoded) {
    it->second = DecodePicture(*data);
    if (it->second) Add(name, it->second);
  }
  return it->second;
}

TPngResourceSurfaceCache& ResourcePictures() {
  static TPngResourceSurfaceCache cache;
  return cache;
}

IImageSurface LoadResourcePicture(std::string_view name) {
  const std::optional<std::string_view> data = FindResource(name);
  return data ? DecodePicture(*data) : IImageSurface();
}

}  // namespace mv
