/*
 * Implements the viewer shell on Qt. DecideOpen is a pure policy over a request, and the two text
 * functions build exactly what the user is shown. Open sends web addresses to OpenPdfLink, then to
 * the URL redirector, and finally to OpenChecked, which decides, asks, and only then hands the URL
 * to the system. Every outside effect goes through a replaceable std::function member whose
 * default the constructor installs. A missing confirmation callback means nothing is opened.
 */
#include "app/qt_viewer_shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyleHints>
#include <QWidget>
#include <array>

#include "app/image_preview.h"
#include "app/url_map.h"
#include "text/localization/translation_manager.h"

namespace mv {

namespace {

// Takes the length from the view, since a string_view need not end in a null.
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The viewer writes line breaks of messages as CR; message boxes want LF.
QString MessageText(std::string_view text) {
  // CRLF is replaced before a lone CR; otherwise each CRLF would turn into two line breaks.
  QString s = ToQString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// Files that start a program when the desktop "opens" them, whatever their permission bits say.
bool StartsAProgram(const QFileInfo& file) {
  // Compares the lowercased text after the last dot: "tool.tar.SH" matches "sh", while a file
  // without a dot has an empty suffix and matches nothing.
  static constexpr std::array<const char*, 22> kKinds = {
      "desktop", "sh",  "bash", "csh", "zsh", "ksh", "run", "bin", "appimage", "jar", "exe",
      "msi",     "com", "bat",  "cmd", "ps1", "vbs", "js",  "py",  "pl",       "rb",  "command"};
  const QString suffix = file.suffix().toLower();
  for (const char* kind : kKinds)
    if (suffix == QLatin1String(kind)) return true;
  return false;
}

TOpenDecision Refuse(QString reason) {
  TOpenDecision d;
  d.reason = std::move(reason);
  return d;
}

// The checks run in order: missing, not a regular file (which includes directories), then
// executable bit or program suffix. Only a file that passes all of them gets a file URL, and it is
// built from the absolute path, so a relative path resolves against the current directory.
TOpenDecision DecideLocalFile(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists()) return Refuse(QStringLiteral("The file does not exist."));
  if (!file.isFile()) return Refuse(QStringLiteral("This is not a file."));
  if (file.isExecutable() || StartsAProgram(file))
    return Refuse(QStringLiteral("This file is a program or script; it is not started from a map."));
  TOpenDecision d;
  d.allowed = true;
  d.url = QUrl::fromLocalFile(file.absoluteFilePath());
  return d;
}

}  // namespace

TOpenDecision DecideOpen(const TOpenRequest& request) {
  const QString target = ToQString(request.target).trimmed();
  if (target.isEmpty()) return Refuse(QStringLiteral("Nothing to open."));
  if (request.kind == TOpenKind::ExternalProgram)
    return Refuse(QStringLiteral("Programs named in the settings are not started from a map."));
  const qsizetype schemeEnd = target.indexOf(QStringLiteral("://"));
  const bool mailto = target.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
  if (schemeEnd < 0 && !mailto) return DecideLocalFile(target);
  const QUrl url(target, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid()) return Refuse(QStringLiteral("This is not a valid address."));
  if (scheme == QLatin1String("file")) return DecideLocalFile(url.toLocalFile());
  if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()) {
    TOpenDecision d;
    d.allowed = true;
    d.url = url;
    return d;
  }
  if (scheme == QLatin1String("mailto") && !url.path().isEmpty()) {
    TOpenDecision d;
    d.allowed = true;
    d.url = url;
    return d;
  }
  return Refuse(QStringLiteral("Only web addresses, e-mail addresses and documents can be opened from a map."));
}

// Shows the target untrimmed, exactly as requested. SystemHandler requests fall through to the
// default text after the switch.
QString OpenConfirmationText(const TOpenRequest& request) {
  const QString target = ToQString(request.target);
  switch (request.kind) {
    case TOpenKind::WebAddress:
      return QStringLiteral("Open this link?\n\n%1").arg(target);
    case TOpenKind::ExternalProgram:
      return QStringLiteral("Open this file with the program\n%1\n\n%2").arg(ToQString(request.program), target);
    case TOpenKind::ImagePreview:
      return QStringLiteral("Open this picture?\n\n%1").arg(target);
    case TOpenKind::SystemHandler:
      break;
  }
  return QStringLiteral("Open this with the system's default program?\n\n%1").arg(target);
}

QString CommandConfirmationText(const TProgramCommand& command) {
  QString text = QStringLiteral("Open this document with the command\n\n%1").arg(command.program);
  for (const QString& argument : command.arguments) text += QLatin1Char('\n') + argument;
  return text;
}

