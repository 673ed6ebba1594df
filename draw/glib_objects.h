#pragma once
// Ownership of GLib and GObject handles: pango's layouts and contexts are GObjects.
#include <glib-object.h>

#include <memory>

#include "draw/counted_ref.h"

namespace mv {

template <class T>
struct TGObjectTraits {
  static void Ref(T* object) noexcept { g_object_ref(object); }
  static void Unref(T* object) noexcept { g_object_unref(object); }
};

// Any GObject-based library object (the base of the pango wrappers).
template <class T>
using TGObjectRef = TCountedRef<T, TGObjectTraits<T>>;

// A string allocated by GLib (g_free).
struct TGFree {
  void operator()(void* memory) const noexcept { g_free(memory); }
};
using TGCharPtr = std::unique_ptr<char, TGFree>;

}  // namespace mv
