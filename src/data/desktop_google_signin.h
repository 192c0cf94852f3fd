#pragma once
// Google sign-in on the desktop without an embedded browser: OAuth 2.0 authorisation code with
// PKCE (S256) in the default browser, the redirect received on a loopback listener, the code
// traded for a Google ID token and that for a Firebase ID token at the Identity Toolkit.
// No token, code or setting is logged or stored here.

#include "core/json.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;
class QTcpServer;

namespace kordal {

struct AppConfig;

// The one error of the desktop sign-in; the message is meant for the user.
class GoogleSignInFailure : public std::exception {
public:
  explicit GoogleSignInFailure(QString message);
  const QString &message() const { return _message; }
  const char *what() const noexcept override { return _what.c_str(); }

private:
  QString _message;
  std::string _what;
};

// Opens an address in the user's browser; false when it could not.
class BrowserOpener {
public:
  virtual ~BrowserOpener() = default;
  virtual bool open(const QUrl &url) = 0;
};

// The system's default browser (QDesktopServices).
class SystemBrowserOpener final : public BrowserOpener {
public:
  bool open(const QUrl &url) override;
};

// Deployment settings and the fixed values of the flow.
struct GoogleSignInSettings {
  QString clientId;
  QString clientSecret;
  QString apiKey;         // the Firebase web API key
  QString authHost;       // host of the authorisation page
  QString tokenOrigin;    // scheme and host of the token endpoint
  QString identityOrigin; // scheme and host of the Identity Toolkit
  QList<quint16> ports{8765, 8766, 8767};
  std::chrono::milliseconds redirectWait{180000};
  std::chrono::milliseconds connectLimit{15000};
  std::chrono::milliseconds receiveLimit{20000};

  static GoogleSignInSettings fromConfig(const AppConfig &config);
};

namespace detail {
class LoopbackListener;
}

class DesktopGoogleSignIn : public QObject {
  Q_OBJECT
public:
  // The opener must outlive the sign-in.
  DesktopGoogleSignIn(GoogleSignInSettings settings, BrowserOpener &opener,
                      QObject *parent = nullptr);
  ~DesktopGoogleSignIn() override;

  // The Firebase ID token. Fails with GoogleSignInFailure.
  QCoro::Task<QString> signIn();

  // n characters of base64url (no "=") from n secure random bytes.
  static QString randomToken(int n);
  // The S256 transform: base64url of the verifier's SHA-256, without "=".
  static QString codeChallenge(const QString &verifier);
  // The result page shown in the browser.
  static QByteArray resultPage(bool success);

  // The port of the running listener; none before binding and after the flow.
  std::optional<quint16> boundPort() const;

private:
  QCoro::Task<QString> _exchangeCode(QString code, QString verifier, QString redirectUri);
  QCoro::Task<QString> _signInWithIdp(QString googleIdToken);
  // POSTs a form (json false) or a JSON body; the reply read leniently as an object.
  QCoro::Task<Json> _post(QUrl url, QByteArray body, bool json);

  GoogleSignInSettings _settings;
  BrowserOpener &_opener;
  QNetworkAccessManager *_network;
  std::unique_ptr<detail::LoopbackListener> _listener;
};

} // namespace kordal
