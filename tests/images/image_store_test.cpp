/*
 * Exercises the picture caches and the document picture stores. TCountingCache shows when
 * TNamedPngSurfaceCache calls its loader: once for each name that loads, again on every miss, and
 * never from Find or Add. The resource caches match names without case and share one surface per
 * picture. TViewerImageStore resolves dot names to stock and program pictures, keeps only
 * decodable PNGs, tells observers of removals and replacements, purges pictures nobody else holds
 * and copies cached pictures into bitmaps. TMapImageStoreBinding ties a store to a map, so
 * DocumentImageStore finds it and the map reacts to changes in the store.
 */
#include "images/image_store.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "base/exceptions.h"
#include "model/mind_map.h"
#include "picture_test_support.h"
#include "images/icon_pictures.h"
#include "images/picture_decoding.h"
#include "images/stock_icons.h"
#include "images/surface_cache.h"

namespace mv {
namespace {

using testing::SolidPng;
using testing::SolidSurface;

// A cache whose pictures are made on request from a table, counting the requests.
class TCountingCache final : public TNamedPngSurfaceCache {
 public:
  // Counts each request by name before looking it up, so misses are counted too; an unknown name
  // gives an empty surface.
  IImageSurface LoadSurface(const std::string& name) override {
    ++loads[name];
    auto it = pictures.find(name);
    return it == pictures.end() ? IImageSurface() : it->second;
  }
  // Pictures the loader can hand out, filled in by the test.
  std::map<std::string, IImageSurface> pictures;
  // Requests per name, including names that were not found.
  std::map<std::string, int> loads;
};

TEST(SurfaceCache, KeepsItemsInOrdinalNameOrder) {
  TCountingCache cache;
  const IImageSurface first = SolidSurface(1, 1);
  const IImageSurface second = SolidSurface(2, 2);
  cache.Add("a", first);
  for (const char* name : {"b", "B", "ab"}) cache.Add(name, SolidSurface(1, 1));
  cache.Add("a", second);  // replaces the first "a"
  ASSERT_EQ(cache.Count(), 4);
  std::vector<std::string> names;
  for (const auto& [name, surface] : cache.Items()) names.push_back(name);
  // Ordinal order compares bytes, so the capital B sorts before every lowercase name and the
  // prefix a comes before ab.
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "ab", "b"}));
  EXPECT_EQ(cache.Find("a"), second);
  // Find compares names exactly, so AB does not match ab.
  EXPECT_FALSE(cache.Find("AB"));
  EXPECT_TRUE(cache.Delete("B"));
  // Delete reports whether the name was there; the second call finds nothing.
  EXPECT_FALSE(cache.Delete("B"));
  EXPECT_FALSE(cache.Contains("B"));
  EXPECT_EQ(cache.Count(), 3);
  EXPECT_EQ(cache.loads.size(), 0u);  // Find and Add never load
}

TEST(SurfaceCache, LoadsEachNameOnceAndRetriesMisses) {
  TCountingCache cache;
  cache.pictures["pic"] = SolidSurface(3, 3);
  EXPECT_TRUE(cache.GetCachedSurface("pic"));
  EXPECT_TRUE(cache.GetCachedSurface("pic"));
  EXPECT_EQ(cache.loads["pic"], 1);
  EXPECT_FALSE(cache.GetCachedSurface("Pic"));  // names are case-sensitive here
  EXPECT_FALSE(cache.GetCachedSurface("Pic"));
  EXPECT_EQ(cache.loads["Pic"], 2);  // a miss is not cached
  // Only the successful load is kept.
  EXPECT_EQ(cache.Count(), 1);
}

TEST(SurfaceCache, ResourcePicturesMatchNamesWithoutCase) {
  // Resource names match without case, and an unknown name gives an empty surface.
  const IImageSurface tick = ResourcePictures().GetCachedSurface("tick_png");
  ASSERT_TRUE(IsValidSurface(tick));
  EXPECT_EQ(PixelWidth(tick), 32);
  EXPECT_TRUE(IsValidSurface(ResourcePictures().GetCachedSurface("TICK_PNG")));
  EXPECT_FALSE(ResourcePictures().GetCachedSurface("no_such_resource_png"));
  // A picture of another size, so the width tells the pictures apart.
  EXPECT_EQ(PixelWidth(ResourcePictures().GetCachedSurface("mapvane_icon_128")), 128);
}

