#include "xml/xml_arena.h"

#include <algorithm>
#include <cstring>

namespace mv::detail {

namespace {
constexpr std::size_t kMaxBlockSize = std::size_t{1} << 20;
}

void* TXMLArena::AllocateSlow(std::size_t size, std::size_t align) {
  m_used += size;
  const std::size_t need = size + align;
  if (need > m_nextBlockSize / 2) {
    // A big request gets a block of its own; the current block stays in use for small ones.
    TBlock block{std::make_unique_for_overwrite<std::byte[]>(need), need};
    std::byte* base = block.data.get();
    m_blocks.insert(m_blocks.empty() ? m_blocks.end() : m_blocks.end() - 1, std::move(block));
    const std::size_t pad = (align - (reinterpret_cast<std::uintptr_t>(base) & (align - 1))) & (align - 1);
    return base + pad;
  }
  TBlock block{std::make_unique_for_overwrite<std::byte[]>(m_nextBlockSize), m_nextBlockSize};
  m_cur = block.data.get();
  m_left = block.size;
  m_blocks.push_back(std::move(block));
  m_nextBlockSize = std::min(m_nextBlockSize * 2, kMaxBlockSize);
  const std::size_t pad = (align - (reinterpret_cast<std::uintptr_t>(m_cur) & (align - 1))) & (align - 1);
  std::byte* p = m_cur + pad;
  m_cur = p + size;
  m_left -= pad + size;
  return p;
}

std::string_view TXMLArena::Store(std::string_view text) {
  if (text.empty()) return {};
  char* p = AllocateArray<char>(text.size());
  std::memcpy(p, text.data(), text.size());
  return {p, text.size()};
}

std::string_view TXMLArena::Adopt(std::string&& text) {
  if (text.size() < 4096) return Store(text);
  m_adopted.push_back(std::make_unique<std::string>(std::move(text)));
  m_used += m_adopted.back()->size();
  return *m_adopted.back();
}

void TXMLArena::Reset() {
  m_adopted.clear();
  if (!m_blocks.empty()) {
    // Keep the last regular block (the largest) so that a reused document does not start over.
    TBlock keep = std::move(m_blocks.back());
    m_blocks.clear();
    m_cur = keep.data.get();
    m_left = keep.size;
    m_blocks.push_back(std::move(keep));
  }
  m_used = 0;
}

}  // namespace mv::detail
