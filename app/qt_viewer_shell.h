#pragma once
// The viewer's shell in the desktop program: system values from Qt, notifications as signals, and
// opening links and pictures only after the user saw exactly what would be opened and agreed.
// What may be opened at all: web addresses (http, https), e-mail addresses (mailto) and existing
// local files that are neither executable nor of a kind that starts a program. Everything else is
// shown to the user and nothing is started.
// Web links go through a chain first: a link to a page of a PDF file opens the user's PDF program
// at that page where the program takes a page argument (else the file plainly); an address on the
// product's web site goes through the URL map; anything else to the system as it is.
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

#include "app/pdf_link.h"
#include "viewer/viewer_shell.h"

class QWidget;

namespace mv {

class TUrlRedirector;

// How a request is handled once the user agreed.
struct TOpenDecision {
  bool allowed = false;
  QUrl url;        // what QDesktopServices opens when allowed
  QString reason;  // why it is refused, for the user
};

// Decides, without asking anybody, whether a request may be handed to the system.
TOpenDecision DecideOpen(const TOpenRequest& request);

// The text of the confirmation: what kind of thing is opened and its exact target.
QString OpenConfirmationText(const TOpenRequest& request);
// The confirmation of a program command: the program and every argument, one a line.
QString CommandConfirmationText(const TProgramCommand& command);

class TQtViewerShell : public QObject, public IViewerShell {
  Q_OBJECT

 public:
  // dialogParent: the window the message boxes belong to (may be null).
  explicit TQtViewerShell(QWidget* dialogParent = nullptr);

  std::string Open(const TOpenRequest& request) override;
  void OpenEmbeddedImage(std::string_view name) override;
  void ShowNotification(std::string_view title, std::string_view message, TNotificationKind kind) override;
  void HideNotification() override;
  bool ConfirmRemoveLink(std::string_view caption, std::string_view text) override;
  void ShowError(std::string_view message) override;
  bool FileExists(std::string_view path) const override;
  // The map widget answers this from the document it opened; the shell alone has none.
  bool HasDocumentStorage() const override { return false; }
  int DoubleClickTimeMs() const override;

  // The user's answer to "open this?" (default: a message box with Open and Cancel).
  std::function<bool(const QString& text)> ConfirmOpen;
  // Tells the user why nothing was opened (default: an information box).
  std::function<void(const QString& text)> Inform;
  // Hands an allowed address to the system (default: QDesktopServices::openUrl).
  std::function<bool(const QUrl& url)> StartUrl;
  // Shows an error (default: a warning box).
  std::function<void(const QString& text)> Error;
  // Starts an allowed program command, detached (default: QProcess::startDetached); answers
  // whether it started.
  std::function<bool(const TProgramCommand& command)> StartProgram;
  // The executable of the user's PDF program (default: the desktop's default for PDF files).
  std::function<QString()> PdfProgram;
  // Shows a picture file in the program's preview window (default: TImagePreview).
  std::function<void(const QString& path)> PreviewImage;
  // The URL map of the product's web site (null: the process-wide one).
  TUrlRedirector* Redirector = nullptr;

 signals:
  void notificationRequested(const QString& title, const QString& message, int kind);
  void notificationHidden();
  void embeddedImageRequested(const QString& name);

 private:
  // The PDF step of the web-link chain: true when it handled the link (opened or the user said no).
  bool OpenPdfLink(const QString& address, std::string& error);
  // Opens through the system what DecideOpen allows, after the user agreed.
  std::string OpenChecked(const TOpenRequest& request);

  QWidget* m_parent;
};

}  // namespace mv