TEST(SurfaceCache, EverySpellingOfAResourceSharesOnePicture) {
  // Documents name flat icons; a document that spells one name in many ways must not make the
  // resource cache, which lives for the whole run, decode and keep a picture per spelling.
  TPngResourceSurfaceCache cache;
  const IImageSurface bell = cache.GetCachedSurface("ic8_96_bell");
  ASSERT_TRUE(IsValidSurface(bell));
  for (const char* spelling : {"IC8_96_BELL", "Ic8_96_Bell", "ic8_96_bELL", "ic8_96_bell"})
    EXPECT_EQ(cache.GetCachedSurface(spelling), bell) << spelling;
  // One entry in all: every spelling maps to the same key, and the miss below adds none.
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_FALSE(cache.GetCachedSurface("no_such_resource_png"));
  EXPECT_EQ(cache.Count(), 1);
  // The stock store matches this name without case as well.
  EXPECT_EQ(StockIconStores().FindStockIcon("ic8_96_BELL"), StockIconStores().FindStockIcon("ic8_96_bell"));
}

// ---------------------------------------------------------------- document stores

TEST(ImageStore, DotNamesGiveStockAndProgramPictures) {
  TViewerImageStore store;
  struct Case {
    const char* name;
    int width;
  } cases[] = {
      {".icon:redflag", 32},     {".ICON:RedFlag", 32},    {".icon:ic8_48_bell", 48},
      {".Icon:ic8_96_bell", 96}, {".audio-recording", 32}, {".Audio-Recording", 32},
      {".mapvane-icon", 128},    {".MAPVANE-ICON", 128},   {".icon:white.7", 32},
  };
  // The .icon: prefix and the program names match in any case; the width shows which picture came
  // back.
  for (const auto& c : cases) EXPECT_EQ(PixelWidth(store.GetCachedSurface(c.name)), c.width) << c.name;
  // The stock pictures are the stock stores' own.
  EXPECT_EQ(store.GetCachedSurface(".icon:redflag"), StockIconStores().FindStockIcon("redflag"));
  EXPECT_EQ(store.GetCachedSurface(".icon:ic8_48_bell"), ResourcePictures().GetCachedSurface("ic8_48_bell"));
  // Cached under the name as asked.
  EXPECT_TRUE(store.Contains(".ICON:RedFlag"));
  // Unknown stock names, flat names with a capital prefix and other dot names give nothing.
  for (const char* name : {".icon:", ".icon:nothing", ".icon:IC8_48_bell", ".audio", ".mapvane-icon2", "redflag"})
    EXPECT_FALSE(store.GetCachedSurface(name)) << name;
}

TEST(ImageStore, RecordingPictureIsDecodedAfreshPerStore) {
  TNullImageStore a;
  TNullImageStore b;
  // Each store decodes the recording picture itself, so the two surfaces differ from each other
  // and from the resource cache's.
  const IImageSurface pa = a.GetCachedSurface(".audio-recording");
  const IImageSurface pb = b.GetCachedSurface(".audio-recording");
  ASSERT_TRUE(pa && pb);
  EXPECT_NE(pa, pb);
  EXPECT_NE(pa, ResourcePictures().GetCachedSurface("voice_memo_icon_png"));
}

TEST(ImageStore, ViewerStoreKeepsOnlyDecodablePictures) {
  TViewerImageStore store;
  EXPECT_TRUE(store.AddPicture("photo", SolidPng(6, 4)));
  // A PNG cut off after 50 bytes fails to decode and is refused.
  EXPECT_FALSE(store.AddPicture("broken", SolidPng(6, 4).substr(0, 50)));
  EXPECT_FALSE(store.AddPicture(
      "huge", SolidPng(1, 1).substr(0, 8) + std::string("\0\0\0\x0DIHDR\0\x01\x86\xA0\0\x01\x86\xA0", 16)));
  // Only the decodable picture was stored, and lookup is case-sensitive.
  EXPECT_EQ(store.Count(), 1);
  EXPECT_EQ(PixelWidth(store.GetCachedSurface("photo")), 6);
  EXPECT_FALSE(store.GetCachedSurface("broken"));
  EXPECT_FALSE(store.GetCachedSurface("Photo"));
}

