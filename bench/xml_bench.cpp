// Reading a map document of 100,000 topics into a tree: our XML reader against pugixml on the
// same bytes. Every opened document goes through this reader, so it must stay within a small
// factor of a dedicated XML library. The document is generated deterministically: nested topic
// elements with attributes, style children, notes with entities, tab indentation and CR LF.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "xml/xml_element.h"
#include "xml/xml_filer.h"

namespace {

// Number of topic elements in the generated document; the generator stops opening topics once this
// many have been written.
constexpr int kTopicCount = 100000;

class TMapGenerator {
 public:
  // Each call starts from an empty m_out, but the random state carries on, so only a fresh
  // generator repeats a document; MapText builds a new one.
  std::string Generate(int topics) {
    m_out.clear();
    m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE mapvane-mindmaps>\r\n";
    m_out += "<mapvane-mindmaps generator=\"MapvaneWin32\" gen-version=\"1.0.0\" doc-version=\"3\">\r\n";
    m_out += "\t<mindmap>\r\n\t\t<meta>\r\n\t\t\t<guid guid=\"0123456789ABCDEF0123456789ABCDEF\"/>\r\n";
    m_out += "\t\t\t<title text=\"Benchmark map\"/>\r\n\t\t\t<style key=\"system.default\"/>\r\n\t\t</meta>\r\n";
    m_out += "\t\t<topics>\r\n";
    // Depth-first over a random tree, without recursion: a stack of open topics with the number
    // of children each still has to get.
    struct TOpen {
      // Children this topic still has to get before it is closed.
      int remaining;
      // Depth below the topics element; the tab indent is level + 3, because the topics element
      // sits two levels below the root and indents its children by three tabs.
      int level;
    };
    std::vector<TOpen> open;
    int written = 0;
    while (written < topics) {
      // A finished topic is closed before anything else is done, so each new topic becomes a child
      // of the top open one, or another top-level topic when the stack is empty.
      if (!open.empty() && open.back().remaining == 0) {
        CloseTopic(open.back().level + 3);
        open.pop_back();
        continue;
      }
      const int level = static_cast<int>(open.size());
      if (!open.empty()) --open.back().remaining;
      OpenTopic(written++, level + 3);
      // Levels 0 and 1 get 0 to 11 children, levels 2 to 8 get 0 to 5, and level 9 gets none, so
      // topics nest at most ten deep.
      const int children = level >= 9 ? 0 : static_cast<int>(Next() % (level < 2 ? 12 : 6));
      open.push_back({children, level});
    }
    // The count can run out while parents still expect children; closing whatever is left on the
    // stack keeps every start tag matched.
    while (!open.empty()) {
      CloseTopic(open.back().level + 3);
      open.pop_back();
    }
    m_out += "\t\t</topics>\r\n\t\t<relations/>\r\n\t</mindmap>\r\n</mapvane-mindmaps>\r\n";
    return m_out;
  }

 private:
  std::uint32_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return static_cast<std::uint32_t>(m_state >> 11);
  }

  void Tabs(int n) { m_out.append(static_cast<std::size_t>(n), '\t'); }

  void Words(int count) {
    // Some words carry entity references and non-ASCII UTF-8 bytes, so the reader must decode
    // entities and handle multi-byte text.
    static const char* const kWords[] = {"project", "plan",          "review", "design",  "market",
                                         "budget",  "team",          "goal",   "time",    "sales",
                                         "road",    "map",           "data",   "quality", "caf\xC3\xA9",
                                         "r&amp;d", "&lt;draft&gt;", "ops",    "hire",    "na\xC3\xAFve"};
    for (int w = 0; w < count; ++w) {
      if (w > 0) m_out += ' ';
      m_out += kWords[Next() % std::size(kWords)];
    }
  }

  // A value in [-200000, 199999] printed with two decimals: v = -12345 gives "-123", then "." and
  // "45", so "-123.45"; v = 678 gives "6.78".
  void Fixed() {
    const int v = static_cast<int>(Next() % 400000) - 200000;
    m_out += std::to_string(v / 100);
    m_out += '.';
    const int cents = (v < 0 ? -v : v) % 100;
    m_out += static_cast<char>('0' + cents / 10);
    m_out += static_cast<char>('0' + cents % 10);
  }

