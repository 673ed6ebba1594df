/*
 * Builds the viewer's hover hints. HoverInfo takes the element under the pointer and the hit zone,
 * and picks a cursor and a hint made of a translated title and a body. Bodies come from a topic's
 * own layout settings and note, a link target or a voice memo reference. Long text goes through
 * ShortenHintText, which caps the number of lines, the characters per line and the total
 * characters, counting code points, and marks each cut with "[…]". ViewerHint escapes newlines
 * before MakeHint gets the title and body, and the title functions map enum values to translated
 * names, giving an empty string for any value they do not list.
 */
#include "viewer/viewer_hints.h"

#include <vector>

#include "model/layout_options.h"
#include "model/mind_map_element.h"
#include "model/mind_map_node.h"
#include "text/core/text_formats.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

// Limits count code points, not bytes. The total is checked before a line is added, so it can
// overrun: with lines of 100 code points, six lines make 600 and the seventh is cut.
constexpr std::size_t kMaxHintLines = 10;
constexpr std::size_t kMaxHintChars = 512;
constexpr std::size_t kMaxLineChars = 128;
constexpr std::string_view kCutMark = "[\xE2\x80\xA6]";  // "[…]"

// UTF-8 continuation bytes have the form 10xxxxxx. Counting the other bytes counts code points in
// well-formed UTF-8.
bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// The byte length of the first `count` code points.
std::size_t PrefixBytes(std::string_view s, std::size_t count) {
  // Each step takes one lead byte and the continuation bytes after it, so a cut never splits a
  // character. For "é" (two bytes) and a count of 1 the result is 2, and a count beyond the string
  // gives its full size.
  std::size_t i = 0;
  while (i < s.size() && count > 0) {
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
    --count;
  }
  return i;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// CR, LF and CRLF each end a line, and CRLF counts once. Text ending in a line break yields an
// empty last line, and empty text yields one empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::string ShortenHintText(std::string_view text) {
  // Trimming first means trailing blank lines are neither kept nor counted as dropped, so they add
  // no cut mark.
  const std::vector<std::string_view> lines = SplitLines(TrimRight(text));
  std::string out;
  std::size_t total = 0;
  std::size_t kept = 0;
  for (std::string_view line : lines) {
    if (kept == kMaxHintLines || total > kMaxHintChars) break;
    const std::size_t length = CodePoints(line);
    total += length;
    if (kept > 0) out += '\n';
    // A line over 128 code points keeps its first 128, then a space and the cut mark, but its full
    // length still counts toward the total.
    if (length > kMaxLineChars) {
      out += line.substr(0, PrefixBytes(line, kMaxLineChars));
      out += ' ';
      out += kCutMark;
    } else {
      out += line;
    }
    ++kept;
  }
  // When lines were dropped by either limit, the cut mark goes on a line of its own.
  if (kept < lines.size()) {
    out += '\n';
    out += kCutMark;
  }
  out.resize(TrimRight(out).size());
  return out;
}

// Only LF becomes the two characters backslash and N; CR bytes pass through unchanged.
std::string ViewerHint(std::string_view title, std::string_view text) {
  std::string body;
  body.reserve(text.size());
  for (char c : text) {
    if (c == '\n')
      body += "\\N";
    else
      body += c;
  }
  return MakeHint(title, body);
}

// A link counts as valid when its target has anything other than trailing whitespace.
bool IsValidLink(const TDiagramLink& link) {
  return !TrimRight(link.Target()).empty();
}

std::string LayoutModeTitle(int mode) {
  switch (mode) {
    case lmParent:
      return Translate("layout_parent_defined_layout", "From Parent");
    case lmFree:
      return Translate("layout_free_form_layout", "Free Form Layout");
    case lmStrictHorizontal:
      return Translate("layout_horizontal_layout", "Horizontal Layout");
    case lmStrictVertical:
      return Translate("layout_vertical_layout", "Vertical Layout");
    case lmList:
      return Translate("layout_list_layout", "List Layout");
    case lmTopDown:
      return Translate("layout_top_down_layout", "Top Down Layout");
    case lmHLinear:
      return Translate("layout_horizontal_linear_layout", "Linear Layout");
    case lmRadial:
      return Translate("layout_radial_layout", "Radial Layout");
    case lmMatrix:
      return Translate("layout_matrix_layout", "Matrix Layout");
    default:
      return {};
  }
}

std::string LayoutDirectionTitle(int direction) {
  switch (direction) {
    case ldAuto:
      return Translate("layout_direction_automatic", "Automatic");
    case ldAutoCW:
      return Translate("layout_direction_automatic_clockwise", "Automatic Clockwise");
    case ldRight:
      return Translate("layout_direction_right", "Right");
    case ldLeft:
      return Translate("layout_direction_left", "Left");
    case ldBottom:
      return Translate("layout_direction_bottom", "Bottom");
    case ldTop:
      return Translate("layout_direction_top", "Top");
    case ldManual:
      return Translate("layout_direction_manual", "Manually position branches");
    case ldAlternating:
      return Translate("layout_direction_alternating", "Alternating");
    case ldAlternatingCompact:
      return Translate("layout_direction_alternating_compact", "Alternating - Compact");
    case ldEqualAngles:
      return Translate("layout_direction_equal_angles", "Equal angles");
    default:
      return {};
  }
}

