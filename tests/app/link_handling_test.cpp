// The web-link chain of the desktop shell: links to PDF pages and the command that opens them, the
// URL map of the product's web site and its background refresh, and links that are refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "app/pdf_link.h"
#include "app/qt_viewer_shell.h"
#include "app/url_map.h"

namespace mv::test {
namespace {

// --- PDF links

TEST(PdfLink, SplitsFileAndAnchor) {
  // Each case gives an address, whether ParsePdfLink must find a PDF page link in it, and the path
  // and parameters it must yield; path and parameters are checked only when pdf is true. The cases
  // show the rules: percent escapes in a file URL are decoded, the scheme and the ".pdf" ending
  // match in any case, "?" splits like "#", and spaces around the parameters are trimmed ("#
  // page=5 " gives "page=5").
  struct Case {
    const char* address;
    bool pdf;
    const char* path;
    const char* parameters;
  } cases[] = {
      {"file:///docs/manual.pdf#page=12", true, "/docs/manual.pdf", "page=12"},
      {"FILE:///docs/My%20Manual.PDF#page=3", true, "/docs/My Manual.PDF", "page=3"},
      {"file:///docs/manual.pdf?page=4", true, "/docs/manual.pdf", "page=4"},
      {"file:///docs/manual.pdf#  page=5 ", true, "/docs/manual.pdf", "page=5"},
      {"/docs/manual.pdf#page=12", true, "/docs/manual.pdf", "page=12"},
      {"/docs/Manual.PDF?page=7", true, "/docs/Manual.PDF", "page=7"},
      {"/docs/a b.pdf#zoom=50&page=2", true, "/docs/a b.pdf", "zoom=50&page=2"},
      // Without an anchor a PDF is opened like any other file.
      {"file:///docs/manual.pdf", false, "", ""},
      {"file:///docs/manual.pdf#", false, "", ""},
      {"file:///docs/manual.pdf#   ", false, "", ""},
      {"/docs/manual.pdf", false, "", ""},
      {"/docs/manual.pdf#", false, "", ""},
      {"https://example.org/manual.pdf#page=2", false, "", ""},
      {"docs/manual.pdf#page=2", false, "", ""},
      {"file:///docs/notes.txt#page=2", false, "", ""},
      {"file://server/share/manual.pdf#page=2", false, "", ""},
  };
  // A PDF link needs a local absolute path or a file URL without a host, a ".pdf" ending and
  // non-blank parameters; any other address gives no link, so the shell opens it in the usual way.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const std::optional<TPdfLink> link = ParsePdfLink(QString::fromUtf8(c.address));
    // ASSERT rather than EXPECT, so that a case with no link returns before link is dereferenced
    // below.
    ASSERT_EQ(link.has_value(), c.pdf);
    if (!c.pdf) continue;
    EXPECT_EQ(link->path, QString::fromUtf8(c.path));
    EXPECT_EQ(link->parameters, QString::fromUtf8(c.parameters));
  }
}

// Only a positive whole number under a "page" key gives a page. The key matches in any case,
// spaces around "=" are allowed, other keys are skipped, and a bare number with no key gives
// nothing.
TEST(PdfLink, PageOfTheParameters) {
  EXPECT_EQ(PdfPageOf(QStringLiteral("page=12")), 12);
  EXPECT_EQ(PdfPageOf(QStringLiteral("PAGE = 3")), 3);
  EXPECT_EQ(PdfPageOf(QStringLiteral("zoom=50&page=2")), 2);
  EXPECT_EQ(PdfPageOf(QStringLiteral("page=0")), std::nullopt);
  EXPECT_EQ(PdfPageOf(QStringLiteral("page=-4")), std::nullopt);
  EXPECT_EQ(PdfPageOf(QStringLiteral("page=x")), std::nullopt);
  EXPECT_EQ(PdfPageOf(QStringLiteral("nameddest=intro")), std::nullopt);
  EXPECT_EQ(PdfPageOf(QStringLiteral("12")), std::nullopt);
}

// PdfPageCommand is chosen by the program's file name, so "/usr/bin/okular" behaves like "okular",
// and the program text is kept as given.
TEST(PdfLink, CommandOfThePdfProgram) {
  const QString path = QStringLiteral("/docs/my manual.pdf");
  // A null command means no page argument is known for that program. Readers get their own page
  // flag, with the path as a separate argument that keeps its space. Browsers get one file URL
  // instead, with the space escaped as %20 and "#page=" added.
  struct Case {
    const char* program;
    std::optional<TProgramCommand> command;
  } cases[] = {
      {"okular", TProgramCommand{"okular", {"-p", "12", path}}},
      {"/usr/bin/okular", TProgramCommand{"/usr/bin/okular", {"-p", "12", path}}},
      {"evince", TProgramCommand{"evince", {"-i", "12", path}}},
      {"zathura", TProgramCommand{"zathura", {"-P", "12", path}}},
      {"firefox", TProgramCommand{"firefox", {"file:///docs/my%20manual.pdf#page=12"}}},
      {"/usr/bin/chromium", TProgramCommand{"/usr/bin/chromium", {"file:///docs/my%20manual.pdf#page=12"}}},
      {"mupdf", std::nullopt},
      {"xdg-open", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(PdfPageCommand(QString::fromUtf8(c.program), path, 12), c.command);
  }
  // Page 0 gives no command even for a program that takes a page.
  EXPECT_EQ(PdfPageCommand(QStringLiteral("okular"), path, 0), std::nullopt);
}

// --- the URL map

const char* const kSite = "https://www.mapvane.example";

// Builds an address on the product site from a path, for the redirect tests.
QString Site(const char* rest) {
  return QString::fromUtf8(kSite) + QString::fromUtf8(rest);
}

// ParseUrlMap trims keys and addresses and drops one trailing "/" from v1url only, while url keeps
// its slash. It skips an entry with an empty key, an entry without url, and any element that is
// not "url", so four of the seven entries remain. The root name matches in any case.
TEST(UrlMap, ReadsItemsByTheRules) {
  const auto items = ParseUrlMap(R"(<?xml version="1.0"?>
<URL-MAP version="8">
  <url key=" help " v1url=" https://old.example/help/ " url=" https://new.example/docs/ "/>
  <url key="bare" url="https://new.example/bare"/>
  <url key="" url="https://new.example/no-key"/>
  <url key="no-url" v1url="https://old.example/x"/>
  <link key="other" url="https://new.example/other"/>
  <url key="slash" v1url="/" url="https://new.example/root"/>
  <url key="two" v1url="https://old.example/two//" url="https://new.example/two"/>
</URL-MAP>)");
  ASSERT_TRUE(items.has_value());
  // The four kept entries are, in order, help, bare, slash and two.
  ASSERT_EQ(items->size(), 4u);
  EXPECT_EQ((*items)[0].key, "help");
  EXPECT_EQ((*items)[0].v1url, "https://old.example/help");
  EXPECT_EQ((*items)[0].url, "https://new.example/docs/");
  EXPECT_EQ((*items)[1].key, "bare");
  EXPECT_EQ((*items)[1].v1url, "");
  // A lone "/" keeps its slash, and "two//" loses only one of its two slashes.
  EXPECT_EQ((*items)[2].v1url, "/");
  EXPECT_EQ((*items)[3].v1url, "https://old.example/two/");

  // A wrong root element, broken XML and empty input give no value at all, not an empty list.
  EXPECT_FALSE(ParseUrlMap("<links><url key=\"a\" url=\"b\"/></links>").has_value());
  EXPECT_FALSE(ParseUrlMap("not xml at all <").has_value());
  EXPECT_FALSE(ParseUrlMap("").has_value());
}

// Every built-in target must be on the product site, and no v1url may end in "/", which matches
// how ParseUrlMap stores it.
TEST(UrlMap, TheBuiltInMapHas22PagesOfTheSite) {
  const std::vector<TUrlMapItem> items = BuiltInUrlMap();
  ASSERT_EQ(items.size(), 22u);
  std::vector<std::string> keys;
  for (const TUrlMapItem& item : items) {
    keys.push_back(item.key);
    EXPECT_TRUE(IsProductSiteAddress(QString::fromStdString(item.url))) << item.url;
    EXPECT_TRUE(item.v1url.empty() || item.v1url.back() != '/') << item.v1url;
  }
  for (const char* key :
       {"home", "editor-help", "richtext", "support-windows", "new-features-windows", "viewer-help-windows"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

// Each item lists its key, then url, then v1url. MapAddress compares the whole address with v1url
// in any case after dropping one trailing "/". There is no prefix matching, and an address that
// matches nothing comes back unchanged.
TEST(UrlMap, OldAddressesMapToCurrentOnes) {
  const std::vector<TUrlMapItem> items = {{"help", "https://new.example/docs/", "https://old.example/help"},
                                          {"root", "https://new.example/", "/"}};
  struct Case {
    const char* address;
    const char* result;
  } cases[] = {
      {"https://old.example/help", "https://new.example/docs/"},
      {"https://old.example/help/", "https://new.example/docs/"},  // one trailing "/" is dropped
      {"HTTPS://OLD.example/Help/", "https://new.example/docs/"},
      {"https://old.example/help//", "https://old.example/help//"},
      {"https://old.example/help/more", "https://old.example/help/more"},
      {"/", "https://new.example/"},  // a lone "/" keeps its "/"
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapAddress(items, QString::fromUtf8(c.address)), QString::fromUtf8(c.result)) << c.address;
}

// A source of the online map that answers when the test says so.
class TFakeSource final : public IUrlMapSource {
 public:
  // The state lives in the fixture because the redirector owns the source object. It records how
  // many fetches started, the last URL asked for, and the callback still waiting for an answer.
  struct State {
    int fetches = 0;
    QUrl lastUrl;
    std::function<void(std::optional<QByteArray>)> pending;
  };
  explicit TFakeSource(State& state) : m_state(state) {}
  // Fetch never calls done itself. It keeps the callback, so the download stays running until the
  // test calls Answer.
  void Fetch(const QUrl& url, std::function<void(std::optional<QByteArray>)> done) override {
    ++m_state.fetches;
    m_state.lastUrl = url;
    m_state.pending = std::move(done);
  }

 private:
  State& m_state;
};

struct Redirector : ::testing::Test {
  void SetUp() override {
    // The redirector takes ownership of the fake source, while source stays readable through the
    // fixture.
    redirector = std::make_unique<TUrlRedirector>(std::make_unique<TFakeSource>(source));
    // The clock is replaced so that refresh times follow the fixture's now.
    redirector->NowMs = [this] { return now; };
  }
  // std::exchange clears pending before the callback runs. A fetch started from inside done can
  // then store its own callback, and answering twice fails the ASSERT.
  void Answer(std::optional<QByteArray> data) {
    ASSERT_TRUE(source.pending);
    auto done = std::exchange(source.pending, nullptr);
    done(std::move(data));
  }

  TFakeSource::State source;
  std::unique_ptr<TUrlRedirector> redirector;
  // now starts above zero, so a scheduled refresh time can never equal the 0 that means "refresh
  // at the next link".
  qint64 now = 1'000'000;
};

// The first product-site link is answered from the 22 built-in items and also starts the one fetch
// of the online map.
TEST_F(Redirector, WithoutNetworkTheBuiltInMapAnswersAtOnce) {
  // The download has not answered (or never will): the built-in map is used meanwhile.
  const std::optional<QString> result = redirector->Redirect(Site("/help/editor/"));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, Site("/docs/editor/"));
  EXPECT_EQ(source.fetches, 1);
  EXPECT_EQ(source.lastUrl, QUrl(QString::fromUtf8(kOnlineUrlMapAddress.data(), kOnlineUrlMapAddress.size())));
  EXPECT_TRUE(redirector->Refreshing());
  // No second download while one runs.
  EXPECT_EQ(redirector->Redirect(Site("/help/richtext")), Site("/docs/editor/rich-text/"));
  EXPECT_EQ(source.fetches, 1);

  // The download fails: the map and the refresh time stay, and the next link tries again.
  Answer(std::nullopt);
  EXPECT_FALSE(redirector->Refreshing());
  EXPECT_EQ(redirector->Items().size(), 22u);
  EXPECT_EQ(redirector->NextRefreshMs(), 0);
  EXPECT_EQ(redirector->Redirect(Site("/help/editor")), Site("/docs/editor/"));
  EXPECT_EQ(source.fetches, 2);
  // A page that is not a URL map changes nothing either.
  Answer(QByteArray("<html><body>Not found</body></html>"));
  EXPECT_EQ(redirector->Items().size(), 22u);
  EXPECT_EQ(redirector->NextRefreshMs(), 0);
}

// A valid online map replaces the items entirely and emits refreshFinished(true). The next refresh
// is due at now + 86 400 000 ms, which is 87 400 000 here.
TEST_F(Redirector, TheOnlineMapReplacesTheBuiltInOneForADay) {
  bool updated = false;
  QObject::connect(redirector.get(), &TUrlRedirector::refreshFinished, [&](bool u) { updated = u; });
  (void)redirector->Redirect(Site("/"));
  Answer(QByteArray(R"(<url-map version="9"><url key="editor-help" v1url="https://www.mapvane.example/help/editor/"
      url="https://www.mapvane.example/v9/editor"/></url-map>)"));
  EXPECT_TRUE(updated);
  ASSERT_EQ(redirector->Items().size(), 1u);
  EXPECT_EQ(redirector->NextRefreshMs(), now + 24LL * 3600 * 1000);
  EXPECT_EQ(redirector->Redirect(Site("/help/editor/")), Site("/v9/editor"));
  // Not in the map: the address itself.
  EXPECT_EQ(redirector->Redirect(Site("/help/richtext")), Site("/help/richtext"));
  EXPECT_EQ(source.fetches, 1);
  // Exactly one day later the refresh is due, so the next link fetches again.
  now += 24LL * 3600 * 1000;
  (void)redirector->Redirect(Site("/help/editor"));
  EXPECT_EQ(source.fetches, 2);
}

// Only the product site's own host is handled. A longer host that begins with the site name is
// refused, refused addresses start no fetch, and the scheme and host match in any case.
TEST_F(Redirector, OtherAddressesAreNotHandled) {
  EXPECT_EQ(redirector->Redirect(QStringLiteral("https://example.org/help/editor")), std::nullopt);
  EXPECT_EQ(redirector->Redirect(QStringLiteral("https://www.mapvane.example.org.evil/x")), std::nullopt);
  EXPECT_EQ(source.fetches, 0);
  EXPECT_TRUE(redirector->Redirect(QStringLiteral("HTTPS://WWW.MAPVANE.EXAMPLE/help/editor")).has_value());
}

// The download itself, from a server on this machine (no other network is touched): the bytes
// arrive, the program's file name is the agent, and failures give nothing.
TEST(UrlMapDownload, FetchesFromTheServerOrGivesNothing) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const QByteArray body = R"(<url-map version="9"><url key="home" url="https://www.mapvane.example/"/></url-map>)";
  QByteArray request;
  int status = 200;
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    QTcpSocket* socket = server.nextPendingConnection();
    // The request is gathered until the blank line that ends the headers. The reply then uses the
    // status this test sets, with a Content-Length and a closed connection.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
      request += socket->readAll();
      if (!request.contains("\r\n\r\n")) return;
      socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/xml\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
      socket->disconnectFromHost();
    });
  });
  const QUrl url(QStringLiteral("http://127.0.0.1:%1/url-map.xml").arg(server.serverPort()));
  const std::unique_ptr<IUrlMapSource> source = MakeNetworkUrlMapSource();

