// errorText: the user message of each kind of failure, in the language its thrower wrote.
#include "ui/ui_error_text.h"

#include "data/api_client.h"
#include "data/desktop_google_signin.h"
#include "data/export_files.h"
#include "data/local_database.h"
#include "data/network_printer_error.h"
#include "data/preferences.h"
#include "platform/secure_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace kordal {
namespace {

// One table row: a lambda that throws one kind of failure, and the text errorText must give for
// it.
struct ErrorCase {
  const char *kind;
  std::function<void()> raise;
  QString expected;
};

// Runs the lambda and hands back what it threw as an exception_ptr; a lambda that returns normally
// gives a null pointer, which the loop rejects.
std::exception_ptr caught(const std::function<void()> &raise) {
  try {
    raise();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

TEST(ErrorText, GivesEachFailureItsOwnMessage) {
  // The offline refusal is given in English and in Bengali to show that errorText passes the
  // thrower's own words through unchanged, whatever their language.
  const QString offlineEn = QStringLiteral(
      "Editing an order re-prices the whole bill against the live menu, so one saved here would "
      "be re-priced at another day’s prices — this one needs an internet connection.");
  const QString offlineBn = QStringLiteral(
      "অর্ডার এডিট করলে সার্ভার চালু মেনু ধরে পুরো বিল নতুন করে হিসাব করে, এখানে সেভ করলে পরে "
      "অন্য দিনের দামে বিল হয়ে যাবে — এটির জন্য ইন্টারনেট সংযোগ দরকার।");
  // Every failure type gives back its own message. A std exception of another type gives its
  // what() text, and anything that is not a std::exception gives the fallback.
  const std::vector<ErrorCase> cases = {
      {"api status", [] { throw ApiFailure(QStringLiteral("The cart is empty."), 422); },
       QStringLiteral("The cart is empty.")},
      {"api network",
       [] { throw ApiFailure(QStringLiteral("Connection refused"), std::nullopt, true); },
       QStringLiteral("Connection refused")},
      {"offline refusal en", [=] { throw ApiFailure(offlineEn, std::nullopt, true); }, offlineEn},
      {"offline refusal bn", [=] { throw ApiFailure(offlineBn, std::nullopt, true); }, offlineBn},
      {"export",
       [] {
         throw ExportError(QStringLiteral("No Downloads or Documents folder to save the file in"));
       },
       QStringLiteral("No Downloads or Documents folder to save the file in")},
      {"database",
       [] { throw LocalDatabaseError(QStringLiteral("database disk image is malformed")); },
       QStringLiteral("database disk image is malformed")},
      {"secure store", [] { throw SecureStoreError(QStringLiteral("কী-রিং লক করা আছে")); },
       QStringLiteral("কী-রিং লক করা আছে")},
      {"preferences", [] { throw PreferencesError("The settings file cannot be read"); },
       QStringLiteral("The settings file cannot be read")},
      {"sign-in", [] { throw GoogleSignInFailure(QStringLiteral("Google সাইন-ইন বাতিল হয়েছে")); },
       QStringLiteral("Google সাইন-ইন বাতিল হয়েছে")},
      {"network printer", [] { throw NetworkPrinterError("Connection refused (111)"); },
       QStringLiteral("Connection refused (111)")},
      {"other std", [] { throw std::runtime_error("disk full"); }, QStringLiteral("disk full")},
      {"not a std::exception", [] { throw 42; }, QStringLiteral("Unknown error")},
  };
  for (const ErrorCase &c : cases) {
    SCOPED_TRACE(c.kind);
    // caught turns each throw into the exception_ptr form that errorText reads.
    const std::exception_ptr error = caught(c.raise);
    // A case whose lambda did not throw stops here, before its text is compared.
    ASSERT_TRUE(error);
    EXPECT_EQ(errorText(error), c.expected);
  }
  // A null exception_ptr gets the same fallback text as a thrown int.
  EXPECT_EQ(errorText(std::exception_ptr()), QStringLiteral("Unknown error"));
}

TEST(ErrorText, ApiFailureGivesTheMessageNotTheStatusText) {
  // The stored "422: …" text is for the log; the user reads the message alone.
  const ApiFailure failure(QStringLiteral("Amount exceeds the due"), 422);
  // errorText gives only the message, while failureText puts the status and a colon in front: 422
  // and the message give "422: Amount exceeds the due".
  EXPECT_EQ(errorText(failure), QStringLiteral("Amount exceeds the due"));
  EXPECT_EQ(failureText(failure), QStringLiteral("422: Amount exceeds the due"));
}

} // namespace
} // namespace kordal
