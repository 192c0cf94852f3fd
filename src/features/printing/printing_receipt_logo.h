#pragma once
// The receipt logo: where its bytes come from (a data URI, a storage path of the tenant API or
// a web address), the disk cache of downloads, and the loads shared within a run.

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace kordal {

// The absolute address to download a logo from: a storage path against the API origin, an
// http(s) address unchanged; none for other schemes or a text that does not parse.
std::optional<QString> receiptLogoUri(const QString &source, const QString &apiOrigin);

// The payload of a data URI (base64 or percent-encoded); none when malformed.
std::optional<QByteArray> decodeDataUri(const QString &source);

// "<app data>/receipt-logos"; tests point it elsewhere (empty restores the default).
QString receiptLogoFolder();
void setReceiptLogoFolder(const QString &folder);
// The cache file of an address: 40 lower-case hex digits of its SHA-1, no extension.
QString receiptLogoCacheName(const QString &address);

inline constexpr qint64 kReceiptLogoMaxBytes = 8 * 1024 * 1024;

// A download gives up when it is not connected (request sent) within connect, or when no bytes
// move for receive. Tests shorten them.
struct ReceiptLogoLimits {
  std::chrono::milliseconds connect{6000};
  std::chrono::milliseconds receive{12000};
};
ReceiptLogoLimits &receiptLogoLimits();

// The logo's bytes: a data URI decoded, else the disk cache, else a download on its own
// network manager (no sign-in, tenant or branch header; aborted past 8 MiB), stored through a
// ".part" file. None on any failure.
QCoro::Task<std::optional<QByteArray>> fetchReceiptLogo(QString source, QString apiOrigin);

namespace ReceiptLogo {
// Shared between concurrent and later calls for the same trimmed source; a load that gives
// nothing is forgotten so the next receipt tries again.
QCoro::Task<std::optional<QByteArray>> load(std::optional<QString> source, QString apiOrigin);
// Forgets every load (tests).
void forgetAll();
} // namespace ReceiptLogo

} // namespace kordal
