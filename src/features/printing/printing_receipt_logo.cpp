/*
 * Fetches receipt logo bytes from a data URI, a cache file or the network. fetchReceiptLogo
 * decodes data URIs directly. Any other source is resolved to an http(s) address whose SHA-1 names
 * a cache file; a miss downloads under connect, transfer and size limits and then writes the
 * cache. ReceiptLogo::load shares one QFuture per trimmed source through a process-wide map, and
 * successful results stay there. Failed loads leave the map so a later call retries. forgetAll
 * clears the map and bumps a generation so older loads cannot remove newer entries.
 */
#include "features/printing/printing_receipt_logo.h"

#include "core/async.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace kordal {

std::optional<QString> receiptLogoUri(const QString &source, const QString &apiOrigin) {
  // Text that StrictMode rejects gives nullopt.
  const QUrl url(source, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  // A source without a scheme is put under /storage on the API origin: "logos/a.png" and
  // "/logos/a.png" both become "/storage/logos/a.png", while "storage/a.png" becomes
  // "/storage/a.png".
  if (url.scheme().isEmpty()) {
    QString origin = apiOrigin;
    while (origin.endsWith(QLatin1Char('/'))) origin.chop(1);
    QString rest = source;
    while (rest.startsWith(QLatin1Char('/'))) rest.remove(0, 1);
    const QString path = rest.startsWith(QStringLiteral("storage/"))
                             ? QStringLiteral("/") + rest
                             : QStringLiteral("/storage/") + rest;
    const QUrl resolved = QUrl(origin).resolved(QUrl(path));
    if (!resolved.isValid()) return std::nullopt;
    return resolved.toString();
  }
  const QString scheme = url.scheme().toLower();
  // Absolute sources pass unchanged only for http and https; any other scheme, data: included,
  // gives nullopt.
  if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) return source;
  return std::nullopt;
}

std::optional<QByteArray> decodeDataUri(const QString &source) {
  if (!source.startsWith(QStringLiteral("data:"))) return std::nullopt;
  const qsizetype comma = source.indexOf(QLatin1Char(','));
  if (comma < 0) return std::nullopt;
  const QString header = source.mid(5, comma - 5);
  const QByteArray payload = source.mid(comma + 1).toUtf8();
  // A base64 payload is percent-decoded first and then decoded strictly, so any invalid character
  // yields nullopt; other payloads are only percent-decoded.
  if (header.endsWith(QStringLiteral(";base64"), Qt::CaseInsensitive)) {
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromPercentEncoding(payload), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
  }
  return QByteArray::fromPercentEncoding(payload);
}

namespace {

QString &folderOverride() {
  static QString folder;
  return folder;
}

std::optional<QByteArray> readCache(const QString &path) {
  QFile file(path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return std::nullopt; // an empty file is no hit
  return bytes;
}

// Writing to a ".part" file and renaming it means the final name never holds half a logo. The old
// file is removed first because QFile::rename does not replace an existing file.
void writeCache(const QString &folder, const QString &path, const QByteArray &bytes) {
  if (!QDir().mkpath(folder)) return;
  const QString part = path + QStringLiteral(".part");
  QFile file(part);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  const bool written = file.write(bytes) == bytes.size() && file.flush();
  file.close();
  if (!written) {
    QFile::remove(part);
    return;
  }
  QFile::remove(path);
  if (!QFile::rename(part, path)) QFile::remove(part);
}

QCoro::Task<std::optional<QByteArray>> download(QString address) {
  const ReceiptLogoLimits limits = receiptLogoLimits();
  QNetworkAccessManager manager;
  QNetworkRequest request{QUrl(address)};
  request.setTransferTimeout(int(limits.receive.count()));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply *reply = manager.get(request);
  // The reply is deleted when the coroutine ends; the manager lives on the coroutine frame for the
  // whole wait.
  std::unique_ptr<QNetworkReply> owner(reply);
  // The connect limit: the request must be on its way in time (a redirect connects again).
  QTimer connectLimit;
  connectLimit.setSingleShot(true);
  QObject::connect(&connectLimit, &QTimer::timeout, reply, [reply] { reply->abort(); });
  QObject::connect(reply, &QNetworkReply::requestSent, &connectLimit,
                   [&connectLimit] { connectLimit.stop(); });
  QObject::connect(
      reply, &QNetworkReply::redirected, &connectLimit,
      [&connectLimit, limits](const QUrl &) { connectLimit.start(int(limits.connect.count())); });
  connectLimit.start(int(limits.connect.count()));
  bool tooBig = false;
  // A declared Content-Length over the maximum aborts before the body arrives. The progress check
  // below also catches bodies that send no length or understate it.
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, &tooBig] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > kReceiptLogoMaxBytes) {
      tooBig = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                   [reply, &tooBig](qint64 received, qint64) {
                     if (received > kReceiptLogoMaxBytes) {
                       tooBig = true;
                       reply->abort();
                     }
                   });
  co_await qCoro(reply).waitForFinished();
  // An aborted reply reports an error, but tooBig is checked too so an oversize abort is never
  // read.
  if (tooBig || reply->error() != QNetworkReply::NoError) co_return std::nullopt;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // A reply without an HTTP status reads as 0, which is rejected like any non-2xx status.
  if (status < 200 || status >= 300) co_return std::nullopt;
  QByteArray body = reply->readAll();
  if (body.isEmpty() || body.size() > kReceiptLogoMaxBytes) co_return std::nullopt;
  co_return body;
}

} // namespace

