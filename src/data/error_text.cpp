/*
 * Turns a caught failure into the message shown to the user. The exception_ptr overload rethrows
 * the pointer to get a std::exception and passes it on. The reference overload prefers message()
 * from the app's own error types and otherwise uses what().
 */
#include "data/error_text.h"

#include "data/api_client.h"
#include "data/desktop_google_signin.h"
#include "data/local_database.h"
#include "data/network_printer_error.h"
#include "platform/secure_store.h"

namespace kordal {

QString errorText(const std::exception &error) {
  if (const auto *e = dynamic_cast<const ApiFailure *>(&error)) return e->message();
  if (const auto *e = dynamic_cast<const GoogleSignInFailure *>(&error)) return e->message();
  if (const auto *e = dynamic_cast<const LocalDatabaseError *>(&error)) return e->message();
  if (const auto *e = dynamic_cast<const SecureStoreError *>(&error)) return e->message();
  // Export, preferences and network printer errors carry their message as what().
  return QString::fromUtf8(error.what());
}

QString errorText(const std::exception_ptr &error) {
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception &e) {
      return errorText(e);
    } catch (...) {
    }
  }
  // Reached for a null pointer or for a thrown value that is not a std::exception.
  return QStringLiteral("Unknown error");
}

} // namespace kordal
