/*
 * Loads mind map documents for viewing. Each storage registers with its provider, and the provider
 * clears the storages' back pointers when it goes away. A viewer storage picks its path by the
 * file name. A native file is read as XML text, or, when it starts with the ZIP signature, as an
 * archive; from the archive the map entry and the PNG pictures are read within budgets for size,
 * pixels and number of reads. Foreign outline formats are decoded, imported into a temporary map
 * and kept as native XML. A full-size picture is read again from the archive on each request.
 */
#include "formats/storage/mind_map_storage.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>

#include "base/cancel_token.h"
#include "base/exceptions.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/import_text.h"
#include "xml/text_files.h"
#include "xml/xml_text.h"
#include "model/mind_map.h"
#include "images/image_store.h"
#include "images/picture_decoding.h"
#include "styling/sheet_application.h"
#include "styles/sheets/style_catalogue.h"

namespace mv {

namespace {

// Every imported map gets this style sheet; when the catalogue lacks it, the map only records the
// key.
constexpr std::string_view kImportStyleSheet = "system.natural-material-colors";
constexpr std::string_view kPictureDirectory = "images";

// The map entry is read under the same size cap that plain XML files and import files are checked
// against before reading.
const TZipEntryLimits kXmlLimits{kMaxDocumentXmlSize, 256, 1 * kMiB};
const TZipEntryLimits kPictureLimits{kMaxPictureSize, 256, 1 * kMiB};

// An entry's stored path split at its last separator ("/" or "\"), with the trailing separator
// of the directory removed: "Images/a.png" gives "Images" and "a.png".
void SplitEntryName(std::string_view entry, std::string_view& directory, std::string_view& file) {
  // Both separators count, so a backslash path splits like a slash path; a name with neither is
  // all file and has an empty directory.
  const std::size_t slash = entry.find_last_of("/\\");
  if (slash == std::string_view::npos) {
    directory = {};
    file = entry;
    return;
  }
  directory = entry.substr(0, slash);
  file = entry.substr(slash + 1);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && SameText(text.substr(text.size() - suffix.size()), suffix);
}

// The image name of a picture entry ("images/a.png" gives "a"); empty when the entry is not a
// PNG file directly inside the picture directory.
std::string PictureNameOfEntry(std::string_view entry) {
  std::string_view directory;
  std::string_view file;
  SplitEntryName(entry, directory, file);
  // "images/sub/a.png" gives directory "images/sub", so it is not a picture; an entry named just
  // ".png" gives an empty name, which callers also treat as no picture.
  if (!EndsWithNoCase(file, ".png") || !SameText(directory, kPictureDirectory)) return {};
  return std::string(file.substr(0, file.size() - 4));
}

bool IsMindMapEntry(std::string_view entry) {
  // The entry is compared character by character with the fixed name. A backslash counts as a
  // slash, and an upper-case letter in the entry matches its lower-case form; only the entry's
  // side is folded. A different length fails at once.
  if (entry.size() != kMindMapEntry.size()) return false;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    const char a = entry[i] == '\\' ? '/' : entry[i];
    const char b = kMindMapEntry[i];
    if (a != b && !(a >= 'A' && a <= 'Z' && a - 'A' + 'a' == b)) return false;
  }
  return true;
}

bool StartsWithZipSignature(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened raises here instead of being read as plain XML.
  if (!in.is_open()) throw EOWToolsException("Cannot open file \"" + path.string() + "\"");
  char head[4] = {};
  in.read(head, 4);
  // A file shorter than four bytes is not an archive, so it is read as XML text.
  return in.gcount() == 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

std::string SizeText(std::uint64_t bytes) {
  // Whole MiB, rounded down: 3 * kMiB + 1 bytes reads "3 MiB".
  return std::to_string(bytes / kMiB) + " MiB";
}

}  // namespace

// ---------------------------------------------------------------- TMindMapStorage

TMindMapStorage::TMindMapStorage(TMindMapProvider* provider, std::filesystem::path path)
    : m_path(std::move(path)), m_provider(provider) {
  // Registering lets the provider's destructor clear m_provider. The storage's own destructor
  // removes the entry again, so the list holds only live storages.
  if (m_provider) m_provider->m_storages.push_back(this);
}

TMindMapStorage::~TMindMapStorage() {
  if (m_provider) std::erase(m_provider->m_storages, this);
}

TCustomImageStore& TMindMapStorage::GetImageStore() {
  // The base storage holds no pictures; a viewer storage returns its own store instead.
  return EmptyImageStore();
}

std::string TMindMapStorage::GetName() const {
  return m_path.stem().string();
}

void TMindMapStorage::SaveCopyAs(const std::filesystem::path& targetPath) {
  std::error_code ec;
  // The file on disk is copied byte for byte, whatever has been loaded from it; an existing target
  // is replaced.
  std::filesystem::copy_file(m_path, targetPath, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec)
    throw EOWToolsException("Cannot save a copy of \"" + m_path.filename().string() + "\" as \"" +
                            targetPath.string() + "\": " + ec.message());
}

const std::string& TMindMapStorage::GetContent() const {
  static const std::string empty;
  return empty;
}

void TMindMapStorage::Reload() {
  // A storage that is not loaded stays unloaded; a loaded one drops its content and reads it again
  // from its path.
  if (!m_loaded) return;
  Unload();
  Load();
}

// ---------------------------------------------------------------- TViewerMindMapStorage

TViewerMindMapStorage::TViewerMindMapStorage(TMindMapProvider* provider, std::filesystem::path path)
    : TMindMapStorage(provider, std::move(path)), m_images(std::make_unique<TViewerImageStore>()) {}

TViewerMindMapStorage::~TViewerMindMapStorage() = default;

TCustomImageStore& TViewerMindMapStorage::GetImageStore() {
  return *m_images;
}

void TViewerMindMapStorage::Unload() {
  TMindMapStorage::Unload();
  m_content.clear();
  // Asks the string to give back the memory of a large document, not just to become empty.
  m_content.shrink_to_fit();
  m_pictures.clear();
  m_images->ClearImages();
}

void TViewerMindMapStorage::Load() {
  // The kind comes from the file name alone; inside LoadNative, the test for the ZIP signature
  // then decides between archive and plain XML.
  m_format = FormatOfFileName(GetPath().filename().string());
  if (m_format == kNoFileFormat) throw EOWToolsException("Cannot open unsupported file type");
  // Every field that a previous load set is reset before reading, so nothing of the former
  // document is carried into this one.
  m_content.clear();
  m_pictures.clear();
  m_decodedAs.clear();
  m_importNotes.clear();
  m_isArchive = false;
  m_asNativeXml = false;
  m_images->ClearImages();
  switch (m_format) {
    case ffNative:
    case ffNativeAlt:
      LoadNative();
      break;
    case ffText:
    case ffOpml:
    case ffFreeMind:
    case ffOutliner:
    case ffTaskPaper:
    case ffMarkdown:
    case ffMarkdownAlt:
      LoadImport();
      break;
    default:
      break;  // known kinds without content: an empty map
  }
  SetLoaded(true);
}

// Reads the file as native XML whatever its name says, with no archive test, under the same size
// check as plain native files.
void TViewerMindMapStorage::LoadAsNativeXml() {
  m_format = ffNative;
  m_pictures.clear();
  m_decodedAs.clear();
  m_importNotes.clear();
  m_isArchive = false;
  m_asNativeXml = true;
  m_images->ClearImages();
  std::error_code ec;
  const auto size = std::filesystem::file_size(GetPath(), ec);
  // When the size cannot be queried, the check is skipped and the file is read anyway.
  if (!ec && size > kMaxDocumentXmlSize)
    RaiseArchiveError("the document is larger than " + SizeText(kMaxDocumentXmlSize));
  m_content = ReadUtf8TextFile(GetPath());
  SetLoaded(true);
}

void TViewerMindMapStorage::RaiseArchiveError(const std::string& reason) const {
  throw EOWToolsException("Cannot open \"" + GetPath().filename().string() + "\": " + reason);
}

void TViewerMindMapStorage::LoadNative() {
  m_isArchive = StartsWithZipSignature(GetPath());
  if (m_isArchive) {
    LoadArchive();
    return;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(GetPath(), ec);
  if (!ec && size > kMaxDocumentXmlSize)
    RaiseArchiveError("the document is larger than " + SizeText(kMaxDocumentXmlSize));
  m_content = ReadUtf8TextFile(GetPath());
}

void TViewerMindMapStorage::LoadArchive() {
  std::unique_ptr<TZipArchive> zip;
  try {
    zip = std::make_unique<TZipArchive>(GetPath());
  } catch (const EZipError& e) {
    RaiseArchiveError(e.what());
  }

  // One pass over the directory finds the map and the pictures; entry names are only compared.
  struct TCandidate {
    std::string name;
    TZipEntryInfo entry;
  };
  std::vector<TCandidate> pictures;
  std::optional<TZipEntryInfo> mapEntry;
  try {
    // Only the first entry that matches the map name is taken as the map; any later one is tested
    // as a picture like every other entry.
    for (std::uint64_t i = 0; i < zip->EntryCount(); ++i) {
      TZipEntryInfo entry = zip->Entry(i);
      if (!mapEntry && IsMindMapEntry(entry.name)) {
        mapEntry = std::move(entry);
        continue;
      }
      std::string name = PictureNameOfEntry(entry.name);
      if (!name.empty()) pictures.push_back({std::move(name), std::move(entry)});
    }
    if (!mapEntry) RaiseArchiveError("the archive has no entry \"" + std::string(kMindMapEntry) + "\"");
    // A ZIP error while listing or reading the map fails the whole load with the document's name.
    // Picture errors later only mark the picture concerned.
    m_content = DecodeText(zip->Read(*mapEntry, kXmlLimits));
  } catch (const EZipError& e) {
    RaiseArchiveError(e.what());
  }

  // Pictures go into the store in archive order: of two entries with one name, the later wins.
  std::uint64_t bytesLeft = kMaxDocumentPictureBytes;
  std::uint64_t pixelsLeft = kMaxDocumentPicturePixels;
  std::uint64_t readsLeft = kMaxDocumentPictures;
  m_pictures.reserve(pictures.size());
  for (TCandidate& c : pictures) {
    CheckCancelled();  // every picture is read and decoded: thousands of them take a while
    // Every candidate gets a record, loaded or not, so m_pictures lists each picture entry.
    // Outcome and problem are set only on failure.
    TArchivePicture& picture = m_pictures.emplace_back();
    picture.name = c.name;
    picture.entry = c.entry.name;
    TZipProblem problem = TZipProblem::Damaged;
    // The declared size is checked against the per-picture limits before any read; problem starts
    // as Damaged and takes whatever the check reports.
    if (!zip->DeclaredSizeAllowed(c.entry, kPictureLimits, problem)) {
      picture.outcome = TPictureOutcome::Refused;
      picture.problem = ZipProblemText(problem, c.entry.name, kPictureLimits);
      continue;
    }
    if (c.entry.size > bytesLeft || pixelsLeft == 0 || readsLeft == 0) {
      picture.outcome = TPictureOutcome::OverBudget;
      continue;
    }
    // A read counts against readsLeft even if it then fails or gives an undecodable picture.
    --readsLeft;
    TZipEntryLimits limits = kPictureLimits;
    // Capping the read at the bytes left means that data larger than its declared size still
    // cannot overrun the byte budget.
    limits.maxSize = std::min(limits.maxSize, bytesLeft);
    std::string bytes;
    try {
      bytes = zip->Read(c.entry, limits);
    } catch (const EZipError& e) {
      // TooLarge counts as over budget only when the budget lowered the cap. Under the full
      // per-picture cap it is a refusal, carrying the reader's message.
      const bool budget = e.Problem() == TZipProblem::TooLarge && limits.maxSize < kPictureLimits.maxSize;
      picture.outcome = budget ? TPictureOutcome::OverBudget : TPictureOutcome::Refused;
      picture.problem = budget ? std::string() : std::string(e.what());
      continue;
    }
    // The bytes actually read are charged, not the declared size.
    bytesLeft -= bytes.size();
    if (const auto size = PngHeaderSize(bytes)) {
      // Widening to 64 bits before multiplying keeps the product of two large dimensions from
      // wrapping.
      const std::uint64_t pixels = std::uint64_t{size->width} * size->height;
      // Only a size that PngSizeAllowed accepts is checked against the pixel budget here. Pixels
      // are subtracted only once the store has accepted the picture.
      if (PngSizeAllowed(size->width, size->height) && pixels > pixelsLeft) {
        picture.outcome = TPictureOutcome::OverBudget;
        continue;
      }
      if (m_images->AddPicture(c.name, bytes)) {
        pixelsLeft -= pixels;
        continue;
      }
    }
    // Reached when the header yields no size or the store rejects the bytes.
    picture.outcome = TPictureOutcome::NotDecodable;
  }
}

void TViewerMindMapStorage::LoadImport() {
  // OPML and FreeMind get the XML-aware decoding; every other import kind is read as plain text.
  const TImportTextFormat kind = m_format == ffOpml       ? TImportTextFormat::Opml
                                 : m_format == ffFreeMind ? TImportTextFormat::FreeMind
                                                          : TImportTextFormat::PlainText;
  std::error_code ec;
  const auto size = std::filesystem::file_size(GetPath(), ec);
  if (!ec && size > kMaxDocumentXmlSize)
    RaiseArchiveError("the document is larger than " + SizeText(kMaxDocumentXmlSize));
  TImportText text = DecodeImportFile(ReadFileBytes(GetPath()), kind);
  m_decodedAs = std::move(text.decodedAs);

  TMindMap map;
  TStyleSheetCatalogue& catalogue = StyleSheetCatalogue();
  if (const int index = catalogue.StyleSheetIndex(kImportStyleSheet); index >= 0)
    ApplyStyleSheet(catalogue.StyleSheet(index), map);
  else
    map.SetStyleSheetByKey(kImportStyleSheet);
  // The import lays the map out once, to stack its central themes; the map only goes on as native
  // XML, whose locations that pass gave. The update step at the end of loading would lay it out
  // again for nothing (the themes' options changed back to free form), so it follows only anchors
  // and paths here.
  map.SuspendLayout();
  // With errors not raised, a failed import shows as Loaded() being false and is reported with the
  // file name.
  map.LoadFromText(text.text, {}, /*raiseErrors=*/false, m_format);
  if (!map.Loaded()) throw EOWToolsException("Unable to import file " + GetPath().filename().string());
  m_importNotes = map.DocumentInfo().ImportNotes;
  // The imported map lives only in this scope; the storage keeps its native XML and the import
  // notes.
  m_content = SaveToText(map, ffNative);
}

IImageSurface TViewerMindMapStorage::LoadFullImage(std::string_view name) const {
  // An empty name fails before the archive is opened.
  if (name.empty()) throw EOWToolsException("Cannot open ImageHash");
  const auto fail = [&](const std::string& reason) {
    return EOWToolsException("Cannot open the picture \"" + std::string(name) + "\" of \"" +
                             GetPath().filename().string() + "\": " + reason);
  };
  if (!m_isArchive) throw fail("the document is no archive and keeps no pictures");
  // Each request opens the archive again and scans its entries for the picture name.
  try {
    TZipArchive zip(GetPath());
    for (std::uint64_t i = 0; i < zip.EntryCount(); ++i) {
      const TZipEntryInfo entry = zip.Entry(i);
      const std::string pictureName = PictureNameOfEntry(entry.name);
      // Names are compared with SameText, and the first entry whose name matches decides the
      // result.
      if (pictureName.empty() || !SameText(pictureName, name)) continue;
      const TDecodedPicture decoded = DecodePngPicture(zip.Read(entry, kPictureLimits));
      // Each status either returns the surface or throws, so the scan never goes past the first
      // match.
      switch (decoded.status) {
        case TPictureDecodeStatus::Decoded:
          return decoded.surface;
        case TPictureDecodeStatus::NotPng:
          throw fail("the entry \"" + entry.name + "\" is no PNG picture");
        case TPictureDecodeStatus::TooLarge:
          throw fail("the picture \"" + entry.name + "\" is empty or larger than 64 megapixels");
        case TPictureDecodeStatus::DecodeFailed:
          throw fail("the picture \"" + entry.name + "\" is damaged");
      }
    }
  } catch (const EZipError& e) {
    throw fail(e.what());
  }
  // Reached only when no picture entry has the name.
  throw fail("the document has no such picture");
}

// ---------------------------------------------------------------- providers

TMindMapProvider::~TMindMapProvider() {
  // Storages that outlive their provider keep working; their destructors then skip removing
  // themselves from its list.
  for (TMindMapStorage* s : m_storages) s->m_provider = nullptr;
}

bool TMindMapProvider::Exists(const std::filesystem::path& path) const {
  std::error_code ec;
  // An error while querying counts as the path not existing.
  return std::filesystem::exists(path, ec);
}

std::unique_ptr<TMindMapStorage> TViewerProvider::CreateStorage(const std::filesystem::path& path) {
  return std::make_unique<TViewerMindMapStorage>(this, path);
}

TMindMapProvider& TMindMapProviders::Add(std::unique_ptr<TMindMapProvider> provider) {
  m_providers.push_back(std::move(provider));
  return *m_providers.back();
}

TMindMapProvider* TMindMapProviders::Find(std::string_view name) const {
  // The first provider whose display name matches is returned; null when none matches.
  for (const auto& p : m_providers)
    if (SameText(p->DisplayName(), name)) return p.get();
  return nullptr;
}

}  // namespace mv