TEST(ImageStore, RemoveNotifiesObserversAndClearDoesNot) {
  TViewerImageStore store;
  store.AddPicture("a", SolidPng(2, 2));
  store.AddPicture("b", SolidPng(2, 2));
  std::vector<std::pair<std::string, TImageChangeKind>> heard;
  // The callback receives the store, the picture name and the kind of change.
  TCustomImageStoreObserver observer(store, [&](TCustomImageStore& s, const std::string& name, TImageChangeKind kind) {
    EXPECT_EQ(&s, &store);
    heard.emplace_back(name, kind);
  });
  store.RemoveImage("a");
  store.RemoveImage("never-there");  // observers hear of it all the same
  // Adding over an existing name is reported as a replacement.
  store.AddPicture("b", SolidPng(3, 3));
  store.ClearImages();
  // Three notifications only: the clear that follows empties the store but adds none.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], std::make_pair(std::string("a"), ickRemoved));
  EXPECT_EQ(heard[1], std::make_pair(std::string("never-there"), ickRemoved));
  EXPECT_EQ(heard[2], std::make_pair(std::string("b"), ickReplaced));
  EXPECT_EQ(store.Count(), 0);
}

TEST(ImageStore, ObserversMayLeaveDuringANotificationAndOutliveTheStore) {
  auto store = std::make_unique<TViewerImageStore>();
  int firstCalls = 0;
  int secondCalls = 0;
  std::unique_ptr<TCustomImageStoreObserver> second;
  auto first = std::make_unique<TCustomImageStoreObserver>(*store, [&](auto&, auto&, auto) {
    ++firstCalls;
    second.reset();  // the next observer goes away before its turn
  });
  second = std::make_unique<TCustomImageStoreObserver>(*store, [&](auto&, auto&, auto) { ++secondCalls; });
  // Both observers registered themselves when constructed.
  EXPECT_EQ(store->ObserverCount(), 2);
  store->RemoveImage("x");
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  // Resetting second during the callback unregistered it, so it was skipped and the count dropped
  // to one.
  EXPECT_EQ(store->ObserverCount(), 1);
  store.reset();
  // Destroying the store detaches the remaining observer, which then reports no store.
  EXPECT_EQ(first->Store(), nullptr);
  first.reset();  // unregistering from a store that is gone must not touch it
}

TEST(ImageStore, PurgeDropsPicturesHeldOnlyByTheStore) {
  TViewerImageStore store;
  for (const char* name : {"a", "b", "c", "d"}) store.AddPicture(name, SolidPng(2, 2));
  const IImageSurface held = store.GetCachedSurface("b");
  // Fetching a stock name puts it in this store's cache, while the classic store also holds that
  // surface.
  store.GetCachedSurface(".icon:ok");  // also held by the classic store
  // Drops cached pictures that nothing else holds unless they are named: a and d go, b stays
  // through held, c is named, and .icon:ok stays through the classic store.
  store.PurgeUnused({"c"});
  EXPECT_FALSE(store.Contains("a"));
  EXPECT_TRUE(store.Contains("b"));
  EXPECT_TRUE(store.Contains("c"));
  EXPECT_FALSE(store.Contains("d"));
  EXPECT_TRUE(store.Contains(".icon:ok"));
  store.PurgeUnused();  // without names: only what others hold stays
  EXPECT_FALSE(store.Contains("c"));
  EXPECT_TRUE(store.Contains("b"));
  EXPECT_TRUE(store.Contains(".icon:ok"));
}

TEST(ImageStore, DrawToBitmapCopiesACachedPicture) {
  TViewerImageStore store;
  store.AddPicture("p", testing::PngBytes(SolidSurface(5, 3, 1, 0, 0)));
  IImageSurface bitmap;
  ASSERT_TRUE(store.DrawToBitmap("p", bitmap));
  // The copy is RGB24 with the source's size, checked at its bottom-right pixel below.
  EXPECT_EQ(cairo_image_surface_get_format(bitmap.get()), CAIRO_FORMAT_RGB24);
  EXPECT_EQ(PixelWidth(bitmap), 5);
  EXPECT_EQ(PixelHeight(bitmap), 3);
  EXPECT_EQ(testing::RedAt(bitmap, 4, 2), 255);
  // Only what is already cached; the bitmap stays as it was.
  for (const std::string name : {"missing", ".icon:ok", ""}) {
    try {
      store.DrawToBitmap(name, bitmap);
      ADD_FAILURE() << "drew " << name;
    } catch (const EOWToolsException& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot draw the picture \"" + name + "\": the document has no such picture");
    }
    // The failed draw left the earlier bitmap untouched.
    EXPECT_EQ(PixelWidth(bitmap), 5);
  }
  TNullImageStore null;
  // The null store returns false instead of throwing.
  EXPECT_FALSE(null.DrawToBitmap(".icon:ok", bitmap));
}

// ---------------------------------------------------------------- stores and documents

