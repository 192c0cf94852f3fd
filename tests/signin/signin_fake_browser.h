#pragma once
// A browser for the desktop Google sign-in: it reads the authorisation address, lets the fake
// Google endpoints know the code it hands out, and follows the redirect to the app's loopback
// listener over raw sockets, the way browsers do: an idle speculative connection first, an
// icon request without a code, then the redirect whose request line arrives in two pieces.

#include "data/desktop_google_signin.h"
#include "support/fake_api/fake_google.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <vector>

namespace kordal::testing {

class FakeGoogleBrowser final : public BrowserOpener {
public:
  enum class Redirect { code, wrongState, missingState, accessDenied, otherError, none };

  struct Visit {
    QByteArray target;
    QByteArray response;
    bool done = false;
  };

  explicit FakeGoogleBrowser(fake::FakeApi &api, std::string email = "owner@new.test")
      : _api(api), _email(std::move(email)) {}
  ~FakeGoogleBrowser() override {
    for (QTcpSocket *socket : _sockets)
      if (socket) socket->deleteLater();
  }

  Redirect redirect = Redirect::code;
  bool canOpen = true;
  // "/" and "+" become "%2F" and "%2B" in the redirect, as Google's codes do.
  QByteArray code = "4/0AeaYSHD+x_yz";

  bool open(const QUrl &url) override {
    opened.append(url);
    if (!canOpen) return false;
    const QUrlQuery query(url);
    const QUrl redirectUri(
        query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    fake::registerGoogleCode(
        _api, code.toStdString(), _email,
        query.queryItemValue(QStringLiteral("code_challenge"), QUrl::FullyDecoded).toStdString(),
        redirectUri.toString().toStdString());
    if (redirect == Redirect::none) return true;

    const quint16 port = static_cast<quint16>(redirectUri.port());
    const QByteArray encodedCode = QUrl::toPercentEncoding(QString::fromLatin1(code));
    QByteArray target = "/?";
    switch (redirect) {
    case Redirect::code: target += "state=" + state.toLatin1() + "&code=" + encodedCode; break;
    case Redirect::wrongState:
      target += "code=" + encodedCode + "&state=not-" + state.toLatin1();
      break;
    case Redirect::missingState: target += "code=" + encodedCode; break;
    case Redirect::accessDenied: target += "error=access_denied&state=" + state.toLatin1(); break;
    case Redirect::otherError: target += "error=server_error&state=" + state.toLatin1(); break;
    case Redirect::none: break;
    }
    _connect(port, QByteArray());   // speculative, never sends
    _connect(port, "/favicon.ico"); // no code: 404, the wait goes on
    QTimer::singleShot(30, [this, port, target] { _connect(port, target); });
    return true;
  }

  QList<QUrl> opened;
  std::vector<std::shared_ptr<Visit>> visits;

  // The visit of the redirect (the last one); null before it was made.
  std::shared_ptr<Visit> redirectVisit() const {
    return visits.size() >= 2 && visits.back()->target != "/favicon.ico" ? visits.back() : nullptr;
  }

private:
  void _connect(quint16 port, const QByteArray &target) {
    auto visit = std::make_shared<Visit>();
    visit->target = target;
    auto *socket = new QTcpSocket();
    _sockets.append(socket);
    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                     [socket, visit] { visit->response += socket->readAll(); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, visit] {
      if (socket->bytesAvailable() > 0) visit->response += socket->readAll();
      visit->done = true;
    });
    if (!target.isEmpty()) {
      visits.push_back(visit);
      const QByteArray request =
          "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/html\r\n\r\n";
      const qsizetype half = request.size() / 3;
      QObject::connect(socket, &QTcpSocket::connected, socket, [socket, request, half] {
        socket->write(request.left(half));
        socket->flush();
        QTimer::singleShot(20, socket,
                           [socket, request, half] { socket->write(request.mid(half)); });
      });
    }
    socket->connectToHost(QStringLiteral("127.0.0.1"), port);
  }

  fake::FakeApi &_api;
  std::string _email;
  QList<QPointer<QTcpSocket>> _sockets;
};

// The status line of a raw answer ("HTTP/1.1 200 OK").
inline QByteArray statusLine(const QByteArray &response) {
  return response.left(response.indexOf("\r\n"));
}

} // namespace kordal::testing
