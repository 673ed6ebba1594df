/*
 * Turns file bytes into UTF-8 text. DetectTextEncoding reads a byte order mark, and DecodeText
 * dispatches on it to the ANSI, UTF-8 or UTF-16 LE decoder; the other marked encodings raise
 * EUnsupportedTextEncoding. Bytes without a mark are kept as they are when they are valid UTF-8
 * (NUL included); otherwise each byte goes through a Windows-1252 table built once through GLib.
 * ReadFileBytes loads a whole file, and ReadTextFile and ReadUtf8TextFile pass it to a decoder.
 */
#include "text/core/text_files.h"

#include <glib.h>

#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

namespace mv {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Valid UTF-8, where NUL characters count as valid (g_utf8_validate_len rejects them).
bool IsValidUtf8WithNul(std::string_view s) {
  // Each failed validation that stops on a NUL resumes one byte later; any other stop byte means
  // invalid. Example "a\0b": validation stops at the NUL, resumes at "b", and the result is true.
  const char* p = s.data();
  const char* end = p + s.size();
  while (p < end) {
    const gchar* bad = nullptr;
    if (g_utf8_validate_len(p, static_cast<gsize>(end - p), &bad)) return true;
    if (*bad != '\0') return false;
    p = bad + 1;
  }
  return true;
}

// Each byte of the code page as UTF-8, built once through iconv.
struct TCodePageTable {
  // One UTF-8 sequence of at most 4 bytes per byte value; length holds how many of them are used.
  char bytes[256][4];
  unsigned char length[256];
};

const TCodePageTable& Windows1252Table() {
  // A function-local static, so the 256 conversions run on the first call only.
  static const TCodePageTable table = [] {
    TCodePageTable t{};
    for (int b = 0; b < 256; ++b) {
      const char in = static_cast<char>(b);
      gsize written = 0;
      GError* error = nullptr;
      // One byte at a time; bytes the converter rejects take the fallback branch below.
      gchar* out = g_convert(&in, 1, "UTF-8", "WINDOWS-1252", nullptr, &written, &error);
      if (out != nullptr && written > 0 && written <= 4) {
        std::memcpy(t.bytes[b], out, written);
        t.length[b] = static_cast<unsigned char>(written);
      } else {
        // The five codes that Windows-1252 leaves undefined map to the control characters of the
        // same value, as Windows does.
        t.length[b] = static_cast<unsigned char>(g_unichar_to_utf8(static_cast<gunichar>(b), t.bytes[b]));
      }
      // Both the output and any error are released for every byte, whichever branch was taken.
      g_free(out);
      if (error != nullptr) g_error_free(error);
    }
    return t;
  }();
  return table;
}

std::string DecodeWindows1252(std::string_view bytes) {
  const TCodePageTable& table = Windows1252Table();
  std::string out;
  // Bytes from 0x80 upwards grow to two or three UTF-8 bytes, so a little extra room is reserved.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    // ASCII bytes are the same in both encodings and are copied directly.
    if (b < 0x80) {
      out.push_back(c);
    } else {
      out.append(table.bytes[b], table.length[b]);
    }
  }
  return out;
}

}  // namespace

TTextEncoding DetectTextEncoding(std::string_view bytes, std::size_t& bomLength) {
  // Positions past the end read as 0x100, which no byte can equal, so a short input never matches
  // a mark. Example: the single byte 0xFF gives Ansi.
  auto at = [&bytes](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
  bomLength = 0;
  if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    bomLength = 3;
    return TTextEncoding::Utf8;
  }
  // The UTF-32 LE mark begins with the UTF-16 LE mark, so the two extra zero bytes are tested
  // before UTF-16 LE is settled on.
  if (at(0) == 0xFF && at(1) == 0xFE) {
    if (at(2) == 0 && at(3) == 0) {
      bomLength = 4;
      return TTextEncoding::Utf32LE;
    }
    bomLength = 2;
    return TTextEncoding::Utf16LE;
  }
  if (at(0) == 0xFE && at(1) == 0xFF) {
    bomLength = 2;
    return TTextEncoding::Utf16BE;
  }
  if (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) {
    bomLength = 4;
    return TTextEncoding::Utf32BE;
  }
  return TTextEncoding::Ansi;
}

std::string DecodeAnsiText(std::string_view bytes) {
  // Valid input is copied unchanged; only invalid input is reinterpreted byte by byte.
  if (IsValidUtf8WithNul(bytes)) return std::string(bytes);
  return DecodeWindows1252(bytes);
}

