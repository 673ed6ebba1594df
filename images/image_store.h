#pragma once
// Picture stores of documents: the pictures a document carries, cached by picture name, with
// observers that hear of removed pictures. A store is owned by whoever opened the document (the
// storage, or the viewer for an empty document) and is tied to its document by a
// TMapImageStoreBinding; the document model itself knows nothing of pictures.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/map_listeners.h"
#include "images/surface_cache.h"

namespace mv {

class TMindMap;
class TCustomImageStore;

enum TImageChangeKind : std::uint8_t {
  ickReplaced = 0,
  ickRemoved = 1,
};

// Registers itself with its store when made and unregisters when destroyed. A store that goes
// first detaches its observers, which then simply hear nothing more.
class TCustomImageStoreObserver {
 public:
  using TCallback = std::function<void(TCustomImageStore& store, const std::string& name, TImageChangeKind kind)>;
  TCustomImageStoreObserver(TCustomImageStore& store, TCallback callback);
  ~TCustomImageStoreObserver();
  TCustomImageStoreObserver(const TCustomImageStoreObserver&) = delete;
  TCustomImageStoreObserver& operator=(const TCustomImageStoreObserver&) = delete;

  TCustomImageStore* Store() const { return m_store; }

 private:
  friend class TCustomImageStore;
  TCustomImageStore* m_store;
  TCallback m_callback;
};

class TCustomImageStore : public TNamedPngSurfaceCache {
 public:
  TCustomImageStore() = default;
  ~TCustomImageStore() override;

  // Cached picture; else, for a name starting with ".": ".icon:" + stock name (prefix in any
  // case) gives the stock icon, ".audio-recording" the voice-memo picture and ".mapvane-icon" the
  // program picture (any case); else LoadSurface. A found picture is cached under the name asked.
  IImageSurface GetCachedSurface(const std::string& name) override;

  // Copies a picture from another store (no store of this program copies anything).
  virtual void CopyImage(TCustomImageStore& source, const std::string& name);
  void CopyImages(TCustomImageStore& source, const std::vector<std::string>& names);
  // The file a picture is kept in; empty for stores that keep pictures in memory.
  virtual std::string GetImageFileName(const std::string& name);
  // Drops the cached picture, then tells every observer (name, ickRemoved).
  virtual void RemoveImage(const std::string& name);
  // Drops every cached picture, silently.
  virtual void ClearImages();
  // Draws the cached picture into a new 24-bit image surface of its pixel size: true. False when
  // the store draws no pictures (the base); a store that does raises EOWToolsException naming the
  // picture when it cannot (not cached, or the drawing failed).
  virtual bool DrawToBitmap(const std::string& name, IImageSurface& bitmap);

  // Drops, from the last entry to the first, every picture that nothing but the store holds.
  void PurgeUnused();
  // The same, also keeping the pictures named in `namesInUse` (the names the document's elements
  // use, which look their pictures up by name when they need them).
  void PurgeUnused(const std::vector<std::string>& namesInUse);

  int ObserverCount() const;

 protected:
  void NotifyObservers(const std::string& name, TImageChangeKind kind);

 private:
  friend class TCustomImageStoreObserver;
  void AddObserver(TCustomImageStoreObserver* observer);
  void RemoveObserver(TCustomImageStoreObserver* observer);

  std::vector<TCustomImageStoreObserver*> m_observers;
  int m_notifying = 0;
};

// A store without pictures of its own (maps that have no document pictures).
class TNullImageStore final : public TCustomImageStore {
 public:
  IImageSurface LoadSurface(const std::string& name) override;
};

// The store of an opened document: every picture is put in when the document opens, so nothing
// is loaded on demand.
class TViewerImageStore final : public TCustomImageStore {
 public:
  IImageSurface LoadSurface(const std::string& name) override;
  // Decodes a PNG and caches it under the name (replacing a picture of that name, whose observers
  // hear ickReplaced). A picture that cannot be decoded is not kept: false.
  bool AddPicture(const std::string& name, std::string_view pngBytes);
  bool DrawToBitmap(const std::string& name, IImageSurface& bitmap) override;
};

// The store without pictures, for documents that have none of their own; one per thread.
TNullImageStore& EmptyImageStore();

// Ties a document to its picture store for as long as the binding lives: the map's icons and
// pictures find their pictures there (DocumentImageStore), and a picture removed from or
// replaced in the store resizes the free pictures that show it and tells the document that its
// elements changed. The binding sits in the map's picture slot (the map holds it by pointer; no
// table anywhere), so each document finds its store on whichever thread holds the document. The
// owner of the document keeps the binding beside it and drops it before the store; binding a map
// again replaces its earlier binding. A map destroyed first leaves the binding bound to nothing.
class TMapImageStoreBinding final : public TMapCompanion {
 public:
  TMapImageStoreBinding(TMindMap& map, TCustomImageStore& store);
  ~TMapImageStoreBinding() override;
  TMapImageStoreBinding(const TMapImageStoreBinding&) = delete;
  TMapImageStoreBinding& operator=(const TMapImageStoreBinding&) = delete;

  // The bound map; null once it was destroyed.
  TMindMap* Map() const { return m_map; }
  TCustomImageStore& Store() const { return m_store; }

  void DocumentGone() noexcept override { m_map = nullptr; }

 private:
  void StoreChanged(const std::string& name);

  TMindMap* m_map;
  TCustomImageStore& m_store;
  TCustomImageStoreObserver m_observer;
};

// The picture store bound to the map, or the empty store (also for no map).
TCustomImageStore& DocumentImageStore(const TMindMap* map);

// Every picture name the map's elements use (topics' icons, embedded pictures, contact pictures,
// free pictures of topics, parent relations and cross links) and the picture of the map style's
// custom background pattern, with repeats.
std::vector<std::string> CollectMapImageNames(const TMindMap& map);
// Drops the pictures of the map's store that no element names and nothing else holds.
void PurgeUnusedPictures(const TMindMap& map);
// Registers AdoptDocumentPattern and PurgeUnusedPictures as the map services that run after a
// document was read.
void RegisterPictureServices();

}  // namespace mv
