/*
 * Checks the API for a newer app release and installs it. check() fetches the latest-release
 * manifest, parses it with AppRelease::fromJson and keeps it only when isNewerVersion ranks it
 * above kAppVersion. installNow() streams the installer into the temporary folder under a name
 * from updateFileName, compares its SHA-256 with the manifest's, starts it through the Launcher
 * and then asks the app to exit. Each step moves _stage and calls _notify, which emits changed()
 * until dispose() runs. After each await the coroutines check a QPointer and stop if the Updater
 * has been destroyed.
 */
#include "data/updater.h"

#include "core/async.h"
#include "data/app_config.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace kordal {

namespace {

// A failure of the HTTP client, shown with its message.
struct ClientFailure {
  // Empty when the server answered with a non-2xx status and no network error; installNow then
  // shows downloadFailedText instead.
  QString message;
};

// Splits on '.', '+', '-' or '_' and reads each piece as a number, with 0 for any piece that is
// not one: "1.3.2-beta" gives [1, 3, 2, 0] and "v1.4" gives [0, 4].
QList<qint64> versionParts(const QString &version) {
  static const QRegularExpression separators(QStringLiteral("[.+\\-_]"));
  QList<qint64> parts;
  for (const QString &part : version.trimmed().split(separators)) {
    bool ok = false;
    const qint64 n = part.trimmed().toLongLong(&ok);
    parts << (ok ? n : 0);
  }
  return parts;
}

QCoro::Task<> waitMs(int ms) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(ms);
  auto fired = qCoro(&timer, &QTimer::timeout);
  co_await fired;
}

} // namespace

bool isAcceptableDownloadUrl(const QString &url) {
  // The extension test looks only at the path, so a query such as "?x=1" after "setup.exe" still
  // passes.
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid()) return false;
  if (parsed.scheme() != QLatin1String("https")) return false;
  if (parsed.host().isEmpty()) return false;
  const QString path = parsed.path().toLower();
  return path.endsWith(QLatin1String(".exe")) || path.endsWith(QLatin1String(".msi")) ||
         path.endsWith(QLatin1String(".apk"));
}

std::optional<AppRelease> AppRelease::fromJson(const Json &manifest) {
  const Json &map = jsonMapRef(manifest);
  AppRelease release;
  release.version = jsonText(jsonAt(map, "version")).trimmed();
  release.downloadUrl = jsonText(jsonAt(map, "downloadUrl")).trimmed();
  release.notes = jsonText(jsonAt(map, "notes"));
  release.mandatory = jsonBool(jsonAt(map, "mandatory"));
  // Lowercased so it can be compared as text with the lowercase hex from QCryptographicHash::toHex
  // in installNow.
  release.sha256 = jsonText(jsonAt(map, "sha256")).trimmed().toLower();
  release.sizeBytes = jsonInt(jsonAt(map, "sizeBytes"));
  if (release.version.isEmpty() || !isAcceptableDownloadUrl(release.downloadUrl) ||
      release.sha256.isEmpty())
    return std::nullopt;
  return release;
}

bool isNewerVersion(const QString &version, const QString &current) {
  const QList<qint64> a = versionParts(version);
  const QList<qint64> b = versionParts(current);
  for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
    const qint64 x = i < a.size() ? a[i] : 0;
    const qint64 y = i < b.size() ? b[i] : 0;
    if (x != y) return x > y;
  }
  return false;
}

bool isNewerVersion(const QString &version) {
  return isNewerVersion(version, QString::fromLatin1(kAppVersion));
}

QString updateFileName(const QString &downloadUrl) {
  // The decoded last segment may hold "/", "\" or be "..": keep only a plain base name.
  QString segment = QUrl(downloadUrl).path(QUrl::FullyDecoded);
  // Keeps what follows the last '/' or '\' of the decoded path; lastIndexOf gives -1 when neither
  // is present, so the +1 keeps the whole string.
  segment = segment.mid(
      qMax(segment.lastIndexOf(QLatin1Char('/')), segment.lastIndexOf(QLatin1Char('\\'))) + 1);
  QString safe;
  for (const QChar c : segment) {
    if (c.unicode() < 0x20 || QStringLiteral("<>:\"|?*").contains(c)) continue;
    safe += c;
  }
  while (safe.startsWith(QLatin1Char('.'))) safe.remove(0, 1);
  if (safe.isEmpty()) safe = QStringLiteral("installer");
  return QStringLiteral("kordal-update-") + safe;
}

Updater::Updater(QString baseUrl, QObject *parent)
    : Updater(std::move(baseUrl), Limits{}, Launcher{}, QString(), parent) {}

Updater::Updater(QString baseUrl, Limits limits, Launcher launcher, QString tempFolder,
                 QObject *parent)
    : QObject(parent), _baseUrl(withoutTrailingSlashes(std::move(baseUrl))), _limits(limits),
      _launcher(std::move(launcher)),
      _tempFolder(tempFolder.isEmpty() ? QDir::tempPath() : std::move(tempFolder)),
      _network(std::make_unique<QNetworkAccessManager>()) {
  // Replies are held by std::unique_ptr in check() and _download(), so the manager must not delete
  // them on its own.
  _network->setAutoDeleteReplies(false);
}

Updater::~Updater() { dispose(); }

QString Updater::checksumMismatchText() {
  return QStringLiteral("The downloaded installer did not match the published checksum.");
}

QString Updater::downloadFailedText() { return QStringLiteral("The update download failed."); }

void Updater::_notify() {
  if (!_disposed) Q_EMIT changed();
}

