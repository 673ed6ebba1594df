#pragma once
// The main window's rules that need no window: which file of a drop or of the command line is
// opened, the window title, the hint text of actions and the inspector's stored width.
#include <QString>
#include <QStringList>

namespace mv {

// The first dropped file with the extension ".mvnx"; without one, the first whose extension names
// a kind the viewer reads (".mvnx", ".txt", ".opml", ".mm", ".itmz", ".otl",
// ".taskpaper", ".md", ".markdown"); else empty. Case-insensitive.
QString ChooseDroppedFile(const QStringList& paths);

// The command line opens only its first parameter, only when that file exists and its extension
// is ".mvnx" (case-insensitive); else empty. arguments are the program's arguments without the
// program itself.
QString ChooseCommandLineFile(const QStringList& arguments);

// "MapvaneViewer", or with a file open "MapvaneViewer - (provider) file name".
QString MainWindowTitle(const QString& providerCaption, const QString& fileName);

// The rich text of a hint "@title|body": the title bold, "(shortcut)" after it when given, the body
// below with "\N" as line breaks. Other hints come back as plain text, escaped.
QString HintToRichText(const QString& hint, const QString& shortcut = {});

// A stored inspector width limited to half the main panel's width (never negative).
int LimitInspectorWidth(int stored, int mainPanelWidth);

// The zoom button's caption for a zoom factor: "%d%%" of zoom x 100, rounded.
QString ZoomCaption(double zoom);

// The zoom button's items in percent, in menu order.
const QList<int>& ZoomMenuPercents();

}  // namespace mv
