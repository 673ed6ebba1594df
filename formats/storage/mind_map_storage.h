#pragma once
// Opening documents: a storage object stands for one file. It decides by the extension how the
// file is read and turns every supported file into native XML text plus the document's pictures,
// which it keeps until the viewer loads the text into its map.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/storage/zip_archive.h"
#include "draw/cairo_objects.h"

namespace mv {

class TCustomImageStore;
class TViewerImageStore;
class TMindMapProvider;

// Bounds for what a document may unpack to.
inline constexpr std::uint64_t kMaxDocumentXmlSize = 256 * kMiB;
inline constexpr std::uint64_t kMaxPictureSize = 64 * kMiB;
// All pictures of one document together: unpacked PNG bytes, and pixels once decoded.
inline constexpr std::uint64_t kMaxDocumentPictureBytes = 1024 * kMiB;
inline constexpr std::uint64_t kMaxDocumentPicturePixels = std::uint64_t{1} << 28;
// Picture entries read from one archive: each costs a read and a decoded picture's bookkeeping
// (about 1.5 KB even for one pixel), so a million tiny entries would take gigabytes.
inline constexpr std::uint64_t kMaxDocumentPictures = 100000;

// The entry of the map inside a native archive.
inline constexpr std::string_view kMindMapEntry = "document/mindmap.xml";

class TMindMapStorage {
 public:
  // Adds itself to the provider's list (when there is one).
  TMindMapStorage(TMindMapProvider* provider, std::filesystem::path path);
  virtual ~TMindMapStorage();
  TMindMapStorage(const TMindMapStorage&) = delete;
  TMindMapStorage& operator=(const TMindMapStorage&) = delete;

  virtual std::filesystem::path GetPath() const { return m_path; }
  // The document's pictures.
  virtual TCustomImageStore& GetImageStore();
  std::string DisplayName() const { return GetName(); }
  // The file name without directory and extension.
  virtual std::string GetName() const;
  virtual void Unload() { m_loaded = false; }
  virtual bool IsRemote() const { return false; }
  // Copies the file byte for byte, replacing the target. Raises EOWToolsException naming the
  // target and the reason when the copy cannot be made.
  virtual void SaveCopyAs(const std::filesystem::path& targetPath);
  // The native XML text.
  virtual const std::string& GetContent() const;
  virtual std::string GetRemoteReference() const { return {}; }
  virtual void Load() { m_loaded = true; }
  // When loaded: Unload, then Load.
  virtual void Reload();

  bool Loaded() const { return m_loaded; }
  TMindMapProvider* Provider() const { return m_provider; }

 protected:
  void SetLoaded(bool value) { m_loaded = value; }

 private:
  friend class TMindMapProvider;
  std::filesystem::path m_path;
  bool m_loaded = false;
  TMindMapProvider* m_provider;
};

// What became of one PNG entry of the archive's picture directory.
enum class TPictureOutcome : std::uint8_t {
  Loaded,
  NotDecodable,  // not a PNG, or a PNG that cannot be decoded or is too large
  Refused,       // the entry could not be read safely (see problem)
  OverBudget,    // the document's pictures together reached their bound
};

struct TArchivePicture {
  std::string name;   // the image name: file name without directory and extension
  std::string entry;  // the entry's stored path
  TPictureOutcome outcome = TPictureOutcome::Loaded;
  std::string problem;  // why it was refused, for Refused
};

class TViewerMindMapStorage final : public TMindMapStorage {
 public:
  TViewerMindMapStorage(TMindMapProvider* provider, std::filesystem::path path);
  ~TViewerMindMapStorage() override;

  TCustomImageStore& GetImageStore() override;
  TViewerImageStore& Images() const { return *m_images; }
  const std::string& GetContent() const override { return m_content; }

  // Reads the file by its extension: native archives and plain native XML, imported outlines
  // (converted into native XML), and the extensions the viewer knows without content. Raises
  // "Cannot open unsupported file type", "Unable to import file %s", and for archives a message
  // naming the file and what is missing or damaged.
  void Load() override;
  // Reads the file as native XML whatever its extension says (the command line opens documents
  // kept as ".xml" this way; the viewer does not).
  void LoadAsNativeXml();
  void Unload() override;
  // The last Load was LoadAsNativeXml.
  bool ReadAsNativeXml() const { return m_asNativeXml; }

  int Format() const { return m_format; }
  bool IsArchive() const { return m_isArchive; }
  // The PNG entries of the picture directory met by the last Load, in archive order.
  const std::vector<TArchivePicture>& Pictures() const { return m_pictures; }
  // For an import decoded in its declared encoding (see DecodeImportFile): that encoding.
  const std::string& DecodedAs() const { return m_decodedAs; }
  // For an import: what it could not carry over into the map, one message per kind, for the user.
  const std::vector<std::string>& ImportNotes() const { return m_importNotes; }

  // The full-size picture of the archive entry images/<name>.png (name in any case). Raises
  // EOWToolsException saying why there is none: no name ("Cannot open ImageHash"), the file is
  // no archive, has no such entry, or the entry cannot be read or decoded.
  IImageSurface LoadFullImage(std::string_view name) const;

 private:
  void LoadNative();
  void LoadArchive();
  void LoadImport();
  [[noreturn]] void RaiseArchiveError(const std::string& reason) const;

  int m_format = -1;
  std::unique_ptr<TViewerImageStore> m_images;
  bool m_isArchive = false;
  bool m_asNativeXml = false;
  std::string m_content;
  std::vector<TArchivePicture> m_pictures;
  std::string m_decodedAs;
  std::vector<std::string> m_importNotes;
};

// Where storages come from. The viewer has one provider, for local files.
class TMindMapProvider {
 public:
  explicit TMindMapProvider(std::uint8_t kind) : m_kind(kind) {}
  // Tells each storage to drop its reference to the provider first.
  virtual ~TMindMapProvider();
  TMindMapProvider(const TMindMapProvider&) = delete;
  TMindMapProvider& operator=(const TMindMapProvider&) = delete;

  std::uint8_t Kind() const { return m_kind; }
  virtual std::string DisplayName() const { return {}; }
  virtual std::unique_ptr<TMindMapStorage> CreateStorage(const std::filesystem::path& path) = 0;
  virtual std::string LocationName() const { return {}; }
  virtual bool CanBrowse() const { return false; }
  virtual bool Exists(const std::filesystem::path& path) const;
  const std::vector<TMindMapStorage*>& Storages() const { return m_storages; }

 private:
  friend class TMindMapStorage;
  std::uint8_t m_kind;
  std::vector<TMindMapStorage*> m_storages;
};

class TViewerProvider final : public TMindMapProvider {
 public:
  static constexpr std::uint8_t kKind = 6;
  TViewerProvider() : TMindMapProvider(kKind) {}
  // A new TViewerMindMapStorage (not loaded yet).
  std::unique_ptr<TMindMapStorage> CreateStorage(const std::filesystem::path& path) override;
};

class TMindMapProviders {
 public:
  TMindMapProvider& Add(std::unique_ptr<TMindMapProvider> provider);
  // The first provider whose display name equals `name` without regard to case, or none.
  TMindMapProvider* Find(std::string_view name) const;
  int Count() const { return static_cast<int>(m_providers.size()); }
  TMindMapProvider& Providers(int index) const { return *m_providers.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<std::unique_ptr<TMindMapProvider>> m_providers;
};

}  // namespace mv
