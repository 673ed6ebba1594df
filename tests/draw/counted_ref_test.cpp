/*
 * Tests the counted-reference wrappers for cairo and GObject types. Adopt takes over the reference
 * a create call returns, while AddRef adds one of its own. Copies and assignment add and release
 * references, and the object is freed when the last wrapper lets go. Freeing is observed through a
 * cairo user-data destroy callback or a GLib weak pointer, and reference counts are read straight
 * from the libraries.
 */
#include <gtest/gtest.h>

#include <utility>

#include "draw/cairo_objects.h"
#include "draw/pango_objects.h"

namespace mv {
namespace {

int SurfaceRefs(const ICairoSurface& s) {
  return static_cast<int>(cairo_surface_get_reference_count(s.get()));
}
int ObjectRefs(const IPangoLayout& l) {
  // Reads the GObject count field directly, since GObject offers no getter for it.
  return static_cast<int>(G_OBJECT(l.get())->ref_count);
}

// Set through cairo user data: tells when the library object is really freed.
const cairo_user_data_key_t kFreedKey{};
// cairo calls this on the user data when the surface is finalized.
void MarkFreed(void* flag) {
  *static_cast<bool*>(flag) = true;
}

ICairoSurface NewSurface() {
  return ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
}

TEST(CountedRefTest, AdoptTakesOverTheCreatingReferenceAndCopiesShareIt) {
  bool freed = false;
  {
    ICairoSurface surface = NewSurface();
    cairo_surface_set_user_data(surface.get(), &kFreedKey, &freed, MarkFreed);
    // The count stays at 1, so Adopt took over the create call's reference instead of adding one.
    EXPECT_EQ(SurfaceRefs(surface), 1);
    {
      ICairoSurface copy = surface;
      EXPECT_EQ(copy, surface);
      EXPECT_EQ(SurfaceRefs(surface), 2);
      ICairoSurface assigned;
      assigned = copy;
      EXPECT_EQ(SurfaceRefs(surface), 3);
    }
    // Leaving the inner scope released both the copy and the assigned wrapper.
    EXPECT_EQ(SurfaceRefs(surface), 1);
    ICairoSurface moved = std::move(surface);
    EXPECT_FALSE(surface);  // NOLINT(bugprone-use-after-move): a moved-from reference is empty
    EXPECT_EQ(SurfaceRefs(moved), 1);
    // The moved-to wrapper now holds the only reference, so the surface is freed only when it
    // leaves scope.
    EXPECT_FALSE(freed);
  }
  EXPECT_TRUE(freed);
}

TEST(CountedRefTest, AddRefKeepsTheOwnersReference) {
  bool freed = false;
  ICairoSurface target = NewSurface();
  cairo_surface_set_user_data(target.get(), &kFreedKey, &freed, MarkFreed);
  ICairoContext cr = ICairoContext::Adopt(cairo_create(target.get()));
  // cairo_create took its own reference on the surface, so dropping ours leaves the surface alive.
  target.reset();  // the context holds the surface now
  EXPECT_FALSE(freed);
  const unsigned heldByContext = cairo_surface_get_reference_count(cairo_get_target(cr.get()));
  {
    ICairoSurface fromContext = ICairoSurface::AddRef(cairo_get_target(cr.get()));
    // cairo_get_target lends its pointer, so AddRef must raise the count by one.
    EXPECT_EQ(cairo_surface_get_reference_count(fromContext.get()), heldByContext + 1);
  }
  EXPECT_EQ(cairo_surface_get_reference_count(cairo_get_target(cr.get())), heldByContext);
  EXPECT_FALSE(freed);
  // Releasing the context drops the surface's last reference and frees it.
  cr.reset();
  EXPECT_TRUE(freed);
}

TEST(CountedRefTest, AssignmentReleasesThePreviousObject) {
  bool firstFreed = false;
  ICairoSurface a = NewSurface();
  cairo_surface_set_user_data(a.get(), &kFreedKey, &firstFreed, MarkFreed);
  ICairoSurface b = NewSurface();
  const ICairoSurface& alias = a;
  a = alias;  // self-assignment keeps the object
  EXPECT_FALSE(firstFreed);
  EXPECT_EQ(SurfaceRefs(a), 1);
  // a's only reference is released, which frees the first surface, and b's surface gains a
  // reference.
  a = b;
  EXPECT_TRUE(firstFreed);
  EXPECT_EQ(SurfaceRefs(b), 2);
  // Assigning nullptr releases a's share of b's surface.
  a = nullptr;
  EXPECT_EQ(SurfaceRefs(b), 1);
}

TEST(CountedRefTest, GObjectReferencesOfLayouts) {
  ICairoSurface surface = NewSurface();
  ICairoContext cr = ICairoContext::Adopt(cairo_create(surface.get()));
  IPangoLayout layout = CreateLayout(cr.get());
  ASSERT_TRUE(layout);
  EXPECT_EQ(ObjectRefs(layout), 1);
  gpointer weak = layout.get();
  // GLib clears the weak pointer when the layout is finalized, which the end of the test checks.
  g_object_add_weak_pointer(G_OBJECT(layout.get()), &weak);
  {
    IPangoLayout copy = layout;
    EXPECT_EQ(ObjectRefs(layout), 2);
    IPangoContext context = IPangoContext::AddRef(pango_layout_get_context(layout.get()));
    EXPECT_GE(G_OBJECT(context.get())->ref_count, 2u);  // the layout keeps its own reference
  }
  EXPECT_EQ(ObjectRefs(layout), 1);
  layout.reset();
  EXPECT_EQ(weak, nullptr);
}

TEST(CountedRefTest, AttributeListTakesOverInsertedAttributes) {
  IPangoAttrList list = IPangoAttrList::Adopt(pango_attr_list_new());
  InsertAttribute(list.get(), IPangoAttribute(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE)));
  InsertAttribute(list.get(), IPangoAttribute(pango_attr_strikethrough_new(TRUE)));
  IPangoAttrList shared = list;
  // pango_attr_list_get_attributes returns a new list of attribute copies that the caller must
  // free.
  GSList* attributes = pango_attr_list_get_attributes(shared.get());
  ASSERT_EQ(g_slist_length(attributes), 2u);
  for (GSList* item = attributes; item; item = item->next) {
    auto* attribute = static_cast<PangoAttribute*>(item->data);
    // Without a range they cover the whole text.
    EXPECT_EQ(attribute->start_index, 0u);
    EXPECT_EQ(attribute->end_index, static_cast<guint>(PANGO_ATTR_INDEX_TO_TEXT_END));
  }
  // Frees the copied list and each copy in it; the attributes held by the list stay with the list.
  g_slist_free_full(attributes, [](gpointer a) { pango_attribute_destroy(static_cast<PangoAttribute*>(a)); });
}

}  // namespace
}  // namespace mv