  // Writes a start tag that stays open; CloseTopic writes the matching end tag once all its
  // children are done. Every choice draws from Next() in a fixed order, so the output is fixed by
  // the seed.
  void OpenTopic(int id, int indent) {
    static const char kGuid[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    Tabs(indent);
    m_out += "<topic id=\"" + std::to_string(id) + "\" guid=\"";
    // 22 characters, each picked from the 64-character table with Next() % 64.
    for (int i = 0; i < 22; ++i) m_out += kGuid[Next() % 64];
    m_out += "\" x=\"";
    Fixed();
    m_out += "\" y=\"";
    Fixed();
    m_out += "\"";
    // A palette attribute on about one topic in eight, collapsed on about one in ten.
    if (Next() % 8 == 0) m_out += " palette=\"" + std::to_string(Next() % 12) + "\"";
    if (Next() % 10 == 0) m_out += " collapsed=\"True\"";
    m_out += " text=\"";
    Words(1 + static_cast<int>(Next() % 6));
    if (Next() % 12 == 0) {
      // The backslash and the N go into the attribute value unchanged, followed by two more words.
      m_out += "\\N";
      Words(2);
    }
    m_out += "\">\r\n";
    // A style child on about one topic in six, a layout child on one in twenty, and a note of 8 to
    // 27 words plus a line of 5 more on one in ten.
    if (Next() % 6 == 0) {
      Tabs(indent + 1);
      m_out += "<style>\r\n";
      Tabs(indent + 2);
      m_out += "<font bold=\"True\" scale=\"1.25\"/>\r\n";
      Tabs(indent + 2);
      m_out += "<fillcolor r=\"" + std::to_string(Next() % 256) + "\" g=\"" + std::to_string(Next() % 256) + "\" b=\"" +
               std::to_string(Next() % 256) + "\"/>\r\n";
      Tabs(indent + 1);
      m_out += "</style>\r\n";
    }
    if (Next() % 20 == 0) {
      Tabs(indent + 1);
      m_out += "<layout mode=\"list\" direction=\"right\"/>\r\n";
    }
    if (Next() % 10 == 0) {
      Tabs(indent + 1);
      m_out += "<note textfmt=\"plain\">\r\n";
      Words(8 + static_cast<int>(Next() % 20));
      m_out += "\r\n";
      Words(5);
      m_out += "\r\n";
      Tabs(indent + 1);
      m_out += "</note>\r\n";
    }
  }

  void CloseTopic(int indent) {
    Tabs(indent);
    m_out += "</topic>\r\n";
  }

  std::string m_out;
  // Fixed seed, so MapText is the same on every run.
  std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
};

const std::string& MapText() {
  // Generated once on first use; every benchmark in this file parses the same bytes.
  static const std::string text = TMapGenerator().Generate(kTopicCount);
  return text;
}

// Our reader; the document object is reused, as pugixml's is below.
void BM_MvXml_Parse(benchmark::State& state) {
  const std::string& text = MapText();
  mv::TXMLDocument doc;
  for (auto _ : state) {
    // Loads into the same document object every time; BM_MvXml_ParseFreshDocument covers loading
    // into a new one.
    mv::TXMLFiler::LoadFromText(text, doc);
    benchmark::DoNotOptimize(doc.RootElement());
  }
  // Throughput counted in bytes of input text.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_MvXml_Parse)->Unit(benchmark::kMillisecond);

// A fresh document per load, as when a map is opened.
void BM_MvXml_ParseFreshDocument(benchmark::State& state) {
  const std::string& text = MapText();
  for (auto _ : state) {
    mv::TXMLDocument doc;
    mv::TXMLFiler::LoadFromText(text, doc);
    benchmark::DoNotOptimize(doc.RootElement());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_MvXml_ParseFreshDocument)->Unit(benchmark::kMillisecond);

// pugixml with its default parse options (entities decoded, line ends normalised), copying the
// text as our reader does.
void BM_Pugixml_Parse(benchmark::State& state) {
  const std::string& text = MapText();
  pugi::xml_document doc;
  for (auto _ : state) {
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    // A failed parse marks the run as an error, so no time is reported for bytes that were not
    // read.
    if (!result) state.SkipWithError(result.description());
    benchmark::DoNotOptimize(doc.first_child());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Pugixml_Parse)->Unit(benchmark::kMillisecond);

void BM_Pugixml_ParseFreshDocument(benchmark::State& state) {
  const std::string& text = MapText();
  for (auto _ : state) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) state.SkipWithError(result.description());
    benchmark::DoNotOptimize(doc.first_child());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Pugixml_ParseFreshDocument)->Unit(benchmark::kMillisecond);

// Walking the tree as a map reader does: every topic's attributes by name.
void BM_MvXml_ReadTopicAttributes(benchmark::State& state) {
  mv::TXMLDocument doc;
  // Parsed once, before the loop, so the timing covers only the walk.
  mv::TXMLFiler::LoadFromText(MapText(), doc);
  for (auto _ : state) {
    double sum = 0;
    std::size_t textBytes = 0;
    // Depth-first walk with an explicit stack; children are visited in reverse order, which does
    // not change the sums.
    std::vector<const mv::TXMLElement*> todo{doc.RootElement()};
    while (!todo.empty()) {
      const mv::TXMLElement* e = todo.back();
      todo.pop_back();
      if (e->IsElement("topic")) {
        const mv::TDictionary& a = e->Attributes();
        // The defaults are used where a topic lacks an attribute; collapsed, for example, is
        // written on only about one topic in ten.
        sum += a.GetFloat("x", 0) + a.GetFloat("y", 0) + a.GetInteger("id", -1);
        textBytes += a.GetString("text").size() + a.GetString("guid").size();
        sum += a.GetBoolean("collapsed", false) ? 1 : 0;
      }
      for (const mv::TXMLElement* c : e->ChildNodes()) todo.push_back(c);
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(textBytes);
  }
}
BENCHMARK(BM_MvXml_ReadTopicAttributes)->Unit(benchmark::kMillisecond);

void BM_MvXml_Write(benchmark::State& state) {
  mv::TXMLDocument doc;
  mv::TXMLFiler::LoadFromText(MapText(), doc);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = mv::TXMLFiler::SaveToText(doc);
    // The output size is the same on every pass, so the last value times the iteration count gives
    // the bytes written.
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MvXml_Write)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
