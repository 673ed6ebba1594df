#pragma once
// The cursor and hint the viewer shows for what is under the mouse. Hints have the form
// "@title|text" with every line break of the text written as the two characters \N.
#include <string>
#include <string_view>

#include "layout/topic_measurement.h"
#include "viewer/viewer_input.h"

namespace mv {

class TMindMapElement;
class TMindMapNode;
class TDiagramLink;

// Link targets and notes as a hint shows them: at most 10 lines, and no line after the one at
// which the running count of characters first exceeds 512, with a last line "[…]" when anything
// was cut; a line longer than 128 characters is cut to 128 followed by " […]"; trailing white
// space goes. Lines end at CR, LF or CR LF; characters are counted as code points.
std::string ShortenHintText(std::string_view text);

// "@title|text", the text's line breaks written as \N.
std::string ViewerHint(std::string_view title, std::string_view text);

// Whether a link can be followed at all: it names a target.
bool IsValidLink(const TDiagramLink& link);

// The names of layout modes, directions and branch orders (the values of the model's enums).
std::string LayoutModeTitle(int mode);
std::string LayoutDirectionTitle(int direction);
std::string BranchOrderTitle(int order);

struct THoverInfo {
  TViewerCursor cursor = TViewerCursor::Default;
  std::string hint;  // empty: no hint
  friend bool operator==(const THoverInfo&, const THoverInfo&) = default;
};

// For a topic, the zone under the mouse (as the viewer counts it); ignored for other elements.
// No element gives the default cursor and no hint.
THoverInfo HoverInfo(const TMindMapElement* element, THitZone zone);

// The text of a topic's hint: its layout line when it has a layout mode of its own, then its
// note as plain text, shortened.
std::string TopicHintText(const TMindMapNode& topic);

}  // namespace mv