std::string DecodeUtf8Text(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::string out;
  out.reserve(bytes.size());
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (p < end) {
    const gchar* bad = nullptr;
    // bad points at the first byte that could not be accepted. The valid prefix is kept, that
    // single byte becomes a NUL or U+FFFD, and validation resumes one byte later. Example "a\xFFb"
    // gives "a", U+FFFD, "b".
    if (g_utf8_validate_len(p, static_cast<gsize>(end - p), &bad)) {
      out.append(p, end);
      break;
    }
    out.append(p, bad);
    if (*bad == '\0') {
      out.push_back('\0');
    } else {
      out.append(kReplacement);
    }
    p = bad + 1;
  }
  return out;
}

std::string DecodeUtf16LEText(std::string_view bytes) {
  const std::size_t count = bytes.size() / 2;
  std::vector<gunichar2> units(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The low byte comes first: the bytes 0x41 0x00 give the unit 0x0041.
    units[i] = static_cast<gunichar2>(static_cast<unsigned char>(bytes[2 * i]) |
                                      (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  // Lone surrogates cannot be represented in UTF-8.
  for (std::size_t i = 0; i < count; ++i) {
    const gunichar2 u = units[i];
    // A high surrogate that is followed by a low surrogate is a valid pair, and both units are
    // skipped together. Any other surrogate is replaced.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      units[i] = 0xFFFD;
    }
  }
  // GLib stops at a NUL unit, so the text is converted piece by piece between NULs.
  std::string out;
  out.reserve(count);
  std::size_t start = 0;
  // The loop also runs once at start == count, and a NUL is pushed only before a following piece.
  // Example: units A, 0, B give "A", NUL, "B"; units A, 0 give "A", NUL.
  while (start <= count) {
    std::size_t stop = start;
    while (stop < count && units[stop] != 0) ++stop;
    if (stop > start) {
      glong written = 0;
      gchar* utf8 = g_utf16_to_utf8(units.data() + start, static_cast<glong>(stop - start), nullptr, &written, nullptr);
      // A failed conversion adds nothing to the output.
      if (utf8 != nullptr) out.append(utf8, static_cast<std::size_t>(written));
      g_free(utf8);
    }
    if (stop < count) out.push_back('\0');
    start = stop + 1;
  }
  return out;
}

std::string DecodeText(std::string_view bytes, bool* hadBom) {
  std::size_t bom = 0;
  const TTextEncoding encoding = DetectTextEncoding(bytes, bom);
  if (hadBom) *hadBom = bom > 0;
  switch (encoding) {
    case TTextEncoding::Ansi:
      return DecodeAnsiText(bytes);
    case TTextEncoding::Utf8:
      return DecodeUtf8Text(bytes);
    case TTextEncoding::Utf16LE:
      // The UTF-8 decoder receives the mark and skips it itself; UTF-16 LE gets the bytes after
      // it.
      return DecodeUtf16LEText(bytes.substr(bom));
    // UTF-16 BE, UTF-32 LE and UTF-32 BE all end here.
    default:
      throw EUnsupportedTextEncoding();
  }
}

std::string DecodeText(std::string&& bytes, bool* hadBom) {
  std::size_t bom = 0;
  // The fast path moves the buffer out. Anything else falls back to the view overload, which
  // detects the encoding again and writes hadBom.
  if (DetectTextEncoding(bytes, bom) == TTextEncoding::Ansi && IsValidUtf8WithNul(bytes)) {
    if (hadBom) *hadBom = false;
    return std::move(bytes);
  }
  return DecodeText(std::string_view(bytes), hadBom);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::error_code ec;
  std::ifstream in;
  // A directory is never opened, so it yields the "Cannot open" error. ec keeps is_directory from
  // throwing, and an error there counts as not a directory.
  if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) throw EOWToolsException("Cannot open file \"" + path.string() + "\"");
  in.seekg(0, std::ios::end);
  // The size comes from seeking to the end; tellg reports -1 on failure, which is rejected below.
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) throw EOWToolsException("Cannot read file \"" + path.string() + "\"");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A read that delivers fewer than size bytes fails the stream and raises.
  if (size > 0 && !in.read(bytes.data(), size)) throw EOWToolsException("Cannot read file \"" + path.string() + "\"");
  return bytes;
}

std::string ReadTextFile(const std::filesystem::path& path) {
  // The temporary goes to the rvalue overload, so a plain UTF-8 file is not copied a second time.
  return DecodeText(ReadFileBytes(path));
}

std::string ReadUtf8TextFile(const std::filesystem::path& path) {
  return DecodeUtf8Text(ReadFileBytes(path));
}

}  // namespace mv
