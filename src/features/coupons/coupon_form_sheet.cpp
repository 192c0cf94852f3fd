/*
 * Builds the coupon add and edit sheet. CouponFormBody keeps a CouponForm draft built from the
 * coupon being edited. Type, active flag and dates change the draft through setters that call
 * _rebuild, while the five text fields keep their own text, which form() copies into a copy of the
 * draft. CouponFormSheet sets up a FormSheet around the body. Its submit callback checks the form
 * and shows a snack for the problem found, or else saves it and records the saved code in a string
 * shared with saveRecordSheet, whose answer it returns.
 */
#include "features/coupons/coupon_form_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "features/coupons/coupons_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_form_sheet_parts.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_pickers.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace kordal {

// Every input is accepted: the text is upper-cased in place and the cursor clamped in case the
// length changed.
QValidator::State CouponUpperCase::validate(QString &input, int &pos) const {
  input = input.toUpper();
  pos = std::min(pos, static_cast<int>(input.size()));
  return Acceptable;
}

namespace {

QString couponPath(const std::optional<qint64> &id) {
  // With an id of 42 the path ends in "/42"; without one it is the collection path.
  return id ? kCouponsPath + u'/' + QString::number(*id) : kCouponsPath;
}

// The field with its prefix ("৳ ", "% ") before it.
QWidget *couponPrefixed(QLineEdit *field, QLabel *prefix) {
  // The row is made without a parent and takes the prefix as a child, and adding the field to its
  // layout makes the field a child too.
  auto *row = new QWidget;
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(Spacing::xs);
  prefix->setParent(row);
  setInk(prefix, ColorRole::secondaryText);
  line->addWidget(prefix);
  line->addWidget(field, 1);
  return row;
}

QLabel *couponPrefix(const QString &key, const QString &text) {
  // Parentless until couponPrefixed adopts it; the key becomes its object name.
  auto *label = new QLabel(text);
  label->setObjectName(key);
  return label;
}

// "<field> must be a number such as 1,500 or 12.5" for a field that is not read whole.
QString couponProblemText(AppState &state, CouponFormProblem problem) {
  // Only the three number problems reach here: minInvalid names the minimum order, maxInvalid the
  // maximum discount, and the rest the usage limit.
  const BilingualText &field = problem == CouponFormProblem::minInvalid
                                   ? CouponsText::minOrderAmount
                               : problem == CouponFormProblem::maxInvalid ? CouponsText::maxDiscount
                                                                          : CouponsText::usageLimit;
  return state.bilingual(field) + u' ' + state.bilingual(CouponsText::notANumber);
}

// Checks the entries, sends the coupon and answers its code; the message area was taken first.
QCoro::Task<bool> submitCouponForm(AppState &state, QPointer<detail::CouponFormBody> body,
                                   std::optional<qint64> id, std::shared_ptr<QString> savedCode,
                                   OperationKey key) {
  // Nothing is sent if the body has gone.
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  // One snapshot of the fields is both checked and sent.
  const CouponForm form = body->form();
  switch (couponFormProblem(form)) {
  case CouponFormProblem::codeRequired:
    showSnackOn(messenger, state.bilingual(CouponsText::code) + u' ' +
                               state.bilingual(CouponsText::isRequired));
    co_return false;
  case CouponFormProblem::valueNotPositive:
    showSnackOn(messenger, state.bilingual(CouponsText::valueAboveZero));
    co_return false;
  case CouponFormProblem::minInvalid:
  case CouponFormProblem::maxInvalid:
  case CouponFormProblem::usageInvalid:
    showSnackOn(messenger, couponProblemText(state, couponFormProblem(form)));
    co_return false;
  case CouponFormProblem::none: break;
  }
  // id.has_value() marks an update. A failed save returns false and leaves the saved code unset.
  if (!co_await sendRecordSave(state, couponPath(id), couponSaveBody(form), id.has_value(), key,
                               messenger))
    co_return false;
  *savedCode = couponSavedCode(form.code);
  co_return true;
}

} // namespace

