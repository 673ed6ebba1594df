#pragma once
// Reading ZIP archives that strangers made. Every entry is read against limits: the size it
// declares and the size it really unpacks to are both held to a bound and to a plausible
// compression ratio, and reading stops at the bound even when the declared size lies. Entry names
// are only compared, never used as paths.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/exceptions.h"

struct zip;

namespace mv {

inline constexpr std::uint64_t kMiB = 1024 * 1024;

// How large an entry may unpack.
struct TZipEntryLimits {
  // No entry unpacks to more bytes than this.
  std::uint64_t maxSize = 64 * kMiB;
  // Entries that unpack to more than `ratioFloor` bytes may not unpack to more than `maxRatio`
  // times their packed size: deflate never reaches such ratios on real text or pictures, bombs do.
  std::uint64_t maxRatio = 256;
  std::uint64_t ratioFloor = 1 * kMiB;
};

// Why an archive or an entry could not be read.
enum class TZipProblem : std::uint8_t {
  Damaged,      // the archive or the entry's data is broken or cut short
  TooLarge,     // the entry (declared or really) unpacks beyond maxSize
  BadRatio,     // the entry unpacks beyond maxRatio times its packed size
  Encrypted,    // the entry needs a password
  Unsupported,  // the entry uses a compression method this reader does not know
};

class EZipError : public EOWToolsException {
 public:
  EZipError(TZipProblem problem, const std::string& message) : EOWToolsException(message), m_problem(problem) {}
  TZipProblem Problem() const { return m_problem; }

 private:
  TZipProblem m_problem;
};

struct TZipEntryInfo {
  std::uint64_t index = 0;
  std::string name;              // stored path, "/" between directories
  std::uint64_t size = 0;        // declared unpacked size
  std::uint64_t packedSize = 0;  // declared packed size
  bool encrypted = false;
};

class TZipArchive {
 public:
  // Opens the file read-only. A file that is not a ZIP archive, or whose directory is damaged or
  // cut short, raises EZipError (Damaged) with the reason.
  explicit TZipArchive(const std::filesystem::path& path);
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  std::uint64_t EntryCount() const { return m_count; }
  // The entry's name and sizes from the archive's directory (no data is read).
  TZipEntryInfo Entry(std::uint64_t index) const;

  // The entry's bytes, read in bounded chunks. Raises EZipError with the problem and a message
  // that names the entry.
  std::string Read(const TZipEntryInfo& entry, const TZipEntryLimits& limits) const;

  // The checks on the declared sizes alone (nothing is read); `problem` tells which failed.
  bool DeclaredSizeAllowed(const TZipEntryInfo& entry, const TZipEntryLimits& limits, TZipProblem& problem) const;

 private:
  // The packed size used for ratios: never more than the file holds.
  std::uint64_t PlausiblePackedSize(const TZipEntryInfo& entry) const;

  zip* m_zip = nullptr;
  std::uint64_t m_count = 0;
  std::uint64_t m_fileSize = 0;
};

// The message for a problem with an entry, e.g. `the entry "images/a.png" is encrypted`.
std::string ZipProblemText(TZipProblem problem, std::string_view entryName, const TZipEntryLimits& limits);

}  // namespace mv
