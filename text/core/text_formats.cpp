/*
 * Maps TTextFormat to its stored name and back, and picks the filter that produces the shown text
 * for each format.
 */
#include "text/core/text_formats.h"

#include "base/ascii_text.h"
#include "text/core/markdown_parser.h"
#include "text/core/rich_text_spans.h"

namespace mv {

std::string_view TextFormatName(TTextFormat format) {
  switch (format) {
    case TTextFormat::Plain:
      return "plain";
    case TTextFormat::Rich:
      return "rtf1";
    case TTextFormat::Markdown:
      break;
  }
  // Markdown, and any value outside the three enumerators, gives "md1".
  return "md1";
}

TTextFormat TextFormatFromName(std::string_view name, TTextFormat fallback) {
  // Case is ignored, so "RTF1" gives Rich; a name that matches none of the three gives fallback.
  for (const TTextFormat f : {TTextFormat::Markdown, TTextFormat::Plain, TTextFormat::Rich})
    if (AsciiSameText(name, TextFormatName(f))) return f;
  return fallback;
}

std::string DisplayText(std::string_view text, TTextFormat format) {
  switch (format) {
    case TTextFormat::Markdown:
      return FilterMarkdown(text);
    case TTextFormat::Rich:
      return StripRichText(text);
    case TTextFormat::Plain:
      break;
  }
  return std::string(text);
}

std::string NotePlainText(std::string_view note, TTextFormat format) {
  // Unlike DisplayText, a markdown note is returned with its markup.
  if (format == TTextFormat::Rich) return StripRichText(note);
  return std::string(note);
}

}  // namespace mv
