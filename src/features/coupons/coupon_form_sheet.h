#pragma once
// The sheet that creates a coupon or edits one (code, type, value, minimum order, maximum
// discount, usage limit, start and expiry dates, the active flag), and the upper-casing filter
// of code fields. It sends the coupon as a POST for a new coupon or a PUT of the edited one.

#include "core/json.h"
#include "features/coupons/model/coupons_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QPointer>
#include <QValidator>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kordal {

class AppState;
class FieldPair;

// Upper-cases every edit in place; the cursor stays where the edit left it.
class CouponUpperCase : public QValidator {
  Q_OBJECT
public:
  using QValidator::QValidator;
  State validate(QString &input, int &pos) const override;
};

namespace detail {

// The form's body: the text fields and the draft (type, dates, flag); every draft change
// redraws the parts that follow it (the value's prefix, the maximum field, the dates).
class CouponFormBody : public QWidget {
  Q_OBJECT
public:
  CouponFormBody(AppState &state, const std::optional<Json> &editing, QWidget *parent = nullptr);

  // The entries as the submit reads them.
  CouponForm form() const;
  QLineEdit *codeField() const { return _code; }

  void setType(const QString &type);
  // Sets Starts at (expiry false) or Expires at to the "yyyy-MM-dd" text, "" for none.
  void setDate(bool expiry, const QString &date);
  // The picker of the date field; a pick is written as "yyyy-MM-dd".
  QCoro::Task<> _pickDate(bool expiry);

private:
  void _rebuild();

  AppState &_state;
  CouponForm _draft;
  QLineEdit *_code = nullptr;
  QLineEdit *_value = nullptr;
  QLineEdit *_min = nullptr;
  QLineEdit *_max = nullptr;
  QLineEdit *_usage = nullptr;
  QLabel *_valuePrefix = nullptr;
  QWidget *_maxRow = nullptr;
  FormSelect *_type = nullptr;
  SwitchRow *_active = nullptr;
  PickerButton *_starts = nullptr;
  PickerButton *_expires = nullptr;
  QToolButton *_startsClear = nullptr;
  QToolButton *_expiresClear = nullptr;
};

} // namespace detail

// Presents the form over the page and answers the saved code (trimmed, upper-cased), or none
// when the sheet closed without a save. lockedMessage: the guard's refusal of the save.
// onDelete: the page's delete of the edited coupon (the footer's Delete); deleteEnabled false
// leaves it disabled. onLateSuccess gets the code of a save that ended after a dismissal.
QCoro::Task<std::optional<QString>>
CouponFormSheet(QWidget *context, std::optional<Json> editing, std::optional<QString> lockedMessage,
                FormDeleteButton::OnDelete onDelete, bool deleteEnabled, AppState &state,
                std::function<void(const QString &code)> onLateSuccess = {});

} // namespace kordal
