/*
 * Opens a ZIP file read-only through libzip and reads its entries against TZipEntryLimits. The
 * constructor records the file size and entry count. Entry turns the directory record into a
 * TZipEntryInfo. Read first applies DeclaredSizeAllowed, then derives a real byte limit and reads
 * in 64 KiB chunks up to it. Every failure becomes an EZipError whose TZipProblem comes from
 * ProblemOfCode or the limit checks, with text from ZipProblemText.
 */
#include "formats/storage/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "base/cancel_token.h"

namespace mv {

namespace {

// Builds libzip's message for a bare error code through a temporary zip_error_t, which is released
// before returning.
std::string LibzipText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

std::string LibzipText(zip_error_t* error) {
  return error ? zip_error_strerror(error) : std::string("unknown error");
}

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// Which problem a libzip error code on an entry stands for.
TZipProblem ProblemOfCode(int code) {
  switch (code) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return TZipProblem::Encrypted;
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
      return TZipProblem::Unsupported;
    default:
      return TZipProblem::Damaged;
  }
}

// Exact multiples of a MiB read as MiB, others as bytes: 64 * kMiB gives "64 MiB", 1536 gives
// "1536 bytes".
std::string SizeText(std::uint64_t bytes) {
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

// Damaged, and any value the switch does not name, end in the generic "is damaged" message.
std::string ZipProblemText(TZipProblem problem, std::string_view entryName, const TZipEntryLimits& limits) {
  const std::string entry = "the entry " + Quoted(entryName);
  switch (problem) {
    case TZipProblem::TooLarge:
      return entry + " unpacks to more than " + SizeText(limits.maxSize);
    case TZipProblem::BadRatio:
      return entry + " unpacks to more than " + std::to_string(limits.maxRatio) +
             " times its packed size, which no real document does";
    case TZipProblem::Encrypted:
      return entry + " is encrypted";
    case TZipProblem::Unsupported:
      return entry + " uses a compression method that cannot be read";
    case TZipProblem::Damaged:
      break;
  }
  return entry + " is damaged";
}

TZipArchive::TZipArchive(const std::filesystem::path& path) {
  std::error_code ec;
  // The file size is taken before libzip opens the file, because it later caps packed sizes in the
  // ratio checks.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw EZipError(TZipProblem::Damaged, "the file cannot be read (" + ec.message() + ")");
  m_fileSize = static_cast<std::uint64_t>(size);
  int code = 0;
  m_zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!m_zip) {
    // Open and read failures are reported as an unreadable file; every other code counts as a
    // damaged or incomplete archive.
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
      throw EZipError(TZipProblem::Damaged, "the file cannot be read (" + LibzipText(code) + ")");
    // libzip reports a 32-bit size field that asks for a missing ZIP64 field as "No such file".
    if (code == ZIP_ER_NOENT) code = ZIP_ER_INCONS;
    throw EZipError(TZipProblem::Damaged, "the archive is damaged or incomplete (" + LibzipText(code) + ")");
  }
  const zip_int64_t count = zip_get_num_entries(m_zip, 0);
  // A negative count from libzip, meaning an error, is treated as no entries.
  m_count = count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

TZipArchive::~TZipArchive() {
  // Discarding rather than closing writes nothing back to the file.
  if (m_zip) zip_discard(m_zip);
}

TZipEntryInfo TZipArchive::Entry(std::uint64_t index) const {
  TZipEntryInfo info;
  info.index = index;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(m_zip, index, 0, &st) != 0)
    throw EZipError(TZipProblem::Damaged, "the archive is damaged (entry " + std::to_string(index) + ": " +
                                              LibzipText(zip_get_error(m_zip)) + ")");
  if ((st.valid & ZIP_STAT_NAME) && st.name) info.name = st.name;
  // Unknown sizes count as the worst case so that the declared-size checks refuse the entry
  // rather than trust it; the chunked read enforces the bounds anyway.
  info.size = (st.valid & ZIP_STAT_SIZE) ? st.size : UINT64_MAX;
  // An unknown packed size is taken as the whole file, the largest it could truly be.
  info.packedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : m_fileSize;
  info.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
  return info;
}

std::uint64_t TZipArchive::PlausiblePackedSize(const TZipEntryInfo& entry) const {
  // Clamping to the file size keeps an inflated declared packed size from loosening the ratio
  // bound. A zero file size leaves the declared value as it is.
  return m_fileSize > 0 ? std::min(entry.packedSize, m_fileSize) : entry.packedSize;
}

bool TZipArchive::DeclaredSizeAllowed(const TZipEntryInfo& entry, const TZipEntryLimits& limits,
                                      TZipProblem& problem) const {
  if (entry.encrypted) {
    problem = TZipProblem::Encrypted;
    return false;
  }
  if (entry.size > limits.maxSize) {
    problem = TZipProblem::TooLarge;
    return false;
  }
  const std::uint64_t packed = PlausiblePackedSize(entry);
  // Dividing instead of multiplying avoids overflow. With the default limits, an entry declaring
  // 10 MiB but only 20 KiB packed gives 10 MiB / 256 = 40 KiB > 20 KiB, so it is refused. Entries
  // of at most 1 MiB skip the ratio test.
  if (entry.size > limits.ratioFloor && entry.size / limits.maxRatio > packed) {
    problem = TZipProblem::BadRatio;
    return false;
  }
  return true;
}

std::string TZipArchive::Read(const TZipEntryInfo& entry, const TZipEntryLimits& limits) const {
  TZipProblem problem = TZipProblem::Damaged;
  if (!DeclaredSizeAllowed(entry, limits, problem))
    throw EZipError(problem, ZipProblemText(problem, entry.name, limits));

  // What the entry may really unpack to, whatever it declares.
  const std::uint64_t packed = PlausiblePackedSize(entry);
  // If packed * maxRatio would overflow, the ratio imposes no limit. Otherwise the floor still
  // lets small entries grow: 1000 packed bytes allow 256000 by ratio, raised to 1 MiB. The result
  // is then capped by maxSize.
  const std::uint64_t ratioLimit =
      packed > UINT64_MAX / limits.maxRatio ? UINT64_MAX : std::max(limits.ratioFloor, packed * limits.maxRatio);
  const std::uint64_t limit = std::min(limits.maxSize, ratioLimit);

  // An open failure is mapped through ProblemOfCode. Only Damaged messages carry libzip's detail.
  zip_file_t* file = zip_fopen_index(m_zip, entry.index, 0);
  if (!file) {
    zip_error_t* error = zip_get_error(m_zip);
    const TZipProblem p = ProblemOfCode(zip_error_code_zip(error));
    std::string message = ZipProblemText(p, entry.name, limits);
    if (p == TZipProblem::Damaged) message += " (" + LibzipText(error) + ")";
    throw EZipError(p, message);
  }
  // Closes the entry on every exit, including throws from CheckCancelled and the limit checks.
  struct TCloser {
    zip_file_t* f;
    ~TCloser() { zip_fclose(f); }
  } closer{file};

  std::string bytes;
  // The declared size is only a hint; a lie costs at most one chunk of over-reservation.
  bytes.reserve(
      static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, std::min<std::uint64_t>(limit, 16 * kMiB))));
  std::array<char, 64 * 1024> chunk;
  for (;;) {
    // An abandoned open stops within a chunk: entries run to hundreds of megabytes.
    CheckCancelled();
    // Never ask for more than one byte past the limit, so a lying entry stops right there.
    const std::uint64_t left = limit - std::min<std::uint64_t>(limit, bytes.size());
    // Asking for left + 1 bytes lets a single surplus byte reveal an overrun. With limit 100 and
    // 100 bytes already read, ask is 1, and any byte returned fails the check below.
    const std::uint64_t ask = left < chunk.size() ? left + 1 : chunk.size();
    const zip_int64_t n = zip_fread(file, chunk.data(), ask);
    if (n < 0) {
      zip_error_t* error = zip_file_get_error(file);
      const TZipProblem p = ProblemOfCode(zip_error_code_zip(error));
      std::string message = ZipProblemText(p, entry.name, limits);
      if (p == TZipProblem::Damaged) message += " (" + LibzipText(error) + ")";
      throw EZipError(p, message);
    }
    // Zero bytes means the entry's data is complete.
    if (n == 0) break;
    if (bytes.size() + static_cast<std::uint64_t>(n) > limit) {
      // The limit that was hit names the problem. When maxSize and the ratio limit are equal,
      // TooLarge is reported.
      const TZipProblem p = limit == limits.maxSize ? TZipProblem::TooLarge : TZipProblem::BadRatio;
      throw EZipError(p, ZipProblemText(p, entry.name, limits));
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace mv
