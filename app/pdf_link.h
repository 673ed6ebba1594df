#pragma once
// Links to a page of a PDF file ("file:///docs/manual.pdf#page=12", "/docs/manual.pdf#page=12"):
// the file and its anchor, and the command that opens the file at that page in the user's PDF
// program where that program takes a page argument. Pure functions, apart from the lookup of the
// default program.
#include <QString>
#include <QStringList>
#include <optional>

namespace mv {

struct TPdfLink {
  QString path;        // the local file, escapes decoded
  QString parameters;  // the anchor or query without its leading "#" or "?", trimmed ("page=12")
};

// A "file://" address of a ".pdf" file (any case) with a non-blank anchor or query, or a local
// absolute path containing ".pdf#" or ".pdf?" (any case), split into file and parameters; nothing
// for anything else (a PDF without anchor included: it is opened like any file).
std::optional<TPdfLink> ParsePdfLink(const QString& address);

// The page the parameters name ("page=12", also among other "&"-separated parameters), 1-based;
// nothing when none or not a positive number.
std::optional<int> PdfPageOf(const QString& parameters);

struct TProgramCommand {
  QString program;
  QStringList arguments;
  bool operator==(const TProgramCommand&) const = default;
};

// The command that opens the PDF file (an absolute path) at the page with the given program (its
// executable, with or without directory): Okular "okular -p N path", Evince "evince -i N path",
// Zathura "zathura -P N path", a web browser with "file:///path#page=N". Nothing for any other
// program: the file is then opened plainly.
std::optional<TProgramCommand> PdfPageCommand(const QString& executable, const QString& path, int page);

// The executable of the desktop's default application for PDF files (GIO); empty when none.
QString DefaultPdfProgram();

}  // namespace mv
