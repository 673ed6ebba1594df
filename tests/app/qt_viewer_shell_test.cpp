/*
 * Tests the Qt viewer shell's gate on opening links and files: DecideOpen turns each request into
 * either an allowed URL in normalized form or a refusal with a reason, and Open confirms, reports
 * refusals, or starts the URL through the shell's replaceable callbacks. The fixture swaps every
 * dialog and system hook for lambdas that append to vectors, so each test reads back what was
 * asked, shown or started. answerOpen and startWorks are set before calling Open to steer the
 * confirmation answer and the start result. MakeFile creates one-byte files in a temporary folder,
 * with or without the owner execute bit.
 */
#include "app/qt_viewer_shell.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTemporaryDir>
#include <vector>

namespace mv::test {
namespace {

// A shell whose dialogs and system calls are recorded instead of shown or made.
struct QtShell : ::testing::Test {
  // Each lambda captures this, so the vectors it fills belong to the running test's fixture; every
  // hook is replaced before any test body touches the shell.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Records the text the user would have seen and returns answerOpen, which lets a test choose
    // between accepting and cancelling.
    shell.ConfirmOpen = [this](const QString& text) {
      confirmations.push_back(text);
      return answerOpen;
    };
    shell.Inform = [this](const QString& text) { informed.push_back(text); };
    // Returns startWorks, so a test can simulate a system that fails to open the URL.
    shell.StartUrl = [this](const QUrl& url) {
      started.push_back(url);
      return startWorks;
    };
    shell.Error = [this](const QString& text) { errors.push_back(text); };
    // Nothing real is started or shown from these tests.
    shell.StartProgram = [this](const TProgramCommand& command) {
      programs.push_back(command);
      return true;
    };
    // A fixed name, so that nothing is looked up on the machine running the tests.
    shell.PdfProgram = [] { return QStringLiteral("okular"); };
    shell.PreviewImage = [this](const QString& path) { previews.push_back(path); };
  }

  // The program cases below rely on the execute bit set here; the script and the launcher are
  // written without it.
  QString MakeFile(const QString& name, bool executable) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) p |= QFile::ExeOwner;
    file.setPermissions(p);
    return path;
  }

  QTemporaryDir dir;
  TQtViewerShell shell;
  bool answerOpen = true;
  bool startWorks = true;
  std::vector<QString> confirmations, informed, errors;
  std::vector<QUrl> started;
  std::vector<TProgramCommand> programs;
  std::vector<QString> previews;
};

TEST_F(QtShell, DecidesWhatMayBeHandedToTheSystem) {
  const QString document = MakeFile(QStringLiteral("report.pdf"), false);
  const QString program = MakeFile(QStringLiteral("tool"), true);
  const QString script = MakeFile(QStringLiteral("run me.sh"), false);
  const QString launcher = MakeFile(QStringLiteral("app.desktop"), false);
  // url is compared only for allowed rows; refused rows only need some non-empty reason.
  struct Case {
    TOpenKind kind;
    QString target;
    bool allowed;
    QString url;  // when allowed
  } cases[] = {
      {TOpenKind::WebAddress, QStringLiteral("https://example.org/mapvane"), true,
       QStringLiteral("https://example.org/mapvane")},
      {TOpenKind::WebAddress, QStringLiteral("HTTP://example.org/a?b=c"), true,
       QStringLiteral("http://example.org/a?b=c")},
      {TOpenKind::SystemHandler, QStringLiteral("mailto:ada@example.org"), true,
       QStringLiteral("mailto:ada@example.org")},
      {TOpenKind::SystemHandler, document, true, QUrl::fromLocalFile(document).toString()},
      {TOpenKind::SystemHandler, QUrl::fromLocalFile(document).toString(), true,
       QUrl::fromLocalFile(document).toString()},
      {TOpenKind::ImagePreview, document, true, QUrl::fromLocalFile(document).toString()},
      {TOpenKind::SystemHandler, program, false, {}},
      {TOpenKind::SystemHandler, QUrl::fromLocalFile(program).toString(), false, {}},
      {TOpenKind::SystemHandler, script, false, {}},
      {TOpenKind::SystemHandler, launcher, false, {}},
      {TOpenKind::SystemHandler, dir.path(), false, {}},
      {TOpenKind::SystemHandler, dir.filePath(QStringLiteral("missing.pdf")), false, {}},
      {TOpenKind::ExternalProgram, document, false, {}},
      {TOpenKind::SystemHandler, QStringLiteral("ftp://example.org/file"), false, {}},
      {TOpenKind::SystemHandler, QStringLiteral("javascript:alert(1)"), false, {}},
      {TOpenKind::SystemHandler, QStringLiteral("smb://server/share/x.exe"), false, {}},
      {TOpenKind::WebAddress, QStringLiteral("https://"), false, {}},
      {TOpenKind::WebAddress, QStringLiteral("   "), false, {}},
  };
  // SCOPED_TRACE tags any failure with the target, so a single failing row among the many can be
  // identified.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.toStdString());
    // The third request field is left empty here; it is the program name, which the refusal test
    // below fills in.
    const TOpenDecision d = DecideOpen({c.kind, c.target.toStdString(), {}});
    EXPECT_EQ(d.allowed, c.allowed);
    if (c.allowed) {
      EXPECT_EQ(d.url.toString(), c.url);
    } else {
      EXPECT_FALSE(d.reason.isEmpty());
    }
  }
}

