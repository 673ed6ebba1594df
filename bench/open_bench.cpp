// Opening generated maps of 1,000, 10,000 and 100,000 topics (tools/mapgen) as the viewer does:
// a native archive to a ready document (archive, pictures, XML parse, model, style sheet, wrap
// widths, the measurement of every topic and the first layout), the FreeMind and OPML versions
// through their importers, and writing the native XML. Beside them, in the same run, the physical
// floor of opening: pugixml parsing the same XML bytes (with our XML reader on them beside it),
// zlib inflating the same archive entry, and one bare pango layout measuring every topic text
// (set_text + get_pixel_extents).
// BM_OpenAgainstFloors times the opening and the three floors in turns, in thread CPU time, so
// that the load of a shared machine falls on all alike; its "ratio" counter is opening / floors.
// BM_PeakMemory runs the driver program open_rss in fresh processes and reports their peak
// resident memory: opening the archive to a ready document, and pugixml holding the same XML.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>
#include <stdlib.h>
#include <time.h>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "formats/native/filer_factory.h"
#include "xml/xml_element.h"
#include "xml/xml_filer.h"
#include "ready_document.h"
#include "floors.h"
#include "draw/cairo_objects.h"
#include "draw/pango_objects.h"
#include "styles/manager/style_manager.h"
#include "styles/manager/text_measure_context.h"
#include "tools/mapgen/map_generator.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One generated map in every format, with what the floors need.
struct TFixture {
  int topics = 0;
  fs::path base;
  fs::path archive, freemind, opml, xml;
  std::string xmlBytes;            // document/mindmap.xml as stored in the archive
  std::string deflated;            // the same entry's raw deflate stream
  std::vector<std::string> texts;  // every topic's plain text
};

const TFixture& Fixture(int topics) {
  static std::map<int, std::unique_ptr<TFixture>> fixtures;
  auto& slot = fixtures[topics];
  if (slot) return *slot;
  auto f = std::make_unique<TFixture>();
  f->topics = topics;
  f->base = mv::bench::ScratchFolder() / ("map" + std::to_string(topics));
  mv::mapgen::WriteAllFormats(mv::mapgen::GenerateMap(topics), f->base, /*withXml=*/true);
  auto withExtension = [&](const char* extension) {
    fs::path p = f->base;
    p += extension;
    return p;
  };
  f->archive = withExtension(".mvnx");
  f->freemind = withExtension(".mm");
  f->opml = withExtension(".opml");
  f->xml = withExtension(".xml");
  f->xmlBytes = ReadBytes(f->xml);

  int error = 0;
  zip_t* zip = zip_open(f->archive.c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr) std::abort();
  zip_stat_t stat;
  if (zip_stat(zip, "document/mindmap.xml", 0, &stat) != 0) std::abort();
  zip_file_t* entry = zip_fopen_index(zip, stat.index, ZIP_FL_COMPRESSED);
  if (entry == nullptr) std::abort();
  f->deflated.resize(stat.comp_size);
  if (zip_fread(entry, f->deflated.data(), stat.comp_size) != static_cast<zip_int64_t>(stat.comp_size)) std::abort();
  zip_fclose(entry);
  zip_close(zip);

  const mv::bench::TOpenedDocument opened = mv::bench::OpenReadyDocument(f->archive);
  if (opened.map->TopicCount() != topics) std::abort();
  f->texts = mv::bench::TopicTexts(*opened.map);
  slot = std::move(f);
  return *slot;
}

using mv::bench::ThreadCpuSeconds;

// ---------------------------------------------------------------- the floors

std::size_t ParseWithPugixml(const std::string& xml) {
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
  if (!result) std::abort();
  return static_cast<std::size_t>(result.offset) + (doc.first_child() ? 1 : 0);
}

std::size_t Inflate(const std::string& deflated, std::string& out) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) std::abort();
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  z.avail_in = static_cast<uInt>(deflated.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  if (rc != Z_STREAM_END) std::abort();
  return z.total_out;
}

