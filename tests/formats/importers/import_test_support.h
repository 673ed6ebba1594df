#pragma once
// Shared helpers of the importer and storage tests: the engine set up once, maps from texts of a
// format, and a compact form of a map's tree to compare against.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_setup.h"
#include "model/mind_map.h"
#include "tests/support/service_override.h"

namespace mv::test {

// The bytes of a file below tests/data.
std::string ReadData(std::string_view relativePath);

// Loads the text of the format into the map with LoadFromText (errors raised); the map first
// takes the import style sheet, as the storage gives it.
void LoadAs(TMindMap& map, std::string_view text, int format);

// The forest as text: each topic's text, its children in parentheses, siblings separated by
// ", ", central themes by " | ". Line breaks in texts are shown as "/".
std::string Shape(const TMindMap& map);
std::string Shape(const TMindMapNode& topic);

// The first topic (in creation order) whose text is `text`; fails the test when there is none.
TMindMapNode& TopicNamed(const TMindMap& map, std::string_view text);

// Collects what MapServices().reportError is given while it lives, and restores the hook after.
class TReportedErrors {
 public:
  TReportedErrors();
  ~TReportedErrors();
  const std::vector<std::string>& Messages() const { return m_messages; }

 private:
  std::vector<std::string> m_messages;
  TServiceOverride<std::function<void(const std::exception&)>> m_hook;
};

}  // namespace mv::test
