/*
 * Renders a reference sheet into one ARGB image: every stock icon, plus placeholder, link-icon and
 * glyph pictures. It can also save the sheet as a PNG file. Each picture becomes a cell with a
 * label, a display size taken from TIconPicture and a drawing callback. Cells are grouped into
 * titled sections and laid out ten to a row in 120-unit columns. The total height is summed first
 * with the same SectionHeight and RowHeight rules that the drawing loop follows, so the surface is
 * exactly as tall as the rows drawn into it.
 */
#include "images/icon_sheet.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/node_decorations.h"
#include "draw/cairo_png.h"
#include "draw/pango_objects.h"
#include "images/icon_pictures.h"
#include "images/picture_painting.h"
#include "images/stock_icons.h"
#include "images/surface_cache.h"

namespace mv {
namespace {

constexpr int kColumns = 10;
constexpr double kCellWidth = 120;
constexpr double kMargin = 12;
constexpr double kHeaderHeight = 30;
constexpr double kLabelHeight = 28;
// 2 x 12 + 10 x 120 = 1224 units wide.
constexpr double kSheetWidth = 2 * kMargin + kColumns * kCellWidth;

struct TSheetCell {
  std::string label;
  TFloatPoint size;                                        // display size in map units
  std::function<void(cairo_t*, double x, double y)> draw;  // draws at the box's top-left
};

struct TSheetSection {
  std::string title;
  std::vector<TSheetCell> cells;
};

// The picture and its size are captured by value, so the cell keeps its own TIconPicture after
// this function returns and draws it later.
TSheetCell StockIconCell(const std::string& name) {
  const TStockIcon icon(name);
  TIconPicture picture(icon);
  const TFloatPoint size = picture.GetSize();
  return {name, size, [picture, size](cairo_t* cr, double x, double y) {
            DrawImageSurface(cr, picture.GetSurface(), size.x, size.y, false, x, y);
          }};
}

TSheetSection StockSection(std::string title, const std::vector<std::string>& names) {
  TSheetSection section{std::move(title), {}};
  for (const auto& name : names) section.cells.push_back(StockIconCell(name));
  return section;
}

TSheetSection OtherPicturesSection() {
  TSheetSection section{"Placeholders, link icons and glyphs", {}};
  // This cell shows whatever RefreshStock picks for a name that no stock store finds.
  TSheetCell missing = StockIconCell("no_such_icon");
  missing.label = "unknown stock icon";
  section.cells.push_back(std::move(missing));

  // The links have no owner; each cell shows what TIconPicture picks for a link of that kind.
  TDiagramLink web(nullptr);
  web.Set(dlkWeb, "https://example.org");
  TDiagramLink map(nullptr);
  map.Set(dlkMap, "other.mvnx");
  TDiagramLink contact(nullptr);
  contact.Set(dlkEmailContact, "someone@example.org");
  for (const TDiagramLink* link : {&map, &web, &contact}) {
    const TIconPicture picture(*link);
    const TFloatPoint size = picture.GetSize();
    const TDiagramLinkKind kind = link->Kind();
    const std::string label = kind == dlkMap ? "map link" : kind == dlkWeb ? "web link" : "contact link";
    // The link is copied into the callback because these three links are locals that end before
    // the sheet is drawn.
    section.cells.push_back({label, size, [drawn = *link, picture](cairo_t* cr, double x, double y) {
                               DrawLinkIcon(cr, drawn, picture, {x, y, 0, 0}, RGBColor(0x42, 0x42, 0x42), false);
                             }});
  }
  section.cells.push_back(
      {"voice memo", {16, 16}, [](cairo_t* cr, double x, double y) { DrawVoiceMemoIcon(cr, x, y, false); }});
  section.cells.push_back({"date (calendar)", {16, 16}, [](cairo_t* cr, double x, double y) {
                             DrawDateIndicator(cr, nullptr, {x, y, 16, 16}, nullptr, 0, 1, {}, clBlack, false);
                           }});
  section.cells.push_back({"picture without picture", {32, 32}, [](cairo_t* cr, double x, double y) {
                             DrawMissingPicture(cr, {x, y, 32, 32});
                           }});
  // The picture is made inside the callback at draw time and drawn with the dimming flag set.
  section.cells.push_back({"dimmed unknown icon", missing.size, [](cairo_t* cr, double x, double y) {
                             const TStockIcon icon("no_such_icon");
                             const TIconPicture picture(icon);
                             DrawImageSurface(cr, picture.GetSurface(), picture.GetSize().x, picture.GetSize().y, true,
                                              x, y);
                           }});
  return section;
}

// A row covers up to kColumns cells from first; the last row may hold fewer. Example: a tallest
// icon of 48 gives 48 + 12 + 28 = 88.
double RowHeight(const std::vector<TSheetCell>& cells, size_t first) {
  double tallest = 0;
  for (size_t i = first; i < std::min(cells.size(), first + kColumns); ++i)
    tallest = std::max(tallest, cells[i].size.y);
  return tallest + 12 + kLabelHeight;
}

// Example: 25 cells make rows starting at 0, 10 and 20, so the height is 30 plus three row
// heights.
double SectionHeight(const TSheetSection& section) {
  double height = kHeaderHeight;
  for (size_t i = 0; i < section.cells.size(); i += kColumns) height += RowHeight(section.cells, i);
  return height;
}

void ShowText(cairo_t* cr, PangoLayout* layout, const char* font, const std::string& text, double x, double y,
              double width, PangoAlignment alignment) {
  // The font description is built from its string, such as "Sans Bold 10", on each call.
  IPangoFontDescription description(pango_font_description_from_string(font));
  pango_layout_set_font_description(layout, description.get());
  pango_layout_set_text(layout, text.c_str(), -1);
  // Pango takes the width in its own units; wrapping by character breaks long labels anywhere
  // inside the column.
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
  pango_layout_set_alignment(layout, alignment);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  // Clears the path that move_to left, so the next rectangle does not join it.
  cairo_new_path(cr);
}

}  // namespace

IImageSurface DrawStockIconSheet() {
  std::vector<TSheetSection> sections;
  // The sections are drawn in the order they are pushed: classic, flat 48, flat 96, then the other
  // pictures.
  sections.push_back(StockSection("Classic stock icons: 32 px pictures shown at 20 x 20 (digits drawn at start)",
                                  ClassicStockIcons().IconNames()));
  std::vector<std::string> flat48;
  std::vector<std::string> flat96;
  // Each flat base name gives two cells, one under each size prefix.
  for (auto base : FlatIconBaseNames()) {
    flat48.push_back(std::string(kFlatIcon48Prefix) + std::string(base));
    flat96.push_back(std::string(kFlatIcon96Prefix) + std::string(base));
  }
  sections.push_back(StockSection("Flat stock icons ic8_48_: 48 px pictures shown at 24 x 24", flat48));
  sections.push_back(StockSection("Flat stock icons ic8_96_: 96 px pictures shown at 48 x 48", flat96));
  sections.push_back(OtherPicturesSection());

  // The height must be known before the image surface is created, because the surface's size is
  // fixed.
  double height = 2 * kMargin;
  for (const auto& section : sections) height += SectionHeight(section);

  // The height is truncated to whole pixels.
  IImageSurface sheet = IImageSurface::Adopt(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kSheetWidth), static_cast<int>(height)));
  // Stops on a failed surface before any drawing is done.
  CheckCairoStatus(cairo_surface_status(sheet.get()));
  ICairoContext cr = ICairoContext::Adopt(cairo_create(sheet.get()));
  // Paints a white background, since a new ARGB32 surface starts out transparent.
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  IPangoLayout layout = CreateLayout(cr.get());

  double y = kMargin;
  for (const auto& section : sections) {
    cairo_set_source_rgb(cr.get(), 0.1, 0.1, 0.1);
    ShowText(cr.get(), layout.get(), "Sans Bold 10", section.title, kMargin, y + 6, kSheetWidth - 2 * kMargin,
             PANGO_ALIGN_LEFT);
    y += kHeaderHeight;
    for (size_t row = 0; row < section.cells.size(); row += kColumns) {
      const double rowHeight = RowHeight(section.cells, row);
      for (size_t i = row; i < std::min(section.cells.size(), row + kColumns); ++i) {
        const TSheetCell& cell = section.cells[i];
        // Each icon is centred in its column. Example: the third column with a 24-wide icon gives
        // cellX = 12 + 240 = 252 and x = 252 + 48 = 300.
        const double cellX = kMargin + static_cast<double>(i - row) * kCellWidth;
        const double x = cellX + (kCellWidth - cell.size.x) / 2;
        // The 6-unit gap above the icon and the label 4 units below it fit within the 12 +
        // kLabelHeight that RowHeight adds to the tallest icon.
        const double iconY = y + 6;
        // A light box of the display size shows the room the icon takes.
        cairo_rectangle(cr.get(), x, iconY, cell.size.x, cell.size.y);
        cairo_set_source_rgb(cr.get(), 0.9, 0.93, 0.97);
        cairo_fill(cr.get());
        cell.draw(cr.get(), x, iconY);
        cairo_set_source_rgb(cr.get(), 0.25, 0.25, 0.25);
        ShowText(cr.get(), layout.get(), "Sans 7", cell.label, cellX + 3, iconY + cell.size.y + 4, kCellWidth - 6,
                 PANGO_ALIGN_CENTER);
      }
      // Moves down by the same row height that the height sum used.
      y += rowHeight;
    }
  }
  // Flushes pending drawing, then checks the context for errors raised while drawing, before the
  // surface is handed out.
  cairo_surface_flush(sheet.get());
  CheckCairoStatus(cairo_status(cr.get()));
  return sheet;
}

// The sheet is drawn again on each call, then written as PNG.
void WriteStockIconSheet(const std::filesystem::path& path) {
  WriteToPngFile(DrawStockIconSheet().get(), path);
}

}  // namespace mv
