/*
 * Turns a "#name" value of the map style's background pattern into a custom pattern drawn from the
 * document's own picture store, and tells which picture a pattern came from or still waits for.
 * Both functions accept only values of two or more characters that start with '#', and drop the
 * '#' to get the picture name.
 */
#include "images/document_pattern.h"

#include <memory>

#include "base/exceptions.h"
#include "model/mind_map.h"
#include "images/image_store.h"
#include "styles/patterns/pattern_manager.h"
#include "styles/elements/mind_map_style.h"

namespace mv {

void AdoptDocumentPattern(TMindMap& map) {
  TMindMapStyle& style = map.Style();
  const std::string wanted = style.WantedCustomPattern();
  if (wanted.size() < 2 || wanted.front() != '#') return;
  IImageSurface bitmap;
  try {
    // Errors raised while drawing end the attempt quietly, just as a missing picture does.
    if (!DocumentImageStore(&map).DrawToBitmap(wanted.substr(1), bitmap) || !bitmap) return;
  } catch (const EOWToolsException&) {
    return;
  }
  // The pattern's bitmap is the drawn copy; the name is the whole value, as documents write it.
  style.AdoptCustomPattern(std::make_unique<TCustomPattern>(wanted, TPatternBitmap(cairo_surface_reference(bitmap.get()))));
}

std::string DocumentPatternPicture(const TMindMap& map) {
  const TMindMapStyle& style = map.Style();
  std::string_view name = style.WantedCustomPattern();
  if (name.empty()) {
    // Without a wanted value, the base style's custom pattern is asked, so an adopted pattern
    // still reports its picture.
    const TBackgroundPattern* pattern = style.TMindMapStyleBase::GetBackgroundPattern();
    if (pattern == nullptr || !pattern->IsCustom()) return {};
    name = pattern->Name();
  }
  if (name.size() < 2 || name.front() != '#') return {};
  return std::string(name.substr(1));
}

}  // namespace mv
