#include "formats/importers/markdown_importer.h"

#include <cmark.h>

#include <memory>

#include "formats/importers/hierarchical_importer.h"
#include "formats/importers/text_lines.h"
#include "model/mind_map.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

using TItem = TMarkdownImporter::TItem;

struct TNodeDeleter {
  void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct TIterDeleter {
  void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

std::string_view Literal(cmark_node* node) {
  const char* literal = cmark_node_get_literal(node);
  return literal ? std::string_view(literal) : std::string_view();
}

// The inline content of a block: for a topic text (`markers`) emphasis as the markers of the map's
// markdown, for a plain note without them; code as its text, images and raw HTML left out, line
// breaks as CR, soft breaks as blanks.
std::string InlineText(cmark_node* block, bool markers) {
  std::string out;
  std::unique_ptr<cmark_iter, TIterDeleter> iter(cmark_iter_new(block));
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter.get());
    if (node == block) continue;
    const bool enter = event == CMARK_EVENT_ENTER;
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
        out += Literal(node);
        break;
      case CMARK_NODE_SOFTBREAK:
        out += ' ';
        break;
      case CMARK_NODE_LINEBREAK:
        out += '\r';
        break;
      case CMARK_NODE_STRONG:
        if (markers) out += '*';
        break;
      case CMARK_NODE_EMPH:
        if (markers) out += '_';
        break;
      case CMARK_NODE_IMAGE:
        if (enter) cmark_iter_reset(iter.get(), node, CMARK_EVENT_EXIT);
        break;
      default:
        break;
    }
  }
  return std::string(TrimAll(out));
}

// The only inline child of a block when it is a link, else null.
cmark_node* WholeLink(cmark_node* block) {
  cmark_node* child = cmark_node_first_child(block);
  return child && !cmark_node_next(child) && cmark_node_get_type(child) == CMARK_NODE_LINK ? child : nullptr;
}

// Text, link and check box of a topic from its heading or first paragraph.
void FillItem(TItem& item, cmark_node* block, bool listItem) {
  if (cmark_node* link = WholeLink(block)) {
    item.text = InlineText(link, /*markers=*/true);
    const char* url = cmark_node_get_url(link);
    item.url = url ? url : "";
    return;
  }
  item.text = InlineText(block, /*markers=*/true);
  if (!listItem) return;
  constexpr std::string_view kUnchecked = "[ ]", kChecked = "[x]", kCheckedUpper = "[X]";
  const std::string_view text = item.text;
  const std::string_view mark = text.substr(0, 3);
  if ((mark == kUnchecked || mark == kChecked || mark == kCheckedUpper) && (text.size() == 3 || text[3] == ' ')) {
    item.check = mark == kUnchecked ? TItem::TCheck::Unchecked : TItem::TCheck::Checked;
    item.text = std::string(TrimLeft(text.substr(3)));
  }
}

void AddParagraph(std::string& note, std::string_view paragraph) {
  paragraph = TrimAll(paragraph);
  if (paragraph.empty()) return;
  if (!note.empty()) note += "\r\r";
  note += paragraph;
}

}  // namespace

TMarkdownImporter::TMarkdownImporter(TMindMap& map, std::string_view text) : TMVMindMapReaderBase(map), m_text(text) {}

