#pragma once
// Walking the elements of a native document, shared by reading and pasting.
#include <string_view>

#include "xml/xml_element.h"

namespace mv {

// The first child element of this name (names without regard to case), or nullptr.
inline const TXMLElement* Child(const TXMLElement& parent, std::string_view name) {
  return parent.ChildElement(name);
}

// Calls visit(element) for every child element of this name, in document order.
template <typename F>
void ForEachElement(const TXMLElement* parent, std::string_view name, F&& visit) {
  if (!parent) return;
  for (const TXMLElement* child : parent->ChildNodes())
    if (child->IsElement(name)) visit(*child);
}

}  // namespace mv
