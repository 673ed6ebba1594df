/*
 * Writes topics as a tab-indented outline. WriteText picks the roots and a base level, then
 * WriteTopic walks each root depth first. AddLine indents each line by its level minus the base
 * level and stores it in m_lines. Finally the lines are joined with CR LF.
 */
#include "formats/importers/plain_text_exporter.h"

#include <algorithm>
#include <climits>

#include "formats/importers/text_lines.h"
#include "model/mind_map.h"
#include "model/text_rules.h"
#include "text/core/text_formats.h"

namespace mv {

namespace {

// True when the text holds a character above U+0020.
bool HasVisibleCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 32u; });
}

}  // namespace

void TPlainTextExporter::AddLine(int level, std::string_view text) {
  // A selected branch at level 3 with base 3 gets no tab and its child at level 4 gets one; the
  // max keeps the count from going negative.
  std::string line(static_cast<std::size_t>(std::max(0, level - m_baseLevel)), '\t');
  line += text;
  m_lines.push_back(std::move(line));
}

std::string TPlainTextExporter::WriteText(bool branchOnly) {
  m_lines.clear();
  std::vector<TMindMapNode*> roots;
  if (branchOnly) {
    roots = Map().SelectedRootTopics();
    // The shallowest selected root sets the base, so it starts at column zero.
    m_baseLevel = INT_MAX;
    for (const TMindMapNode* r : roots) m_baseLevel = std::min(m_baseLevel, r->Level());
  } else {
    roots = Map().CentralThemes();
    m_baseLevel = 0;
  }
  if (roots.empty()) return {};
  for (const TMindMapNode* r : roots) WriteTopic(*r);
  std::size_t size = 0;
  // Each line adds 2 for its CR LF, so the output is reserved once.
  for (const auto& l : m_lines) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& l : m_lines) {
    out += l;
    out += "\r\n";
  }
  m_lines.clear();
  return out;
}

void TPlainTextExporter::WriteTopic(const TMindMapNode& root) {
  // Depth first with an explicit stack; levels are counted on the way down, not by walking up.
  struct TItem {
    const TMindMapNode* topic;
    int level;
  };
  std::vector<TItem> stack{{&root, root.Level()}};
  while (!stack.empty()) {
    const TItem item = stack.back();
    stack.pop_back();
    const TMindMapNode& t = *item.topic;

    std::string name = LineBreaksToBlanks(TrimAll(t.PlainText()));
    // A placeholder keeps a line for a topic without text, so the nesting of its children
    // survives.
    if (name.empty()) name = "unnamed topic";
    AddLine(item.level, name);

    // The "[" and "]" lines sit at the topic's own level, as the importer expects a note block to
    // open at the level of the line before it.
    if (HasVisibleCharacter(t.Note())) {
      const std::string note = NotePlainText(t.Note(), t.NoteFormat());
      AddLine(item.level, "[");
      for (std::string_view l : SplitLines(note)) AddLine(item.level, TrimRight(l));
      AddLine(item.level, "]");
    }

    std::vector<std::string> freeTexts;
    for (int i = 0; i < t.AttachedCount(); ++i) {
      const TContainedElement& e = t.AttachedElements(i);
      if (e.ElementKind() != TElementKind::FreeText) continue;
      const auto& text = static_cast<const TMindMapText&>(e);
      const std::string display = DisplayText(text.Text(), text.TextFormat());
      const std::string_view plain = TrimAll(display);
      if (plain.empty()) continue;
      freeTexts.emplace_back(plain);
      // An empty entry after each free text leaves a blank line between texts; the trailing one is
      // dropped below.
      freeTexts.emplace_back();
    }
    if (!freeTexts.empty()) {
      freeTexts.pop_back();
      const std::string block = JoinLines(freeTexts, "\r\n");
      AddLine(item.level, "[");
      for (std::string_view l : SplitLines(block)) AddLine(item.level, l);
      AddLine(item.level, "]");
    }

    const auto& children = t.Children();
    // Pushing in reverse pops the first child first, keeping child order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, item.level + 1});
  }
}

}  // namespace mv
