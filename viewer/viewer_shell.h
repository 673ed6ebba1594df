#pragma once
// What the viewer asks of the program around it: opening what a link or picture names, messages
// and the few system values it needs. The desktop program fills it; tests record the calls.
// Nothing is started by the viewer itself: every open request names exactly what would be opened
// (address, file, program), so that the program can show it to the user before it acts.
#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

enum class TOpenKind : std::uint8_t {
  WebAddress,       // a web link of a topic: the link chain of the program, then the system
  SystemHandler,    // a file or a reference with another scheme, to the system's default handler
  ExternalProgram,  // a picture file opened with the program the user chose (Program)
  ImagePreview,     // a picture file shown in the program's own preview window
};

struct TOpenRequest {
  TOpenKind kind = TOpenKind::SystemHandler;
  // The address, file path or reference that is opened, unchanged.
  std::string target;
  // For ExternalProgram: the program command, started with the target in double quotes.
  std::string program;
};

enum class TNotificationKind : std::uint8_t { Information, Warning, Error };

// How picture files are opened.
enum class TPictureOpenMode : std::uint8_t { Preview, System, ExternalProgram };

class IViewerShell {
 public:
  virtual ~IViewerShell() = default;
  // Opens what the request names; answers an error text for the user, empty when it worked or
  // the user chose not to open it.
  virtual std::string Open(const TOpenRequest& request) = 0;
  // A picture stored inside the document ("map_images://name").
  virtual void OpenEmbeddedImage(std::string_view name) = 0;
  virtual void ShowNotification(std::string_view title, std::string_view message, TNotificationKind kind) = 0;
  virtual void HideNotification() = 0;
  // The warning with caption and text and the buttons "Remove Link" (answer true) and "Keep Link".
  virtual bool ConfirmRemoveLink(std::string_view caption, std::string_view text) = 0;
  // An error message box.
  virtual void ShowError(std::string_view message) = 0;
  virtual bool FileExists(std::string_view path) const = 0;
  // Whether a document file is open (without one, pictures are not opened).
  virtual bool HasDocumentStorage() const = 0;
  virtual TPictureOpenMode PictureOpenMode() const { return TPictureOpenMode::Preview; }
  virtual std::string PictureProgram() const { return {}; }
  virtual int DoubleClickTimeMs() const { return 500; }
  // The owner's context menu at a client point (after a right click).
  virtual void ShowContextMenu(int /*x*/, int /*y*/) {}
  // The note of the selected topic is to be shown.
  virtual void ShowNote() {}
  // The owner's popup menu of that name ("CollapseExpandPopup", "HideShowPopup") at a client
  // point.
  virtual void ShowPopup(std::string_view /*name*/, int /*x*/, int /*y*/) {}
};

}  // namespace mv
