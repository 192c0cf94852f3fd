#pragma once
// The pieces the payment methods page shares between its files. The screen's file holds the
// page, its loading, quick add and actions; settings_payment_methods_table.cpp a method's look
// (type icon and tone, card, cells), the table and the row actions; and
// settings_payment_methods_form.cpp the method form and its submit.

#include "app_state/app_state.h"
#include "features/settings/model/payment_methods_model.h"
#include "features/settings/settings_payment_methods_screen.h"
#include "ui/ui_messages.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace kordal {

namespace detail {

// "/api/tenant/payment-methods/<id>" of the row.
QString methodRowPath(const Json &row);
QString methodText(const AppState &state, const PaymentText &text);

KitLabel *methodLine(const QString &text, TextRole role, QWidget *parent = nullptr);

// The create (no id) or update of the form's method; true when it was written.
QCoro::Task<bool> submitMethodForm(AppState &state, QPointer<MethodFormBody> body,
                                   std::optional<qint64> id, Messenger messenger,
                                   std::shared_ptr<QString> savedName, OperationKey key);

} // namespace detail
} // namespace kordal
