#pragma once
// The picture preview: a small sizeable tool window with one picture, scaled to fit and centred.
// Photos are shown upright by their EXIF orientation. The window closes on Escape, when it loses
// the activation or when anything else of the program is clicked (the map, for one), and frees
// itself when closed; a double click toggles between maximised and normal.
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

class QIODevice;

namespace mv {

class TMapWidget;

// Pictures larger than this many pixels are read scaled down to it (aspect kept), so that a
// hostile file cannot make the preview allocate without bound.
inline constexpr qint64 kMaxPreviewPixels = qint64{1} << 26;

// Reads a picture with Qt's picture loader turned upright by its EXIF orientation (also when a
// JFIF segment comes before the EXIF block). A null image when it cannot be read. png tells
// whether the picture was a PNG.
QImage LoadPictureUpright(const QString& path, bool* png = nullptr);
QImage LoadPictureUpright(QIODevice& device, bool* png = nullptr);

// The client size of a preview for a picture of this size on a screen work area: at least 150
// pixels a side, at most 90 % of the work area, and shrunk (aspect kept) when the picture does not
// fit; 360 x 160 for an empty picture.
QSize PreviewClientSize(QSize picture, QSize workArea);

// Where a picture of size picture is drawn in a client area: scaled by
// min(client height / picture height, client width / picture width) (at least 0.0001), centred at
// whole pixels.
QRectF PreviewPictureRect(QSize picture, QSize client, double* scale = nullptr);

class TImagePreview : public QWidget {
  Q_OBJECT

 public:
  // Preview windows of a picture file, of picture bytes (as held in a document) or of a picture
  // in memory. The window is shown at once (not modally) and frees itself when closed; the
  // answer is valid until then. parent: the program's window the tool window belongs to.
  static TImagePreview* ShowImageFile(const QString& path, QWidget* parent = nullptr);
  static TImagePreview* ShowImageData(const QByteArray& data, QWidget* parent = nullptr);
  static TImagePreview* ShowImage(const QImage& image, bool png, QWidget* parent = nullptr);
  // The picture stored in the document of the map widget under this name ("map_images://name"),
  // what the widget's embeddedImageRequested asks for.
  static TImagePreview* ShowEmbeddedImage(TMapWidget& widget, const QString& name);

  ~TImagePreview() override;

  // The picture shown (upright), null for an invalid picture.
  const QImage& Picture() const { return m_picture; }
  bool IsValid() const { return !m_picture.isNull() && m_picture.width() > 0 && m_picture.height() > 0; }
  // Where the picture is drawn in the current client area, and at which scale.
  QRectF PictureRect() const;
  double PictureScale() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  TImagePreview(QImage picture, bool png, QWidget* parent);
  void SizeAndShow();

  QImage m_picture;
  bool m_png = false;
  bool m_wasActive = false;
};

}  // namespace mv
