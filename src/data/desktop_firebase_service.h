#pragma once
// The Firebase service of the desktop build. Firebase's native desktop SDK is not part of this
// build: the default app's registration is a small platform layer of our own, and the Firebase
// ID token comes from the desktop Google sign-in (Identity Toolkit REST call).

#include "data/app_config.h"
#include "data/desktop_google_signin.h"
#include "data/firebase_service.h"

#include <memory>

namespace kordal {

// What the service needs of Firebase: the list of initialised apps (here: whether the default
// one exists), initialising the default app, and signing out of its authentication.
class FirebasePlatform {
public:
  virtual ~FirebasePlatform() = default;
  virtual bool hasApp() const = 0;
  virtual QCoro::Task<> initializeDefaultApp(AppConfig::FirebaseOptions options) = 0;
  // Throws when there is no authentication instance.
  virtual QCoro::Task<> signOut() = 0;
};

// The in-process registry that stands in for the SDK: the app never signs in to Firebase
// Authentication through it, so signing out has nothing to end.
class LocalFirebasePlatform final : public FirebasePlatform {
public:
  bool hasApp() const override { return _app.has_value(); }
  QCoro::Task<> initializeDefaultApp(AppConfig::FirebaseOptions options) override;
  QCoro::Task<> signOut() override;

private:
  std::optional<AppConfig::FirebaseOptions> _app;
};

class DesktopFirebaseService final : public KordalFirebaseService {
public:
  // A null platform uses LocalFirebasePlatform; a null opener the system browser. The opener
  // must outlive the service.
  DesktopFirebaseService(AppConfig::FirebaseOptions options, GoogleSignInSettings google,
                         std::unique_ptr<FirebasePlatform> platform = nullptr,
                         BrowserOpener *opener = nullptr);
  ~DesktopFirebaseService() override;

  // The service over the deployment settings.
  static std::unique_ptr<DesktopFirebaseService> fromConfig(const AppConfig &config);

  bool initialized() const { return _initialized; }

  QCoro::Task<bool> initialize() override;
  QCoro::Task<> signOut() override;
  QCoro::Task<QString> googleIdToken() override;

private:
  AppConfig::FirebaseOptions _options;
  GoogleSignInSettings _google;
  std::unique_ptr<FirebasePlatform> _platform;
  std::unique_ptr<SystemBrowserOpener> _systemOpener;
  BrowserOpener *_opener;
  bool _initialized = false;
};

} // namespace kordal
