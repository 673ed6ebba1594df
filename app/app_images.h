#pragma once
// The program's picture lists for windows: the toolbar pictures by index in the size class of the
// screen, and the program icon. The pictures are the program's own flat icons.
#include <QIcon>
#include <QPixmap>
#include <QSize>

class QScreen;

namespace mv {

// Indices of the toolbar pictures, as menus, toolbar and inspector tabs use them.
enum TToolImage : int {
  tiHideInspector = 0,
  tiOutline = 1,
  tiNote = 2,
  tiOpen = 3,
  tiSearch = 4,
  tiZoomIn = 5,
  tiZoomOut = 6,
  tiZoom100 = 7,
  tiPresentation = 10,
  tiHelp = 11,
  tiHome = 12,
  tiYoutube = 13,
  tiAbout = 14,
  tiAutoFocus = 15,
};

// The icon size class of a screen: 0 below 1.4 device pixels per 96 dpi, 1 below 1.8, else 2.
int IconSizeClass(double devicePixelsPerInch);
// The class shown: one more with large icons, at most 3.
int CurrentIconClass(int iconSizeClass, bool largeIcons);
// Device pixels of a toolbar picture of a class: 18, 24, 40, 48.
int ToolImagePixels(int iconClass);

class TMVImagesDM {
 public:
  static TMVImagesDM& Instance();

  void SetLargeIcons(bool value) { m_largeIcons = value; }
  bool LargeIcons() const { return m_largeIcons; }
  // The toolbar picture size in logical pixels of the window's screen.
  QSize ToolImageSize(const QScreen* screen) const;
  // A toolbar picture; an empty icon for an index without one.
  QIcon ToolIcon(int index) const;
  // The program icon.
  QIcon ProgramIcon() const;
  // A program picture resource by name ("mapvane_icon_128", "ui_mode_light_png").
  static QPixmap ResourcePixmap(const char* name);

 private:
  bool m_largeIcons = false;
};

}  // namespace mv
