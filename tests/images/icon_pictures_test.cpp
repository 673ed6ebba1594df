/*
 * Checks how TIconPicture and FitFreePicture turn stock icons, link icons, custom icons, embedded
 * images, contact thumbnails and free pictures into display sizes, crop offsets and surfaces.
 * TDocument binds a picture store to a fresh map and adds solid PNGs of chosen sizes, so each case
 * controls the pixel dimensions it then measures. A picture that cannot be found shows as the
 * 32-pixel placeholder, compared through Missing. The worked sizes cover 5/8 unit per pixel for
 * classic pictures, a 24-unit minimum, clipping to a centred square, and stored sizes brought up
 * to date by UpdatePictureSize.
 */
#include "images/icon_pictures.h"

#include <gtest/gtest.h>

#include "model/mind_map.h"
#include "picture_test_support.h"
#include "images/image_store.h"
#include "images/picture_decoding.h"
#include "images/stock_icons.h"
#include "images/surface_cache.h"

namespace mv {
namespace {

using testing::SolidPng;

// A document with a picture store holding pictures made in the test.
struct TDocument {
  // Members are built in declaration order, so the binding gets a constructed map and store and is
  // destroyed before them.
  TMindMap map;
  TViewerImageStore store;
  TMapImageStoreBinding binding{map, store};
  TMindMapNode& topic = map.CreateTopic();
  // ASSERT_TRUE in this void helper returns only from AddPicture on failure; the calling test
  // carries on.
  void AddPicture(const std::string& name, int w, int h) { ASSERT_TRUE(store.AddPicture(name, SolidPng(w, h))); }
};

void ExpectSize(const TIconPicture& p, double w, double h) {
  EXPECT_DOUBLE_EQ(p.GetSize().x, w);
  EXPECT_DOUBLE_EQ(p.GetSize().y, h);
}

// The placeholder surface, fetched once into a function-local static; tests compare against it to
// show the placeholder was chosen.
const IImageSurface& Missing() {
  static const IImageSurface missing = ResourcePictures().GetCachedSurface("missing_32_png");
  return missing;
}

TEST(StockIconPicture, DisplaySizeFollowsThePictureWidth) {
  struct Case {
    const char* name;
    double side;
  } cases[] = {
      {"ok", 20},        {"OK", 20},      {"ic8_96_ok", 48},
      {"ic8_48_ok", 24}, {"white.0", 20}, {"home", 19.375},  // 31 px wide
      {"denied", 18.75},                                     // 30 px
      {"IC8_96_ok", 20},                                     // not found: the 32-pixel placeholder
      {"unknown", 20},
  };
  // Classic icons take 5/8 unit per pixel (31 px → 19.375, 30 px → 18.75) and their names match
  // without case. The ic8 flat pictures show at half their width (96 → 48), and a name that finds
  // nothing falls back to the 32-pixel placeholder, giving 20.
  for (const auto& c : cases) {
    const TStockIcon icon(c.name);
    const TIconPicture picture(icon);
    ExpectSize(picture, c.side, c.side);
  }
  const TStockIcon unknown("IC8_96_ok");
  // The flat-name prefix is matched case-sensitively, so IC8_96_ok finds nothing and shows the
  // placeholder.
  EXPECT_EQ(TIconPicture(unknown).GetSurface(), Missing());
  const TStockIcon flat("ic8_96_ok");
  EXPECT_EQ(TIconPicture(flat).GetSurface(), StockIconStores().FindStockIcon("ic8_96_ok"));
}

TEST(StockIconPicture, LinkIconsAreHalfTheirPicture) {
  struct Case {
    TDiagramLinkKind kind;
    std::string thumbnail;
    double side;
  } cases[] = {
      {dlkWeb, "", 16}, {dlkMap, "", 16}, {dlkCloudDocument, "", 16}, {dlkPhoneContact, "", 48},  // ic8_96_id_card
  };
  for (const auto& c : cases) {
    // A link with no owner; no thumbnail is given, so no padding is added around the icon.
    TDiagramLink link(nullptr);
    link.Set(c.kind, "target", {}, {}, {}, c.thumbnail);
    const TIconPicture picture(link);
    ExpectSize(picture, c.side, c.side);
    EXPECT_EQ(picture.PaddingX(), 0);
  }
  const TLinkIcon unknown("no_such_resource");
  EXPECT_EQ(TIconPicture(unknown).GetSurface(), Missing());
  // An unfound link icon keeps the link size of 16 even though the placeholder is 32 pixels wide.
  ExpectSize(TIconPicture(unknown), 16, 16);
  const TLinkIcon empty("");
  EXPECT_EQ(TIconPicture(empty).GetSurface(), Missing());
}

TEST(CustomIconPicture, SizeRules) {
  struct Case {
    const char* what;
    int w, h;
    bool embedded;
    double scale;  // custom icons: 0 = no scale of its own; embedded: its scale
    TClipShape clip;
    double width, height, cropX, cropY;
  } cases[] = {
      {"wide picture, no scale", 4000, 1000, false, 0, clsNone, 96, 24, 0, 0},
      {"small icon, 5/8 unit per pixel", 32, 16, false, 0, clsNone, 20, 10, 0, 0},
      {"own scale 1.0", 40, 20, false, 1.0, clsNone, 40, 20, 0, 0},
      {"tiny picture grows to 24", 1, 1, false, 0.5, clsNone, 24, 24, 0, 0},
      {"embedded at default scale", 10, 10, true, 1.875, clsNone, 10, 10, 0, 0},
      {"embedded circle", 300, 200, true, 1.875, clsCircle, 200, 200, 50, 0},
      {"embedded square, tall", 200, 300, true, 1.875, clsSquare, 200, 200, 0, 50},
      {"embedded ellipse keeps its size", 300, 200, true, 1.875, clsEllipse, 300, 200, 0, 0},
      {"embedded limit 2000", 5000, 100, true, 1.875, clsNone, 2000, 40, 0, 0},
      {"embedded at scale 0.5, 1 px", 1, 3, true, 0.5, clsNone, 24, 72, 0, 0},
  };
  // Without a scale of its own a custom icon shows at 5/8 unit per pixel with its longer side
  // capped at 96 (4000 × 1000 → 96 × 24). A short side below 24 grows to 24 and keeps the ratio (1
  // × 3 → 24 × 72). Circle and square clip to the centred square of the short side, offset by (300
  // − 200) / 2 = 50. Embedded pictures stop at 2000 (5000 × 100 → 2000 × 40).
  for (const auto& c : cases) {
    TDocument doc;
    doc.AddPicture("pic", c.w, c.h);
    TCustomIcon* icon;
    if (c.embedded) {
      doc.topic.SetEmbeddedImage("pic");
      icon = doc.topic.EmbeddedImage();
    } else {
      doc.topic.SetIcon("#pic");
      icon = static_cast<TCustomIcon*>(doc.topic.Icon());
    }
    icon->SetScale(c.scale);
    icon->SetClipShape(c.clip);
    const TIconPicture picture(*icon);
    SCOPED_TRACE(c.what);
    // The surface keeps the source's pixel width; sizing changes only the display size.
    EXPECT_EQ(PixelWidth(picture.GetSurface()), c.w);
    ExpectSize(picture, c.width, c.height);
    EXPECT_DOUBLE_EQ(picture.CropOffset().x, c.cropX);
    EXPECT_DOUBLE_EQ(picture.CropOffset().y, c.cropY);
  }
}

TEST(CustomIconPicture, MissingPictureShowsThePlaceholderAtTheIconsOwnSize) {
  TDocument doc;
  // A missing custom icon shows the placeholder at icon size, 32 px × 5/8 = 20, while a missing
  // embedded image takes the placeholder's 32 pixels as 32 units.
  doc.topic.SetIcon("#absent");
  TIconPicture icon(*doc.topic.Icon());
  EXPECT_EQ(icon.GetSurface(), Missing());
  ExpectSize(icon, 20, 20);
  doc.topic.SetEmbeddedImage("absent");
  TIconPicture embedded(*doc.topic.EmbeddedImage());
  EXPECT_EQ(embedded.GetSurface(), Missing());
  ExpectSize(embedded, 32, 32);
  // Without an owning topic there is no document to look in.
  const TCustomIcon orphan("#pic", nullptr);
  // A custom icon built with no topic still sizes as the placeholder, 20 × 20.
  ExpectSize(TIconPicture(orphan), 20, 20);
}

TEST(CustomIconPicture, IconNamesReachStockPicturesThroughTheStore) {
  TDocument doc;
  // The '#' prefix names a store picture, and the store resolves '.icon:' names to the stock
  // picture itself.
  doc.topic.SetIcon("#.icon:redflag");
  TIconPicture picture(*doc.topic.Icon());
  EXPECT_EQ(picture.GetSurface(), StockIconStores().FindStockIcon("redflag"));
  ExpectSize(picture, 20, 20);
  // A map without a bound store uses the empty store, which still knows the ".icon:" names.
  TMindMap bare;
  TMindMapNode& topic = bare.CreateTopic();
  // The dot prefix matches without case even through the empty store.
  topic.SetIcon("#.ICON:ic8_48_bell");
  ExpectSize(TIconPicture(*topic.Icon()), 30, 30);  // 48 px at 5/8
}

TEST(CustomIconPicture, ContactPictureIsPaddedOnBothSides) {
  TDocument doc;
  doc.AddPicture("face", 64, 64);
  // An e-mail contact whose thumbnail is the 64-pixel picture face.
  doc.topic.EnsureLink().Set(dlkEmailContact, "a@b.c", {}, {}, {}, "face");
  const TIconPicture picture(*doc.topic.Link());
  // 64 px × 5/8 = 40 units high, plus 3 units of padding on each side.
  ExpectSize(picture, 40 + 6, 40);
  EXPECT_EQ(picture.PaddingX(), 3);
  EXPECT_EQ(picture.PaddingY(), 0);
}

TEST(CustomIconPicture, ScaleOperationsOfTheModel) {
  TDocument doc;
  doc.AddPicture("pic", 64, 32);
  doc.topic.SetIcon("#pic");
  TCustomIcon& icon = static_cast<TCustomIcon&>(*doc.topic.Icon());
  // Without its own scale the 64 × 32 icon's natural scale is 1.171875, which is 5/8 × 1.875.
  EXPECT_DOUBLE_EQ(GetNaturalScale(icon), 1.171875);
  icon.SetScale(0.01);  // not above 0.01: no scale of its own
  EXPECT_DOUBLE_EQ(GetNaturalScale(icon), 1.171875);
  icon.SetScale(0.8);
  // An own scale of 0.8 gives 0.8 × 1.875 = 1.5 and shows the 64 × 32 pixels as 51.2 × 25.6.
  EXPECT_DOUBLE_EQ(GetNaturalScale(icon), 1.5);
  ExpectSize(TIconPicture(icon), 51.2, 25.6);
  doc.topic.SetEmbeddedImage("pic");
  doc.topic.EmbeddedImage()->SetScale(30);  // kept at 15
  EXPECT_DOUBLE_EQ(GetNaturalScale(*doc.topic.EmbeddedImage()), 15);
}

TEST(FreePictureFit, SizeRules) {
  struct Case {
    const char* what;
    int w, h;
    double scale;
    TClipShape clip;
    double width, height, cropX, cropY, newScale;
  } cases[] = {
      {"small picture grows to 24", 10, 10, 1, clsNone, 24, 24, 0, 0, 4.5},
      {"big enough stays", 300, 150, 1, clsNone, 160, 80, 0, 0, 1},
      {"circle cuts the centred square", 300, 150, 1, clsCircle, 80, 80, 40, 0, 1},
      {"scale below 0.01 counts as 0.01", 6000, 6000, 0.001, clsNone, 32, 32, 0, 0, 0.001},
      {"no picture", 0, 0, 2, clsCircle, 32, 32, 0, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Display size is pixels × scale / 1.875 (300 / 1.875 = 160). A result below 24 grows to 24
    // with the scale rewritten to match (24 / 10 × 1.875 = 4.5). The circle takes the centred
    // 150-pixel square, 80 units, offset (160 − 80) / 2 = 40. A scale under 0.01 sizes as 0.01
    // (6000 × 0.01 / 1.875 = 32) but comes back unchanged. No picture gives 32 × 32 and keeps the
    // scale.
    const TFreePictureFit fit = FitFreePicture(c.w, c.h, c.scale, c.clip);
    EXPECT_DOUBLE_EQ(fit.size.x, c.width);
    EXPECT_DOUBLE_EQ(fit.size.y, c.height);
    EXPECT_DOUBLE_EQ(fit.cropOffset.x, c.cropX);
    EXPECT_DOUBLE_EQ(fit.cropOffset.y, c.cropY);
    EXPECT_DOUBLE_EQ(fit.scale, c.newScale);
  }
}

TEST(FreePictureFit, ThumbnailIsPreferredAndScaleIsStored) {
  TDocument doc;
  doc.AddPicture("full", 10, 10);
  doc.AddPicture("small", 60, 30);
  TMindMapImage& withThumb = doc.topic.AddImage("full", "small");
  TMindMapImage& lostThumb = doc.topic.AddImage("full", "gone");
  // A thumbnail that exists is drawn instead of the full picture; a missing thumbnail falls back
  // to the full one.
  EXPECT_EQ(PixelWidth(FitFreePicture(withThumb).surface), 60);
  EXPECT_EQ(PixelWidth(FitFreePicture(lostThumb).surface), 10);

  // Writes the fitted sizes and scales into every free picture of the map.
  UpdatePictureSizes(doc.map);
  EXPECT_DOUBLE_EQ(lostThumb.Width(), 24);
  EXPECT_DOUBLE_EQ(lostThumb.Height(), 24);
  EXPECT_DOUBLE_EQ(lostThumb.Scale(), 4.5);
  EXPECT_DOUBLE_EQ(withThumb.Width(), 48);  // 30 px high: grows to 24 units high
  EXPECT_DOUBLE_EQ(withThumb.Height(), 24);
  const TFloatRect b = lostThumb.GetBounds();  // centred on its position
  EXPECT_DOUBLE_EQ(b.left, lostThumb.GetPosition().x - 12);
  EXPECT_FALSE(UpdatePictureSize(lostThumb));  // a second pass changes nothing

  TMindMapImage& none = doc.topic.AddImage("nothing");
  // The first pass on a picture with no source sets the 32 × 32 placeholder size and so reports a
  // change.
  EXPECT_TRUE(UpdatePictureSize(none));
  EXPECT_DOUBLE_EQ(none.Width(), 32);
  EXPECT_DOUBLE_EQ(none.Height(), 32);
}

}  // namespace
}  // namespace mv