std::string BranchOrderTitle(int order) {
  switch (order) {
    case boDefault:
      return Translate("default_button_title", "Default");
    case boLeftToRight:
      return Translate("layout_direction_left_to_right", "Left to Right");
    case boRightToLeft:
      return Translate("layout_direction_right_to_left", "Right to Left");
    case boAuto:
      return Translate("layout_direction_automatic", "Automatic");
    case boCompact:
      return Translate("layout_direction_compact", "Compact");
    default:
      return {};
  }
}

std::string TopicHintText(const TMindMapNode& topic) {
  std::string text;
  // Only a topic with a mode of its own gets a layout line. The branch order is shown only when it
  // differs from the default flow of that mode.
  if (topic.LayoutMode() != lmParent) {
    const TLayoutOptions& own = *topic.LayoutOptions();
    text = Translate("layout_mode_title", "Layout mode");
    text += ": ";
    text += LayoutModeTitle(own.mode);
    text += " - ";
    text += LayoutDirectionTitle(own.direction);
    if (own.flow != DefaultLayoutOptions(own.mode).flow) {
      text += " - ";
      text += BranchOrderTitle(own.flow);
    }
    text += '\n';
  }
  if (topic.HasNote()) {
    const std::string note = NotePlainText(topic.Note(), topic.NoteFormat());
    text += ShortenHintText(note);
  }
  // Drops the line break after the layout line when no note follows, and any trailing blanks of
  // the note.
  text.resize(TrimRight(text).size());
  return text;
}

namespace {

std::string LinkHint(const TDiagramLink& link) {
  // The target is shortened the same way as note text, so a long or multi-line target is capped
  // too.
  const std::string target = ShortenHintText(link.Target());
  const std::string navigate = Translate("hyperlink_navigate_to_linked_document", "Navigate");
  // An invalid link gets the error title, with the target under the error text.
  if (!IsValidLink(link))
    return ViewerHint(Translate("editor_link_error_dialog_title", "Cannot navigate"),
                      TrimRight(Translate("editor_linked_invalid_doc_link", "Invalid Document Link") + "\n" + target));
  std::string text;
  switch (link.Kind()) {
    case dlkMap:
      text = Translate("hyperlink_navigate_to_mindmap", "Navigate to MindMap");
      break;
    case dlkWeb:
    case dlkCloudDocument:
      text = Translate("hyperlink_navigate_to_linked_document_hint", "Navigate to the linked document");
      break;
    case dlkPhoneContact:
      text = Translate("hyperlink_navigate_to_phone_contact", "Navigate to Phone Contact");
      break;
    case dlkEmailContact:
      text = Translate("hyperlink_navigate_to_email_contact", "Navigate to Email Contact");
      break;
    default:
      // Links carry no display text of their own, so the target stands for it.
      text = Translate("hyperlink_navigate_to_mindmap", "Navigate to MindMap");
      break;
  }
  return ViewerHint(navigate, text + "\n" + target);
}

std::string VoiceMemoHint(const std::string& memo) {
  std::string_view reference = memo;
  if (const auto pos = reference.find("://"); pos != std::string_view::npos) {
    std::string scheme(reference.substr(0, pos));
    // Adding 32 lower-cases the ASCII letters A to Z; other bytes are left alone.
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (scheme == "cloud") reference.remove_prefix(pos + 3);
  }
  return ViewerHint(Translate("voice_memo", "Voice Memo"),
                    Translate("voice_memo_play_back_hint", "Play back Voice Memo") + "\n" + ShortenHintText(reference));
}

}  // namespace

THoverInfo HoverInfo(const TMindMapElement* element, THitZone zone) {
  // A null element gives an empty result, as does any element kind not listed below.
  if (element == nullptr) return {};
  switch (element->ElementKind()) {
    case TElementKind::Topic: {
      const auto& topic = static_cast<const TMindMapNode&>(*element);
      // The link and voice memo zones give a hand cursor only when the topic has that item.
      // Otherwise the topic falls back to the arrow and its layout and note hint.
      if (zone == hzLink && topic.Link()) return {TViewerCursor::Hand, LinkHint(*topic.Link())};
      if (zone == hzVoiceMemo && !topic.VoiceMemo().empty())
        return {TViewerCursor::Hand, VoiceMemoHint(topic.VoiceMemo())};
      return {TViewerCursor::Arrow, ViewerHint(Translate("mindmap_topic", "Topic"), TopicHintText(topic))};
    }
    case TElementKind::Picture:
      return {TViewerCursor::Arrow, ViewerHint(Translate("editor_menu_share_image_condensed", "Image"),
                                               Translate("double_click_to_open_image", "Double click to open image"))};
    case TElementKind::FreeText:
      // Labels, cross links, hierarchical relations and group borders get only a title, with an
      // empty body.
      return {TViewerCursor::Arrow, ViewerHint(Translate("label_dialog_title", "Label"), "")};
    case TElementKind::CrossLink:
      return {TViewerCursor::Arrow, ViewerHint(Translate("mindmap_crosslink", "Cross Link"), "")};
    case TElementKind::ParentRelation:
      return {TViewerCursor::Arrow,
              ViewerHint(Translate("mindmap_hierarchical_relation", "Hierarchical Relation"), "")};
    case TElementKind::GroupBorder:
      return {TViewerCursor::Arrow, ViewerHint(Translate("mindmap_group_border", "Group Border"), "")};
    default:
      return {};
  }
}

}  // namespace mv