TEST(ImageStoreBinding, MapsFindTheirStoreWhileBound) {
  TMindMap map;
  TViewerImageStore store;
  // An unbound map, like a null map below, gets the shared empty store.
  EXPECT_EQ(&DocumentImageStore(&map), &EmptyImageStore());
  {
    TMapImageStoreBinding binding(map, store);
    EXPECT_EQ(&DocumentImageStore(&map), &store);
    TViewerImageStore other;
    {
      // A second binding to the same map takes over while it lives.
      TMapImageStoreBinding rebinding(map, other);
      EXPECT_EQ(&DocumentImageStore(&map), &other);
    }
  }
  // Once both bindings are gone the map is back to the empty store.
  EXPECT_EQ(&DocumentImageStore(&map), &EmptyImageStore());
  EXPECT_EQ(&DocumentImageStore(nullptr), &EmptyImageStore());
}

TEST(ImageStoreBinding, ABindingOutlivingItsMapLeavesItAlone) {
  TViewerImageStore store;
  auto map = std::make_unique<TMindMap>();
  TMapImageStoreBinding binding(*map, store);
  EXPECT_EQ(binding.Map(), map.get());
  // The binding registers itself in the map's pictures companion slot.
  EXPECT_EQ(map->Companion(TCompanionSlot::Pictures), &binding);
  map.reset();
  // Destroying the map clears the binding's map pointer.
  EXPECT_EQ(binding.Map(), nullptr);
  // A change of the store no longer reaches a document (the sanitizer build reports any read of
  // the freed map); the binding still observes its store until it goes.
  EXPECT_EQ(store.ObserverCount(), 1);
  // The notification must reach only the binding, never the freed map.
  store.RemoveImage("gone.png");
}

TEST(ImageStoreBinding, CollectedNamesKeepUsedPicturesThroughPurge) {
  TMindMap map;
  TViewerImageStore store;
  TMapImageStoreBinding binding(map, store);
  for (const char* name : {"icon", "embedded", "contact", "free", "thumb", "onlink", "unused"})
    store.AddPicture(name, SolidPng(4, 4));
  TMindMapNode& a = map.CreateTopic();
  TMindMapNode& b = map.CreateTopic(&a);
  a.SetIcon("#icon");
  a.SetEmbeddedImage("embedded");
  b.EnsureLink().Set(dlkPhoneContact, "+1 555", {}, {}, {}, "contact");
  b.ParentRelation().AddImage("free", "thumb");
  map.AddCrossLink(&a, &b).AddImage("onlink");
  // Names come from topic icons without the '#', embedded images, contact thumbnails, free
  // pictures with their thumbnails and cross-link pictures.
  const std::vector<std::string> names = CollectMapImageNames(map);
  for (const char* name : {"icon", "embedded", "contact", "free", "thumb", "onlink"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // Purging with the collected names keeps all six used pictures; the unused one is held by
  // nothing else and goes.
  PurgeUnusedPictures(map);
  EXPECT_EQ(store.Count(), 6);
  EXPECT_FALSE(store.Contains("unused"));
}

TEST(ImageStoreBinding, RemovedPictureResizesFreePicturesAndRelaysTopics) {
  TMindMap map;
  TViewerImageStore store;
  TMapImageStoreBinding binding(map, store);
  store.AddPicture("p", SolidPng(300, 150));
  TMindMapNode& topic = map.CreateTopic();
  TMindMapNode& other = map.CreateTopic();
  topic.SetIcon("#p");
  other.SetIcon("ok");
  TMindMapImage& picture = topic.AddImage("p");
  UpdatePictureSize(picture);
  // 300 px / 1.875 = 160 and 150 / 1.875 = 80.
  EXPECT_DOUBLE_EQ(picture.Width(), 160);
  EXPECT_DOUBLE_EQ(picture.Height(), 80);
  // Both change lists are emptied first, so only changes caused by the removal are seen.
  map.TakeChangedTopics();
  topic.ClearChangeFlags();
  other.ClearChangeFlags();

  // Removing the picture makes the binding resize free pictures and mark the topic that uses it as
  // changed.
  store.RemoveImage("p");
  EXPECT_DOUBLE_EQ(picture.Width(), 32);  // no picture any more: the placeholder size
  EXPECT_DOUBLE_EQ(picture.Height(), 32);
  const std::vector<TMindMapNode*> changed = map.TakeChangedTopics();
  EXPECT_NE(std::find(changed.begin(), changed.end(), &topic), changed.end());
  // The topic with a stock icon is not touched.
  EXPECT_EQ(std::find(changed.begin(), changed.end(), &other), changed.end());
}

}  // namespace
}  // namespace mv
