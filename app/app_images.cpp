/*
 * Chooses toolbar picture sizes from a screen's device pixel density and builds icons from PNG
 * resources embedded in the program. The free functions turn dots per inch into a size class,
 * optionally one step larger, and then into device pixels. The single TMVImagesDM holds the
 * large-icons setting and turns those pixels into logical pixels. It maps toolbar indices to
 * resource names and decodes resources into pixmaps.
 */
#include "app/app_images.h"

#include <QScreen>
#include <algorithm>
#include <array>

#include "resources/embedded_resources.h"

namespace mv {

// Example: 144 device dpi gives r = 1.5, so class 1; 192 dpi gives 2.0, so class 2.
int IconSizeClass(double devicePixelsPerInch) {
  const double r = devicePixelsPerInch / 96.0;
  if (r < 1.4) return 0;
  return r < 1.8 ? 1 : 2;
}

// Class 2 becomes 3 with large icons; a class already at 3 stays 3.
int CurrentIconClass(int iconSizeClass, bool largeIcons) {
  return largeIcons && iconSizeClass < 3 ? iconSizeClass + 1 : iconSizeClass;
}

int ToolImagePixels(int iconClass) {
  static constexpr std::array<int, 4> kPixels = {18, 24, 40, 48};
  // Out-of-range classes are clamped, so -1 gives 18 pixels and 7 gives 48.
  return kPixels[static_cast<std::size_t>(std::clamp(iconClass, 0, 3))];
}

TMVImagesDM& TMVImagesDM::Instance() {
  static TMVImagesDM images;
  return images;
}

// With no screen, dpi is 96 and the ratio is 1, giving 18 pixels, or 24 with large icons.
QSize TMVImagesDM::ToolImageSize(const QScreen* screen) const {
  const double ratio = screen ? screen->devicePixelRatio() : 1.0;
  const double dpi = screen ? screen->logicalDotsPerInch() * ratio : 96.0;
  const int pixels = ToolImagePixels(CurrentIconClass(IconSizeClass(dpi), m_largeIcons));
  // Example: logical 96 dpi at ratio 2 is 192 device dpi, class 2, 40 pixels, and 40 / 2 + 0.5
  // truncates to 20 logical pixels; a ratio below 1 counts as 1.
  const int logical = std::max(1, static_cast<int>(pixels / std::max(ratio, 1.0) + 0.5));
  return {logical, logical};
}

// A null pixmap results when the name is not found or the data is not a decodable PNG.
QPixmap TMVImagesDM::ResourcePixmap(const char* name) {
  QPixmap pixmap;
  if (const auto data = FindResource(name))
    pixmap.loadFromData(reinterpret_cast<const uchar*>(data->data()), static_cast<uint>(data->size()), "PNG");
  return pixmap;
}

QIcon TMVImagesDM::ToolIcon(int index) const {
  const char* base = nullptr;
  switch (index) {
    case tiHideInspector: base = "arrow_right"; break;
    case tiOutline: base = "book_open"; break;
    case tiNote: base = "note"; break;
    case tiOpen: base = "folder"; break;
    case tiSearch: base = "find"; break;
    case tiZoomIn: base = "plus"; break;
    case tiZoomOut: base = "minus"; break;
    case tiZoom100: base = "measure"; break;
    case tiPresentation: base = "blackboard"; break;
    case tiHelp: base = "question"; break;
    case tiHome: base = "home"; break;
    case tiYoutube: base = "youtube"; break;
    case tiAbout: base = "information"; break;
    case tiAutoFocus: base = "target"; break;
    // Indices 8 and 9, and any other unlisted index, get an empty icon.
    default: return {};
  }
  // Both sizes, so that Qt picks the sharper one for the screen's device pixels.
  QIcon icon;
  // A missing size is skipped; when both are missing the icon stays null.
  for (const char* prefix : {"ic8_48_", "ic8_96_"}) {
    const QPixmap pixmap = ResourcePixmap((std::string(prefix) + base).c_str());
    if (!pixmap.isNull()) icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon TMVImagesDM::ProgramIcon() const { return QIcon(ResourcePixmap("mapvane_icon_128")); }

}  // namespace mv
