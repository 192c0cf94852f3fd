#pragma once
// The app's door to Firebase: start-up registration, sign-out, and the Firebase ID token of a
// desktop Google sign-in.

#include <QCoroTask>
#include <QString>

#include <stdexcept>

namespace kordal {

class KordalFirebaseService {
public:
  virtual ~KordalFirebaseService() = default;

  // True when the default Firebase app exists afterwards; never fails.
  virtual QCoro::Task<bool> initialize() = 0;
  // Signs out of Firebase Authentication; never fails.
  virtual QCoro::Task<> signOut() = 0;
  // The Firebase ID token of a fresh desktop Google sign-in; fails with the sign-in's error.
  virtual QCoro::Task<QString> googleIdToken() = 0;
};

// A Firebase service for a build without Firebase: nothing to start or sign out of.
class NoFirebaseService final : public KordalFirebaseService {
public:
  QCoro::Task<bool> initialize() override { co_return false; }
  QCoro::Task<> signOut() override { co_return; }
  QCoro::Task<QString> googleIdToken() override {
    throw std::runtime_error("Google sign-in is not available in this build");
    co_return QString();
  }
};

} // namespace kordal