TQtViewerShell::TQtViewerShell(QWidget* dialogParent) : m_parent(dialogParent) {
  // Cancel is the default button, so pressing Enter does not open. Closing the box leaves
  // clickedButton different from open, which answers no.
  ConfirmOpen = [this](const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Open"), text, QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);  // the target is shown exactly as it is
    QPushButton* open = box.addButton(QStringLiteral("Open"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.exec();
    return box.clickedButton() == open;
  };
  Inform = [this](const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Not opened"), text, QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  };
  StartUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  Error = [this](const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Mapvane Viewer"), text, QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  };
  StartProgram = [](const TProgramCommand& command) {
    return QProcess::startDetached(command.program, command.arguments);
  };
  PdfProgram = [] { return DefaultPdfProgram(); };
  PreviewImage = [this](const QString& path) { TImagePreview::ShowImageFile(path, m_parent); };
}

std::string TQtViewerShell::Open(const TOpenRequest& request) {
  // When the PDF step handles the link, its result is final even if empty. A redirected address
  // goes straight to OpenChecked and does not pass the PDF step again. An address the redirector
  // leaves alone falls through with the original request.
  if (request.kind == TOpenKind::WebAddress) {
    const QString address = ToQString(request.target).trimmed();
    std::string error;
    if (OpenPdfLink(address, error)) return error;
    TUrlRedirector& redirector = Redirector ? *Redirector : UrlRedirector();
    if (const std::optional<QString> current = redirector.Redirect(address))
      return OpenChecked({TOpenKind::WebAddress, current->toStdString(), {}});
  }
  if (request.kind == TOpenKind::ImagePreview) {
    // The program's own window only reads the picture; nothing is started.
    const TOpenDecision decision = DecideOpen(request);
    // A refused picture is reported and returns an empty result, since nothing was attempted. An
    // allowed picture goes to PreviewImage without a confirmation.
    if (!decision.allowed) {
      if (Inform)
        Inform(OpenConfirmationText(request) + QStringLiteral("\n\n") + decision.reason +
               QStringLiteral("\nNothing was opened."));
      return {};
    }
    if (PreviewImage) PreviewImage(decision.url.toLocalFile());
    return {};
  }
  return OpenChecked(request);
}

bool TQtViewerShell::OpenPdfLink(const QString& address, std::string& error) {
  // Answers false only when the address is not a PDF link. A refusal, a declined command or an
  // opened file all answer true, and error is set only by the plain fallback through OpenChecked.
  const std::optional<TPdfLink> link = ParsePdfLink(address);
  if (!link) return false;
  const TOpenRequest plain{TOpenKind::SystemHandler, link->path.toStdString(), {}};
  const TOpenDecision file = DecideOpen(plain);
  if (!file.allowed) {
    if (Inform)
      Inform(OpenConfirmationText(plain) + QStringLiteral("\n\n") + file.reason +
             QStringLiteral("\nNothing was started."));
    return true;
  }
  const std::optional<int> page = PdfPageOf(link->parameters);
  // The PDF program is looked up only when the parameters name a page. Without a page, a program
  // or a known command, the file is opened plainly with the usual confirmation.
  const QString program = page && PdfProgram ? PdfProgram() : QString();
  const std::optional<TProgramCommand> command =
      program.isEmpty() ? std::nullopt : PdfPageCommand(program, file.url.toLocalFile(), *page);
  if (command) {
    // Declining the command ends here without the plain fallback. Only a command that fails to
    // start falls through, and the user is then asked again for the plain open.
    if (!ConfirmOpen || !ConfirmOpen(CommandConfirmationText(*command))) return true;
    if (StartProgram && StartProgram(*command)) return true;
    // A program that does not start leaves the file to the system, without the page.
  }
  error = OpenChecked(plain);
  return true;
}

std::string TQtViewerShell::OpenChecked(const TOpenRequest& request) {
  // The text is built from the request before deciding, so a refusal shows the target as given.
  // The result is empty when the request is refused, declined or opened; a message comes back only
  // when StartUrl is missing or fails.
  const QString shown = OpenConfirmationText(request);
  const TOpenDecision decision = DecideOpen(request);
  if (!decision.allowed) {
    if (Inform) Inform(shown + QStringLiteral("\n\n") + decision.reason + QStringLiteral("\nNothing was started."));
    return {};
  }
  if (!ConfirmOpen || !ConfirmOpen(shown)) return {};
  if (StartUrl && StartUrl(decision.url)) return {};
  return QStringLiteral("The system could not open\n%1").arg(ToQString(request.target)).toStdString();
}

void TQtViewerShell::OpenEmbeddedImage(std::string_view name) {
  emit embeddedImageRequested(ToQString(name));
}

void TQtViewerShell::ShowNotification(std::string_view title, std::string_view message, TNotificationKind kind) {
  emit notificationRequested(ToQString(title), MessageText(message), static_cast<int>(kind));
}

void TQtViewerShell::HideNotification() {
  emit notificationHidden();
}

bool TQtViewerShell::ConfirmRemoveLink(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Warning, ToQString(caption), MessageText(text), QMessageBox::NoButton, m_parent);
  box.setTextFormat(Qt::PlainText);
  QPushButton* remove =
      box.addButton(ToQString(Translate("action_remove_link", "Remove Link")), QMessageBox::AcceptRole);
  box.addButton(ToQString(Translate("editor_link_error_keep_link", "Keep Link")), QMessageBox::RejectRole);
  // Remove is the default button here. Any answer other than clicking it, whether Keep Link or
  // closing the box, returns false.
  box.setDefaultButton(remove);
  box.exec();
  return box.clickedButton() == remove;
}

void TQtViewerShell::ShowError(std::string_view message) {
  if (Error) Error(MessageText(message));
}

bool TQtViewerShell::FileExists(std::string_view path) const {
  const QFileInfo file(ToQString(path));
  return file.exists() && file.isFile();
}

int TQtViewerShell::DoubleClickTimeMs() const {
  return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

}  // namespace mv
