/*
 * Wraps the text of topics and free texts, measuring each one with the measurer for its role and
 * font. WrapElement builds the wrap input from the display text's extent and writes the result
 * back only when the wrapper returns text. ApplyWrapWidth wraps a topic to a given width, and
 * DefaultWordWrap forces a wrap on every selected topic and free text inside one update. The
 * register functions install ApplyWrapWidth as the map service, bound either to a given manager or
 * to StyleManager().
 */
#include "layout/wrap/element_word_wrap.h"

#include "model/map_services.h"
#include "model/mind_map.h"
#include "layout/wrap/element_text_metrics.h"
#include "text/core/text_wrapper.h"

namespace mv {
namespace {

// The wrap input of an element whose stored text is `text` and display text `display`.
template <typename Apply>
bool WrapElement(TRoleTextMeasurer& measurer, std::string_view text, std::string_view display, Apply&& apply,
                 bool force) {
  const TTextExtent extent = MeasureTextExtent(measurer, display);
  TAutoWrapInput input;
  input.text = text;
  input.textExtentWidth = extent.width;
  input.textExtentHeight = extent.height;
  input.lineHeight = measurer.LineHeight();
  input.measurer = &measurer;
  // An empty optional means nothing changes. The element's text is left as it is and false is
  // returned.
  std::optional<std::string> wrapped = AutoWordWrapText(input, force);
  if (!wrapped) return false;
  apply(*wrapped);
  return true;
}

}  // namespace

bool AutoWordWrap(TStyleManager& manager, TMindMapNode& topic, bool force) {
  auto measurer = TopicMeasurer(manager, topic);
  // The stored text is what gets wrapped, but its extent comes from the plain display text.
  // SetText keeps the topic's existing text format.
  return WrapElement(
      *measurer, topic.Text(), topic.PlainText(), [&](const std::string& t) { topic.SetText(t, topic.TextFormat()); },
      force);
}

bool AutoWordWrap(TStyleManager& manager, TMindMapText& text, bool force) {
  auto measurer = FreeTextMeasurer(manager, text);
  // Free texts are drawn from their stored text; measuring that keeps both sides consistent.
  return WrapElement(
      *measurer, text.Text(), text.Text(), [&](const std::string& t) { text.SetText(t, text.TextFormat()); }, force);
}

void ApplyWrapWidth(TStyleManager& manager, TMindMapNode& topic, int width) {
  auto measurer = TopicMeasurer(manager, topic);
  const TTextExtent extent = MeasureTextExtent(*measurer, topic.PlainText());
  std::optional<std::string> wrapped =
      WrapTextToWidth(topic.Text(), measurer.get(), measurer->LineHeight(), extent.width, width, false);
  if (wrapped) topic.SetText(*wrapped, topic.TextFormat());
}

void DefaultWordWrap(TStyleManager& manager, TMindMap& map) {
  constexpr std::uint32_t kMask =
      (1u << static_cast<int>(TElementKind::Topic)) | (1u << static_cast<int>(TElementKind::FreeText));
  const std::vector<TMindMapElement*> elements = map.SelectedOfKinds(kMask);
  if (elements.empty()) return;
  if (map.Editor()) map.Editor()->EndInPlaceOperation();
  map.RunInUpdate([&] {
    for (TMindMapElement* e : elements) {
      if (auto* topic = dynamic_cast<TMindMapNode*>(e))
        AutoWordWrap(manager, *topic, true);
      else if (auto* text = dynamic_cast<TMindMapText*>(e))
        AutoWordWrap(manager, *text, true);
    }
  });
}

void RegisterWordWrapServices(TStyleManager& manager) {
  // The lambda holds a reference to manager, so the manager must outlive the registered service.
  MapServices().applyWrapWidth = [&manager](TMindMapNode& topic, int width) { ApplyWrapWidth(manager, topic, width); };
}

void RegisterWordWrapServices() {
  MapServices().applyWrapWidth = [](TMindMapNode& topic, int width) { ApplyWrapWidth(StyleManager(), topic, width); };
}

}  // namespace mv