namespace detail {

CouponFormBody::CouponFormBody(AppState &state, const std::optional<Json> &editing, QWidget *parent)
    : QWidget(parent), _state(state), _draft(couponFormFor(editing)) {
  _code = formTextField(QStringLiteral("coupon-code"), _draft.code, QString());
  // The code field uses the system fixed-width font with 1 px letter spacing and upper-cases its
  // input.
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  _code->setFont(mono);
  _code->setInputMethodHints(Qt::ImhUppercaseOnly);
  _code->setValidator(new CouponUpperCase(_code));
  _value = formTextField(QStringLiteral("coupon-value"), _draft.value, QStringLiteral("0"));
  _value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  _min = formTextField(QStringLiteral("coupon-min"), _draft.minOrderAmount, QStringLiteral("0"));
  _min->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  _max = formTextField(QStringLiteral("coupon-max"), _draft.maxDiscount,
                       state.bilingual(CouponsText::uncapped));
  _max->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  _usage = formTextField(QStringLiteral("coupon-usage"), _draft.usageLimit,
                         state.bilingual(CouponsText::unlimited));
  // The usage limit asks input methods for digits only.
  _usage->setInputMethodHints(Qt::ImhDigitsOnly);

  // The picker callbacks hold this guard rather than this, since a date pick runs as a coroutine
  // that may outlast the body.
  QPointer<CouponFormBody> self(this);
  _type = new FormSelect(
      _draft.type, std::nullopt,
      {{state.bilingual(CouponsText::fixed), QStringLiteral("fixed")},
       {state.bilingual(CouponsText::percentage), QStringLiteral("percentage")}},
      [this](const QString &value) { setType(value); }, QStringLiteral("coupon-type"));
  // A toggle writes the draft first, and _rebuild then shows it.
  _active = new SwitchRow(
      state.bilingual(CouponsText::active), state.bilingual(CouponsText::activeHelp),
      _draft.isActive,
      [this](bool on) {
        _draft.isActive = on;
        _rebuild();
      },
      QStringLiteral("coupon-active"));

  // Builds the start or expiry picker with its clear button, stores both through the reference
  // parameters and returns them as one line. A pick starts _pickDate, and a clear sets the date to
  // an empty string.
  auto dateField = [&](bool expiry, PickerButton *&picker, QToolButton *&clear) {
    const QString key =
        expiry ? QStringLiteral("coupon-expires-at") : QStringLiteral("coupon-starts-at");
    picker = new PickerButton(
        kitIcon(KitIcon::dateRange, ColorRole::secondaryText), std::nullopt, QStringLiteral("—"),
        [self, expiry] {
          if (self) fireAndForget(self->_pickDate(expiry), QStringLiteral("Coupon date"));
        },
        key);
    clear = pickerClearButton(state, key, this, [this, expiry] { setDate(expiry, QString()); });
    return pickerLine(picker, {clear});
  };
  QWidget *starts = dateField(false, _starts, _startsClear);
  QWidget *expires = dateField(true, _expires, _expiresClear);

  // Its text is set by _rebuild from the coupon type.
  _valuePrefix = couponPrefix(QStringLiteral("coupon-value-prefix"), QString());
  auto *codeRow = new FieldRow(state.bilingual(CouponsText::code), _code, true, std::nullopt,
                               state.bilingual(CouponsText::codeHelp));
  auto *typeRow = new FieldRow(state.bilingual(CouponsText::type), _type);
  auto *valueRow =
      new FieldRow(state.bilingual(CouponsText::value), couponPrefixed(_value, _valuePrefix), true);
  auto *minRow = new FieldRow(state.bilingual(CouponsText::minOrderAmount),
                              couponPrefixed(_min, couponPrefix(QStringLiteral("coupon-min-prefix"),
                                                                QStringLiteral("৳ "))));
  auto *maxRow = new FieldRow(
      state.bilingual(CouponsText::maxDiscount),
      couponPrefixed(_max, couponPrefix(QStringLiteral("coupon-max-prefix"), QStringLiteral("৳ "))),
      false, std::nullopt, state.bilingual(CouponsText::maxHelp));
  // The maximum's place stays taken while it is hidden.
  auto *maxSlot = new QWidget;
  auto *maxLayout = new QVBoxLayout(maxSlot);
  maxLayout->setContentsMargins(0, 0, 0, 0);
  maxLayout->addWidget(maxRow);
  QSizePolicy keep = maxRow->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  maxRow->setSizePolicy(keep);
  _maxRow = maxRow;

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);
  column->addWidget(codeRow);
  column->addWidget(fieldPair(this, typeRow, valueRow));
  column->addWidget(fieldPair(this, minRow, maxSlot));
  column->addWidget(new FieldRow(state.bilingual(CouponsText::usageLimit), _usage, false,
                                 std::nullopt, state.bilingual(CouponsText::usageHelp)));
  column->addWidget(fieldPair(this,
                              new FieldRow(state.bilingual(CouponsText::startsAt), starts, false,
                                           std::nullopt, state.bilingual(CouponsText::noStartDate)),
                              new FieldRow(state.bilingual(CouponsText::expiresAt), expires, false,
                                           std::nullopt, state.bilingual(CouponsText::noExpiry))));
  column->addWidget(_active);
  // Runs once every widget exists, since it writes to all of them, to show the draft's starting
  // state.
  _rebuild();
}

