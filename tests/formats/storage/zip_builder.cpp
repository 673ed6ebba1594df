/*
 * Builds ZIP archives and other test inputs byte by byte. BuildZip packs each entry with
 * DeflateRaw unless the entry brings its own packed bytes. It writes a local header and the data
 * into one string while collecting the matching central directory records in a second string,
 * which is appended after all data and followed by the end records. TDeflater wraps a zlib stream
 * that produces raw deflate, so DeflateZeros can feed a long zero run in 1 MiB chunks. WriteBytes
 * puts a result on disk, MakePng renders a solid-colour PNG through cairo, and TTempFolder owns a
 * randomly named temporary folder while it lives.
 */
#include "zip_builder.h"

#include <cairo.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <stdexcept>

namespace mv::test {

namespace {

// Writes the low 16 bits in little-endian order, as ZIP fields require; Put32 and Put64 build on
// it, so Put32(out, 0x04034b50) appends the bytes 50 4B 03 04.
void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Put64(std::string& out, std::uint64_t v) {
  Put32(out, static_cast<std::uint32_t>(v));
  Put32(out, static_cast<std::uint32_t>(v >> 32));
}

class TDeflater {
 public:
  // Level 9 and memory level 9; the negative window size -15 asks zlib for raw deflate with no
  // zlib header or checksum, which is the form ZIP method 8 stores. Failure throws, so a
  // constructed object always has a live stream for the destructor to end.
  TDeflater() {
    if (deflateInit2(&m_z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  }
  ~TDeflater() { deflateEnd(&m_z); }
  // Appends all compressed output for data to out. The loop keeps draining while deflate fills the
  // whole 64 KiB buffer, because more output may be pending, and when finishing it also continues
  // until Z_STREAM_END. The last call must pass finish true, or out lacks the end of the stream.
  void Feed(std::string_view data, bool finish) {
    m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    m_z.avail_in = static_cast<uInt>(data.size());
    char buffer[65536];
    int rc = Z_OK;
    do {
      m_z.next_out = reinterpret_cast<Bytef*>(buffer);
      m_z.avail_out = sizeof buffer;
      rc = deflate(&m_z, finish ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - m_z.avail_out);
    } while (m_z.avail_out == 0 || (finish && rc != Z_STREAM_END));
  }
  // Accumulated compressed bytes; complete only after the finishing Feed.
  std::string out;

 private:
  z_stream m_z{};
};

cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string DeflateRaw(std::string_view data) {
  TDeflater d;
  d.Feed(data, true);
  return d.out;
}

// Only one 1 MiB chunk is ever held. For count = 2.5 MiB the loop feeds two full chunks and the
// finishing Feed takes the last 0.5 MiB; for exactly 2 MiB it feeds one and finishes with a full
// chunk; for 0 it finishes with an empty view.
std::string DeflateZeros(std::uint64_t count) {
  TDeflater d;
  const std::string chunk(1 << 20, '\0');
  while (count > chunk.size()) {
    d.Feed(chunk, false);
    count -= chunk.size();
  }
  d.Feed(std::string_view(chunk).substr(0, count), true);
  return d.out;
}

std::string BuildZip(const std::vector<TRawZipEntry>& entries) {
  std::string out;
  std::string central;
  for (const auto& e : entries) {
    // An explicit packed string wins; otherwise the data is deflated or stored as is. The method
    // field still follows deflate, so an override can put stored bytes under method 8 or the
    // reverse.
    const std::string packed = e.packed ? *e.packed : (e.deflate ? DeflateRaw(e.data) : e.data);
    // The CRC always covers the unpacked data, never the override, so tests can make the packed
    // bytes disagree with it.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    // declaredSize replaces only the uncompressed size in both headers; the compressed size is
    // always the real packed length.
    const std::uint32_t size = e.declaredSize ? *e.declaredSize : static_cast<std::uint32_t>(e.data.size());
    const std::uint32_t flags = e.encrypted ? 1 : 0;
    const std::uint32_t method = e.deflate ? 8 : 0;
    // Taken before the header is written so the central record can point back to this entry.
    const auto offset = static_cast<std::uint32_t>(out.size());

    // Local file header: version needed 20, the fields shared with the central record, then the
    // name length and a zero extra length, followed directly by the name and the packed data with
    // no data descriptor.
    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, flags);
    Put16(out, method);
    Put16(out, 0);     // time
    Put16(out, 0x21);  // date: 1980-01-01
    Put32(out, crc);
    Put32(out, static_cast<std::uint32_t>(packed.size()));
    Put32(out, size);
    Put16(out, static_cast<std::uint32_t>(e.name.size()));
    Put16(out, 0);
    out += e.name;
    out += packed;

    // Central directory record repeating the same values, with version made by and version needed
    // both 20 and the local header offset at the end.
    Put32(central, 0x02014b50);
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, flags);
    Put16(central, method);
    Put16(central, 0);
    Put16(central, 0x21);
    Put32(central, crc);
    Put32(central, static_cast<std::uint32_t>(packed.size()));
    Put32(central, size);
    Put16(central, static_cast<std::uint32_t>(e.name.size()));
    Put16(central, 0);  // extra
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    central += e.name;
  }
  // The central directory starts right after the last entry's data.
  const std::uint64_t centralOffset = out.size();
  out += central;
  const std::uint64_t count = entries.size();
  // The classic end record has only 16-bit counts, so above 65535 entries the ZIP64 end record (44
  // is its length after the size field, version 45) and its locator come first. The locator points
  // at that record and names one disk in total.
  if (count > 0xFFFF) {
    const std::uint64_t zip64Offset = out.size();
    Put32(out, 0x06064b50);
    Put64(out, 44);
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, count);
    Put64(out, count);
    Put64(out, central.size());
    Put64(out, centralOffset);
    Put32(out, 0x07064b50);
    Put32(out, 0);
    Put64(out, zip64Offset);
    Put32(out, 1);
  }
  // Classic end record; when the ZIP64 records are present its counts are 0xFFFF, which sends
  // readers to them. The size and offset are cut to 32 bits.
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, count > 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
  Put16(out, count > 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, static_cast<std::uint32_t>(centralOffset));
  Put16(out, 0);
  return out;
}

// Truncates any existing file; checking the stream after the write catches both a failed open and
// a failed write.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Paints the whole ARGB32 surface in one colour; the PNG bytes arrive through AppendPng, which
// appends each block cairo hands it to png.
std::string MakePng(int width, int height) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.2, 0.6, 0.9);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(s, AppendPng, &png);
  cairo_surface_destroy(s);
  return png;
}

TTempFolder::TTempFolder() {
  std::random_device rd;
  // Two random_device draws make up the folder name, so concurrent tests are unlikely to collide;
  // create_directories also accepts a folder that already exists.
  m_path = std::filesystem::temp_directory_path() / ("mv-storage-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(m_path);
}

// The error_code form keeps remove_all from throwing out of a destructor.
TTempFolder::~TTempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

}  // namespace mv::test