  // The event loop runs for up to 10 s until the callback fires. If it never does, the result
  // stays empty and the EXPECT fails.
  auto fetch = [&](const QUrl& from) {
    bool done = false;
    std::optional<QByteArray> result;
    source->Fetch(from, [&](std::optional<QByteArray> data) {
      result = std::move(data);
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    return result;
  };
  const std::optional<QByteArray> fetched = fetch(url);
  ASSERT_TRUE(fetched.has_value());
  EXPECT_EQ(*fetched, body);
  EXPECT_TRUE(request.startsWith("GET /url-map.xml "));
  // Header names may come in any case, so the request is lowered before the search.
  EXPECT_TRUE(request.toLower().contains("user-agent: app_link_tests\r\n")) << request.toStdString();

  request.clear();
  // A 404 gives no bytes even though the server still sends the body.
  status = 404;
  EXPECT_FALSE(fetch(url).has_value());
  // Nobody listening.
  const quint16 port = server.serverPort();
  server.close();
  EXPECT_FALSE(fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/url-map.xml").arg(port))).has_value());
}

// --- the chain in the shell

struct LinkShell : ::testing::Test {
  // Every shell hook only records what it is asked and changes nothing else. Error fails the test,
  // so each path below must finish without an error.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    redirector = std::make_unique<TUrlRedirector>(std::make_unique<TFakeSource>(source));
    shell.Redirector = redirector.get();
    // Always confirming lets the chain go on past the dialog, while the text shown is kept for
    // checks.
    shell.ConfirmOpen = [this](const QString& text) {
      confirmations.push_back(text);
      return true;
    };
    shell.Inform = [this](const QString& text) { informed.push_back(text); };
    shell.StartUrl = [this](const QUrl& url) {
      urls.push_back(url);
      return true;
    };
    shell.StartProgram = [this](const TProgramCommand& command) {
      programs.push_back(command);
      // Tests clear programStarts to make a program launch fail.
      return programStarts;
    };
    shell.PdfProgram = [this] { return pdfProgram; };
    shell.PreviewImage = [this](const QString& path) { previews.push_back(path); };
    shell.Error = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
  }

  // Writes a small PDF header whatever the name. Only the owner's execute bit marks the file as a
  // program for the shell.
  QString MakeFile(const QString& name, bool executable) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) p |= QFile::ExeOwner;
    file.setPermissions(p);
    return path;
  }
  // Sends a web address through the shell. Each test here expects an empty string back.
  std::string Open(const QString& address) { return shell.Open({TOpenKind::WebAddress, address.toStdString(), {}}); }