using mv::bench::TBarePango;

// Opening starts with an empty measurement cache, as in a fresh viewer.
double OpenOnce(const TFixture& f) {
  mv::TTextMeasureContext::Instance().ClearCache();
  mv::bench::TOpenedDocument opened = mv::bench::OpenReadyDocument(f.archive);
  return opened.measuredWidth;
}

void SetTopics(benchmark::State& state, const TFixture& f) {
  state.SetItemsProcessed(state.iterations() * f.topics);
  state.counters["topics"] = f.topics;
}

// ---------------------------------------------------------------- opening and its floors

// Opens one of the fixture's files to a ready document per iteration; closing it is not timed.
void OpenBenchmark(benchmark::State& state, const fs::path TFixture::*file) {
  const TFixture& f = Fixture(static_cast<int>(state.range(0)));
  double sum = 0;
  for (auto _ : state) {
    mv::TTextMeasureContext::Instance().ClearCache();
    auto opened = std::make_unique<mv::bench::TOpenedDocument>(mv::bench::OpenReadyDocument(f.*file));
    if (opened->map->TopicCount() != f.topics) state.SkipWithError("opening lost topics");
    sum += opened->measuredWidth;
    state.PauseTiming();
    opened.reset();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sum);
  SetTopics(state, f);
}

void BM_OpenNativeArchive(benchmark::State& state) {
  OpenBenchmark(state, &TFixture::archive);
}

void BM_FloorPugixmlParse(benchmark::State& state) {
  const TFixture& f = Fixture(static_cast<int>(state.range(0)));
  std::size_t sum = 0;
  for (auto _ : state) sum += ParseWithPugixml(f.xmlBytes);
  benchmark::DoNotOptimize(sum);
  SetTopics(state, f);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.xmlBytes.size()));
}

// Our XML reader on the same bytes as the pugixml floor, a fresh document per load as when a map
// is opened.
void BM_ParseXml(benchmark::State& state) {
  const TFixture& f = Fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    mv::TXMLDocument doc;
    mv::TXMLFiler::LoadFromText(f.xmlBytes, doc);
    benchmark::DoNotOptimize(doc.RootElement());
  }
  SetTopics(state, f);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.xmlBytes.size()));
}

void BM_FloorZlibInflate(benchmark::State& state) {
  const TFixture& f = Fixture(static_cast<int>(state.range(0)));
  std::string out(f.xmlBytes.size(), '\0');
  std::size_t sum = 0;
  for (auto _ : state) sum += Inflate(f.deflated, out);
  if (out != f.xmlBytes) std::abort();
  benchmark::DoNotOptimize(sum);
  SetTopics(state, f);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.xmlBytes.size()));
}

void BM_FloorBarePango(benchmark::State& state) {
  const TFixture& f = Fixture(static_cast<int>(state.range(0)));
  TBarePango pango;
  double sum = 0;
  for (auto _ : state) sum += pango.MeasureAll(f.texts);
  benchmark::DoNotOptimize(sum);
  SetTopics(state, f);
}

