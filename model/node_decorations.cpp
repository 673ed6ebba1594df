/*
 * Holds the out-of-line parts of topic decorations: how a custom icon gives its picture name, the
 * default and bounds of an embedded picture's scale, and how a link keeps only the fields its kind
 * uses. Set passes targets of both cloud kinds through NormalizeCloudPath before storing them.
 */
#include "model/node_decorations.h"

#include <algorithm>
#include <cctype>

namespace mv {

std::string TCustomIcon::ImageName() const {
  const std::string& n = Name();
  // "#photo" gives "photo"; a name without the leading '#' is returned whole.
  return (!n.empty() && n.front() == '#') ? n.substr(1) : n;
}

TEmbeddedImage::TEmbeddedImage(std::string name, TMindMapNode* owner) : TCustomIcon(std::move(name), owner) {
  // The qualified call sets the default directly, without going through the clamping override.
  TCustomIcon::SetScale(kDefaultScale);
}

void TEmbeddedImage::SetScale(double scale) {
  // 20 becomes 15 and 0.1 becomes 0.5.
  TCustomIcon::SetScale(std::clamp(scale, 0.5, 15.0));
}

void TDiagramLink::Set(TDiagramLinkKind kind, std::string target, std::string native, std::string element,
                       std::string bookmark, std::string thumbnail) {
  m_kind = kind;
  // m_kind is assigned first because IsContact below reads it to decide whether the thumbnail is
  // kept.
  const bool cloud = kind == dlkCloudMap || kind == dlkCloudDocument;
  m_target = cloud ? NormalizeCloudPath(target) : std::move(target);
  m_native = cloud ? std::move(native) : std::string();
  m_element = (kind == dlkMap || kind == dlkCloudMap) ? std::move(element) : std::string();
  m_bookmark = cloud ? std::move(bookmark) : std::string();
  m_thumbnail = IsContact() ? std::move(thumbnail) : std::string();
}

std::string TDiagramLink::IconName() const {
  // A thumbnail "abc" gives "#abc", the name form of a custom icon showing a document picture.
  if (IsContact()) return m_thumbnail.empty() ? "ic8_96_id_card" : "#" + m_thumbnail;
  return "link_png";
}

std::string NormalizeCloudPath(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  const bool hasDrive = p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
  // "docs\a" becomes "/docs/a"; "C:\a" becomes "C:/a" with no slash added; an empty path stays
  // empty.
  if (!p.empty() && p[0] != '/' && p[0] != '.' && !hasDrive) p.insert(p.begin(), '/');
  return p;
}

}  // namespace mv
