// GIO first: its headers use the word "signals", which Qt defines as a macro.
#undef signals
#include <gio/gio.h>

#include "app/pdf_link.h"

#include <QFileInfo>
#include <QUrl>
#include <array>

#include "draw/glib_objects.h"

namespace mv {

namespace {

// Drops at most one leading "#" or "?", trimming before and after: " #page=3 " gives "page=3",
// while "##x" keeps "#x".
QString StripLead(QString text) {
  text = text.trimmed();
  if (text.startsWith(QLatin1Char('#')) || text.startsWith(QLatin1Char('?'))) text.remove(0, 1);
  return text.trimmed();
}

// Compares the whole name exactly, so the caller must pass the lowercased file name without
// directory; a name with a path or any other spelling matches nothing.
bool IsBrowser(const QString& name) {
  static constexpr std::array<const char*, 14> kBrowsers = {
      "firefox",          "firefox-esr",   "chromium",      "chromium-browser",
      "google-chrome",    "google-chrome-stable", "brave", "brave-browser",
      "microsoft-edge",   "microsoft-edge-stable", "vivaldi", "vivaldi-stable",
      "opera",            "epiphany"};
  for (const char* browser : kBrowsers)
    if (name == QLatin1String(browser)) return true;
  return false;
}

}  // namespace

std::optional<TPdfLink> ParsePdfLink(const QString& address) {
  const QString text = address.trimmed();
  const qsizetype schemeEnd = text.indexOf(QStringLiteral("://"));
  if (schemeEnd >= 0) {
    if (text.left(schemeEnd).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return std::nullopt;
    const QUrl url(text);
    if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
    // Files on other hosts are not local files here.
    if (!url.host().isEmpty() && url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
      return std::nullopt;
    const QString path = url.toLocalFile();
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return std::nullopt;
    QString extra = url.hasFragment() ? url.fragment(QUrl::FullyDecoded) : QString();
    if (extra.trimmed().isEmpty() && url.hasQuery()) extra = url.query(QUrl::FullyDecoded);
    if (extra.trimmed().isEmpty()) return std::nullopt;
    return TPdfLink{path, StripLead(extra)};
  }
  // A local path: absolute, as a drive letter or share would make it elsewhere.
  if (!text.startsWith(QLatin1Char('/'))) return std::nullopt;
  // The earlier of the two markers wins, so "/d/a.pdf?x#y" splits at "?". For "/d/a.pdf#page=3",
  // at is 4, the path is left(8) "/d/a.pdf" and the parameters are mid(9) "page=3".
  qsizetype at = text.indexOf(QStringLiteral(".pdf#"), 0, Qt::CaseInsensitive);
  const qsizetype query = text.indexOf(QStringLiteral(".pdf?"), 0, Qt::CaseInsensitive);
  if (at < 0 || (query >= 0 && query < at)) at = query;
  if (at < 0) return std::nullopt;
  const QString parameters = text.mid(at + 5).trimmed();
  if (parameters.isEmpty()) return std::nullopt;
  return TPdfLink{text.left(at + 4), parameters};
}

// Only the first "page" entry counts, because the loop returns on the first matching key:
// "zoom=2&page=5" gives 5, but "page=x&page=3" gives nothing. Parts without "=" are skipped.
std::optional<int> PdfPageOf(const QString& parameters) {
  for (const QString& part : parameters.split(QLatin1Char('&'))) {
    const qsizetype eq = part.indexOf(QLatin1Char('='));
    if (eq < 0 || part.left(eq).trimmed().compare(QLatin1String("page"), Qt::CaseInsensitive) != 0) continue;
    bool ok = false;
    const int page = part.mid(eq + 1).trimmed().toInt(&ok);
    if (ok && page > 0) return page;
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<TProgramCommand> PdfPageCommand(const QString& executable, const QString& path, int page) {
  if (page <= 0 || path.isEmpty()) return std::nullopt;
  // Lowercased so that "/usr/bin/Okular" still matches "okular".
  const QString name = QFileInfo(executable).fileName().toLower();
  // The path is absolute, so it cannot be taken for an option.
  const QString file = QFileInfo(path).absoluteFilePath();
  const QString number = QString::number(page);
  if (name == QLatin1String("okular")) return TProgramCommand{executable, {QStringLiteral("-p"), number, file}};
  if (name == QLatin1String("evince")) return TProgramCommand{executable, {QStringLiteral("-i"), number, file}};
  if (name == QLatin1String("zathura")) return TProgramCommand{executable, {QStringLiteral("-P"), number, file}};
  if (IsBrowser(name)) {
    QUrl url = QUrl::fromLocalFile(file);
    url.setFragment(QStringLiteral("page=") + number);
    return TProgramCommand{executable, {url.toString(QUrl::FullyEncoded)}};
  }
  return std::nullopt;
}

QString DefaultPdfProgram() {
  // Adopt takes over the reference GIO returns. The executable string belongs to the app info, so
  // it is copied into a QString while app is still alive. FALSE means the application need not
  // accept URIs.
  const auto app = TGObjectRef<GAppInfo>::Adopt(g_app_info_get_default_for_type("application/pdf", FALSE));
  if (!app) return {};
  const char* executable = g_app_info_get_executable(app.get());
  return executable ? QString::fromUtf8(executable) : QString();
}

}  // namespace mv
