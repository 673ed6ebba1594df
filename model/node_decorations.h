#pragma once
// What a topic can carry besides its text: icons, an embedded picture, a link and a hull.
#include <optional>
#include <string>
#include <string_view>

#include "base/types.h"
#include "model/model_enums.h"

namespace mv {

class TMindMapNode;

// Where a picture came from (a cached copy or a drawing made in an editor); carried along and
// written back unchanged.
struct TPictureSource {
  TImageSourceType type = istCache;
  std::string source;
  std::string scribble;
  friend bool operator==(const TPictureSource&, const TPictureSource&) = default;
};

class TNodeIcon {
 public:
  explicit TNodeIcon(std::string name) : m_name(std::move(name)) {}
  virtual ~TNodeIcon() = default;
  TNodeIcon(const TNodeIcon&) = delete;
  TNodeIcon& operator=(const TNodeIcon&) = delete;

  const std::string& Name() const { return m_name; }
  virtual double NaturalScale() const { return 0; }
  virtual bool HasScale() const { return false; }
  virtual double Scale() const { return 0; }
  virtual void SetScale(double /*scale*/) {}
  // The name of the document picture it shows; empty for stock icons.
  virtual std::string ImageName() const { return {}; }
  virtual bool IsStock() const { return false; }

 private:
  std::string m_name;
};

// A built-in icon, found by name among the program's own pictures.
class TStockIcon final : public TNodeIcon {
 public:
  using TNodeIcon::TNodeIcon;
  bool IsStock() const override { return true; }
};

// An icon showing a document picture; its name is "#" followed by the picture name.
class TCustomIcon : public TNodeIcon {
 public:
  TCustomIcon(std::string name, TMindMapNode* owner) : TNodeIcon(std::move(name)), m_owner(owner) {}
  TMindMapNode* Owner() const { return m_owner; }
  std::string ImageName() const override;
  bool HasScale() const override { return m_scale > 0.01; }
  double Scale() const override { return m_scale; }
  void SetScale(double scale) override { m_scale = scale; }
  TClipShape ClipShape() const { return m_clip; }
  void SetClipShape(TClipShape clip) { m_clip = clip; }

 private:
  TMindMapNode* m_owner;
  TClipShape m_clip = clsNone;
  double m_scale = 0;
};

// A picture shown inside a topic; its name is the picture name itself.
class TEmbeddedImage final : public TCustomIcon {
 public:
  static constexpr double kDefaultScale = 1.875;
  TEmbeddedImage(std::string name, TMindMapNode* owner);
  std::string ImageName() const override { return Name(); }
  bool HasScale() const override { return true; }
  // Kept in 0.5..15.
  void SetScale(double scale) override;
  const std::string& Link() const { return m_link; }
  void SetLink(std::string link) { m_link = std::move(link); }
  const std::optional<TPictureSource>& Source() const { return m_source; }
  void SetSource(std::optional<TPictureSource> source) { m_source = std::move(source); }

 private:
  std::string m_link;
  std::optional<TPictureSource> m_source;
};

enum TDiagramLinkKind : std::uint8_t {
  dlkMap = 0,
  dlkCloudMap = 1,
  dlkWeb = 2,
  dlkCloudDocument = 3,
  dlkPhoneContact = 4,
  dlkEmailContact = 5,
};

// The icon of a link: a stock picture by the link's kind, or a contact's thumbnail.
class TLinkIcon final : public TNodeIcon {
 public:
  using TNodeIcon::TNodeIcon;
  double NaturalScale() const override { return 16; }
  bool IsStock() const override { return true; }
};

class TDiagramLink {
 public:
  explicit TDiagramLink(TMindMapNode* owner) : m_owner(owner) {}

  TMindMapNode* Owner() const { return m_owner; }
  TDiagramLinkKind Kind() const { return m_kind; }
  const std::string& Target() const { return m_target; }
  const std::string& Native() const { return m_native; }
  const std::string& Element() const { return m_element; }
  const std::string& Bookmark() const { return m_bookmark; }
  const std::string& Thumbnail() const { return m_thumbnail; }

  // Sets the link; fields the kind does not use are cleared.
  void Set(TDiagramLinkKind kind, std::string target, std::string native = {}, std::string element = {},
           std::string bookmark = {}, std::string thumbnail = {});

  bool IsContact() const { return m_kind == dlkPhoneContact || m_kind == dlkEmailContact; }
  // The picture its icon shows: a contact's thumbnail (a document picture), else a stock name.
  bool ShowsThumbnail() const { return IsContact() && !m_thumbnail.empty(); }
  std::string IconName() const;

 private:
  TMindMapNode* m_owner;
  TDiagramLinkKind m_kind = dlkWeb;
  std::string m_target;
  std::string m_native;
  std::string m_element;
  std::string m_bookmark;
  std::string m_thumbnail;
};

// Cloud paths: backslashes become "/", and a path that starts with neither "/" nor "." and has no
// drive part gets a leading "/".
std::string NormalizeCloudPath(std::string_view path);

struct TNodeHullStyle {
  TColor FillColor = clDefault;
  bool HasFillColor() const { return IsRealColor(FillColor); }
};

}  // namespace mv
