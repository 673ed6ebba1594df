#pragma once
// Identifiers handed out to documents and elements.
#include <string>

namespace mv {

// 16 random bytes in URL-safe Base64 ("+" -> "-", "/" -> "_", with "=" padding): 24 characters.
std::string NewElementGuid();
// 32 upper-case hexadecimal digits.
std::string NewDocumentGuid();

}  // namespace mv
