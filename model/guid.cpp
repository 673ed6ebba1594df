/*
 * Makes identifiers from 16 random bytes drawn from GLib's generator, with the version-4 UUID bits
 * set. The same bytes are rendered either as URL-safe Base64 for elements or as upper-case
 * hexadecimal for documents.
 */
#include "model/guid.h"

#include <glib.h>

#include <array>
#include <cctype>

namespace mv {
namespace {

std::array<guchar, 16> RandomBytes() {
  std::array<guchar, 16> bytes{};
  // Each 32-bit draw fills four bytes, lowest byte first. Since 16 is a multiple of 4, no draw is
  // cut short.
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const guint32 r = g_random_int();
    for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<guchar>(r >> (8 * k));
  }
  // Version 4 UUID layout, as the platform's GUID generators make them.
  bytes[6] = static_cast<guchar>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<guchar>((bytes[8] & 0x3F) | 0x80);
  return bytes;
}

}  // namespace

std::string NewElementGuid() {
  const auto bytes = RandomBytes();
  gchar* encoded = g_base64_encode(bytes.data(), bytes.size());
  std::string guid(encoded);
  g_free(encoded);
  // Base64 of 16 bytes is 24 characters ending in "==". Only '+' and '/' are swapped, so the
  // padding stays.
  for (auto& c : guid) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return guid;
}

std::string NewDocumentGuid() {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string guid;
  for (guchar b : RandomBytes()) {
    guid += kHex[b >> 4];
    guid += kHex[b & 0x0F];
  }
  return guid;
}

}  // namespace mv
