/*
 * Wraps pango's creating call in a counted reference and hands an owned attribute over to a list.
 */
#include "draw/pango_objects.h"

namespace mv {

IPangoLayout CreateLayout(cairo_t* cr) {
  return IPangoLayout::Adopt(pango_cairo_create_layout(cr));
}

void InsertAttribute(PangoAttrList* list, IPangoAttribute attribute) {
  pango_attr_list_insert(list, attribute.release());
}

}  // namespace mv
