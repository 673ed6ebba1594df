#pragma once
// Text formats of element texts and notes, and the text the map shows for each.
#include <string>
#include <string_view>

#include "base/types.h"

namespace mv {

// "md1", "plain", "rtf1".
std::string_view TextFormatName(TTextFormat format);
// The format of a stored name, compared without regard to case; fallback for an unknown or empty name.
TTextFormat TextFormatFromName(std::string_view name, TTextFormat fallback);

// The text that is measured and painted for a topic or free text: markdown is filtered (while
// filtering is enabled), plain text is shown as stored, rich markup is removed.
std::string DisplayText(std::string_view text, TTextFormat format);

// The plain text of a note: rich notes lose their markup, any other note is taken as stored.
std::string NotePlainText(std::string_view note, TTextFormat format);

}  // namespace mv
