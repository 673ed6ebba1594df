/*
 * Gives elements their shared behaviour: a GUID made on first request, hit testing against bounds,
 * and composite elements that own attached pictures and texts in one ordered list. Contained
 * elements store only an offset from their owner, so they follow it when it moves. Each change to
 * an attached list or a free text goes through ChildChanged, which raises mcfElements on the map.
 * Free texts also set the map's free-text flag, so that the update step measures them again.
 */
#include "model/mind_map_element.h"

#include <algorithm>

#include "model/guid.h"
#include "model/mind_map.h"
#include "model/text_rules.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/text_style.h"

namespace mv {

// The GUID is made only on first request and then kept. The map records that GUIDs were handed
// out.
const std::string& TMindMapElement::GetGuid() {
  if (m_guid.empty()) {
    m_guid = NewElementGuid();
    if (m_map) m_map->SetGuidsHandedOut(true);
  }
  return m_guid;
}

// The edges count as inside: a point exactly on the right or bottom edge hits.
bool TMindMapElement::HitTest(TFloatPoint p) const {
  const TFloatRect r = GetBounds();
  return p.x >= r.left && p.x <= r.Right() && p.y >= r.top && p.y <= r.Bottom();
}

TCompositeElement::~TCompositeElement() = default;

// The picture is created with this composite as its owner. The change is raised only after the
// picture is in the list, so a listener already finds it there.
TMindMapImage& TCompositeElement::AddImage(std::string name, std::string thumbnail) {
  auto image = std::make_unique<TMindMapImage>(Map(), this);
  image->SetName(std::move(name));
  image->SetThumbnail(std::move(thumbnail));
  auto& ref = *image;
  m_attached.push_back(std::move(image));
  ChildChanged(ref);
  return ref;
}

TMindMapText& TCompositeElement::AddText(std::string text, TTextFormat format) {
  auto element = std::make_unique<TMindMapText>(Map(), this);
  element->SetText(text, format);
  auto& ref = *element;
  m_attached.push_back(std::move(element));
  ChildChanged(ref);
  return ref;
}

// A linear search by pointer; returns -1 when the element is not attached here.
int TCompositeElement::IndexOfAttached(const TContainedElement* element) const {
  for (size_t i = 0; i < m_attached.size(); ++i)
    if (m_attached[i].get() == element) return static_cast<int>(i);
  return -1;
}

// The index is clamped against the count before the erase. Example: with 3 attached, moving index
// 0 to 5 clamps to 2; after the erase the size is 2, so the insert at 2 puts the element at the
// end.
void TCompositeElement::MoveAttached(TContainedElement* element, int newIndex) {
  const int from = IndexOfAttached(element);
  if (from < 0) return;
  newIndex = std::clamp(newIndex, 0, AttachedCount() - 1);
  auto owned = std::move(m_attached[static_cast<size_t>(from)]);
  m_attached.erase(m_attached.begin() + from);
  m_attached.insert(m_attached.begin() + newIndex, std::move(owned));
  ChildChanged(*element);
}

// A move onto the same composite is ignored. The old owner is told of the detach before the owner
// pointer is changed, and the new owner raises the change.
void TCompositeElement::MoveAttachedTo(TContainedElement* element, TCompositeElement& target) {
  const int from = IndexOfAttached(element);
  if (from < 0 || &target == this) return;
  auto owned = std::move(m_attached[static_cast<size_t>(from)]);
  m_attached.erase(m_attached.begin() + from);
  ChildDetached(*element);
  owned->SetOwner(&target);
  target.m_attached.push_back(std::move(owned));
  target.ChildChanged(*element);
}

// The erase destroys the element, so the notification names this composite rather than the removed
// child.
void TCompositeElement::RemoveAttached(TContainedElement* element) {
  const int i = IndexOfAttached(element);
  if (i < 0) return;
  ChildDetached(*element);
  m_attached.erase(m_attached.begin() + i);
  ChildChanged(*this);
}

// One notification for the whole list. An empty list raises none.
void TCompositeElement::RemoveAllAttached() {
  if (m_attached.empty()) return;
  m_attached.clear();
  ChildChanged(*this);
}

// Attached elements with zero width and height are left out, so they do not stretch the union
// towards their position.
TFloatRect TCompositeElement::UnionWithAttached(TFloatRect rect) const {
  for (const auto& e : m_attached) {
    const TFloatRect b = e->GetBounds();
    if (b.width > 0 || b.height > 0) rect = UnionRect(rect, b);
  }
  return rect;
}

// Searches from the last attached element to the first, so a later element wins where two overlap.
// The excepted element and any invisible one are passed over.
TContainedElement* TCompositeElement::HitAttached(TFloatPoint p, const TContainedElement* except) const {
  for (auto it = m_attached.rbegin(); it != m_attached.rend(); ++it)
    if (it->get() != except && (*it)->IsVisible() && (*it)->HitTest(p)) return it->get();
  return nullptr;
}

void TCompositeElement::ChildChanged(TMindMapElement& /*child*/) {
  if (Map()) Map()->Changed(mcfElements);
}

void TCompositeElement::ImageChanged(const std::string& /*name*/, bool /*removed*/) {
  // Attached pictures look their surfaces up by name when drawn; the change only needs a repaint.
  if (Map()) Map()->Changed(mcfElements);
}

// Example: owner at (10,5) with offset (2,4) gives (12,9). Without an owner the offset is the
// absolute position.
TFloatPoint TContainedElement::GetPosition() const {
  const TFloatPoint o = m_owner ? m_owner->GetPosition() : TFloatPoint{};
  return {o.x + m_offset.x, o.y + m_offset.y};
}

// The inverse of GetPosition: it stores the point minus the owner's current position.
void TContainedElement::SetPosition(TFloatPoint p) {
  const TFloatPoint o = m_owner ? m_owner->GetPosition() : TFloatPoint{};
  m_offset = {p.x - o.x, p.y - o.y};
}

bool TContainedElement::IsVisible() const {
  return m_owner == nullptr || m_owner->IsVisible();
}

// Only attached elements with the same IsNestedSequence value count as siblings; those of the
// other kind are skipped.
TContainedElement* TContainedElement::NextSibling() const {
  if (!m_owner) return nullptr;
  for (int i = m_owner->IndexOfAttached(this) + 1; i < m_owner->AttachedCount(); ++i) {
    auto& e = m_owner->AttachedElements(i);
    if (e.IsNestedSequence() == IsNestedSequence()) return &e;
  }
  return nullptr;
}

TContainedElement* TContainedElement::PreviousSibling() const {
  if (!m_owner) return nullptr;
  for (int i = m_owner->IndexOfAttached(this) - 1; i >= 0; --i) {
    auto& e = m_owner->AttachedElements(i);
    if (e.IsNestedSequence() == IsNestedSequence()) return &e;
  }
  return nullptr;
}

// The style's parent is the document's text style. Each style change marks the text for measuring,
// flags free texts on the map and notifies the owner.
TMindMapText::TMindMapText(TMindMap* map, TCompositeElement* owner)
    : TContainedElement(map, owner), m_style(std::make_unique<TTextStyle>(map ? &map->Style().TextStyle() : nullptr)) {
  m_style->OnChange = [this](TElementStyle&) {
    m_layoutState.ChangePending = true;
    if (Map()) Map()->SetFreeTextsChanged(true);
    if (Owner()) Owner()->ChildChanged(*this);
  };
  if (map) map->SetFreeTextsChanged(true);
}

TMindMapText::~TMindMapText() = default;

// The comparison is made after normalization, so input that normalizes to the current text, in the
// same format, changes nothing and raises no notification.
void TMindMapText::SetText(std::string_view text, TTextFormat format) {
  std::string normalized = NormalizeModelText(text);
  if (normalized == m_text && format == m_textFormat) return;
  m_text = std::move(normalized);
  m_textFormat = format;
  m_layoutState.ChangePending = true;
  if (Map()) Map()->SetFreeTextsChanged(true);
  if (Owner()) Owner()->ChildChanged(*this);
}

void TMindMapText::ResetStyle() {
  m_style->Reset();
}

// The bounds are centred on the position. Example: a 40×10 picture at (50,20) spans from left 30
// and top 15.
TFloatRect TMindMapImage::GetBounds() const {
  const TFloatPoint p = GetPosition();
  return {p.x - m_width / 2, p.y - m_height / 2, m_width, m_height};
}

// The name and the thumbnail are each added only when not empty.
void TMindMapImage::CollectImageNames(std::vector<std::string>& names) const {
  if (!m_name.empty()) names.push_back(m_name);
  if (!m_thumbnail.empty()) names.push_back(m_thumbnail);
}

}  // namespace mv
