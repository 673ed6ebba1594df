#pragma once
// How the model stores texts: CR is the only line break.
#include <string>
#include <string_view>

namespace mv {

// CR LF, LF and U+2028 become CR; every other control character becomes a blank.
std::string NormalizeModelText(std::string_view text);
// Leading and trailing blanks, tabs and line breaks removed.
std::string TrimText(std::string_view text);
// Every line break (CR LF, CR, LF, U+2028) replaced by one blank.
std::string LineBreaksToBlanks(std::string_view text);

}  // namespace mv
