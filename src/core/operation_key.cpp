/*
 * Keeps one shared State per operation: a base key and, for each step name, the digest of the last
 * content sent and the key in use. keyFor compares SHA-256 digests to keep or renew a step's key.
 * step() returns a copy on the same State with a longer step name, and settle() resets that State
 * for every copy.
 */
#include "core/operation_key.h"

#include <QCryptographicHash>
#include <QUuid>

#include <map>

namespace kordal {

namespace {

QString freshOperationKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

} // namespace

struct OperationKey::State {
  struct Step {
    QByteArray digest; // of the last content sent; empty before the first
    QString key;
  };
  QString base = freshOperationKey();
  std::map<QString, Step> steps;

  QString derived(const QString &root, const QString &step) const {
    return step.isEmpty() ? root : root + QLatin1Char('-') + step;
  }
  Step &entry(const QString &step) {
    Step &s = steps[step];
    // The key is filled lazily from the current base, so a step first used after settle() derives
    // its key from the new base.
    if (s.key.isEmpty()) s.key = derived(base, step);
    return s;
  }
};

OperationKey::OperationKey() : _state(std::make_shared<State>()) {}

QString OperationKey::keyFor(const QByteArray &content) {
  const QByteArray digest = QCryptographicHash::hash(content, QCryptographicHash::Sha256);
  State::Step &s = _state->entry(_step);
  // An empty digest means no request has been sent yet, so the first content keeps the derived
  // key; changed content gets a key built from a new UUID with the same step suffix.
  if (!s.digest.isEmpty() && s.digest != digest)
    s.key = _state->derived(freshOperationKey(), _step);
  s.digest = digest;
  return s.key;
}

OperationKey OperationKey::step(const QString &name) const {
  OperationKey part = *this;
  part._step = _step.isEmpty() ? name : _step + QLatin1Char('-') + name;
  return part;
}

void OperationKey::settle() {
  _state->base = freshOperationKey();
  _state->steps.clear();
}

QString OperationKey::current() const { return _state->entry(_step).key; }

} // namespace kordal