  QTemporaryDir dir;
  TFakeSource::State source;
  std::unique_ptr<TUrlRedirector> redirector;
  TQtViewerShell shell;
  QString pdfProgram = QStringLiteral("okular");
  bool programStarts = true;
  std::vector<QString> confirmations, informed, previews;
  std::vector<QUrl> urls;
  std::vector<TProgramCommand> programs;
};

// A file URL, a plain path with "#page=" and a plain path with "?page=" each start the program
// once, after one confirmation that lists the program and each argument on its own line.
TEST_F(LinkShell, APdfPageAnchorOpensThePdfProgramAtThatPage) {
  const QString pdf = MakeFile(QStringLiteral("manual.pdf"), false);
  const QString anchored[] = {QUrl::fromLocalFile(pdf).toString() + QStringLiteral("#page=12"),
                              pdf + QStringLiteral("#page=12"), pdf + QStringLiteral("?page=12")};
  for (const QString& address : anchored) {
    SCOPED_TRACE(address.toStdString());
    programs.clear();
    confirmations.clear();
    EXPECT_EQ(Open(address), "");
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_EQ(programs[0], (TProgramCommand{QStringLiteral("okular"), {QStringLiteral("-p"), QStringLiteral("12"), pdf}}));
    // The user saw the whole command first.
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_TRUE(confirmations[0].contains(QStringLiteral("okular\n-p\n12\n") + pdf));
  }
  EXPECT_TRUE(urls.empty());

  // A full program path is kept, and evince gets its own page flag "-i".
  pdfProgram = QStringLiteral("/usr/bin/evince");
  EXPECT_EQ(Open(pdf + QStringLiteral("#page=3")), "");
  EXPECT_EQ(programs.back(),
            (TProgramCommand{QStringLiteral("/usr/bin/evince"), {QStringLiteral("-i"), QStringLiteral("3"), pdf}}));
}

