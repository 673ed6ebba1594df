/*
 * Packs a map's XML and its PNG pictures into a new ZIP archive with libzip, so that equal input
 * always yields equal bytes. Each entry gets deflate level 9 and one fixed modification time. Any
 * libzip failure discards the half-written archive and raises an exception whose message starts
 * with the target's name.
 */
#include "formats/storage/archive_writer.h"

#include <zip.h>

#include <ctime>

#include "base/exceptions.h"
#include "formats/storage/mind_map_storage.h"

namespace mv {

namespace {

// 2026-01-01 00:00 in local time, as ZIP stores times without a zone.
std::time_t FixedEntryTime() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 1;
  // A negative value lets mktime work out whether daylight saving applies, rather than assuming it
  // does not.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace

void WriteNativeArchive(const std::filesystem::path& target, std::string_view mindmapXml,
                        const std::vector<TArchivePictureData>& pictures) {
  const std::string where = "Cannot write \"" + target.string() + "\": ";
  int code = 0;
  zip_t* zip = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw EOWToolsException(where + text);
  }
  // The message is copied before discarding, because discarding frees the archive that the message
  // belongs to.
  auto fail = [&]() {
    const std::string text = zip_strerror(zip);
    zip_discard(zip);
    throw EOWToolsException(where + text);
  };
  const std::time_t time = FixedEntryTime();
  auto add = [&](const std::string& name, std::string_view bytes) {
    // libzip keeps the buffer until the archive is closed; the callers' strings outlive that.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!source) fail();
    const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      // zip_file_add failed, so the archive did not take over the source, and it is freed here.
      zip_source_free(source);
      fail();
    }
    if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), time, 0) != 0)
      fail();
  };
  add(std::string(kMindMapEntry), mindmapXml);
  for (const auto& p : pictures) add("images/" + p.name + ".png", p.png);
  if (zip_close(zip) != 0) fail();
}

}  // namespace mv
