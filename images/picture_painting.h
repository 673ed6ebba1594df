#pragma once
// How the painter draws pictures and the small glyphs of topics: pictures scaled into a target
// rectangle, clip paths of the clip shapes, embedded and free pictures, the link glyphs, the
// voice-memo icon and the date indicator. Colors come in resolved (already dimmed where the
// element is dimmed); `dimmed` alone makes pictures paint at a quarter opacity, and
// `fastFilter` (scrolling, thumbnails) trades picture quality for speed.
#include <pango/pangocairo.h>

#include <string_view>

#include "base/types.h"
#include "model/model_enums.h"
#include "draw/cairo_objects.h"

namespace mv {

class TDiagramLink;
class TIconPicture;
struct TFreePictureFit;

inline constexpr double kDimmedPictureAlpha = 0.25;
inline constexpr TColor kPictureFrameColor = RGBColor(0x59, 0x59, 0x59);

// The rounded rectangle path of the painter, built clockwise from (x, y + r) as a sub-path; the
// radius is kept within half the shorter side.
void AddRoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r);

// Adds the path of the clip shape on the rectangle; false (nothing added) for clsNone.
bool AddClipPath(cairo_t* cr, TClipShape clip, const TFloatRect& r);

// Draws the picture with its top-left at (x, y): as it is when its pixel size equals width x
// height, else scaled by the factor that fits it into width x height. Nothing for a surface that
// is not valid or a target without area.
void DrawImageSurface(cairo_t* cr, const IImageSurface& surface, double width, double height, bool dimmed, double x,
                      double y, bool fastFilter = false);

// A topic's embedded picture in its rectangle from the layout, cut to its clip shape.
void DrawEmbeddedPicture(cairo_t* cr, const TIconPicture& picture, TClipShape clip, const TFloatRect& rect, bool dimmed,
                         bool fastFilter = false);

// A free picture in its bounds: the picture cut to its clip shape, or the placeholder (white box,
// gray border, red cross) when it has no picture.
void DrawFreePicture(cairo_t* cr, const TFreePictureFit& fit, TClipShape clip, const TFloatRect& bounds, bool dimmed,
                     bool fastFilter = false);
void DrawMissingPicture(cairo_t* cr, const TFloatRect& bounds);
// The frame of a selected free picture (interactive mode).
void DrawPictureSelectionFrame(cairo_t* cr, const TFloatRect& bounds, bool severalSelected);

// The glyph of map links (three linked boxes) and of web links (a box with an arrow out of it).
void DrawMapGlyph(cairo_t* cr, const TFloatRect& q, TColor color);
void DrawWebGlyph(cairo_t* cr, const TFloatRect& q, TColor color);
// A topic's link icon in its link rectangle: the map glyph for map links, the web glyph for web
// addresses and cloud documents, the contact's picture for contacts.
void DrawLinkIcon(cairo_t* cr, const TDiagramLink& link, const TIconPicture& icon, const TFloatRect& linkRect,
                  TColor glyphColor, bool dimmed, bool fastFilter = false);

// The voice-memo icon at 16 x 16 with its top-left at (x, y).
void DrawVoiceMemoIcon(cairo_t* cr, double x, double y, bool dimmed, bool fastFilter = false);

// The date indicator in its rectangle: the calendar picture in a square of the rectangle's height
// at the left, and the date text centred in the rest when labelFontSize x painterScale >= 1.
// The text is laid out on the painter's layout (no wrapping) with the label font.
void DrawDateIndicator(cairo_t* cr, PangoLayout* layout, const TFloatRect& rect, const PangoFontDescription* labelFont,
                       double labelFontSize, double painterScale, std::string_view dateText, TColor textColor,
                       bool dimmed, bool fastFilter = false);

}  // namespace mv