void BM_OpenAgainstFloors(benchmark::State& state) {
  const TFixture& f = Fixture(static_cast<int>(state.range(0)));
  TBarePango pango;
  std::string inflated(f.xmlBytes.size(), '\0');
  double open = 0, pugixml = 0, inflate = 0, bare = 0;
  double sum = 0;
  std::int64_t round = 0;
  for (auto _ : state) {
    // Whichever runs first finds caches cold: take turns.
    auto runOpen = [&] {
      const double t0 = ThreadCpuSeconds();
      sum += OpenOnce(f);
      open += ThreadCpuSeconds() - t0;
    };
    auto runFloors = [&] {
      double t0 = ThreadCpuSeconds();
      sum += static_cast<double>(ParseWithPugixml(f.xmlBytes));
      pugixml += ThreadCpuSeconds() - t0;
      t0 = ThreadCpuSeconds();
      sum += static_cast<double>(Inflate(f.deflated, inflated));
      inflate += ThreadCpuSeconds() - t0;
      t0 = ThreadCpuSeconds();
      sum += pango.MeasureAll(f.texts);
      bare += ThreadCpuSeconds() - t0;
    };
    if (round++ % 2 == 0) {
      runOpen();
      runFloors();
    } else {
      runFloors();
      runOpen();
    }
  }
  benchmark::DoNotOptimize(sum);
  const double floors = pugixml + inflate + bare;
  state.counters["open_ms"] = benchmark::Counter(open * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["pugixml_ms"] = benchmark::Counter(pugixml * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["inflate_ms"] = benchmark::Counter(inflate * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["pango_ms"] = benchmark::Counter(bare * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["floors_ms"] = benchmark::Counter(floors * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = open / floors;
  state.counters["topics"] = f.topics;
}

// ---------------------------------------------------------------- imports and writing

void BM_ImportFreeMind(benchmark::State& state) {
  OpenBenchmark(state, &TFixture::freemind);
}

void BM_ImportOpml(benchmark::State& state) {
  OpenBenchmark(state, &TFixture::opml);
}

void BM_WriteNativeXml(benchmark::State& state) {
  const TFixture& f = Fixture(static_cast<int>(state.range(0)));
  const mv::bench::TOpenedDocument opened = mv::bench::OpenReadyDocument(f.archive);
  std::size_t size = 0;
  for (auto _ : state) size = mv::SaveToText(*opened.map, mv::ffNative).size();
  SetTopics(state, f);
  state.counters["xml_MiB"] = static_cast<double>(size) / (1 << 20);
}

// ---------------------------------------------------------------- memory

std::size_t DriverPeak(const std::string& mode, const fs::path& file) {
  const std::string command = std::string(MV_OPEN_RSS_PATH) + " " + mode + " '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return 0;
  unsigned long long peak = 0;
  if (std::fscanf(pipe, "peak_bytes=%llu", &peak) != 1) peak = 0;
  pclose(pipe);
  return static_cast<std::size_t>(peak);
}

void BM_PeakMemory(benchmark::State& state) {
  const TFixture& f = Fixture(static_cast<int>(state.range(0)));
  std::size_t ours = 0, pugixml = 0, baseline = 0;
  for (auto _ : state) {
    baseline = DriverPeak("baseline", f.archive);
    ours = DriverPeak("native", f.archive);
    pugixml = DriverPeak("pugixml", f.xml);
  }
  if (ours == 0 || pugixml == 0 || baseline == 0) state.SkipWithError("the driver open_rss failed");
  constexpr double kMiB = 1 << 20;
  state.counters["open_MiB"] = static_cast<double>(ours) / kMiB;
  state.counters["pugixml_MiB"] = static_cast<double>(pugixml) / kMiB;
  state.counters["engine_MiB"] = static_cast<double>(baseline) / kMiB;
  state.counters["ratio"] = static_cast<double>(ours) / static_cast<double>(pugixml);
  state.counters["bytes_per_topic"] = static_cast<double>(ours - baseline) / f.topics;
  state.counters["xml_MiB"] = static_cast<double>(f.xmlBytes.size()) / kMiB;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OpenNativeArchive)->Apply(Sizes);
BENCHMARK(BM_FloorPugixmlParse)->Apply(Sizes);
BENCHMARK(BM_ParseXml)->Apply(Sizes);
BENCHMARK(BM_FloorZlibInflate)->Apply(Sizes);
BENCHMARK(BM_FloorBarePango)->Apply(Sizes);
BENCHMARK(BM_OpenAgainstFloors)->Apply(Sizes);
BENCHMARK(BM_ImportFreeMind)->Apply(Sizes);
BENCHMARK(BM_ImportOpml)->Apply(Sizes);
BENCHMARK(BM_WriteNativeXml)->Apply(Sizes);
BENCHMARK(BM_PeakMemory)->Apply(Sizes)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
