#pragma once
// The markdown-like markup of topic and free texts ("md1"): emphasis markers that are removed from
// the text the map shows, while markdown filtering is enabled.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// Marker kinds: 1 "*", 2 "_", 3 "~" (single), 4 "~~", 5 "^^", 6 ",,".
struct TMarkdownSpanNode {
  std::uint8_t kind = 0;
  std::size_t start = 0;  // byte offset of the opening marker
  std::size_t end = 0;    // byte offset of the closing marker
  friend bool operator==(const TMarkdownSpanNode&, const TMarkdownSpanNode&) = default;
};

// The process-wide markdown options. Filtering starts enabled; the desktop program switches it off
// before it reads its settings (section "MarkDown", value "MarkDownFilteringEnabled"), so that it
// is on only when the settings say so.
class TMarkDownProperties {
 public:
  using TChangeHandler = std::function<void()>;

  static TMarkDownProperties& Instance();

  // The calling thread's value: the process-wide one, unless a TMarkDownThreadSetting holds
  // another for this thread.
  bool MarkDownFilteringEnabled() const;
  // Notifies the change handlers when the value changes.
  void SetMarkDownFilteringEnabled(bool value);

  // Returns an id for RemoveChangeHandler.
  int AddChangeHandler(TChangeHandler handler);
  void RemoveChangeHandler(int id);

 private:
  TMarkDownProperties() = default;

  struct THandler {
    int id;
    TChangeHandler handler;
  };
  bool m_filteringEnabled = true;
  int m_nextId = 1;
  std::vector<THandler> m_handlers;
};

// A worker thread that measures documents uses the value it was handed while it lives, however the
// process-wide value changes meanwhile (the window thread owns that one).
class TMarkDownThreadSetting {
 public:
  explicit TMarkDownThreadSetting(bool filteringEnabled);
  ~TMarkDownThreadSetting();
  TMarkDownThreadSetting(const TMarkDownThreadSetting&) = delete;
  TMarkDownThreadSetting& operator=(const TMarkDownThreadSetting&) = delete;

 private:
  signed char m_previous;
};

// The spans of a text in the order they close. A marker that closes a span of its kind must not be
// preceded by white space; one that opens must not be followed by it; a marker with white space on
// both sides is ordinary text, and markers without a partner stay ordinary text too.
std::vector<TMarkdownSpanNode> ParseMarkdownSpans(std::string_view text);

// The text with the markers of every span removed, whatever the filtering switch says.
std::string RemoveMarkdown(std::string_view text);

// The display text of a markdown text: RemoveMarkdown while filtering is enabled, else the text as
// it is.
std::string FilterMarkdown(std::string_view text);

}  // namespace mv
