#pragma once
// Ownership of pango handles. Layouts and contexts are GObjects; font descriptions and single
// attributes have one owner; attribute lists are reference counted.
#include <pango/pangocairo.h>

#include <memory>

#include "draw/glib_objects.h"

namespace mv {

using IPangoLayout = TGObjectRef<PangoLayout>;
using IPangoContext = TGObjectRef<PangoContext>;

struct TPangoFontDescriptionFree {
  void operator()(PangoFontDescription* description) const noexcept { pango_font_description_free(description); }
};
using IPangoFontDescription = std::unique_ptr<PangoFontDescription, TPangoFontDescriptionFree>;

struct TPangoAttrListTraits {
  static void Ref(PangoAttrList* list) noexcept { pango_attr_list_ref(list); }
  static void Unref(PangoAttrList* list) noexcept { pango_attr_list_unref(list); }
};
using IPangoAttrList = TCountedRef<PangoAttrList, TPangoAttrListTraits>;

// An attribute not yet in a list (pango_attr_underline_new, pango_attr_strikethrough_new; they
// cover the whole text).
struct TPangoAttributeDestroy {
  void operator()(PangoAttribute* attribute) const noexcept { pango_attribute_destroy(attribute); }
};
using IPangoAttribute = std::unique_ptr<PangoAttribute, TPangoAttributeDestroy>;

// pango_cairo_create_layout: a layout bound to the context's target.
IPangoLayout CreateLayout(cairo_t* cr);

// pango_attr_list_insert: the list takes the attribute over.
void InsertAttribute(PangoAttrList* list, IPangoAttribute attribute);

}  // namespace mv
