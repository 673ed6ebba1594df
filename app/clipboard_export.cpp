/*
 * Puts the map, or only its selected branches, on the clipboard as a rendered picture or as plain
 * outline text. The widget-level commands first check that there is a document, then cancel the
 * widget's current operation. Next they build the result and only then set the clipboard. Any
 * std::exception becomes the returned error text, and an empty string means success.
 */
#include "app/clipboard_export.h"

#include <QClipboard>
#include <QGuiApplication>
#include <exception>

#include "app/cairo_image.h"
#include "app/map_widget.h"
#include "base/exceptions.h"
#include "formats/importers/plain_text_exporter.h"
#include "model/mind_map.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

const char* const kNoTopicsSelected = "No topics selected";

QString NoDocument() {
  return QString::fromStdString(Translate("editor_no_mindmap_selected", "No Mind Map selected"));
}

}  // namespace

// Renders with default TPictureLimits and converts the cairo surface into a QImage copy.
QImage MapClipboardImage(TMindMap& map, bool branchOnly, TPictureGeometry* geometry) {
  return ImageFromSurface(RenderToBitmap(map, branchOnly, TPictureLimits{}, geometry).get());
}

QString MapClipboardText(TMindMap& map, bool branchOnly) {
  // Checked before the exporter is made, so a branch copy with nothing selected fails early with
  // this fixed text.
  if (branchOnly && map.SelectedRootTopics().empty()) throw EOWToolsException(kNoTopicsSelected);
  TPlainTextExporter exporter(map);
  return QString::fromStdString(exporter.WriteText(branchOnly));
}

QString CopyAsImage(TMapWidget& widget, bool branchOnly, TPictureGeometry* geometry) {
  if (!widget.HasDocument()) return NoDocument();
  // The running mouse operation is cancelled before the document is read for export.
  widget.Viewer().CancelOperation();
  try {
    const QImage picture = MapClipboardImage(widget.Viewer().Document(), branchOnly, geometry);
    // Reached only after rendering succeeded, so a throw leaves the clipboard as it was.
    QGuiApplication::clipboard()->setImage(picture);
  } catch (const std::exception& e) {
    // Only exceptions derived from std::exception are turned into error text.
    return QString::fromUtf8(e.what());
  }
  return {};
}

namespace {

QString CopyOutline(TMapWidget& widget, bool branchOnly) {
  if (!widget.HasDocument()) return NoDocument();
  widget.Viewer().CancelOperation();
  try {
    // The clipboard is set only if the text was produced without throwing.
    QGuiApplication::clipboard()->setText(MapClipboardText(widget.Viewer().Document(), branchOnly));
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

}  // namespace

QString CopyAsOutline(TMapWidget& widget) {
  return CopyOutline(widget, false);
}

QString CopyBranchAsOutline(TMapWidget& widget) {
  return CopyOutline(widget, true);
}

}  // namespace mv
