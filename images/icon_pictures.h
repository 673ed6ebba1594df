#pragma once
// What topic icons, link icons, embedded pictures and free pictures show and how much room they
// take. The model's icon and picture objects carry names, scales and clip shapes; the pictures
// themselves and the sizes that follow from them are worked out here, from the stock icon stores,
// the resource pictures and the document's picture store.
#include <string>

#include "base/types.h"
#include "model/model_enums.h"
#include "draw/cairo_objects.h"

namespace mv {

class TNodeIcon;
class TCustomIcon;
class TDiagramLink;
class TMindMapImage;
class TMindMap;

// Picture size limits of custom icons (map units of the longer side).
inline constexpr double kCustomIconSizeLimit = 96;
inline constexpr double kEmbeddedImageSizeLimit = 2000;
// Natural scale of a custom icon without a scale of its own (5/8 map unit per pixel).
inline constexpr double kDefaultCustomIconNaturalScale = 1.171875;

// The picture side of one topic icon, link icon or embedded picture: its surface, its display
// size and, for pictures cut to a circle or square, where the cut starts. Made from the icon's
// current state by RefreshSurface; cheap enough to make whenever it is needed.
class TIconPicture {
 public:
  TIconPicture() = default;
  explicit TIconPicture(const TNodeIcon& icon) { RefreshSurface(icon); }
  explicit TIconPicture(const TDiagramLink& link) { RefreshSurface(link); }

  // A stock icon (TStockIcon, or TLinkIcon by resource name), a custom icon or an embedded picture.
  void RefreshSurface(const TNodeIcon& icon);
  // The icon of a link: a contact's picture as a custom icon with padding (3, 0), else the stock
  // picture of the link kind as a link icon.
  void RefreshSurface(const TDiagramLink& link);

  // None only when neither the picture nor the placeholder exists.
  const IImageSurface& GetSurface() const { return m_surface; }
  // Width and height in map units, padding included; (0, 0) without a surface.
  TFloatPoint GetSize() const { return m_surface ? m_displaySize : TFloatPoint{}; }
  TFloatPoint CropOffset() const { return m_cropOffset; }
  int PaddingX() const { return m_paddingX; }
  int PaddingY() const { return m_paddingY; }
  // Map units per picture pixel (custom icons and embedded pictures; 0 for stock icons).
  double PictureScale() const { return m_pictureScale; }

 private:
  void RefreshStock(const std::string& resourceOrStockName, bool linkIcon);
  void RefreshCustom(const TCustomIcon& icon, const std::string& imageName, const TMindMap* map, int paddingX,
                     int paddingY);

  IImageSurface m_surface;
  TFloatPoint m_displaySize;
  TFloatPoint m_cropOffset;
  int m_paddingX = 0;
  int m_paddingY = 0;
  double m_pictureScale = 0;
};

// GetNaturalScale: an embedded picture's own scale; a custom icon's scale x 15/8 when it has one,
// else 1.171875.
double GetNaturalScale(const TCustomIcon& icon);

// The size rule of custom icons and embedded pictures for a picture of W x H pixels.
struct TCustomIconFit {
  TFloatPoint displaySize;
  TFloatPoint cropOffset;
  double pictureScale = 0;  // s: map units per pixel
};
TCustomIconFit FitCustomIcon(int pixelWidth, int pixelHeight, double naturalScale, double sizeLimit, int paddingX,
                             int paddingY, TClipShape clip);

// The picture side of a free picture: the picture named by its thumbnail when that is set and
// found, else by its name; the drawn size, the crop offset and the scale it is drawn at.
struct TFreePictureFit {
  IImageSurface surface;  // none (or no pixels) draws the placeholder
  TFloatPoint size{32, 32};
  TFloatPoint cropOffset;
  double scale = 1;  // the picture's Scale after the minimum-size rule
  // Map units per picture pixel: max(scale, 0.01) x 8/15.
  double PictureScale() const;
};
TFreePictureFit FitFreePicture(const TMindMapImage& picture);
// The size rule alone, for a picture of W x H pixels (W or H 0: no picture).
TFreePictureFit FitFreePicture(int pixelWidth, int pixelHeight, double scale, TClipShape clip);

// Stores the fit's size and scale in the picture; when either changed, its owner reports the
// change to the document. Answers whether anything changed.
bool UpdatePictureSize(TMindMapImage& picture);
// Sizes every free picture of the map (inside one update bracket); call after loading.
void UpdatePictureSizes(TMindMap& map);

}  // namespace mv
