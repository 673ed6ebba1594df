// Following a topic's link and opening pictures: what a picture reference names and how it is
// opened.
#include <algorithm>
#include <string>

#include "images/image_store.h"
#include "model/mind_map.h"
#include "model/mind_map_node.h"
#include "text/localization/translation_manager.h"
#include "viewer/mind_map_viewer.h"

namespace mv {

namespace {

// Lowers ASCII letters only; every other byte stays as it is.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return out;
}

// The extension is what follows the last dot, and that dot must come after the last slash or
// backslash. For example, "x/Photo.JPG" gives "jpg" and is a picture, while "a.b\photo" has no
// extension.
bool IsPictureFile(std::string_view path) {
  const auto dot = path.rfind('.');
  const auto slash = path.find_last_of("/\\");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return false;
  const std::string ext = Lower(path.substr(dot + 1));
  static constexpr std::string_view kPictures[] = {"png", "jpg", "jpeg", "jpe", "bmp", "gif", "tif", "tiff", "webp"};
  return std::find(std::begin(kPictures), std::end(kPictures), ext) != std::end(kPictures);
}

}  // namespace

void TMindMapViewer::OpenPictureReference(const std::string& reference, const std::string& fallbackName) {
  if (!m_shell.HasDocumentStorage()) return;
  const std::string cannotOpen = Translate("cannot_open_linked_document", "Cannot open linked Document");
  std::string path;
  // The scheme is matched without regard to case. Any scheme other than the three handled here
  // goes, as the whole reference, to the system handler.
  if (const auto pos = reference.find("://"); pos != std::string::npos) {
    const std::string scheme = Lower(std::string_view(reference).substr(0, pos));
    const std::string rest = reference.substr(pos + 3);
    if (scheme == "cloud") {
      m_shell.ShowError(Translate("mapvane_viewer_cannot_open_cloud_links", "Cannot open cloud links"));
      return;
    }
    if (scheme == "map_images") {
      m_shell.OpenEmbeddedImage(rest);
      return;
    }
    if (scheme == "assets-library") {
      m_shell.ShowError(cannotOpen);
      return;
    }
    const std::string error = m_shell.Open({TOpenKind::SystemHandler, reference, {}});
    if (!error.empty()) m_shell.ShowError(error);
    return;
  }
  // Paths keep the separators of this platform.
  path = reference;
  // An empty reference falls back to the store's file name for fallbackName.
  if (path.empty()) path = DocumentImageStore(m_document).GetImageFileName(fallbackName);
  if (path.empty() || !m_shell.FileExists(path)) {
    // The path follows the message after a carriage return.
    m_shell.ShowError(cannotOpen + "\r" + path);
    return;
  }
  TOpenRequest request{TOpenKind::SystemHandler, path, {}};
  if (IsPictureFile(path)) {
    const std::string program = m_shell.PictureProgram();
    // A program made only of spaces and tabs counts as not given and falls back to the preview.
    const bool programGiven = program.find_first_not_of(" \t") != std::string::npos;
    switch (m_shell.PictureOpenMode()) {
      case TPictureOpenMode::ExternalProgram:
        if (programGiven) {
          request.kind = TOpenKind::ExternalProgram;
          request.program = program;
        } else {
          request.kind = TOpenKind::ImagePreview;
        }
        break;
      case TPictureOpenMode::System:
        request.kind = TOpenKind::SystemHandler;
        break;
      default:
        request.kind = TOpenKind::ImagePreview;
        break;
    }
  }
  const std::string error = m_shell.Open(request);
  if (!error.empty()) m_shell.ShowError(error);
}

// The topic is selected even when it has no link.
void TMindMapViewer::FollowLink(TMindMapNode& topic) {
  m_document->Select(&topic);
  const TDiagramLink* link = topic.Link();
  if (!link) return;
  std::string error;
  if (!IsValidLink(*link)) {
    error = Translate("editor_linked_map_not_found", "Linked Mind Map not found");
  } else if (link->Kind() == dlkWeb) {
    error = m_shell.Open({TOpenKind::WebAddress, link->Target(), {}});
  } else if (link->IsContact()) {
    m_shell.ShowNotification(
        Translate("unable_to_open_contact_error_title", "Unable to open Contact"),
        Translate("unable_to_open_contact_error_message_windows", "Windows edition cannot open contacts") + "\r" +
            link->Target(),
        TNotificationKind::Error);
  }
  // Links to other maps and documents are not followed: the viewer opens no documents from links.
  if (error.empty()) return;
  if (!m_shell.ConfirmRemoveLink(Translate("editor_link_error_dialog_title", "Cannot navigate"), error)) return;
  TMindMap& map = *m_document;
  map.RunInUpdate([&] {
    // Clears the link of every selected topic that has one and asks each for a new layout, all in
    // one update.
    for (TMindMapElement* e : map.SelectedOfKinds(kTopicMask)) {
      auto* t = static_cast<TMindMapNode*>(e);
      if (t->Link()) {
        t->ClearLink();
        t->NotifyChange(nckLayout);
      }
    }
  });
  InvalidateBuffer();
}

void TMindMapViewer::OpenSelectionImage() {
  TMindMapElement* focused = m_document->FocusedElement();
  if (!focused) return;
  if (focused->ElementKind() == TElementKind::Picture)
    OpenPicture(static_cast<TMindMapImage&>(*focused));
  else if (focused->ElementKind() == TElementKind::Topic)
    OpenTopicPicture(static_cast<TMindMapNode&>(*focused));
}

void TMindMapViewer::OpenPicture(const TMindMapImage& picture) {
  if (DocumentImageStore(m_document).Find(picture.Name()))
    OpenPictureReference("map_images://" + picture.Name(), picture.Name());
  else
    OpenPictureReference(picture.Link(), picture.Name());
}

void TMindMapViewer::OpenTopicPicture(const TMindMapNode& topic) {
  // A topic without an embedded picture opens nothing.
  if (const TEmbeddedImage* image = topic.EmbeddedImage()) OpenPictureReference(image->Link(), image->Name());
}

}  // namespace mv
