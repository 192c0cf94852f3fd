#pragma once
// The idempotency key of one user operation (a form's save, a screen's action): made when the
// operation starts and sent with every press of the same write, so a second press after a lost
// answer or a 5xx is the same request to the server. The key renews itself when what is sent
// differs from the last attempt (the user changed it), and settle() ends the operation after
// it went through. Copies share one state, so a running save may hold a copy while its form
// goes.
//
//   OperationKey key;                                    // when the sheet opens
//   state.sendMutation(path, body, QStringLiteral("POST"), key);
//   state.sendMutation(linePath, line, QStringLiteral("POST"), key.step(QStringLiteral("line-3")));
//   key.settle();                                        // after the whole save succeeded

#include <QByteArray>
#include <QString>

#include <memory>

namespace kordal {

class OperationKey {
public:
  OperationKey();

  // The key for a request with this content (method, path and body as bytes): the key of the
  // step's last request while the content is the same, a new one when it differs.
  QString keyFor(const QByteArray &content);

  // One step of a multi-step save (a document's line): its own key, derived from the
  // operation's ("<key>-line-3"), stable across presses and renewed with its own content.
  OperationKey step(const QString &name) const;

  // The operation went through: the next request starts a new one.
  void settle();

  // The key the step's next request with unchanged content sends.
  QString current() const;

private:
  struct State;
  std::shared_ptr<State> _state;
  QString _step;
};

} // namespace kordal
