#pragma once
// Pictures from the network for small tiles (menu thumbnails): each address is fetched once and
// decoded on a worker thread straight to the pixel size it is drawn at
// (QImageReader::setScaledSize), so a 4000 px photo never sits in memory at full size. Loads start
// only when a tile asks for its picture while it is painted; a failed address is remembered and not
// asked for again.

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <list>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace kordal {

class DecodeWorker;

class NetworkImageCache : public QObject {
  Q_OBJECT
public:
  enum class Status { loading, ready, failed };

  struct Lookup {
    Status status = Status::loading;
    QPixmap pixmap; // set when ready, at the asked pixel size
  };

  explicit NetworkImageCache(QObject *parent = nullptr);
  ~NetworkImageCache() override;

  // The cache of the application, made on first use and owned by it.
  static NetworkImageCache &shared();

  // The picture of the address at pixelSize; starts the fetch when nothing is known yet. A
  // non-http(s) address fails at once.
  Lookup request(const QString &url, QSize pixelSize);
  // What is known without starting anything; none when the address was never asked for.
  std::optional<Lookup> peek(const QString &url, QSize pixelSize) const;

  // How many decoded pictures are kept (oldest dropped first).
  void setCapacity(int pictures);
  int capacity() const { return _capacity; }
  // Fetches started since construction (tests, benchmarks).
  int fetchCount() const { return _fetches; }
  // Drops every picture and failure (a fetch under way still completes).
  void clear();

Q_SIGNALS:
  // A fetch ended, ready or failed: tiles showing this address repaint.
  void finished(const QString &url, QSize pixelSize);

private:
  using Key = QString;
  static Key keyOf(const QString &url, QSize pixelSize);
  void _onReply(QNetworkReply *reply, const QString &url, QSize pixelSize);
  // Decodes off the GUI thread, then stores the picture or the failure.
  QCoro::Task<> _decode(QByteArray bytes, QString url, QSize pixelSize);
  void _store(const Key &key, QPixmap pixmap);

  QNetworkAccessManager *_network = nullptr;
  DecodeWorker *_decoder = nullptr; // its own queue, so pictures never wait behind answers
  QHash<Key, QPixmap> _ready;
  std::list<Key> _order; // oldest first
  QHash<Key, bool> _failed;
  QHash<Key, bool> _loading;
  int _capacity = 600;
  int _fetches = 0;
};

} // namespace kordal