CouponForm CouponFormBody::form() const {
  // Type, active flag and dates come from the draft; the text values come from the fields as
  // currently typed.
  CouponForm form = _draft;
  form.code = _code->text();
  form.value = _value->text();
  form.minOrderAmount = _min->text();
  form.maxDiscount = _max->text();
  form.usageLimit = _usage->text();
  return form;
}

void CouponFormBody::setType(const QString &type) {
  // Any value other than "percentage" is stored as "fixed".
  _draft.type = type == u"percentage" ? QStringLiteral("percentage") : QStringLiteral("fixed");
  _rebuild();
}

void CouponFormBody::setDate(bool expiry, const QString &date) {
  (expiry ? _draft.expiresAt : _draft.startsAt) = date;
  _rebuild();
}

QCoro::Task<> CouponFormBody::_pickDate(bool expiry) {
  QPointer<CouponFormBody> self(this);
  // couponDateRange gets the start date, the current value of the chosen date and today, and gives
  // the picker's bounds and starting day.
  const CouponDateRange range = couponDateRange(
      expiry, _draft.startsAt, expiry ? _draft.expiresAt : _draft.startsAt, Clock::now().date());
  const std::optional<QDate> picked =
      co_await showDayPicker(this, range.earliest, range.initial, range.latest);
  // After the await, the body may be gone or the pick cancelled; either way the draft is
  // unchanged.
  if (!self || !picked) co_return;
  self->setDate(expiry, picked->toString(QStringLiteral("yyyy-MM-dd")));
}

void CouponFormBody::_rebuild() {
  // A percentage coupon shows "% " before its value along with the maximum-discount row; a fixed
  // one shows "৳ " and hides that row.
  const bool percentage = _draft.type == u"percentage";
  _valuePrefix->setText(percentage ? QStringLiteral("% ") : QStringLiteral("৳ "));
  _maxRow->setVisible(percentage);
  // Pushing the draft back into the select and switch keeps them in step after a setter call.
  _type->setValue(_draft.type);
  _active->setValue(_draft.isActive);
  // An empty date is passed as no value, and its clear button shows only while a date is set.
  auto shown = [](const QString &date) {
    return date.isEmpty() ? std::nullopt : std::optional<QString>(date);
  };
  _starts->setValue(shown(_draft.startsAt));
  _expires->setValue(shown(_draft.expiresAt));
  _startsClear->setVisible(!_draft.startsAt.isEmpty());
  _expiresClear->setVisible(!_draft.expiresAt.isEmpty());
}

} // namespace detail

QCoro::Task<std::optional<QString>>
CouponFormSheet(QWidget *context, std::optional<Json> editing, std::optional<QString> lockedMessage,
                FormDeleteButton::OnDelete onDelete, bool deleteEnabled, AppState &state,
                std::function<void(const QString &code)> onLateSuccess) {
  // Editing an existing coupon gives an id, which turns the path into the coupon's own path and
  // the method into PUT.
  std::optional<qint64> id;
  if (editing) id = couponId(*editing);
  auto *body = new detail::CouponFormBody(state, editing);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(editing ? CouponsText::editCoupon : CouponsText::addCoupon);
  params.subtitle = state.bilingual(CouponsText::formSubtitle);
  params.submitLabel = state.bilingual(editing ? CouponsText::update : UiText::save);
  params.body = body;
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  // The guard path is the same one the save sends to.
  params.guardPath = couponPath(id);
  params.lockedMessage = std::move(lockedMessage);
  addFormDelete(params, state, std::move(onDelete), QStringLiteral("coupon-form-delete"),
                deleteEnabled);
  AppState *s = &state;
  QPointer<detail::CouponFormBody> held(body);
  auto savedCode = std::make_shared<QString>();
  // The callback holds the body through a guard pointer, so a submit after the body is gone
  // returns false.
  params.onSubmit = [s, held, id, savedCode](OperationKey key) {
    return submitCouponForm(*s, held, id, savedCode, key);
  };
  // The code field and the shared saved code go to saveRecordSheet, whose result is returned as
  // is.
  co_return co_await saveRecordSheet(context, std::move(params), body->codeField(), savedCode,
                                     std::move(onLateSuccess));
}

} // namespace kordal

#include "moc_coupon_form_sheet.cpp"
