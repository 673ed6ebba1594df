// mapvane render FILE -o OUT [--format png|svg|pdf] [--branch ID] [--scale S] [--max-size PX]
// [--transparent]: the picture of a map (or of one topic's branch) as PNG, SVG or PDF, drawn as
// "Copy as Image" draws it: the content grown by 30 map units on every side, the background as the
// viewer shows it, no selection marks. The extension of OUT picks the kind unless --format names
// it (thumbnailers hand over output names of their own making).
#include <charconv>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/exceptions.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "painter/map_picture.h"
#include "painter/paint_selection.h"
#include "tools/mapvane/commands.h"
#include "tools/mapvane/document_opening.h"

namespace mv::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: mapvane render FILE -o OUT.png|OUT.svg|OUT.pdf [--format png|svg|pdf] [--branch ID] [--scale S] "
    "[--max-size PX] [--transparent]\n";

// PNG pictures are bounded by their side (--max-size) and by this many pixels in all (1 GiB of
// memory at 4 bytes a pixel).
constexpr std::uint64_t kMaxPngPixels = std::uint64_t{1} << 28;

struct TRenderArgs {
  std::string file;
  std::string out;
  std::optional<TPictureFormat> format;
  std::optional<long long> branch;
  double scale = 1;
  int maxSize = 16384;
  bool transparent = false;
};

class EUsage : public EOWToolsException {
 public:
  using EOWToolsException::EOWToolsException;
};

template <typename T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The kinds by the names their extensions use, in any case.
std::optional<TPictureFormat> FormatNamed(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "png") return TPictureFormat::Png;
  if (lower == "svg") return TPictureFormat::Svg;
  if (lower == "pdf") return TPictureFormat::Pdf;
  return std::nullopt;
}

TRenderArgs ParseArgs(int argc, char** argv) {
  TRenderArgs args;
  std::vector<std::string_view> operands;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) throw EUsage(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "-o" || arg == "--output") {
      args.out = value();
    } else if (arg == "--format") {
      const std::string_view v = value();
      args.format = FormatNamed(v);
      if (!args.format) throw EOWToolsException("--format: \"" + std::string(v) + "\" is not png, svg or pdf");
    } else if (arg == "--branch") {
      const std::string_view v = value();
      const auto id = Number<long long>(v);
      if (!id || *id < 0) throw EOWToolsException("--branch: \"" + std::string(v) + "\" is not a topic id");
      args.branch = id;
    } else if (arg == "--scale") {
      const std::string_view v = value();
      const auto scale = Number<double>(v);
      if (!scale || !std::isfinite(*scale) || *scale <= 0)
        throw EOWToolsException("--scale: \"" + std::string(v) + "\" is not a positive number");
      args.scale = *scale;
    } else if (arg == "--max-size") {
      const std::string_view v = value();
      const auto size = Number<int>(v);
      if (!size || *size < 1 || *size > 32767)
        throw EOWToolsException("--max-size: \"" + std::string(v) + "\" is not a number of pixels from 1 to 32767");
      args.maxSize = *size;
    } else if (arg == "--transparent") {
      args.transparent = true;
    } else if (arg.size() > 1 && arg.front() == '-') {
      throw EUsage("unknown option " + std::string(arg));
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.size() != 1 || args.out.empty()) throw EUsage("");
  args.file = operands.front();
  return args;
}

// The topic with the id `mapvane dump` shows: its place in pre-order over the central themes, as
// the native writer numbers topics.
const TMindMapNode* TopicById(const TMindMap& map, long long id) {
  std::vector<const TMindMapNode*> stack;
  const auto& roots = map.CentralThemes();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  long long position = 0;
  while (!stack.empty()) {
    const TMindMapNode* topic = stack.back();
    stack.pop_back();
    if (position++ == id) return topic;
    const auto& children = topic->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

}  // namespace

int RunRender(int argc, char** argv) {
  TRenderArgs args;
  try {
    args = ParseArgs(argc, argv);
  } catch (const EUsage& e) {
    if (*e.what()) std::cerr << "mapvane render: " << e.what() << "\n";
    std::cerr << kUsage;
    return 2;
  } catch (const EOWToolsException& e) {
    std::cerr << "mapvane render: " << e.what() << "\n";
    return 1;
  }
  const auto format = args.format ? args.format : PictureFormatOf(args.out);
  if (!format) {
    std::cerr << "mapvane render: " << args.out
              << ": the picture's name must end in .png, .svg or .pdf (or give --format)\n";
    return 1;
  }
  try {
    const TLoadedDocument document = OpenDocument(args.file);
    TMindMap& map = *document.Map();
    TMindMapPaintSelection selection = TMindMapPaintSelection::WholeMap(map);
    if (args.branch) {
      const TMindMapNode* topic = TopicById(map, *args.branch);
      if (!topic) {
        std::cerr << "mapvane render: " << args.file << ": no topic has the id " << *args.branch
                  << " (see mapvane dump)\n";
        return 1;
      }
      selection = TMindMapPaintSelection::Branches(map, {topic});
    }
    TPictureOptions options;
    options.Scale = args.scale;
    options.Transparent = args.transparent;
    options.Limits = TPictureLimits{args.maxSize, kMaxPngPixels};
    const TPictureGeometry g = WriteMapPicture(map, selection, *format, args.out, options);
    if (g.Reduced) {
      // Sides of damaged maps can be far beyond any integer: shown as numbers of any size.
      const auto side = [](double v) {
        std::ostringstream out;
        out << std::setprecision(v < 1e15 ? 15 : 3) << std::round(v);
        return out.str();
      };
      std::cerr << "mapvane render: the picture would be " << side(g.Area.width * args.scale) << " x "
                << side(g.Area.height * args.scale) << " pixels, more than " << args.maxSize << " a side or " << kMaxPngPixels
                << " pixels in all; drawn at scale " << g.Scale << " as " << g.Width << " x " << g.Height
                << " pixels\n";
    }
    return 0;
  } catch (const EAbort&) {
    std::cerr << "mapvane: " << args.file << ": not a Mapvane mind map\n";
  } catch (const std::exception& e) {
    std::cerr << "mapvane: " << args.file << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace mv::cli
