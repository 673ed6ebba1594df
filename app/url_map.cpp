/*
 * Maps old addresses on the product's site to their current ones. ParseUrlMap turns XML into
 * items, IsProductSiteAddress decides which addresses take part, and MapAddress looks a key up
 * among the items' v1url. TUrlRedirector starts with the built-in map; each Redirect for a site
 * address first starts a download through its IUrlMapSource when the refresh time is due and no
 * download runs, then maps through the map as it stands. A parsed download replaces the map and
 * sets the next refresh one day later, while a failure keeps both. A shared flag held weakly by
 * the callback stops a late answer from touching a destroyed redirector.
 */
#include "app/url_map.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <exception>

#include "xml/xml_element.h"
#include "xml/xml_reader.h"
#include "resources/embedded_resources.h"
#include "text/core/utf8_chars.h"

namespace mv {

namespace {

// The map is a few kilobytes; anything much larger is not one.
constexpr qint64 kMaxUrlMapBytes = 1 << 20;
// Transfer timeout of 20 s; a stalled download then ends with an error and the map is kept.
constexpr int kDownloadTimeoutMs = 20000;
// 24 × 60 × 60 × 1000 = 86,400,000 ms, one day between successful refreshes.
constexpr qint64 kRefreshIntervalMs = 24LL * 60 * 60 * 1000;

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class TNetworkUrlMapSource final : public IUrlMapSource {
 public:
  void Fetch(const QUrl& url, std::function<void(std::optional<QByteArray>)> done) override {
    QNetworkRequest request(url);
    // Both cache settings make each refresh go to the server and leave no cached copy behind.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    request.setTransferTimeout(kDownloadTimeoutMs);
    QNetworkReply* reply = m_manager.get(request);
    // Stops a download as soon as more than 1 MiB has arrived; the aborted reply finishes with an
    // error, so done gets nothing.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
      if (received > kMaxUrlMapBytes) reply->abort();
    });
    // The reply is the connection's context, so the lambda and its copy of done live exactly as
    // long as the reply; deleteLater defers deletion, so reading it afterwards in this handler is
    // still valid.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
      reply->deleteLater();
      if (reply->error() != QNetworkReply::NoError) {
        done(std::nullopt);
        return;
      }
      done(reply->readAll());
    });
  }

 private:
  QNetworkAccessManager m_manager;
};

}  // namespace

// Any exception from the reader yields nothing, as does a wrong root; a valid root with no usable
// children yields an empty list, which still counts as a successful read.
std::optional<std::vector<TUrlMapItem>> ParseUrlMap(std::string_view xml) {
  TXMLDocument document;
  try {
    TXMLReader(document).Read(xml);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const TXMLElement* root = document.RootElement();
  if (!root || !root->IsElement("url-map")) return std::nullopt;
  std::vector<TUrlMapItem> items;
  for (const TXMLElement* child : root->ChildNodes()) {
    if (!child->IsElement("url")) continue;
    const TDictionary& a = child->Attributes();
    TUrlMapItem item{std::string(utf8::Trim(a.GetString("key"))), std::string(utf8::Trim(a.GetString("url"))),
                     std::string(utf8::Trim(a.GetString("v1url")))};
    if (item.key.empty() || item.url.empty()) continue;
    if (item.v1url.size() > 1 && item.v1url.back() == '/') item.v1url.pop_back();
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<TUrlMapItem> BuiltInUrlMap() {
  // A missing or unreadable built-in resource leaves the redirector with an empty map rather than
  // failing.
  const std::optional<std::string_view> data = FindResource("DEFAULT_MAPVANE_LINKS");
  if (!data) return {};
  return ParseUrlMap(*data).value_or(std::vector<TUrlMapItem>{});
}

bool IsProductSiteAddress(const QString& address) {
  const QString site = ToQString(kProductSiteAddress);
  // The site check is on a prefix, so the character after the prefix decides whether the host
  // ended.
  if (!address.startsWith(site, Qt::CaseInsensitive)) return false;
  // The host must end there: "https://www.mapvane.example.org" is another site.
  if (address.size() == site.size()) return true;
  const QChar next = address.at(site.size());
  return next == QLatin1Char('/') || next == QLatin1Char('?') || next == QLatin1Char('#');
}

QString MapAddress(const std::vector<TUrlMapItem>& items, const QString& address) {
  QString key = address;
  // The key loses one trailing "/" like the stored v1url; items without v1url never match, and the
  // first matching item wins.
  if (key.size() > 1 && key.endsWith(QLatin1Char('/'))) key.chop(1);
  for (const TUrlMapItem& item : items)
    if (!item.v1url.empty() && key.compare(ToQString(item.v1url), Qt::CaseInsensitive) == 0)
      return ToQString(item.url);
  return address;
}

std::unique_ptr<IUrlMapSource> MakeNetworkUrlMapSource() {
  return std::make_unique<TNetworkUrlMapSource>();
}

TUrlRedirector::TUrlRedirector(std::unique_ptr<IUrlMapSource> source, QObject* parent)
    : QObject(parent), m_source(std::move(source)), m_items(BuiltInUrlMap()), m_alive(std::make_shared<bool>(true)) {
  // The default clock is wall time; with m_nextRefreshMs still 0, the first Redirect for a site
  // address starts a download.
  NowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

TUrlRedirector::~TUrlRedirector() = default;

std::optional<QString> TUrlRedirector::Redirect(const QString& address) {
  if (!IsProductSiteAddress(address)) return std::nullopt;
  // m_refreshing keeps at most one download running. A source that answers at once updates the map
  // before the lookup below.
  if (!m_refreshing && NowMs() >= m_nextRefreshMs) StartRefresh();
  return MapAddress(m_items, address);
}

void TUrlRedirector::StartRefresh() {
  // With no source, m_refreshing stays false and the refresh time stays 0, so each Redirect
  // repeats this check and returns here.
  if (!m_source) return;
  m_refreshing = true;
  // The shared flag dies with the redirector; the callback holds only a weak copy, so a later
  // answer finds it expired and never uses this.
  std::weak_ptr<bool> alive = m_alive;
  m_source->Fetch(QUrl(ToQString(kOnlineUrlMapAddress)), [this, alive](std::optional<QByteArray> data) {
    if (alive.expired()) return;
    m_refreshing = false;
    std::optional<std::vector<TUrlMapItem>> items;
    if (data) items = ParseUrlMap(std::string_view(data->constData(), static_cast<std::size_t>(data->size())));
    // A failed download or a text that is not a URL map keeps the map and the refresh time.
    if (items) {
      m_items = std::move(*items);
      // On a failure this time is not moved, so the next Redirect tries the download again.
      m_nextRefreshMs = NowMs() + kRefreshIntervalMs;
    }
    emit refreshFinished(items.has_value());
  });
}

TUrlRedirector& UrlRedirector() {
  // QPointer becomes null once the application deletes the redirector, so a later call builds a
  // new one; a QCoreApplication instance must exist.
  static QPointer<TUrlRedirector> instance;
  if (!instance) instance = new TUrlRedirector(MakeNetworkUrlMapSource(), QCoreApplication::instance());
  return *instance;
}

}  // namespace mv