void Updater::dismiss() {
  _dismissed = true;
  _notify();
}

// Idempotent. Afterwards _notify emits nothing and no slot stays connected to changed(); check()
// stops after its request when it sees _disposed.
void Updater::dispose() {
  if (_disposed) return;
  _disposed = true;
  disconnect(this, &Updater::changed, nullptr, nullptr);
  if (_network) _network->clearAccessCache();
}

QCoro::Task<> Updater::check() {
  QPointer<Updater> self(this);
  std::optional<AppRelease> found;
  try {
    QNetworkRequest request(QUrl(_baseUrl + QStringLiteral("/api/app/latest?platform=windows")));
    request.setRawHeader("accept", "application/json");
    // One transfer timeout covers the whole check, so the larger of the two limits is used.
    request.setTransferTimeout(qMax(_limits.connectMs, _limits.receiveMs));
    std::unique_ptr<QNetworkReply> reply(_network->get(request));
    co_await reply.get();
    if (!self || _disposed) co_return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
      const auto release = AppRelease::fromJson(parseJson(reply->readAll()));
      if (release && isNewerVersion(release->version)) found = release;
    }
  } catch (...) {
    // A thrown parse or network error counts as no release: found stays empty, and the assignment
    // below then clears any release found earlier.
    found.reset();
  }
  if (!self || _disposed) co_return;
  _release = found;
  _notify();
}

QCoro::Task<> Updater::_download(AppRelease release, QString file) {
  QPointer<Updater> self(this);
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(
        QString(QStringLiteral("The installer could not be saved: ") + out.errorString())
            .toStdString());
  QNetworkRequest request{QUrl(release.downloadUrl)};
  request.setRawHeader("accept", "application/json");
  request.setTransferTimeout(_limits.receiveMs);
  std::unique_ptr<QNetworkReply> reply(_network->get(request));
  QNetworkReply *raw = reply.get();
  bool answered = false;
  // Aborts the reply when no response headers (metaDataChanged) have arrived within connectMs.
  // Once they arrive, only the transfer timeout of receiveMs limits the download.
  QTimer connectLimit;
  connectLimit.setSingleShot(true);
  connect(&connectLimit, &QTimer::timeout, raw, [raw, &answered] {
    if (!answered) raw->abort();
  });
  connect(raw, &QNetworkReply::metaDataChanged, raw, [&answered] { answered = true; });
  // Each chunk is written as it arrives, so the installer is never held whole in memory; the
  // readAll after the await writes what remains.
  connect(raw, &QNetworkReply::readyRead, raw, [raw, &out] { out.write(raw->readAll()); });
  const qint64 sizeBytes = release.sizeBytes;
  connect(raw, &QNetworkReply::downloadProgress, this, [this, sizeBytes](qint64 got, qint64 total) {
    // When the server sends no length, the manifest's sizeBytes is used: 5 MB received of a 20 MB
    // release gives 0.25. With neither length known, progress is left unchanged.
    if (total < 1) total = sizeBytes;
    if (total <= 0) return;
    _progress = qBound(0.0, static_cast<double>(got) / static_cast<double>(total), 1.0);
    _notify();
  });
  connectLimit.start(_limits.connectMs);
  co_await raw;
  if (!self) co_return;
  out.write(raw->readAll());
  out.close();
  const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (raw->error() != QNetworkReply::NoError || status < 200 || status > 299)
    throw ClientFailure{raw->error() != QNetworkReply::NoError ? raw->errorString() : QString()};
}

QCoro::Task<> Updater::installNow() {
  // Does nothing without a found release or while an install is already under way.
  if (!_release || installing()) co_return;
  QPointer<Updater> self(this);
  // A copy, so a check() finishing during the install can't change the release being installed.
  const AppRelease release = *_release;
  _error.reset();
  _stage = UpdateStage::downloading;
  _progress = 0;
  _notify();

  const QString file = QDir(_tempFolder).filePath(updateFileName(release.downloadUrl));
  _targetFile = file;
  std::optional<QString> failure;
  try {
    // Refuses a file name that would resolve outside the temporary folder, a second guard after
    // updateFileName.
    if (QFileInfo(file).absolutePath() != QFileInfo(_tempFolder).absoluteFilePath())
      throw std::runtime_error("The installer name is not usable.");
    if (QFile::exists(file)) QFile::remove(file);
    co_await _download(release, file);
    if (!self) co_return;

    _stage = UpdateStage::verifying;
    _notify();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error(in.errorString().toStdString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&in);
    in.close();
    if (QString::fromLatin1(hash.result().toHex()) != release.sha256)
      throw std::runtime_error(checksumMismatchText().toStdString());

    _stage = UpdateStage::launching;
    _notify();
    if (!_launcher.start(installerCommand(file)))
      throw std::runtime_error("The installer could not be started.");
    // The app exits only after exitDelayMs, giving the detached installer time to start.
    co_await waitMs(_limits.exitDelayMs);
    if (!self) co_return;
    _launcher.exit();
    co_return;
  } catch (const ClientFailure &client) {
    failure = client.message.isEmpty() ? downloadFailedText() : client.message;
  } catch (...) {
    failure = exceptionText(std::current_exception());
  }
  if (!self) co_return;
  // Any failure removes the partial or unverified file and sets the stage to failed. installing()
  // is then false, so installNow can run again.
  QFile::remove(file);
  _stage = UpdateStage::failed;
  _error = failure;
  _notify();
}

} // namespace kordal

#include "moc_updater.cpp"
