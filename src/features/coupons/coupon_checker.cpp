/*
 * Lets the user check a coupon code against an order amount. The button starts _check as a
 * coroutine, which marks the widget busy and sends the code and amount to the validation path. It
 * stores either the reply or a made-up invalid reply carrying the failure text in _result. _update
 * then sets the button's text and state and rebuilds the result line from _result as a badge and a
 * message.
 */
#include "features/coupons/coupon_checker.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/coupons/coupon_form_sheet.h"
#include "features/coupons/coupons_texts.h"
#include "features/coupons/model/coupons_model.h"
#include "ui/ui_card_surface.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

CouponChecker::CouponChecker(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("coupon-checker"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(Spacing::lg, Spacing::lg, Spacing::lg, Spacing::lg);
  column->setSpacing(Spacing::md);

  auto *heading = new QHBoxLayout;
  heading->setSpacing(Spacing::sm);
  auto *icon = new QLabel(this);
  icon->setPixmap(kitIcon(KitIcon::check, ColorRole::primary).pixmap(QSize(20, 20)));
  heading->addWidget(icon);
  auto *title = new KitLabel(state.bilingual(CouponsText::checkACode), TextRole::section, this);
  heading->addWidget(title, 1);
  column->addLayout(heading);
  auto *note = new QLabel(state.bilingual(CouponsText::checkNote), this);
  note->setWordWrap(true);
  setTextRole(note, TextRole::caption);
  setInk(note, ColorRole::secondaryText);
  column->addWidget(note);

  _code = new QLineEdit(this);
  _code->setObjectName(QStringLiteral("coupon-check-code"));
  // Upper-cases the code as it is typed.
  _code->setValidator(new CouponUpperCase(_code));
  _amount = new QLineEdit(QStringLiteral("500"), this);
  _amount->setObjectName(QStringLiteral("coupon-check-amount"));
  _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  auto *amountBox = new QWidget(this);
  auto *amountLine = new QHBoxLayout(amountBox);
  amountLine->setContentsMargins(0, 0, 0, 0);
  amountLine->setSpacing(Spacing::xs);
  auto *prefix = new QLabel(QStringLiteral("৳ "), amountBox);
  setInk(prefix, ColorRole::secondaryText);
  amountLine->addWidget(prefix);
  amountLine->addWidget(_amount, 1);
  column->addWidget(fieldPair(this, new FieldRow(state.bilingual(CouponsText::code), _code),
                              new FieldRow(state.bilingual(CouponsText::orderAmount), amountBox)));

  _resultLine = new QWidget(this);
  _resultLine->setObjectName(QStringLiteral("coupon-check-result"));
  _resultLayout = new QHBoxLayout(_resultLine);
  _resultLayout->setContentsMargins(0, 0, 0, 0);
  _resultLayout->setSpacing(Spacing::sm);
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(_resultLine, 1);
  _button = new QPushButton(kitIcon(KitIcon::search, ColorRole::onPrimary), QString(), this);
  _button->setObjectName(QStringLiteral("coupon-check"));
  setButtonKind(_button, ButtonKind::primary);
  // The guard pointer and _busy keep a click from starting a check on a destroyed widget or while
  // one is running.
  QPointer<CouponChecker> self(this);
  connect(_button, &QPushButton::clicked, this, [self] {
    if (self && !self->_busy) fireAndForget(self->_check(), QStringLiteral("Coupon check"));
  });
  bottom->addWidget(_button, 0, Qt::AlignRight);
  column->addLayout(bottom);
  _update();
}

QCoro::Task<> CouponChecker::_check() {
  QPointer<CouponChecker> self(this);
  AppState &state = _state;
  _busy = true;
  _update();
  // A missing body is reported as the order amount not being a number, and no request is sent.
  const std::optional<Json> body = couponCheckBody(_code->text(), _amount->text());
  Json reply;
  QString failure;
  if (!body) {
    failure =
        state.bilingual(CouponsText::orderAmount) + u' ' + state.bilingual(CouponsText::notANumber);
  } else {
    try {
      reply = co_await sendRowWrite(state, kCouponValidatePath, *body, QStringLiteral("POST"));
    } catch (...) {
      // Any exception from the request becomes the failure text.
      failure = errorText(std::current_exception());
    }
  }
  // The widget may have been destroyed while the request was awaited; its members are left
  // untouched then.
  if (!self) co_return;
  // failure stays null unless a branch above set it. A failure becomes an invalid reply so _update
  // shows it the same way.
  if (failure.isNull())
    _result = jsonMap(reply);
  else
    _result = Json{{"valid", false}, {"message", failure.toStdString()}};
  _busy = false;
  _update();
}

void CouponChecker::_update() {
  _button->setText(_state.bilingual(_busy ? CouponsText::checking : CouponsText::check));
  _button->setEnabled(!_busy);
  // The line is emptied and rebuilt on each update, and it stays hidden until there is a result.
  clearLayout(_resultLayout);
  _resultLine->setVisible(_result.has_value());
  if (!_result) return;
  // A success-toned badge marks a valid result and a danger-toned one any other, with the detail
  // text beside it.
  const bool valid = couponCheckValid(*_result);
  auto *badge = new StatusBadge(
      _state.bilingual(valid ? CouponsText::valid : CouponsText::notValid),
      valid ? StatusTone::success : StatusTone::danger, BadgeSize::sm, true, _resultLine);
  badge->setObjectName(QStringLiteral("coupon-check-badge"));
  _resultLayout->addWidget(badge, 0, Qt::AlignVCenter);
  auto *detail = new KitLabel(couponCheckDetail(*_result), TextRole::body, _resultLine);
  detail->setObjectName(QStringLiteral("coupon-check-message"));
  _resultLayout->addWidget(detail, 1);
  // Shown here because they are created inside a line that may already be visible.
  badge->show();
  detail->show();
}

// Painted as a card surface.
void CouponChecker::paintEvent(QPaintEvent *) { paintCardSurface(this); }

} // namespace kordal

#include "moc_coupon_checker.cpp"
