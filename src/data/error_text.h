#pragma once
// The message shown to the user for a failure, one rule for the whole app:
//
//   } catch (...) {
//     messages->showError(errorText(std::current_exception()));
//   }
//
// API failures (offline refusals included), export, database, secure store, preferences,
// sign-in and network printer errors give their own message, which their thrower already
// wrote in the user's language; any other std::exception gives what(); anything else, or no
// error, "Unknown error". The kit's src/ui/ui_error_text.h is this function.

#include <QString>

#include <exception>

namespace kordal {

QString errorText(const std::exception_ptr &error);
QString errorText(const std::exception &error);

} // namespace kordal
