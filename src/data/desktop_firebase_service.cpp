/*
 * Implements the desktop Firebase service on top of a replaceable platform layer. The constructor
 * fills in a LocalFirebasePlatform and a system browser opener when none are given. initialize
 * registers the default app at most once and remembers whether that worked. signOut does nothing
 * until then, and googleIdToken runs a fresh desktop Google sign-in on each call to get the
 * Firebase ID token.
 */
#include "data/desktop_firebase_service.h"

#include <stdexcept>

namespace kordal {

QCoro::Task<> LocalFirebasePlatform::initializeDefaultApp(AppConfig::FirebaseOptions options) {
  // Storing the options is all that hasApp checks, and a second call replaces them.
  _app = std::move(options);
  co_return;
}

QCoro::Task<> LocalFirebasePlatform::signOut() {
  if (!_app) throw std::runtime_error("No Firebase app has been initialised");
  co_return;
}

DesktopFirebaseService::DesktopFirebaseService(AppConfig::FirebaseOptions options,
                                               GoogleSignInSettings google,
                                               std::unique_ptr<FirebasePlatform> platform,
                                               BrowserOpener *opener)
    : _options(std::move(options)), _google(std::move(google)), _platform(std::move(platform)),
      _opener(opener) {
  // _systemOpener owns the fallback opener so that _opener stays valid as long as the service; an
  // opener passed in by the caller is not owned.
  if (!_platform) _platform = std::make_unique<LocalFirebasePlatform>();
  if (!_opener) {
    _systemOpener = std::make_unique<SystemBrowserOpener>();
    _opener = _systemOpener.get();
  }
}

DesktopFirebaseService::~DesktopFirebaseService() = default;

std::unique_ptr<DesktopFirebaseService>
DesktopFirebaseService::fromConfig(const AppConfig &config) {
  return std::make_unique<DesktopFirebaseService>(config.firebase,
                                                  GoogleSignInSettings::fromConfig(config));
}

QCoro::Task<bool> DesktopFirebaseService::initialize() {
  // Once initialization has succeeded, later calls return true at once. Unconfigured options give
  // false without touching the platform. A platform that throws also gives false, so a later call
  // tries again.
  if (_initialized) co_return true;
  if (!_options.configured()) co_return false;
  try {
    if (!_platform->hasApp()) co_await _platform->initializeDefaultApp(_options);
    _initialized = true;
  } catch (...) {
    _initialized = false;
  }
  co_return _initialized;
}

QCoro::Task<> DesktopFirebaseService::signOut() {
  if (!_initialized) co_return;
  // Platform errors are swallowed, so sign-out never fails for the caller.
  try {
    co_await _platform->signOut();
  } catch (...) {
  }
}

QCoro::Task<QString> DesktopFirebaseService::googleIdToken() {
  // Each call makes a new sign-in object owned by this coroutine frame, so its listener and
  // network manager are freed when the token or the failure comes back.
  auto signIn = std::make_unique<DesktopGoogleSignIn>(_google, *_opener);
  const QString token = co_await signIn->signIn();
  co_return token;
}

} // namespace kordal
