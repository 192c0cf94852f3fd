/*
 * Loads pictures by address and pixel size, keeping per-key state in three hashes: decoded
 * pixmaps, failures and fetches in flight. request consults peek, then checks the address and
 * starts a GET whose finished reply is passed to _decode. _decode runs the decoding on
 * DecodeWorker, moves the key out of _loading into the ready or failed set, and emits finished.
 * Ready pixmaps are dropped oldest first through _order. Every late step checks _loading, so work
 * that finishes after clear() is discarded.
 */
#include "ui/ui_network_image.h"

#include "core/async.h"
#include "core/decode_worker.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace kordal {

namespace {

// Decoded pictures stay small; a download larger than this is not a thumbnail.
constexpr qint64 kMaxDownloadBytes = 16 * 1024 * 1024;

// The picture at exactly pixelSize; null when the bytes are not a picture. Runs off the GUI thread.
QImage decodePicture(QByteArray bytes, QSize pixelSize) {
  // Empty bytes come from a failed or non-2xx reply and give a null image, which the caller
  // records as a failure.
  if (bytes.isEmpty()) return {};
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setScaledSize(pixelSize);
  QImage image = reader.read();
  // Any result still not at pixelSize is scaled ignoring aspect, so a stored pixmap always has
  // exactly the requested size.
  if (!image.isNull() && image.size() != pixelSize)
    image = image.scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image;
}

} // namespace

NetworkImageCache::NetworkImageCache(QObject *parent)
    : QObject(parent), _network(new QNetworkAccessManager(this)), _decoder(new DecodeWorker(this)) {
}

NetworkImageCache::~NetworkImageCache() = default;

NetworkImageCache &NetworkImageCache::shared() {
  // The cache is a child of the application; the QPointer lets a later call make a new cache
  // instead of returning a deleted one.
  static QPointer<NetworkImageCache> cache;
  if (!cache) cache = new NetworkImageCache(QCoreApplication::instance());
  return *cache;
}

NetworkImageCache::Key NetworkImageCache::keyOf(const QString &url, QSize pixelSize) {
  // For address u at 64 by 48 pixels the key is "64x48 u", so each size of one address is cached
  // on its own.
  return QString::number(pixelSize.width()) + QLatin1Char('x') +
         QString::number(pixelSize.height()) + QLatin1Char(' ') + url;
}

std::optional<NetworkImageCache::Lookup> NetworkImageCache::peek(const QString &url,
                                                                 QSize pixelSize) const {
  const Key key = keyOf(url, pixelSize);
  // Checked in order ready, failed, loading; a key found in none of them has never been requested.
  if (auto it = _ready.constFind(key); it != _ready.constEnd())
    return Lookup{Status::ready, it.value()};
  if (_failed.contains(key)) return Lookup{Status::failed, {}};
  if (_loading.contains(key)) return Lookup{Status::loading, {}};
  return std::nullopt;
}

NetworkImageCache::Lookup NetworkImageCache::request(const QString &url, QSize pixelSize) {
  if (auto known = peek(url, pixelSize)) return *known;
  const Key key = keyOf(url, pixelSize);
  const QUrl address(url);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
      pixelSize.isEmpty()) {
    // An invalid address, a non-http(s) scheme or an empty size is recorded as failed, so peek
    // answers later requests without checking again.
    _failed.insert(key, true);
    return Lookup{Status::failed, {}};
  }
  _loading.insert(key, true);
  // Only real network requests are counted; cache hits and rejected addresses are not.
  ++_fetches;
  QNetworkRequest request(address);
  // Redirects are followed except from https to http; the transfer aborts after 30 seconds without
  // data.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(30000);
  QNetworkReply *reply = _network->get(request);
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    // Aborting ends the reply with an error, so _onReply reads no bytes and the key is recorded as
    // failed.
    if (received > kMaxDownloadBytes) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this,
          [this, reply, url, pixelSize] { _onReply(reply, url, pixelSize); });
  return Lookup{Status::loading, {}};
}

void NetworkImageCache::_onReply(QNetworkReply *reply, const QString &url, QSize pixelSize) {
  reply->deleteLater();
  // A clear() during the download removed the key; nothing is decoded and finished is not emitted.
  if (!_loading.contains(keyOf(url, pixelSize))) return; // cleared meanwhile
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  QByteArray bytes;
  if (reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299)
    bytes = reply->readAll();
  // Failed replies also go through _decode with empty bytes, so the failure is stored and finished
  // emitted in one place.
  fireAndForget(_decode(std::move(bytes), url, pixelSize), QStringLiteral("Picture"));
}

QCoro::Task<> NetworkImageCache::_decode(QByteArray bytes, QString url, QSize pixelSize) {
  // The cache may be deleted while the worker decodes; the guard stops the coroutine before it
  // touches members.
  QPointer<NetworkImageCache> self(this);
  // The lambda owns the bytes and the size because it runs on the worker thread.
  auto decode = [bytes = std::move(bytes), pixelSize] { return decodePicture(bytes, pixelSize); };
  QImage image = co_await _decoder->run(std::move(decode));
  if (!self) co_return;
  const Key key = keyOf(url, pixelSize);
  // remove() reports whether the key was still loading; a key cleared meanwhile is neither stored
  // nor announced.
  if (!_loading.remove(key)) co_return; // cleared meanwhile
  if (image.isNull())
    _failed.insert(key, true);
  else
    _store(key, QPixmap::fromImage(std::move(image)));
  Q_EMIT finished(url, pixelSize);
}

void NetworkImageCache::_store(const Key &key, QPixmap pixmap) {
  // Only new keys join _order, so storing an existing key keeps its age; with capacity 2, storing
  // A, B, C drops A.
  if (!_ready.contains(key)) _order.push_back(key);
  _ready.insert(key, std::move(pixmap));
  while (static_cast<int>(_order.size()) > _capacity) {
    _ready.remove(_order.front());
    _order.pop_front();
  }
}

void NetworkImageCache::setCapacity(int pictures) {
  // Capacity is at least 1; zero or negative requests keep one picture.
  _capacity = std::max(1, pictures);
  while (static_cast<int>(_order.size()) > _capacity) {
    _ready.remove(_order.front());
    _order.pop_front();
  }
}

void NetworkImageCache::clear() {
  _ready.clear();
  _order.clear();
  _failed.clear();
  _loading.clear();
}

} // namespace kordal

#include "moc_ui_network_image.cpp"
