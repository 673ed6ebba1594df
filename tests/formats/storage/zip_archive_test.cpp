/*
 * Tests TZipArchive on its own: listing entries, reading them under TZipEntryLimits, checking
 * declared sizes and encryption before any reading, and refusing files that are not archives.
 * Failures arrive as EZipError, whose Problem classifies the cause, and ProblemOfRead turns a read
 * into that classification. {} stands for the default limits throughout.
 */
#include "formats/storage/zip_archive.h"

#include <gtest/gtest.h>

#include "zip_builder.h"

namespace mv {
namespace {

using test::BuildZip;
using test::WriteBytes;

// When the read succeeds, this records a failure and returns Damaged, so the caller's own
// expectation reports a wrong result as well.
TZipProblem ProblemOfRead(const TZipArchive& zip, const TZipEntryInfo& entry, const TZipEntryLimits& limits) {
  try {
    zip.Read(entry, limits);
  } catch (const EZipError& e) {
    return e.Problem();
  }
  ADD_FAILURE() << entry.name << " was read";
  return TZipProblem::Damaged;
}

TEST(ZipArchive, EntriesAndTheirBytes) {
  test::TTempFolder folder;
  const std::string text(100000, 'x');
  WriteBytes(folder / "a.zip", BuildZip({{.name = "stored.txt", .data = "hello", .deflate = false},
                                         {.name = "dir/packed.txt", .data = text}}));
  TZipArchive zip(folder / "a.zip");
  ASSERT_EQ(zip.EntryCount(), 2u);
  const TZipEntryInfo stored = zip.Entry(0);
  EXPECT_EQ(stored.name, "stored.txt");
  EXPECT_EQ(stored.size, 5u);
  EXPECT_FALSE(stored.encrypted);
  EXPECT_EQ(zip.Read(stored, {}), "hello");
  const TZipEntryInfo packed = zip.Entry(1);
  EXPECT_EQ(packed.name, "dir/packed.txt");
  // 100000 equal bytes deflate far below their size, while the stored entry keeps packed and
  // unpacked sizes equal.
  EXPECT_LT(packed.packedSize, packed.size);
  EXPECT_EQ(zip.Read(packed, {}), text);
}

TEST(ZipArchive, ReadingStopsAtTheBoundWhateverTheEntryDeclares) {
  test::TTempFolder folder;
  const std::string data(3 * 1024 * 1024, 'a');
  // Each entry holds 3 MiB but declares 10 bytes, so any bound must be enforced on the bytes
  // actually produced.
  WriteBytes(folder / "lie.zip", BuildZip({{.name = "e", .data = data, .deflate = false, .declaredSize = 10},
                                           {.name = "z", .data = data, .declaredSize = 10}}));
  TZipArchive zip(folder / "lie.zip");
  // Stored: the ratio is 1, so only the size bound stops it.
  const TZipEntryLimits small{1024 * 1024, 256, 1024 * 1024};
  // 3 MiB exceeds the 1 MiB size bound.
  EXPECT_EQ(ProblemOfRead(zip, zip.Entry(0), small), TZipProblem::TooLarge);
  // Packed very well: the ratio stops it before the size bound would.
  const TZipEntryLimits ratio{64 * kMiB, 4, 64 * 1024};
  // 3 MiB of one letter deflates to a tiny fraction of itself, so the ratio passes 4 long before
  // the 64 MiB bound is reached.
  EXPECT_EQ(ProblemOfRead(zip, zip.Entry(1), ratio), TZipProblem::BadRatio);
  // With room enough the lie is found out by the archive's own checks.
  EXPECT_EQ(ProblemOfRead(zip, zip.Entry(0), {}), TZipProblem::Damaged);
}

TEST(ZipArchive, DeclaredSizesAreCheckedBeforeReading) {
  test::TTempFolder folder;
  // 0xFFFFFFF0 bytes is about 4 GiB, beyond the default bound. The second entry is flagged
  // encrypted. The third is an ordinary one-byte entry.
  WriteBytes(folder / "d.zip", BuildZip({{.name = "big", .data = "x", .declaredSize = 0xFFFFFFF0u},
                                         {.name = "locked", .data = "x", .encrypted = true},
                                         {.name = "fine", .data = "x"}}));
  TZipArchive zip(folder / "d.zip");
  // The out-parameter starts as Damaged, so each expectation shows the value the check wrote.
  TZipProblem problem = TZipProblem::Damaged;
  EXPECT_FALSE(zip.DeclaredSizeAllowed(zip.Entry(0), {}, problem));
  EXPECT_EQ(problem, TZipProblem::TooLarge);
  EXPECT_FALSE(zip.DeclaredSizeAllowed(zip.Entry(1), {}, problem));
  EXPECT_EQ(problem, TZipProblem::Encrypted);
  EXPECT_TRUE(zip.DeclaredSizeAllowed(zip.Entry(2), {}, problem));
}

TEST(ZipArchive, FilesThatAreNoArchives) {
  test::TTempFolder folder;
  // A 32-bit size of all ones asks for a ZIP64 field the entry does not have.
  WriteBytes(folder / "zip64.zip", BuildZip({{.name = "x", .data = "x", .declaredSize = 0xFFFFFFFFu}}));
  try {
    TZipArchive zip(folder / "zip64.zip");
    ADD_FAILURE();
  } catch (const EZipError& e) {
    EXPECT_EQ(std::string(e.what()), "the archive is damaged or incomplete (Zip archive inconsistent)");
  }
  WriteBytes(folder / "text.zip", "just some text, no archive at all");
  // Plain text and a missing file are both refused when the archive is opened.
  EXPECT_THROW(TZipArchive(folder / "text.zip"), EZipError);
  EXPECT_THROW(TZipArchive(folder / "missing.zip"), EZipError);
  WriteBytes(folder / "empty.zip", BuildZip({}));
  // An archive with no entries is valid and lists none.
  EXPECT_EQ(TZipArchive(folder / "empty.zip").EntryCount(), 0u);
}

}  // namespace
}  // namespace mv
