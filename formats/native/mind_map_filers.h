#pragma once
// The filer classes: readers fill a TMindMap from a text, writers turn one into text.
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"

namespace mv {

class TMindMap;
class TMindMapNode;
class TCrossLink;
class TNodeGroup;

class TMVMindMapFilerBase {
 public:
  explicit TMVMindMapFilerBase(TMindMap& map) : m_map(map) {}
  virtual ~TMVMindMapFilerBase() = default;
  TMVMindMapFilerBase(const TMVMindMapFilerBase&) = delete;
  TMVMindMapFilerBase& operator=(const TMVMindMapFilerBase&) = delete;

  TMindMap& Map() const { return m_map; }

 private:
  TMindMap& m_map;
};

class TMVMindMapReaderBase : public TMVMindMapFilerBase {
 public:
  using TMVMindMapFilerBase::TMVMindMapFilerBase;

  // Reads a whole document into the (cleared) map, inside the loading frame of
  // ReadDocumentText. A silent abort raises EAbort.
  virtual void Read() = 0;
  // Reads a selection parcel into the map (paste). The base reads nothing.
  virtual void ReadSelection(bool /*asNewCentralThemes*/) {}

 protected:
  // A new topic of the map in the loading state, at 0,0, without parent.
  TMindMapNode& CreateTopic();
  TCrossLink& CreateCrossLink(TMindMapNode& source, TMindMapNode& target);
  // A group around the topics (at least one).
  TNodeGroup& CreateGroup(const std::vector<TMindMapNode*>& members);
};

// Reads nothing and leaves the map empty.
class TNullReader final : public TMVMindMapReaderBase {
 public:
  using TMVMindMapReaderBase::TMVMindMapReaderBase;
  void Read() override {}
};

// What a copy puts on the clipboard: the parcel XML, the plain text, the key of the map's style
// sheet and the names of the pictures the parcel's elements use.
struct TSelectionClip {
  std::string xml;
  std::string plainText;
  std::string styleSheetKey;
  std::vector<std::string> imageNames;
};

class TMVMindMapWriterBase : public TMVMindMapFilerBase {
 public:
  using TMVMindMapFilerBase::TMVMindMapFilerBase;

  // The whole document as text.
  virtual std::string Write() = 0;
  // The selection as a clipboard parcel. The base has none to give.
  virtual TSelectionClip WriteSelection() { return {}; }
};

// The selection stored in a document (or heading a clipboard parcel): what was selected, found
// again by GUID or by the ids of the topics it hangs on.
struct TSelectionParcel {
  TElementKind kind = TElementKind::None;
  TElementKind ownerKind = TElementKind::None;
  bool isAttached = false;
  int ownerIndex = -1;
  int topicId = -1;
  int sourceId = -1;
  std::string guid;
  std::string anchorText;
};

}  // namespace mv
