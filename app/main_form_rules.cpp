/*
 * Window-free helpers for the main window: choosing which dropped or command-line file to open,
 * building the window title, turning "@title|body" hints into tooltip rich text, limiting the
 * inspector width, and formatting zoom captions and menu items. Each function depends only on its
 * arguments, so it can run and be tested without a window.
 */
#include "app/main_form_rules.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace mv {

namespace {

// The lower-cased text after the last dot, which makes every extension comparison
// case-insensitive; "a.tar.MVNX" gives "mvnx" and a name without a dot gives an empty string.
QString Extension(const QString& path) { return QFileInfo(path).suffix().toLower(); }

}  // namespace

QString ChooseDroppedFile(const QStringList& paths) {
  // Two passes: an .mvnx anywhere in the list wins, so {"a.txt", "b.mvnx"} picks "b.mvnx"; only
  // when there is none does the second pass take the first readable file.
  for (const QString& path : paths)
    if (Extension(path) == QLatin1String("mvnx")) return path;
  static const QStringList readable = {QStringLiteral("mvnx"), QStringLiteral("txt"),      QStringLiteral("opml"),
                                       QStringLiteral("mm"),   QStringLiteral("itmz"),     QStringLiteral("otl"),
                                       QStringLiteral("taskpaper"), QStringLiteral("md"),      QStringLiteral("markdown")};
  for (const QString& path : paths)
    if (readable.contains(Extension(path))) return path;
  return {};
}

QString ChooseCommandLineFile(const QStringList& arguments) {
  // Only the first argument is looked at; later arguments are ignored even if one of them is an
  // .mvnx file.
  if (arguments.isEmpty()) return {};
  const QString& path = arguments.front();
  const QFileInfo info(path);
  if (!info.isFile() || Extension(path) != QLatin1String("mvnx")) return {};
  return path;
}

QString MainWindowTitle(const QString& providerCaption, const QString& fileName) {
  const QString product = QStringLiteral("MapvaneViewer");
  if (fileName.isEmpty()) return product;
  return QStringLiteral("%1 - (%2) %3").arg(product, providerCaption, fileName);
}

QString HintToRichText(const QString& hint, const QString& shortcut) {
  // Hints without a leading '@' are only escaped and never get the shortcut appended.
  if (!hint.startsWith(QLatin1Char('@'))) return hint.toHtmlEscaped();
  const QString text = hint.mid(1);
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  QString title = bar < 0 ? text : text.left(bar);
  const QString body = bar < 0 ? QString() : text.mid(bar + 1);
  if (!shortcut.isEmpty()) title = QStringLiteral("%1 (%2)").arg(title, shortcut);
  QString html = QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b>");
  if (!body.trimmed().isEmpty()) {
    QString escaped = body.toHtmlEscaped();
    // "\N" here is a literal backslash followed by N in the hint text, not a newline character;
    // escaping first leaves it intact for this replacement.
    escaped.replace(QStringLiteral("\\N"), QStringLiteral("<br>"));
    html += QStringLiteral("<div style=\"margin-top:8px\">") + escaped + QStringLiteral("</div>");
  }
  return html;
}

int LimitInspectorWidth(int stored, int mainPanelWidth) {
  // Clamped to half the panel and to zero: stored 700 with a 1000-pixel panel gives 500, a
  // negative stored width gives 0.
  const int half = std::max(0, mainPanelWidth / 2);
  return std::clamp(stored, 0, half);
}

QString ZoomCaption(double zoom) {
  // Rounded to the nearest whole percent: a zoom of 0.666 gives 66.6, rounded to 67, shown as
  // "67%".
  return QStringLiteral("%1%").arg(static_cast<long long>(std::llround(zoom * 100)));
}

const QList<int>& ZoomMenuPercents() {
  static const QList<int> percents = {20, 30, 40, 50, 70, 80, 90, 100, 120, 150, 200};
  return percents;
}

}  // namespace mv
