#pragma once
// The URL map of the product's web site: old addresses (v1url) and where they are now (url).
// The program starts with the built-in copy (resource DEFAULT_MAPVANE_LINKS) and replaces it by
// the copy on the web site, downloaded in the background at most once a day; the window never
// waits for the network. The map is kept while the program runs.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// The product's web site: addresses starting with it (any case) go through the URL map.
inline constexpr std::string_view kProductSiteAddress = "https://www.mapvane.example";
// Where the current copy of the URL map is downloaded from.
inline constexpr std::string_view kOnlineUrlMapAddress = "https://www.mapvane.example/url-map.xml";

struct TUrlMapItem {
  std::string key;
  std::string url;    // the current address
  std::string v1url;  // the old address, without a trailing "/"
};

// Reads a URL map text: root "url-map" (any case), children "url" with "key", "v1url" (optional)
// and "url", all trimmed; items without key or url are dropped; a v1url longer than one character
// loses one trailing "/". Nothing when the text is not XML or its root is not "url-map".
std::optional<std::vector<TUrlMapItem>> ParseUrlMap(std::string_view xml);

// The copy carried in the program.
std::vector<TUrlMapItem> BuiltInUrlMap();

// Whether the address is on the product's web site: it starts with the site's address (any case)
// and the host ends there (the address ends, or "/", "?" or "#" follows).
bool IsProductSiteAddress(const QString& address);

// The address an old address stands for now: one trailing "/" removed (from an address longer
// than one character), looked up among the items' v1url (any case); the item's url on a hit,
// otherwise the address unchanged.
QString MapAddress(const std::vector<TUrlMapItem>& items, const QString& address);

// Fetches the online copy of the map. done gets the bytes, or nothing on any failure; it may be
// called later (from the event loop) or at once. Tests hand in their own source.
class IUrlMapSource {
 public:
  virtual ~IUrlMapSource() = default;
  virtual void Fetch(const QUrl& url, std::function<void(std::optional<QByteArray>)> done) = 0;
};

// Qt Network, bypassing caches, with the program's file name as user agent.
std::unique_ptr<IUrlMapSource> MakeNetworkUrlMapSource();

class TUrlRedirector : public QObject {
  Q_OBJECT

 public:
  // source: where the online copy comes from (null: nothing is ever downloaded).
  explicit TUrlRedirector(std::unique_ptr<IUrlMapSource> source, QObject* parent = nullptr);
  ~TUrlRedirector() override;

  // For an address on the product's web site: the address to open now (through the map as it is
  // at this moment), and a refresh of the map started in the background when it is due. Nothing
  // for any other address.
  std::optional<QString> Redirect(const QString& address);

  const std::vector<TUrlMapItem>& Items() const { return m_items; }
  // Milliseconds since the epoch before which the online copy is not fetched again (0: at first use).
  qint64 NextRefreshMs() const { return m_nextRefreshMs; }
  bool Refreshing() const { return m_refreshing; }

  // The clock (milliseconds since the epoch); tests set their own.
  std::function<qint64()> NowMs;

 signals:
  // A download ended; updated tells whether the map was replaced.
  void refreshFinished(bool updated);

 private:
  void StartRefresh();

  std::unique_ptr<IUrlMapSource> m_source;
  std::vector<TUrlMapItem> m_items;
  qint64 m_nextRefreshMs = 0;
  bool m_refreshing = false;
  std::shared_ptr<bool> m_alive;  // lets a late download answer see that the redirector is gone
};

// The process-wide redirector with the network source, made on first use (a QApplication must
// exist) and freed with the application.
TUrlRedirector& UrlRedirector();

}  // namespace mv
