#pragma once
// The copy commands: the whole map or the selected branches (the selected topics without a
// selected ancestor, each with all its descendants) on the clipboard as a picture or as outline
// text. Each answers the error text for the program's error message box, or empty when the
// clipboard got the result; after an error the clipboard is unchanged.
#include <QImage>
#include <QString>

#include "painter/map_picture.h"

namespace mv {

class TMapWidget;
class TMindMap;

// The picture of "Copy as Image": the content grown by 30 map units on every side at one pixel
// per map unit, whatever the view's zoom, filled with the map's background. A map too large for
// one picture is drawn smaller (geometry tells the scale used). Raises EOWToolsException
// "No topics selected" for a branch copy without selected topics, and the painter's errors.
QImage MapClipboardImage(TMindMap& map, bool branchOnly, TPictureGeometry* geometry = nullptr);
// The outline text of "Copy as Outline": tab-indented lines ending in CR LF. Raises
// EOWToolsException "No topics selected" for a branch copy without selected topics.
QString MapClipboardText(TMindMap& map, bool branchOnly);

// The commands on the map widget's document: the widget's current mouse operation is cancelled
// first. geometry, when given, receives the picture's geometry (Reduced: drawn smaller than one
// pixel per map unit because the map is too large for one picture).
QString CopyAsImage(TMapWidget& widget, bool branchOnly, TPictureGeometry* geometry = nullptr);
QString CopyAsOutline(TMapWidget& widget);
QString CopyBranchAsOutline(TMapWidget& widget);

}  // namespace mv