// Each case falls back to StartUrl with the plain file URL without its anchor: a link with no
// anchor, a program with no page flag, no PDF program, a non-page anchor, or a program that fails
// to start.
TEST_F(LinkShell, APdfIsOpenedPlainlyWithoutAPageTheProgramTakes) {
  const QString pdf = MakeFile(QStringLiteral("guide.pdf"), false);
  struct Case {
    QString address;
    QString program;
    bool programStarts;
  } cases[] = {
      {QUrl::fromLocalFile(pdf).toString(), QStringLiteral("okular"), true},  // no anchor
      {pdf + QStringLiteral("#page=4"), QStringLiteral("mupdf"), true},      // no page argument known
      {pdf + QStringLiteral("#page=4"), QString(), true},                   // no PDF program at all
      {pdf + QStringLiteral("#nameddest=intro"), QStringLiteral("okular"), true},
      {pdf + QStringLiteral("#page=4"), QStringLiteral("okular"), false},  // it does not start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.toStdString() + " " + c.program.toStdString());
    urls.clear();
    pdfProgram = c.program;
    programStarts = c.programStarts;
    EXPECT_EQ(Open(c.address), "");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], QUrl::fromLocalFile(pdf));
  }
}

// Executable files, even ones named ".pdf" with a page anchor, and ".sh" files, even without the
// execute bit, are only named to the user. Script and ftp addresses are too. Nothing starts and no
// confirmation is asked.
TEST_F(LinkShell, LinksToProgramsShowTheTargetAndStartNothing) {
  const QString program = MakeFile(QStringLiteral("setup.pdf"), true);
  const QString script = MakeFile(QStringLiteral("install.sh"), false);
  const QString binary = MakeFile(QStringLiteral("tool"), true);
  struct Case {
    QString address;
    QString shown;  // what the dialog must name
  } cases[] = {
      {QUrl::fromLocalFile(program).toString() + QStringLiteral("#page=2"), program},
      {program + QStringLiteral("#page=2"), program},
      {QUrl::fromLocalFile(script).toString(), script},
      {script, script},
      {QUrl::fromLocalFile(binary).toString(), binary},
      {QStringLiteral("javascript:alert(1)"), QStringLiteral("javascript:alert(1)")},
      {QStringLiteral("vbscript:run"), QStringLiteral("vbscript:run")},
      {QStringLiteral("ftp://example.org/tool"), QStringLiteral("ftp://example.org/tool")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.toStdString());
    informed.clear();
    EXPECT_EQ(Open(c.address), "");
    ASSERT_EQ(informed.size(), 1u);
    EXPECT_TRUE(informed[0].contains(c.shown)) << informed[0].toStdString();
  }
  EXPECT_TRUE(programs.empty());
  EXPECT_TRUE(urls.empty());
  EXPECT_TRUE(confirmations.empty());
}

