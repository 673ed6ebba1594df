/*
 * Implements the helpers the importer tests share: reading data files, loading a text of a given
 * format into a map as the storage would, rendering a tree as compact text, finding topics by
 * their text, and collecting reported errors.
 */
#include "import_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "formats/native/filer_factory.h"
#include "xml/text_files.h"
#include "model/map_services.h"

namespace mv::test {

std::string ReadData(std::string_view relativePath) {
  return ReadFileBytes(std::filesystem::path(MV_TEST_DATA_DIR) / relativePath);
}

void LoadAs(TMindMap& map, std::string_view text, int format) {
  InitializeEngine();
  map.SetStyleSheetByKey("system.natural-material-colors");
  // With raiseErrors set, a failed load throws, so tests can catch the exception and check its
  // message.
  map.LoadFromText(text, {}, /*raiseErrors=*/true, format);
}

namespace {

std::string ShownText(const TMindMapNode& topic) {
  std::string s;
  // \r separates lines in topic text. Showing it as "/" keeps the whole shape on one line.
  for (char c : topic.Text()) s += c == '\r' ? '/' : c;
  return s;
}

}  // namespace

std::string Shape(const TMindMapNode& root) {
  // Iterative, so that deep test trees cannot overflow the stack: items are either topics or
  // the closing text that follows their children.
  struct TItem {
    const TMindMapNode* topic;
    const char* text;
  };
  std::string out;
  std::vector<TItem> stack{{&root, nullptr}};
  while (!stack.empty()) {
    const TItem item = stack.back();
    stack.pop_back();
    if (!item.topic) {
      out += item.text;
      continue;
    }
    out += ShownText(*item.topic);
    const auto& children = item.topic->Children();
    if (children.empty()) continue;
    out += "(";
    stack.push_back({nullptr, ")"});
    // Children are pushed from last to first, with ", " between them, so they pop in order. For
    // a(b, c), the stack after a holds ")", c, ", ", b, and b is popped first.
    for (std::size_t i = children.size(); i-- > 0;) {
      stack.push_back({children[i], nullptr});
      if (i > 0) stack.push_back({nullptr, ", "});
    }
  }
  return out;
}

std::string Shape(const TMindMap& map) {
  std::string out;
  for (const TMindMapNode* c : map.CentralThemes()) {
    if (!out.empty()) out += " | ";
    out += Shape(*c);
  }
  return out;
}

TMindMapNode& TopicNamed(const TMindMap& map, std::string_view text) {
  for (const auto& t : map.Topics())
    if (t->Text() == text) return *t;
  ADD_FAILURE() << "no topic \"" << text << "\"";
  // After the reported failure, the caller still needs a topic to refer to. A static map provides
  // one that lives for the rest of the run.
  static TMindMap fallback;
  return fallback.CreateTopic();
}

TReportedErrors::TReportedErrors()
    : m_hook(MapServices().reportError, [this](const std::exception& e) { m_messages.emplace_back(e.what()); }) {}

TReportedErrors::~TReportedErrors() = default;

}  // namespace mv::test
