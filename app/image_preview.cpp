/*
 * Shows a picture in a small tool window that sizes itself to the picture and the screen, centers
 * itself and closes on Escape. It also closes when it loses activation or on a click anywhere else
 * in the program. Pictures come from a file, from bytes, or from a document's cached image
 * surface. Each is decoded upright and scaled down during decoding when it has more than
 * kMaxPreviewPixels pixels. The pure size functions pick the window size and the centered,
 * aspect-preserving picture rectangle.
 */
#include "app/image_preview.h"

#include <cairo.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/cairo_image.h"
#include "app/map_widget.h"
#include "base/rounding.h"
#include "images/image_store.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

// The smallest side of the window, also used as the smallest client side chosen for tiny pictures.
constexpr int kMinSide = 150;
// The client size used when there is no valid picture.
const QSize kInvalidSize(360, 160);

// Rounds through RoundHalfEven and truncates the result to int.
int Round(double x) {
  return static_cast<int>(RoundHalfEven(x));
}

QImage ReadUpright(QImageReader& reader, bool* png) {
  // Auto-transform makes the reader apply the orientation stored in the image's metadata.
  reader.setAutoTransform(true);
  if (png) *png = reader.format().compare("png", Qt::CaseInsensitive) == 0;
  // The size is checked before anything is decoded.
  const QSize size = reader.size();
  if (size.isValid() && qint64(size.width()) * size.height() > kMaxPreviewPixels) {
    // The factor is the square root of the ratio between allowed and actual pixel counts, so both
    // sides shrink equally and the area comes to about kMaxPreviewPixels.
    const double f = std::sqrt(double(kMaxPreviewPixels) / (double(size.width()) * size.height()));
    // Each side is kept at least 1 pixel.
    reader.setScaledSize(QSize(std::max(1, int(size.width() * f)), std::max(1, int(size.height() * f))));
  }
  return reader.read();
}

}  // namespace

QImage LoadPictureUpright(const QString& path, bool* png) {
  QImageReader reader(path);
  return ReadUpright(reader, png);
}

QImage LoadPictureUpright(QIODevice& device, bool* png) {
  QImageReader reader(&device);
  return ReadUpright(reader, png);
}

// Example on a 1920x1080 area: 100x50 grows to 150x150 (f = 1.5, no change); 4000x2000 is first
// limited to 1728x972, f = min(0.486, 0.432) = 0.432, giving 1728x864.
QSize PreviewClientSize(QSize picture, QSize workArea) {
  const int w = picture.width();
  const int h = picture.height();
  if (w <= 0 || h <= 0) return kInvalidSize;
  int cw = std::min(std::max(w, kMinSide), Round(0.9 * workArea.width()));
  int ch = std::min(std::max(h, kMinSide), Round(0.9 * workArea.height()));
  const double f = std::min(double(ch) / h, double(cw) / w);
  if (f < 1) {
    cw = Round(w * f);
    ch = Round(h * f);
  }
  return {cw, ch};
}

// Scale fits the picture inside the client while keeping its aspect ratio, and the offsets are
// rounded to center it. Example: 200x100 in 300x300 gives scale 1.5, size 300x150 at (0, 75).
// Sides of at least 1 and a scale of at least 0.0001 avoid division by zero.
QRectF PreviewPictureRect(QSize picture, QSize client, double* scale) {
  const double w = std::max(1, picture.width());
  const double h = std::max(1, picture.height());
  const double s = std::max(0.0001, std::min(client.height() / h, client.width() / w));
  if (scale) *scale = s;
  const double x = Round((client.width() - w * s) / 2);
  const double y = Round((client.height() - h * s) / 2);
  return {x, y, w * s, h * s};
}

TImagePreview::TImagePreview(QImage picture, bool png, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_picture(std::move(picture)), m_png(png) {
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(kMinSide, kMinSide);
  setWindowTitle(QString::fromStdString(Translate("image_preview_title", "Image Preview")));
  // The filter is application-wide, so it sees presses on every widget until the destructor
  // removes it.
  qApp->installEventFilter(this);
}

TImagePreview::~TImagePreview() {
  qApp->removeEventFilter(this);
}

TImagePreview* TImagePreview::ShowImageFile(const QString& path, QWidget* parent) {
  bool png = false;
  QImage picture = LoadPictureUpright(path, &png);
  return ShowImage(picture, png, parent);
}

TImagePreview* TImagePreview::ShowImageData(const QByteArray& data, QWidget* parent) {
  QBuffer buffer;
  buffer.setData(data);
  // The buffer must be open for reading before the image reader uses it.
  buffer.open(QIODevice::ReadOnly);
  bool png = false;
  QImage picture = LoadPictureUpright(buffer, &png);
  return ShowImage(picture, png, parent);
}

TImagePreview* TImagePreview::ShowImage(const QImage& image, bool png, QWidget* parent) {
  // Owned by the parent window while open, and by itself (WA_DeleteOnClose) once closed.
  auto* preview = new TImagePreview(image, png, parent);
  preview->SizeAndShow();
  return preview;
}

TImagePreview* TImagePreview::ShowEmbeddedImage(TMapWidget& widget, const QString& name) {
  QImage picture;
  if (widget.HasDocument()) {
    // With no document, or a surface that ImageFromSurface cannot convert, the picture stays null
    // and the preview shows as invalid.
    const IImageSurface surface = DocumentImageStore(&widget.Viewer().Document()).GetCachedSurface(name.toStdString());
    picture = ImageFromSurface(surface.get());
  }
  return ShowImage(picture, true, widget.window());
}

void TImagePreview::SizeAndShow() {
  // With no parent and no primary screen, a 1024x768 area is assumed.
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  if (!IsValid()) setWindowTitle(QStringLiteral("Error: Invalid Image"));
  const QSize client = PreviewClientSize(IsValid() ? m_picture.size() : QSize(), area.size());
  resize(client);
  // Centered on the screen's available area, not on the parent window.
  move(area.center() - QPoint(client.width() / 2, client.height() / 2));
  show();
}

QRectF TImagePreview::PictureRect() const {
  return PreviewPictureRect(m_picture.size(), size());
}

double TImagePreview::PictureScale() const {
  double s = 1;
  PreviewPictureRect(m_picture.size(), size(), &s);
  return s;
}

void TImagePreview::paintEvent(QPaintEvent*) {
  if (!IsValid()) return;
  QPainter painter(this);
  // PNG pictures get a gray background so that transparent parts stay visible.
  if (m_png) painter.fillRect(rect(), QColor(217, 217, 217));  // 0.85 gray
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(PictureRect(), m_picture);
}

void TImagePreview::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TImagePreview::mouseDoubleClickEvent(QMouseEvent* e) {
  // A left double-click toggles between maximized and normal.
  if (e->button() != Qt::LeftButton) return;
  if (isMaximized())
    showNormal();
  else
    showMaximized();
}

void TImagePreview::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // The base handler runs first; only activation changes matter after it.
  if (e->type() != QEvent::ActivationChange) return;
  // Losing the activation closes the preview, once it had it.
  if (isActiveWindow())
    m_wasActive = true;
  else if (m_wasActive)
    close();
}

bool TImagePreview::eventFilter(QObject* watched, QEvent* e) {
  // A click anywhere else in the program (the map, a panel) closes the preview, also where the
  // window system does not move the activation.
  if (e->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() != this && isVisible())
    close();
  // Returns false so the press still reaches the widget that was clicked.
  return false;
}

}  // namespace mv
