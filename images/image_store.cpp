/*
 * Picture stores cache surfaces by name on top of the named PNG surface cache. Names starting with
 * "." resolve to stock icons and built-in resource pictures before the subclass's LoadSurface is
 * asked. Observers register through their own constructor and hear removals and replacements. An
 * observer leaving mid-notification has its slot blanked, and the blanks are compacted once the
 * outermost notification ends. A TMapImageStoreBinding sits in the map's picture companion slot,
 * so DocumentImageStore finds the store from the map alone, and its observer relayouts topics and
 * resizes free pictures that show a changed name. Collecting a map's picture names feeds the
 * purge, and both routines are registered as map services.
 */
#include "images/image_store.h"

#include <algorithm>
#include <unordered_set>

#include "base/ascii_text.h"
#include "base/exceptions.h"
#include "base/update_scope.h"
#include "model/map_services.h"
#include "model/mind_map.h"
#include "images/document_pattern.h"
#include "images/icon_pictures.h"
#include "images/picture_decoding.h"
#include "images/stock_icons.h"

namespace mv {
namespace {

// Compared without case, so ".ICON:flag" also matches; the stock name is what follows the prefix's
// six characters, here "flag".
constexpr std::string_view kStockIconPrefix = ".icon:";

// Calls visit(element) for every element attached to a topic, a parent relation or a cross link.
template <typename F>
void ForEachAttached(const TMindMap& map, F&& visit) {
  auto visitAll = [&](const TCompositeElement& owner) {
    for (int i = 0; i < owner.AttachedCount(); ++i) visit(owner.AttachedElements(i));
  };
  // A topic's parent relation is visited together with its topic.
  for (const auto& topic : map.Topics()) {
    visitAll(*topic);
    visitAll(topic->ParentRelation());
  }
  for (const auto& link : map.CrossLinks()) visitAll(*link);
}

}  // namespace

// ---------------------------------------------------------------- observers

TCustomImageStoreObserver::TCustomImageStoreObserver(TCustomImageStore& store, TCallback callback)
    : m_store(&store), m_callback(std::move(callback)) {
  store.AddObserver(this);
}

TCustomImageStoreObserver::~TCustomImageStoreObserver() {
  // m_store is null when the store was destroyed first (its destructor clears it), so no call
  // reaches a store that is gone.
  if (m_store) m_store->RemoveObserver(this);
}

// ---------------------------------------------------------------- TCustomImageStore

TCustomImageStore::~TCustomImageStore() {
  // Detaches observers that outlive the store, so their destructors skip RemoveObserver; null
  // slots left by a running notification are skipped.
  for (auto* observer : m_observers)
    if (observer) observer->m_store = nullptr;
}

IImageSurface TCustomImageStore::GetCachedSurface(const std::string& name) {
  // A hit is returned as cached, without looking at the prefixes below again.
  if (IImageSurface cached = Find(name)) return cached;
  IImageSurface surface;
  // Names without a leading dot, and dotted names none of the branches match, fall through to
  // LoadSurface.
  if (!name.empty() && name.front() == '.') {
    if (AsciiStartsWithNoCase(name, kStockIconPrefix))
      surface = StockIconStores().FindStockIcon(std::string_view(name).substr(kStockIconPrefix.size()));
    else if (AsciiSameText(name, ".audio-recording"))
      surface = LoadResourcePicture("voice_memo_icon_png");
    else if (AsciiSameText(name, ".mapvane-icon"))
      surface = LoadResourcePicture("mapvane_icon_128");
  }
  if (!surface) surface = LoadSurface(name);
  // Failed lookups are not cached, so asking again for a missing name repeats the whole search.
  if (!IsValidSurface(surface)) return {};
  // Cached under the full name asked, so ".icon:flag" and ".ICON:flag" become two entries.
  Add(name, surface);
  return surface;
}

void TCustomImageStore::CopyImage(TCustomImageStore& /*source*/, const std::string& /*name*/) {}

void TCustomImageStore::CopyImages(TCustomImageStore& source, const std::vector<std::string>& names) {
  for (const auto& name : names) CopyImage(source, name);
}

std::string TCustomImageStore::GetImageFileName(const std::string& /*name*/) {
  return {};
}

void TCustomImageStore::RemoveImage(const std::string& name) {
  Delete(name);
  // Observers hear of the removal whether or not a picture of that name was cached.
  NotifyObservers(name, ickRemoved);
}

void TCustomImageStore::ClearImages() {
  // Unlike RemoveImage, no observer is told, so bound documents are not relaid out.
  Clear();
}

bool TCustomImageStore::DrawToBitmap(const std::string& /*name*/, IImageSurface& /*bitmap*/) {
  return false;
}

void TCustomImageStore::PurgeUnused() {
  DeleteIf([](const std::string&, const IImageSurface& surface) {
    // A reference count of 1 means only the cache's own reference remains; a surface still held by
    // an element or a caller survives.
    return cairo_surface_get_reference_count(surface.get()) <= 1;
  });
}

void TCustomImageStore::PurgeUnused(const std::vector<std::string>& namesInUse) {
  // The views point into namesInUse, which lives through the whole call; repeated names collapse
  // here.
  const std::unordered_set<std::string_view> inUse(namesInUse.begin(), namesInUse.end());
  DeleteIf([&](const std::string& name, const IImageSurface& surface) {
    return cairo_surface_get_reference_count(surface.get()) <= 1 && !inUse.contains(name);
  });
}

int TCustomImageStore::ObserverCount() const {
  // Null slots are observers removed during a notification and not yet erased, so they are not
  // counted.
  return static_cast<int>(std::count_if(m_observers.begin(), m_observers.end(), [](auto* o) { return o != nullptr; }));
}

void TCustomImageStore::NotifyObservers(const std::string& name, TImageChangeKind kind) {
  // Observers may come and go while they are called: a removed one leaves a gap that is closed
  // afterwards, an added one is called from the next notification on.
  // The count drops however a callback ends, so that the gaps are still closed after a failure.
  struct TNotifying {
    TCustomImageStore& store;
    explicit TNotifying(TCustomImageStore& s) : store(s) { ++store.m_notifying; }
    ~TNotifying() {
      if (--store.m_notifying == 0) std::erase(store.m_observers, nullptr);
    }
  } notifying(*this);
  // Indexing up to the count taken now, rather than iterating, stays valid when a callback's
  // AddObserver makes the vector grow.
  const size_t count = m_observers.size();
  for (size_t i = 0; i < count; ++i)
    if (auto* observer = m_observers[i]; observer && observer->m_callback) observer->m_callback(*this, name, kind);
}

void TCustomImageStore::AddObserver(TCustomImageStoreObserver* observer) {
  // Duplicates are ignored, so an observer is called at most once per notification.
  if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) m_observers.push_back(observer);
}

