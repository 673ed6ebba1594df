/*
 * Decodes and encodes PNG through cairo's stream callbacks, which get a closure pointer to a
 * reader or an output stream. Each reader copies bytes from an istream or a memory view and passes
 * them to a TPngSizeGuard, which collects the first 24 bytes and stops the read when the IHDR size
 * is not allowed, before cairo allocates pixels. Reader structs live on the calling function's
 * stack for the whole cairo call. Write failures become ECairoException.
 */
#include "draw/cairo_png.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>

namespace mv {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
constexpr std::size_t kPngHeaderBytes = 24;

// PNG stores integers most significant byte first; for example the bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Watches the bytes as cairo reads them: the PNG signature and the IHDR chunk come first, so the
// picture's size is known before cairo allocates its pixels.
class TPngSizeGuard {
 public:
  // False when the header announces a picture that may not be decoded.
  bool Accept(const unsigned char* data, unsigned int length) {
    // Cairo may ask for the header in pieces of any length, so each piece adds only what is still
    // missing; for example, reads of 8 and then 4096 bytes copy 8 and then 16.
    if (m_seen < m_header.size()) {
      const std::size_t take = std::min<std::size_t>(length, m_header.size() - m_seen);
      std::memcpy(m_header.data() + m_seen, data, take);
      m_seen += take;
      if (m_seen == m_header.size()) {
        // Bytes that are no signature plus IHDR give no size and pass, so cairo rejects them
        // itself.
        const auto size = PngHeaderSize(std::string_view(m_header.data(), m_header.size()));
        if (size && !PngSizeAllowed(size->width, size->height)) return false;
      }
    }
    return true;
  }

 private:
  std::array<char, kPngHeaderBytes> m_header{};
  std::size_t m_seen = 0;
};

struct TStreamReader {
  std::istream* in;
  TPngSizeGuard guard;
};

cairo_status_t ReadFromStream(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<TStreamReader*>(closure);
  reader->in->read(reinterpret_cast<char*>(data), length);
  // A stream that ends before `length` bytes gives a read error, never partial data.
  if (reader->in->gcount() != static_cast<std::streamsize>(length)) return CAIRO_STATUS_READ_ERROR;
  return reader->guard.Accept(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_READ_ERROR;
}

struct TMemoryReader {
  std::string_view data;
  TPngSizeGuard guard;
};

cairo_status_t ReadFromMemory(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<TMemoryReader*>(closure);
  // Fewer bytes left than cairo asks for means truncated data.
  if (reader->data.size() < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->data.data(), length);
  // The view moves forward so the next callback continues where this one ended.
  reader->data.remove_prefix(length);
  return reader->guard.Accept(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_READ_ERROR;
}

cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::ostream*>(closure);
  out->write(reinterpret_cast<const char*>(data), length);
  return out->good() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

std::optional<TPngSize> PngHeaderSize(std::string_view bytes) {
  if (bytes.size() < kPngHeaderBytes) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (std::memcmp(p, kPngSignature.data(), kPngSignature.size()) != 0) return std::nullopt;
  // The IHDR data length is 13; the length sits at offset 8, the type at 12, the width at 16 and
  // the height at 20.
  if (BigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
  return TPngSize{BigEndian32(p + 16), BigEndian32(p + 20)};
}

bool PngSizeAllowed(std::uint64_t width, std::uint64_t height) {
  // The sides arrive as 64 bits, so their product cannot overflow; 8192 by 8192 is exactly the
  // limit and passes.
  return width > 0 && height > 0 && width * height <= kMaxPngPixels;
}

IImageSurface ImageSurfaceFromPngStream(std::istream& in) {
  TStreamReader reader{&in, {}};
  // On failure cairo returns a surface in an error state, which Adopt holds like any other.
  return IImageSurface::Adopt(cairo_image_surface_create_from_png_stream(ReadFromStream, &reader));
}

IImageSurface ImageSurfaceFromPngData(std::string_view data) {
  TMemoryReader reader{data, {}};
  return IImageSurface::Adopt(cairo_image_surface_create_from_png_stream(ReadFromMemory, &reader));
}

IImageSurface ImageSurfaceFromPngFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) throw ECairoException(CAIRO_STATUS_FILE_NOT_FOUND);
  return ImageSurfaceFromPngStream(in);
}

void WriteToPngStream(cairo_surface_t* surface, std::ostream& out) {
  CheckCairoStatus(cairo_surface_write_to_png_stream(surface, WriteToStream, &out));
}

void WriteToPngFile(cairo_surface_t* surface, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out.is_open()) throw ECairoException(CAIRO_STATUS_WRITE_ERROR);
  WriteToPngStream(surface, out);
  // The flush comes before the check so that a failure writing buffered bytes is seen.
  out.flush();
  if (!out.good()) throw ECairoException(CAIRO_STATUS_WRITE_ERROR);
}

}  // namespace mv
