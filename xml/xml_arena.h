#pragma once
// Bump allocator that holds every string and node of one XML document (or one stand-alone
// dictionary). Nothing is freed one by one: a whole tree goes away with one Reset, which keeps
// loading fast and makes destroying a deeply nested tree free of recursion.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mv::detail {

class TXMLArena {
 public:
  TXMLArena() = default;
  TXMLArena(const TXMLArena&) = delete;
  TXMLArena& operator=(const TXMLArena&) = delete;

  // Uninitialised memory, aligned to `align` (a power of two no larger than alignof(max_align_t)).
  void* Allocate(std::size_t size, std::size_t align);

  template <class T>
  T* AllocateArray(std::size_t count) {
    return static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
  }

  // A copy of `text` that lives as long as the arena.
  std::string_view Store(std::string_view text);
  // Keeps `text` alive as long as the arena without copying its characters.
  std::string_view Adopt(std::string&& text);

  // Drops everything; one block is kept for reuse.
  void Reset();

  // Bytes handed out since the last Reset (a measure of how much a dictionary has wasted).
  std::size_t BytesUsed() const { return m_used; }

 private:
  struct TBlock {
    std::unique_ptr<std::byte[]> data;
    std::size_t size = 0;
  };
  void* AllocateSlow(std::size_t size, std::size_t align);

  std::vector<TBlock> m_blocks;
  std::vector<std::unique_ptr<std::string>> m_adopted;
  std::byte* m_cur = nullptr;
  std::size_t m_left = 0;
  std::size_t m_nextBlockSize = 4096;
  std::size_t m_used = 0;
};

inline void* TXMLArena::Allocate(std::size_t size, std::size_t align) {
  const std::size_t pad = (align - (reinterpret_cast<std::uintptr_t>(m_cur) & (align - 1))) & (align - 1);
  if (m_cur != nullptr && pad + size <= m_left) {
    std::byte* p = m_cur + pad;
    m_cur = p + size;
    m_left -= pad + size;
    m_used += size;
    return p;
  }
  return AllocateSlow(size, align);
}

}  // namespace mv::detail