void TCustomImageStore::RemoveObserver(TCustomImageStoreObserver* observer) {
  auto it = std::find(m_observers.begin(), m_observers.end(), observer);
  if (it == m_observers.end()) return;
  // During a notification the slot is blanked instead of erased so the running loop's indexes do
  // not shift; TNotifying erases the blanks afterwards.
  if (m_notifying > 0)
    *it = nullptr;
  else
    m_observers.erase(it);
}

// ---------------------------------------------------------------- concrete stores

IImageSurface TNullImageStore::LoadSurface(const std::string& /*name*/) {
  return {};
}

IImageSurface TViewerImageStore::LoadSurface(const std::string& /*name*/) {
  return {};
}

bool TViewerImageStore::AddPicture(const std::string& name, std::string_view pngBytes) {
  IImageSurface surface = DecodePicture(pngBytes);
  if (!surface) return false;
  const bool replaced = Contains(name);
  Add(name, std::move(surface));
  if (replaced) NotifyObservers(name, ickReplaced);
  return true;
}

bool TViewerImageStore::DrawToBitmap(const std::string& name, IImageSurface& bitmap) {
  const IImageSurface picture = Find(name);
  const int width = PixelWidth(picture);
  const int height = PixelHeight(picture);
  // Find gives no surface for an unknown name and PixelWidth answers 0 for it, which is how a
  // missing picture is detected.
  if (width <= 0 || height <= 0)
    throw EOWToolsException("Cannot draw the picture \"" + name + "\": the document has no such picture");
  try {
    // RGB24 has no alpha: the picture is painted over the new surface's cleared pixels and its
    // transparency is lost.
    IImageSurface target = IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    CheckCairoStatus(cairo_surface_status(target.get()));
    ICairoContext cr = ICairoContext::Adopt(cairo_create(target.get()));
    cairo_set_source_surface(cr.get(), picture.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BEST);
    cairo_paint(cr.get());
    CheckCairoStatus(cairo_status(cr.get()));
    // Flushed so the pixel data is complete for whoever reads the bitmap directly.
    cairo_surface_flush(target.get());
    bitmap = std::move(target);
    return true;
  } catch (const ECairoException& e) {
    // Cairo failures are reported as EOWToolsException too, so callers catch one type that names
    // the picture.
    throw EOWToolsException("Cannot draw the picture \"" + name + "\": " + e.what());
  }
}