// A product-site address is mapped through the built-in items, then confirmed and opened. The
// online fetch starts but stays unanswered.
TEST_F(LinkShell, AddressesOnTheProductSiteGoThroughTheUrlMap) {
  EXPECT_EQ(Open(Site("/help/editor/")), "");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], QUrl(Site("/docs/editor/")));
  ASSERT_EQ(confirmations.size(), 1u);
  EXPECT_TRUE(confirmations[0].contains(Site("/docs/editor/")));
  EXPECT_EQ(source.fetches, 1);  // the refresh runs in the background

  // Other addresses go to the system unchanged.
  EXPECT_EQ(Open(QStringLiteral("https://example.org/help/editor/")), "");
  EXPECT_EQ(urls.back(), QUrl(QStringLiteral("https://example.org/help/editor/")));
  EXPECT_EQ(source.fetches, 1);
}

// The image kind goes to PreviewImage. An executable file is refused with a message instead, even
// under a picture's name.
TEST_F(LinkShell, PicturesOpenInThePreviewWindow) {
  const QString picture = MakeFile(QStringLiteral("photo.jpg"), false);
  EXPECT_EQ(shell.Open({TOpenKind::ImagePreview, picture.toStdString(), {}}), "");
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0], picture);
  EXPECT_TRUE(urls.empty());
  // A program is not "previewed".
  const QString program = MakeFile(QStringLiteral("photo2.jpg"), true);
  EXPECT_EQ(shell.Open({TOpenKind::ImagePreview, program.toStdString(), {}}), "");
  EXPECT_EQ(previews.size(), 1u);
  EXPECT_EQ(informed.size(), 1u);
}

}  // namespace
}  // namespace mv::test
