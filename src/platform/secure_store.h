#pragma once
// The operating system's store for secrets (the signed-in session). Reads, writes and removals
// are asynchronous; a store that cannot do what was asked throws SecureStoreError.

#include <QCoroTask>
#include <QString>

#include <map>
#include <optional>
#include <stdexcept>

namespace kordal {

class SecureStoreError : public std::runtime_error {
public:
  explicit SecureStoreError(const QString &message);
  // The store's own description of the failure (never the secret).
  QString message() const;
};

class SecureStore {
public:
  virtual ~SecureStore() = default;
  // The value under the key; none when there is no such entry.
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  virtual QCoro::Task<void> write(QString key, QString value) = 0;
  // Removing an entry that does not exist is not an error.
  virtual QCoro::Task<void> remove(QString key) = 0;
};

// QtKeychain: the Secret Service on Linux, the Credential Manager on Windows. Never falls back
// to a plain-text file: when no secure backend can take the value, the call fails.
class KeychainSecureStore final : public SecureStore {
public:
  explicit KeychainSecureStore(QString service = QStringLiteral("Kordal"));
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> write(QString key, QString value) override;
  QCoro::Task<void> remove(QString key) override;

private:
  QString _service;
};

// An in-memory store for tests; each kind of call can be told to fail.
class MemorySecureStore final : public SecureStore {
public:
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> write(QString key, QString value) override;
  QCoro::Task<void> remove(QString key) override;

  // While set, the call throws SecureStoreError with this text and changes nothing.
  void setWriteFailure(std::optional<QString> message) { _writeFailure = std::move(message); }
  void setReadFailure(std::optional<QString> message) { _readFailure = std::move(message); }
  void setRemoveFailure(std::optional<QString> message) { _removeFailure = std::move(message); }

  // Direct access for tests.
  std::optional<QString> value(const QString &key) const;
  void setValue(const QString &key, const QString &value) { _values[key] = value; }
  bool contains(const QString &key) const { return _values.count(key) > 0; }

private:
  std::map<QString, QString> _values;
  std::optional<QString> _writeFailure;
  std::optional<QString> _readFailure;
  std::optional<QString> _removeFailure;
};

} // namespace kordal