TNullImageStore& EmptyImageStore() {
  // It caches the stock pictures asked of it: one per thread, so that documents laid out on a
  // worker thread and those shown by the window never share it.
  thread_local TNullImageStore store;
  return store;
}

// ---------------------------------------------------------------- binding to a document

TMapImageStoreBinding::TMapImageStoreBinding(TMindMap& map, TCustomImageStore& store)
    : m_map(&map),
      m_store(store),
      m_observer(store, [this](TCustomImageStore&, const std::string& name, TImageChangeKind) { StoreChanged(name); }) {
  // Takes over the slot even if another binding held it; that binding's destructor then leaves the
  // slot alone.
  map.SetCompanion(TCompanionSlot::Pictures, this);
}

TMapImageStoreBinding::~TMapImageStoreBinding() {
  // Clears the slot only if it still points here, so dropping a replaced binding does not unbind
  // the newer one.
  if (m_map && m_map->Companion(TCompanionSlot::Pictures) == this)
    m_map->SetCompanion(TCompanionSlot::Pictures, nullptr);
}

void TMapImageStoreBinding::StoreChanged(const std::string& name) {
  // After DocumentGone the map no longer exists, so changes of the store are ignored.
  if (!m_map) return;
  TMindMap& map = *m_map;
  const TUpdateScope update(map);
  for (const auto& topic : map.Topics()) {
    const TNodeIcon* icon = topic->Icon();
    const TEmbeddedImage* embedded = topic->EmbeddedImage();
    const TDiagramLink* link = topic->Link();
    // Only non-stock icons, embedded pictures and link thumbnails being shown are compared with
    // the changed name; a match asks the topic for a new layout.
    if ((icon && !icon->IsStock() && icon->ImageName() == name) || (embedded && embedded->ImageName() == name) ||
        (link && link->ShowsThumbnail() && link->Thumbnail() == name))
      topic->NotifyChange(nckLayout);
  }
  ForEachAttached(map, [&](TContainedElement& element) {
    if (element.ElementKind() != TElementKind::Picture) return;
    auto& picture = static_cast<TMindMapImage&>(element);
    // A free picture matches by its own name or by its thumbnail's.
    if (picture.Name() == name || picture.Thumbnail() == name) UpdatePictureSize(picture);
  });
  // Reported once after the scan, even when nothing matched.
  map.Changed(mcfElements);
}

TCustomImageStore& DocumentImageStore(const TMindMap* map) {
  // The slot is cast without a check; the binding's constructor is what puts a
  // TMapImageStoreBinding there.
  if (map)
    if (const auto* binding = static_cast<const TMapImageStoreBinding*>(map->Companion(TCompanionSlot::Pictures)))
      return binding->Store();
  return EmptyImageStore();
}

std::vector<std::string> CollectMapImageNames(const TMindMap& map) {
  std::vector<std::string> names;
  for (const auto& topic : map.Topics()) {
    // A topic adds its own pictures and those attached to it and to its parent relation.
    topic->CollectImageNames(names);
  }
  // Cross links are not topics, so their attached pictures are gathered here.
  for (const auto& link : map.CrossLinks())
    for (int i = 0; i < link->AttachedCount(); ++i) link->AttachedElements(i).CollectImageNames(names);
  // An empty name means the map style has no custom pattern picture.
  if (std::string pattern = DocumentPatternPicture(map); !pattern.empty()) names.push_back(std::move(pattern));
  return names;
}

void PurgeUnusedPictures(const TMindMap& map) {
  // A stored picture survives if any element names it or anything outside the store still holds
  // it.
  DocumentImageStore(&map).PurgeUnused(CollectMapImageNames(map));
}

void RegisterPictureServices() {
  // These run for each map after it is read, so registration has to happen before documents are
  // opened.
  MapServices().adoptDocumentPattern = [](TMindMap& map) { AdoptDocumentPattern(map); };
  MapServices().purgeUnusedPictures = [](TMindMap& map) { PurgeUnusedPictures(map); };
}

}  // namespace mv