// Open returns an empty string on success. The confirmation text must contain the target verbatim,
// with the percent escape intact, and the started URL must equal QUrl parsed from that same text.
TEST_F(QtShell, OpensOnlyAfterTheUserSawTheExactTarget) {
  const std::string target = "https://example.org/mapvane?q=a%20b";
  EXPECT_EQ(shell.Open({TOpenKind::WebAddress, target, {}}), "");
  ASSERT_EQ(confirmations.size(), 1u);
  EXPECT_TRUE(confirmations[0].contains(QString::fromStdString(target)));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], QUrl(QString::fromStdString(target)));
}

// A declined confirmation is not an error: Open still returns an empty string, and nothing is
// started.
TEST_F(QtShell, CancelStartsNothing) {
  answerOpen = false;
  EXPECT_EQ(shell.Open({TOpenKind::WebAddress, "https://example.org/", {}}), "");
  EXPECT_EQ(confirmations.size(), 1u);
  EXPECT_TRUE(started.empty());
}

// Refusals go to Inform and never to the confirmation. The message names the target and, when a
// program is given, the program as well. No hook that would act is ever called.
TEST_F(QtShell, ARefusedTargetIsShownAndNothingStarts) {
  const QString program = MakeFile(QStringLiteral("tool"), true);
  const TOpenRequest requests[] = {
      {TOpenKind::SystemHandler, program.toStdString(), {}},
      {TOpenKind::ExternalProgram, MakeFile(QStringLiteral("p.png"), false).toStdString(), "/usr/bin/viewer"},
      {TOpenKind::SystemHandler, "ftp://example.org/file", {}},
  };
  for (const TOpenRequest& r : requests) {
    SCOPED_TRACE(r.target);
    // Cleared on each round, so the size check counts only the message for this request.
    informed.clear();
    EXPECT_EQ(shell.Open(r), "");
    ASSERT_EQ(informed.size(), 1u);
    EXPECT_TRUE(informed[0].contains(QString::fromStdString(r.target)));
    if (!r.program.empty()) {
      EXPECT_TRUE(informed[0].contains(QString::fromStdString(r.program)));
    }
  }
  EXPECT_TRUE(confirmations.empty());
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(programs.empty());
  EXPECT_TRUE(previews.empty());
}

// A failed start is reported through the returned string, which contains the URL, after exactly
// one attempt to start it.
TEST_F(QtShell, ASystemThatCannotOpenGivesAnError) {
  startWorks = false;
  const std::string error = shell.Open({TOpenKind::WebAddress, "https://example.org/", {}});
  EXPECT_NE(error.find("https://example.org/"), std::string::npos);
  EXPECT_EQ(started.size(), 1u);
}

// FileExists is true only for an existing plain file: both the missing file and the folder give
// false. The double-click time is taken straight from the application's style hints.
TEST_F(QtShell, SystemValuesAndNotifications) {
  const QString document = MakeFile(QStringLiteral("a.png"), false);
  EXPECT_TRUE(shell.FileExists(document.toStdString()));
  EXPECT_FALSE(shell.FileExists(dir.filePath(QStringLiteral("b.png")).toStdString()));
  EXPECT_FALSE(shell.FileExists(dir.path().toStdString()));
  EXPECT_EQ(shell.DoubleClickTimeMs(), QGuiApplication::styleHints()->mouseDoubleClickInterval());

  int kind = -1;
  QString title, message;
  // The notification leaves the shell as a Qt signal, with the kind passed as an int.
  QObject::connect(&shell, &TQtViewerShell::notificationRequested, [&](const QString& t, const QString& m, int k) {
    title = t;
    message = m;
    kind = k;
  });
  // A carriage return in the text arrives as a newline, both in notifications and in errors sent
  // through the Error hook.
  shell.ShowNotification("Unable to open Contact", "Cannot open contacts\rada@example.org", TNotificationKind::Error);
  EXPECT_EQ(title, QStringLiteral("Unable to open Contact"));
  EXPECT_EQ(message, QStringLiteral("Cannot open contacts\nada@example.org"));
  EXPECT_EQ(kind, static_cast<int>(TNotificationKind::Error));

  shell.ShowError("Cannot open linked Document\r/x.png");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], QStringLiteral("Cannot open linked Document\n/x.png"));
}

}  // namespace
}  // namespace mv::test
