#pragma once
// The text check every fuzz target applies to what a reader hands on: valid UTF-8, where NUL
// characters (which texts and tables may hold) count as valid. Anything else stops the fuzzer.
#include <glib.h>

#include <string_view>

namespace mv::fuzz {

inline void CheckUtf8(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const gchar* bad = nullptr;
    if (g_utf8_validate_len(p, static_cast<gsize>(end - p), &bad)) return;
    if (*bad != '\0') __builtin_trap();
    p = bad + 1;
  }
}

}  // namespace mv::fuzz
