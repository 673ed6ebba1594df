/*
 * Works out the surface and map-unit size of topic icons, link icons, embedded pictures and free
 * pictures. Stock and link icons take a fixed fraction of their surface width. Custom icons and
 * embedded pictures go through FitCustomIcon, which clamps their scale between a minimum and a
 * size limit. Free pictures go through FitFreePicture, which sets a 24-unit minimum on the shorter
 * side. Circle and square clips cut either result to its centred square, and UpdatePictureSizes
 * writes the free-picture fits back into the model.
 */
#include "images/icon_pictures.h"

#include <algorithm>

#include "base/update_scope.h"
#include "model/mind_map.h"
#include "images/image_store.h"
#include "images/picture_decoding.h"
#include "images/stock_icons.h"

namespace mv {
namespace {

constexpr const char* kMissingPicture = "missing_32_png";

bool CutsToSquare(TClipShape clip) {
  return clip == clsCircle || clip == clsSquare;
}

// The centred square of the smaller side, and where it starts inside the full size.
void CutToSquare(TFloatPoint& size, TFloatPoint& cropOffset) {
  // Example: a 40 x 30 size gives m = 30, crop offset (5, 0) and size 30 x 30.
  const double m = std::min(size.x, size.y);
  cropOffset = {(size.x - m) / 2, (size.y - m) / 2};
  size = {m, m};
}

}  // namespace

double GetNaturalScale(const TCustomIcon& icon) {
  // A custom icon's own scale is multiplied by 15/8 here and by 8/15 in FitCustomIcon, so the fit
  // uses that scale as map units per pixel; the default gives 1.171875 x 8/15 = 0.625.
  if (dynamic_cast<const TEmbeddedImage*>(&icon)) return icon.Scale();
  return icon.HasScale() ? icon.Scale() * 15 / 8 : kDefaultCustomIconNaturalScale;
}

TCustomIconFit FitCustomIcon(int pixelWidth, int pixelHeight, double naturalScale, double sizeLimit, int paddingX,
                             int paddingY, TClipShape clip) {
  const double w = pixelWidth;
  const double h = pixelHeight;
  const double shorter = std::min(w, h);
  const double longer = std::max(w, h);
  // Example with the default scale: 200 x 100 pixels gives s = 0.625, the shorter side 62.5 is not
  // under 1, the longer side 125 exceeds 96, so s = 96 / 200 = 0.48 and the picture is 96 x 48. A
  // scale that makes the shorter side under one unit is replaced by 24 / shorter.
  double s = naturalScale * 8 / 15;
  if (s * shorter < 1)
    s = 24 / std::max(shorter, 1.0);
  else if (s * longer > sizeLimit)
    s = sizeLimit / longer;
  TCustomIconFit fit;
  fit.pictureScale = s;
  // Padding is added on both sides before the square cut, so the cut square includes it.
  fit.displaySize = {w * s + 2.0 * paddingX, h * s + 2.0 * paddingY};
  if (CutsToSquare(clip)) CutToSquare(fit.displaySize, fit.cropOffset);
  return fit;
}

// ---------------------------------------------------------------- TIconPicture

void TIconPicture::RefreshSurface(const TNodeIcon& icon) {
  if (const auto* custom = dynamic_cast<const TCustomIcon*>(&icon)) {
    // A custom icon without an owner has no map to look its picture up in.
    RefreshCustom(*custom, custom->ImageName(), custom->Owner() ? custom->Owner()->Map() : nullptr, 0, 0);
    return;
  }
  // Every other icon takes the stock path; only TLinkIcon names resource pictures.
  RefreshStock(icon.Name(), dynamic_cast<const TLinkIcon*>(&icon) != nullptr);
}

void TIconPicture::RefreshSurface(const TDiagramLink& link) {
  if (link.ShowsThumbnail()) {
    // A contact's picture: a custom icon with room on both sides, without a scale of its own.
    const TCustomIcon contact("#" + link.Thumbnail(), link.Owner());
    RefreshCustom(contact, link.Thumbnail(), link.Owner() ? link.Owner()->Map() : nullptr, 3, 0);
    return;
  }
  RefreshStock(link.IconName(), true);
}

void TIconPicture::RefreshStock(const std::string& name, bool linkIcon) {
  // Stock pictures have no padding, crop or picture scale; resetting them keeps a picture
  // refreshed earlier as a custom icon from carrying its values over.
  m_paddingX = m_paddingY = 0;
  m_cropOffset = {};
  m_pictureScale = 0;
  // Link icons name resource pictures; topic icons name stock icons.
  IImageSurface surface;
  if (linkIcon)
    surface = name.empty() ? IImageSurface() : ResourcePictures().GetCachedSurface(name);
  else
    surface = StockIconStores().FindStockIcon(name);
  // The placeholder stands in for an unknown name; when it is missing too, the surface is cleared
  // and GetSize gives (0, 0).
  if (!IsValidSurface(surface)) surface = ResourcePictures().GetCachedSurface(kMissingPicture);
  if (!IsValidSurface(surface)) surface = {};
  m_surface = std::move(surface);
  const double w = PixelWidth(m_surface);
  // Example: a 32 px stock icon shows at 20 x 20, a 48 px one at 24 x 24 and a 96 px one at 48 x
  // 48; link icons always show at half the width.
  const double side = linkIcon ? w / 2 : (w <= 32 ? w * 5 / 8 : w / 2);
  m_displaySize = {side, side};
}

void TIconPicture::RefreshCustom(const TCustomIcon& icon, const std::string& imageName, const TMindMap* map,
                                 int paddingX, int paddingY) {
  m_paddingX = paddingX;
  m_paddingY = paddingY;
  IImageSurface surface;
  // Without a name or an owner, the document store is not asked and the placeholder is tried.
  if (!icon.Name().empty() && icon.Owner()) surface = DocumentImageStore(map).GetCachedSurface(imageName);
  if (!IsValidSurface(surface)) surface = ResourcePictures().GetCachedSurface(kMissingPicture);
  if (!IsValidSurface(surface)) surface = {};
  m_surface = std::move(surface);
  // Reached only when the placeholder is missing as well.
  if (!m_surface) {
    m_displaySize = {};
    m_cropOffset = {};
    m_pictureScale = 0;
    return;
  }
  const bool embedded = dynamic_cast<const TEmbeddedImage*>(&icon) != nullptr;
  const TCustomIconFit fit =
      FitCustomIcon(PixelWidth(m_surface), PixelHeight(m_surface), GetNaturalScale(icon),
                    embedded ? kEmbeddedImageSizeLimit : kCustomIconSizeLimit, paddingX, paddingY, icon.ClipShape());
  m_displaySize = fit.displaySize;
  m_cropOffset = fit.cropOffset;
  m_pictureScale = fit.pictureScale;
}

// ---------------------------------------------------------------- free pictures

double TFreePictureFit::PictureScale() const {
  // The 0.01 floor keeps a zero or negative scale from giving a zero or negative size, as in
  // FitFreePicture.
  return std::max(scale, 0.01) * 8 / 15;
}

TFreePictureFit FitFreePicture(int pixelWidth, int pixelHeight, double scale, TClipShape clip) {
  TFreePictureFit fit;
  fit.scale = scale;
  // The fit keeps its 32 x 32 default size and the scale it was given unchanged.
  if (pixelWidth < 1 || pixelHeight < 1) return fit;  // the 32 x 32 placeholder
  const double w = pixelWidth;
  const double h = pixelHeight;
  const double shorter = std::min(w, h);
  double s = std::max(scale, 0.01) * 8 / 15;
  // Example: 60 x 40 pixels at scale 1 gives s = 0.533 and a shorter side of 21.3, so s = 24 / 40
  // = 0.6, the stored scale becomes 1.125 and the size is 36 x 24.
  if (s * shorter < 24) {
    s = 24 / std::max(shorter, 1.0);
    fit.scale = s * 15 / 8;
  }
  fit.size = {w * s, h * s};
  if (CutsToSquare(clip)) CutToSquare(fit.size, fit.cropOffset);
  return fit;
}

TFreePictureFit FitFreePicture(const TMindMapImage& picture) {
  TCustomImageStore& store = DocumentImageStore(picture.Map());
  IImageSurface surface;
  // The thumbnail is tried first; the picture's own name is tried only when the thumbnail finds
  // nothing usable.
  if (!picture.Thumbnail().empty()) surface = store.GetCachedSurface(picture.Thumbnail());
  if (!IsValidSurface(surface) && !picture.Name().empty()) surface = store.GetCachedSurface(picture.Name());
  if (!IsValidSurface(surface)) surface = {};
  TFreePictureFit fit = FitFreePicture(PixelWidth(surface), PixelHeight(surface), picture.Scale(), picture.ClipShape());
  fit.surface = std::move(surface);
  return fit;
}

bool UpdatePictureSize(TMindMapImage& picture) {
  const TFreePictureFit fit = FitFreePicture(picture);
  // When the size and the scale match exactly, nothing is set and the owner is not told, so
  // repeated calls cause no change reports.
  if (fit.size.x == picture.Width() && fit.size.y == picture.Height() && fit.scale == picture.Scale()) return false;
  picture.SetSize(fit.size.x, fit.size.y);
  picture.SetScale(fit.scale);
  if (picture.Owner()) picture.Owner()->ChildChanged(picture);
  return true;
}

void UpdatePictureSizes(TMindMap& map) {
  // The scope brackets all the change reports of this pass into one update of the map.
  const TUpdateScope update(map);
  auto updateAttached = [](TCompositeElement& owner) {
    for (int i = 0; i < owner.AttachedCount(); ++i)
      if (TContainedElement& e = owner.AttachedElements(i); e.ElementKind() == TElementKind::Picture)
        UpdatePictureSize(static_cast<TMindMapImage&>(e));
  };
  // Free pictures can hang on topics, on the relations to their parents and on cross links.
  for (const auto& topic : map.Topics()) {
    updateAttached(*topic);
    updateAttached(topic->ParentRelation());
  }
  for (const auto& link : map.CrossLinks()) updateAttached(*link);
}

}  // namespace mv
