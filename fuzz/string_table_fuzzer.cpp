// Fuzzes the string tables of the user-interface languages: byte decoding by byte order mark, the
// table parser, the sorted lookup and the text forms every caption goes through. Whatever the
// bytes, every text handed to the interface must be valid UTF-8 and every key must be found.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/utf8_check.h"
#include "text/localization/translation_list.h"
#include "text/localization/translation_manager.h"

using mv::fuzz::CheckUtf8;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  mv::TTranslationManager manager(mv::TUILanguage::lanEN,
                                  [bytes](std::string_view) -> std::optional<std::string_view> { return bytes; });
  try {
    manager.SetLanguage(mv::TUILanguage::lanDE);
  } catch (const mv::EUnsupportedTableEncoding&) {
    if (!manager.Items().Empty()) __builtin_trap();
    return 0;
  }
  const mv::TTranslationList& list = manager.Items();
  const auto& items = list.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const mv::TTranslationItem& item = items[i];
    if (item.key.empty() || item.value.empty()) __builtin_trap();
    if (i > 0 && items[i - 1].key > item.key) __builtin_trap();  // sorted by key
    // Of several items with one key, lookup finds the first.
    const mv::TTranslationItem* found = list.Find(item.key);
    if (found == nullptr || found->key != item.key || found > &item) __builtin_trap();
    CheckUtf8(item.key);
    const std::string text = manager.Translate(item.key, "default");
    CheckUtf8(text);
    CheckUtf8(mv::StripHotkey(text));
    CheckUtf8(mv::MakeHint(text, text));
    CheckUtf8(mv::WithEllipsis(text));
  }
  if (manager.Translate("fuzz.missing.key\x01", "fallback %1$s") != "fallback %0:s" &&
      !list.Find("fuzz.missing.key\x01"))
    __builtin_trap();

  // The parser on undecoded bytes, as a caller with its own decoding would use it.
  mv::TTranslationList raw;
  raw.BeginUpdate();
  mv::ParseTranslationTable(bytes, raw);
  raw.EndUpdate();
  for (const auto& item : raw.Items())
    if (raw.Find(item.key) == nullptr) __builtin_trap();
  return 0;
}