// Shared, mutable limits; download copies them at its start, so a change affects only later
// downloads.
ReceiptLogoLimits &receiptLogoLimits() {
  static ReceiptLogoLimits limits;
  return limits;
}

// The override takes precedence. An empty result means no cache folder, so fetchReceiptLogo skips
// caching.
QString receiptLogoFolder() {
  if (!folderOverride().isEmpty()) return folderOverride();
  const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (base.isEmpty()) return {};
  return QDir(base).filePath(QStringLiteral("receipt-logos"));
}

void setReceiptLogoFolder(const QString &folder) { folderOverride() = folder; }

// The hex SHA-1 of the resolved address gives a 40-character file name.
QString receiptLogoCacheName(const QString &address) {
  return QString::fromLatin1(
      QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QCoro::Task<std::optional<QByteArray>> fetchReceiptLogo(QString source, QString apiOrigin) {
  // Data URIs are decoded here, before receiptLogoUri would reject their scheme, and they are
  // never cached.
  if (source.startsWith(QStringLiteral("data:"))) co_return decodeDataUri(source);
  const std::optional<QString> address = receiptLogoUri(source, apiOrigin);
  if (!address) co_return std::nullopt;
  const QString folder = receiptLogoFolder();
  const QString path =
      folder.isEmpty() ? QString() : QDir(folder).filePath(receiptLogoCacheName(*address));
  if (!path.isEmpty()) {
    if (std::optional<QByteArray> cached = readCache(path)) co_return cached;
  }
  std::optional<QByteArray> bytes = co_await download(*address);
  // Only successful downloads are written to the cache.
  if (bytes && !path.isEmpty()) writeCache(folder, path, *bytes);
  co_return bytes;
}

namespace ReceiptLogo {

namespace {

using Load = QFuture<std::optional<QByteArray>>;

QHash<QString, Load> &loads() {
  static QHash<QString, Load> map;
  return map;
}
int &generation() {
  static int value = 0;
  return value;
}

// Any exception becomes nullopt, so the promise always finishes and every awaiter resumes.
QCoro::Task<> runLoad(std::shared_ptr<QPromise<std::optional<QByteArray>>> promise, QString source,
                      QString apiOrigin, int startedIn) {
  std::optional<QByteArray> bytes;
  try {
    bytes = co_await fetchReceiptLogo(source, apiOrigin);
  } catch (...) {
    bytes.reset();
  }
  // The generation check stops a load started before forgetAll from erasing an entry a newer call
  // has inserted under the same key.
  if (!bytes && startedIn == generation()) loads().remove(source);
  promise->addResult(bytes);
  promise->finish();
}

} // namespace

QCoro::Task<std::optional<QByteArray>> load(std::optional<QString> source, QString apiOrigin) {
  // The source is trimmed before use, so sources that differ only in surrounding spaces share one
  // entry and one fetch.
  const QString key = source.value_or(QString()).trimmed();
  if (key.isEmpty()) co_return std::nullopt;
  Load future;
  const auto it = loads().constFind(key);
  if (it != loads().constEnd()) {
    future = *it;
  } else {
    auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
    promise->start();
    future = promise->future();
    loads().insert(key, future); // written before the first await
    fireAndForget(runLoad(promise, key, apiOrigin, generation()), QStringLiteral("receipt logo"));
  }
  // Later calls for the same key get the finished future from the map without refetching, until
  // forgetAll.
  std::optional<QByteArray> bytes = co_await future;
  co_return bytes;
}

// Clearing the map does not cancel running loads; their awaiters still get results, but their
// entries are gone.
void forgetAll() {
  loads().clear();
  ++generation();
}

} // namespace ReceiptLogo

} // namespace kordal
