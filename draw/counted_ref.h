#pragma once
// A smart pointer that owns exactly one library reference of a reference-counted C object
// (cairo, pango, GObject). Copies add a library reference, destruction drops it.
//
// There is no constructor from a raw pointer, so every place that wraps a handle says what it
// does with the reference: `Adopt` takes over the reference a creating call returned
// (cairo_create, pango_cairo_create_layout, ...), `AddRef` adds one to an object obtained from
// another object (the target surface of a context, the source pattern), which stays owned there.
#include <cstddef>
#include <utility>

namespace mv {

// Traits: static void Ref(T*) and static void Unref(T*).
template <class T, class Traits>
class TCountedRef {
 public:
  using element_type = T;

  TCountedRef() noexcept = default;
  TCountedRef(std::nullptr_t) noexcept {}

  // Takes over the reference returned by the call that created `handle`.
  [[nodiscard]] static TCountedRef Adopt(T* handle) noexcept {
    TCountedRef ref;
    ref.m_handle = handle;
    return ref;
  }

  // Adds a library reference to `handle`, which its current owner keeps.
  [[nodiscard]] static TCountedRef AddRef(T* handle) noexcept {
    if (handle) Traits::Ref(handle);
    return Adopt(handle);
  }

  TCountedRef(const TCountedRef& other) noexcept : m_handle(other.m_handle) {
    if (m_handle) Traits::Ref(m_handle);
  }
  TCountedRef(TCountedRef&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
  TCountedRef& operator=(TCountedRef other) noexcept {
    std::swap(m_handle, other.m_handle);
    return *this;
  }
  ~TCountedRef() { reset(); }

  void reset() noexcept {
    if (T* handle = std::exchange(m_handle, nullptr)) Traits::Unref(handle);
  }

  T* get() const noexcept { return m_handle; }
  explicit operator bool() const noexcept { return m_handle != nullptr; }

  friend bool operator==(const TCountedRef& a, const TCountedRef& b) noexcept { return a.m_handle == b.m_handle; }
  friend bool operator==(const TCountedRef& a, std::nullptr_t) noexcept { return a.m_handle == nullptr; }

 private:
  T* m_handle = nullptr;
};

}  // namespace mv