TMarkdownImporter::TOutline TMarkdownImporter::ParseOutline(std::string_view text) {
  TOutline outline;
  std::unique_ptr<cmark_node, TNodeDeleter> document(
      cmark_parse_document(text.data(), text.size(), CMARK_OPT_DEFAULT | CMARK_OPT_VALIDATE_UTF8));
  if (!document) return outline;
  std::vector<TItem>& items = outline.items;
  std::vector<std::pair<int, int>> headings;  // level and item of the open headings, levels rising
  std::vector<int> openItems;                 // the list items being read, innermost last
  std::vector<bool> awaitingText;             // per open item: its first block is still to come
  int lastTopic = -1;                         // the topic a block outside list items belongs to
  int firstHeading = -1;
  const auto noteOf = [&]() -> std::string& {
    const int owner = !openItems.empty() ? openItems.back() : lastTopic;
    return owner >= 0 ? items[static_cast<std::size_t>(owner)].note : outline.preamble;
  };

  std::unique_ptr<cmark_iter, TIterDeleter> iter(cmark_iter_new(document.get()));
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter.get());
    const cmark_node_type type = cmark_node_get_type(node);
    if (event == CMARK_EVENT_EXIT) {
      if (type == CMARK_NODE_ITEM && !openItems.empty()) {
        openItems.pop_back();
        awaitingText.pop_back();
      }
      continue;
    }
    if (type == CMARK_NODE_DOCUMENT) continue;
    const cmark_node_type parentType = cmark_node_get_type(cmark_node_parent(node));
    // The first block of a list item gives its text when it has any.
    const bool firstInItem = parentType == CMARK_NODE_ITEM && !awaitingText.empty() && awaitingText.back();
    if (firstInItem) awaitingText.back() = false;
    const bool textBlock = type == CMARK_NODE_PARAGRAPH || type == CMARK_NODE_HEADING;
    if (type == CMARK_NODE_ITEM) {
      TItem item;
      item.parent = !openItems.empty() ? openItems.back() : !headings.empty() ? headings.back().second : -1;
      lastTopic = static_cast<int>(items.size());
      openItems.push_back(lastTopic);
      awaitingText.push_back(true);
      items.push_back(std::move(item));
      continue;
    }
    if (type == CMARK_NODE_HEADING && parentType == CMARK_NODE_DOCUMENT) {
      const int level = cmark_node_get_heading_level(node);
      while (!headings.empty() && headings.back().first >= level) headings.pop_back();
      TItem item;
      FillItem(item, node, /*listItem=*/false);
      item.parent = headings.empty() ? -1 : headings.back().second;
      lastTopic = static_cast<int>(items.size());
      if (firstHeading < 0) firstHeading = lastTopic;
      headings.emplace_back(level, lastTopic);
      items.push_back(std::move(item));
    } else if (textBlock && firstInItem) {
      FillItem(items[static_cast<std::size_t>(openItems.back())], node, /*listItem=*/true);
    } else if (textBlock) {
      AddParagraph(noteOf(), InlineText(node, /*markers=*/false));
    } else if (type == CMARK_NODE_CODE_BLOCK || type == CMARK_NODE_HTML_BLOCK) {
      AddParagraph(noteOf(), Literal(node));
    } else {
      continue;  // containers (lists, block quotes): their blocks follow
    }
    // The inline content of the block has been read.
    cmark_iter_reset(iter.get(), node, CMARK_EVENT_EXIT);
  }

  // The first heading is the central theme when no later topic stands beside it: no other heading
  // has its level or a higher one.
  if (firstHeading >= 0) {
    bool alone = true;
    for (std::size_t i = static_cast<std::size_t>(firstHeading) + 1; i < items.size(); ++i)
      alone = alone && items[i].parent >= 0;
    if (alone) {
      outline.centralTheme = firstHeading;
      // List items before it join it.
      for (int i = 0; i < firstHeading; ++i)
        if (items[static_cast<std::size_t>(i)].parent < 0) items[static_cast<std::size_t>(i)].parent = firstHeading;
    }
  }
  return outline;
}

void TMarkdownImporter::Read() {
  TOutline outline = ParseOutline(m_text);
  const std::vector<TItem>& items = outline.items;
  TMindMap& map = Map();

  int topLevel = 0;
  for (const TItem& item : items) topLevel += item.parent < 0;
  TMindMapNode* root = nullptr;
  if (topLevel > 1 || (items.empty() && !outline.preamble.empty())) {
    root = &map.CreateTopic(nullptr, /*loading=*/true);
    root->SetText(Translate("import_text_central_theme_title", "Imported Text"), TTextFormat::Plain);
  }
  std::vector<TMindMapNode*> topics(items.size(), nullptr);
  const auto make = [&](std::size_t i) {
    const TItem& item = items[i];
    TMindMapNode& topic =
        map.CreateTopic(item.parent >= 0 ? topics[static_cast<std::size_t>(item.parent)] : root, /*loading=*/true);
    topic.SetText(item.text, TTextFormat::Markdown);
    if (!item.note.empty()) topic.SetNote(item.note, TTextFormat::Plain);
    if (!item.url.empty()) topic.EnsureLink().Set(dlkWeb, item.url);
    if (item.check != TItem::TCheck::None) {
      topic.SetCheckboxMode(cbmCheckbox);
      topic.SetChecked(item.check == TItem::TCheck::Checked);
    }
    topics[i] = &topic;
  };
  // Every parent is made before its children: the central theme first (list items before it are
  // its children), then the rest in document order.
  if (outline.centralTheme >= 0) make(static_cast<std::size_t>(outline.centralTheme));
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!topics[i]) make(i);

  // The paragraphs before the first topic belong to the whole map.
  TMindMapNode* theme = root                        ? root
                        : outline.centralTheme >= 0 ? topics[static_cast<std::size_t>(outline.centralTheme)]
                        : !topics.empty()           ? topics.front()
                                                    : nullptr;
  if (theme && !outline.preamble.empty())
    theme->SetNote(theme->HasNote() ? outline.preamble + "\r\r" + theme->Note() : outline.preamble, TTextFormat::Plain);
  map.EndTopicLoading();
  FinishImportedMap(map);
}

}  // namespace mv
