/*
 * Builds the payment-methods list's visuals: a painter that turns each payment icon kind into a
 * drawing, a type tile tinted with the type's tone, and bold balance and active-badge helpers,
 * plus paymentTypeTone and paymentTypeIcon, which turn a type's style into a kit tone and icon.
 * PaymentMethodsScreen::_setTableFields defines five columns whose cell lambda builds the shown
 * widget and whose value lambda gives the plain value the table works with. _rowActions builds the
 * view, toggle and inherited actions for a row, and _card lays out a row's card from the same
 * label helpers, so table and card show the same formatting.
 */
#include "features/settings/settings_payment_methods_parts.h"

#include "core/number_format.h"
#include "features/pos/pos_payment_methods.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_list_parts.h"
#include "features/settings/settings_payments_texts.h"
#include "ui/ui_data_table.h"
#include "ui/ui_list_screen.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace kordal {

namespace detail {

// The row's REST path is kPaymentMethodsPath, a slash and the numeric id; a method with id 7 gives
// that path followed by "/7".
QString methodRowPath(const Json &row) {
  using namespace SettingsPaymentsText;
  return kPaymentMethodsPath + u'/' + QString::number(methodId(row));
}

// Hands the English and Bengali halves of a payment text to the state's bilingual choice.
QString methodText(const AppState &state, const PaymentText &text) {
  using namespace SettingsPaymentsText;
  return state.bilingual(text.en, text.bn);
}

// The fixed vertical policy keeps a line at its text height instead of stretching in the row and
// card layouts.
KitLabel *methodLine(const QString &text, TextRole role, QWidget *parent) {
  using namespace SettingsPaymentsText;
  auto *label = new KitLabel(text, role, parent);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

} // namespace detail

namespace {

// Four icon kinds draw from the payment-method icon set and globe from the kit icons; a value
// outside these cases draws nothing.
void paintPaymentType(QPainter &painter, PaymentIcon icon, const QRectF &rect,
                      const QColor &color) {
  using namespace SettingsPaymentsText;
  switch (icon) {
  case PaymentIcon::banknotes:
    drawMethodIcon(painter, PaymentMethodIconKind::banknotes, rect, color);
    return;
  case PaymentIcon::smartphone:
    drawMethodIcon(painter, PaymentMethodIconKind::smartphone, rect, color);
    return;
  case PaymentIcon::card:
    drawMethodIcon(painter, PaymentMethodIconKind::creditCard, rect, color);
    return;
  case PaymentIcon::globe: paintKitIcon(painter, KitIcon::globe, rect, color); return;
  case PaymentIcon::wallet:
    drawMethodIcon(painter, PaymentMethodIconKind::wallet, rect, color);
    return;
  }
}

// The type's icon on a square tinted with its tone.
class PaymentTypeTile : public QWidget {
public:
  // Style and tone are looked up once from the type, so repaints reuse them; the widget is a fixed
  // square of side pixels.
  PaymentTypeTile(const QString &type, int side, QWidget *parent = nullptr)
      : QWidget(parent), _style(methodTypeStyle(type)), _tone(paymentTypeTone(type)) {
    setFixedSize(side, side);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor color = toneColor(_tone);
    p.setPen(Qt::NoPen);
    // The background is the tone colour at 12 % opacity, and the icon on top uses the full colour.
    p.setBrush(withOpacity(color, 0.12));
    p.drawRoundedRect(rect(), Radius::sm, Radius::sm);
    // The icon takes half the side and is centred; a 40 px tile draws a 20 px icon at (10, 10).
    const double icon = width() / 2.0;
    paintPaymentType(p, _style.icon,
                     QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon), color);
  }

private:
  PaymentTypeStyle _style;
  StatusTone _tone;
};

// A negative balance is inked in the error colour, zero or more in the normal text colour; the
// object name carries the method id, so each method's balance label has its own name.
KitLabel *balanceLabel(const Json &row) {
  using namespace SettingsPaymentsText;
  const double balance = methodBalance(row);
  KitLabel *label = detail::methodLine(formatMoney(balance), TextRole::body);
  setKitFont(label, TextSize::bodyMedium, 700);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setInk(label, balance < 0 ? ColorRole::error : ColorRole::onSurface);
  label->setObjectName(QStringLiteral("payment-method-balance-") + QString::number(methodId(row)));
  return label;
}

// Active rows get a success-toned badge, inactive rows a muted one.
StatusBadge *activeBadge(const AppState &state, const Json &row) {
  using namespace SettingsPaymentsText;
  const bool on = methodIsActive(row);
  return new StatusBadge(state.bilingual(on ? active : inactive),
                         on ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true);
}

// A row with no account number shows the bilingual not-available text; the account cell and its
// value both use this, so the shown text and the column's value agree.
QString accountOrNa(const AppState &state, const Json &row) {
  using namespace SettingsPaymentsText;
  return methodAccount(row).value_or(state.bilingual(UiText::notAvailable));
}

} // namespace

// Maps the style's own tone onto the kit's tone; a tone outside the four cases falls back to
// neutral.
StatusTone paymentTypeTone(const QString &type) {
  using namespace SettingsPaymentsText;
  switch (methodTypeStyle(type).tone) {
  case PaymentTone::neutral: return StatusTone::neutral;
  case PaymentTone::primary: return StatusTone::primary;
  case PaymentTone::success: return StatusTone::success;
  case PaymentTone::info: return StatusTone::info;
  }
  return StatusTone::neutral;
}

QIcon paymentTypeIcon(const QString &type) {
  using namespace SettingsPaymentsText;
  const PaymentIcon icon = methodTypeStyle(type).icon;
  // The icon kind is captured by value, so the painter needs nothing from the caller after this
  // returns.
  return paintedIcon([icon](QPainter &painter, const QRectF &rect,
                            const QColor &color) { paintPaymentType(painter, icon, rect, color); },
                     toneColor(paymentTypeTone(type)));
}

// ---------------------------------------------------------------------------- table and cards

void PaymentMethodsScreen::_setTableFields() {
  using namespace SettingsPaymentsText;
  // self lets the row-actions lambda notice the screen is gone; s is a plain pointer the cell
  // lambdas capture to reach the bilingual texts.
  QPointer<PaymentMethodsScreen> self(this);
  AppState *s = &_state;
  AdminDataTableFields fields = _tableBasics();

  AdminColumn nameColumn;
  nameColumn.key = QStringLiteral("name");
  nameColumn.label = _state.bilingual(name);
  // The 18 px type icon sits beside the bold name, and the name takes the remaining width.
  nameColumn.cell = [](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    auto *icon = new QLabel(box);
    icon->setPixmap(paymentTypeIcon(methodType(row)).pixmap(QSize(18, 18)));
    line->addWidget(icon, 0, Qt::AlignVCenter);
    KitLabel *text = detail::methodLine(methodName(row), TextRole::body, box);
    setKitFont(text, TextSize::bodyMedium, 700);
    line->addWidget(text, 1);
    return box;
  };
  // The plain name is the column's value, which the table can sort by.
  nameColumn.value = [](const Json &row) { return Json(methodName(row).toStdString()); };
  nameColumn.sortable = true;
  nameColumn.flex = 2;

  AdminColumn typeColumn;
  typeColumn.key = QStringLiteral("type");
  typeColumn.label = _state.bilingual(type);
  typeColumn.cell = [s](const Json &row) -> QWidget * {
    const QString raw = methodType(row);
    // The badge shows the type's bilingual label in the type's tone, so the same type always gets
    // the same colour.
    return listCell(new StatusBadge(detail::methodText(*s, methodTypeLabel(raw)),
                                    paymentTypeTone(raw), BadgeSize::sm));
  };
  typeColumn.value = [](const Json &row) { return Json(methodType(row).toStdString()); };

  AdminColumn accountColumn;
  accountColumn.key = QStringLiteral("accountNumber");
  accountColumn.label = _state.bilingual(accountNumber);
  accountColumn.cell = [s](const Json &row) -> QWidget * {
    KitLabel *label = detail::methodLine(accountOrNa(*s, row), TextRole::body);
    setInk(label, ColorRole::secondaryText);
    return listCell(label);
  };
  accountColumn.value = [s](const Json &row) { return Json(accountOrNa(*s, row).toStdString()); };

  AdminColumn balanceColumn;
  balanceColumn.key = QStringLiteral("balance");
  balanceColumn.label = _state.bilingual(balance);
  balanceColumn.cell = [](const Json &row) -> QWidget * {
    // The balance cell is passed true, like the other numeric cells in these screens.
    return listCell(balanceLabel(row), true);
  };
  // The value is the raw number, not the formatted money text, so ordering follows the amount.
  balanceColumn.value = [](const Json &row) { return Json(methodBalance(row)); };
  balanceColumn.sortable = true;
  balanceColumn.numeric = true;

  AdminColumn statusColumn;
  statusColumn.key = QStringLiteral("isActive");
  statusColumn.label = _state.bilingual(status);
  statusColumn.cell = [s](const Json &row) -> QWidget * { return listCell(activeBadge(*s, row)); };
  // The status value is a boolean, not the badge text.
  statusColumn.value = [](const Json &row) { return Json(methodIsActive(row)); };

  fields.columns = {nameColumn, typeColumn, accountColumn, balanceColumn, statusColumn};
  // View transactions is open to every user.
  fields.rowActions = [self](const Json &row) {
    // Once the screen is destroyed, rows get no actions instead of calling into a dead object.
    return self ? self->_rowActions(row) : QList<QWidget *>{};
  };
  fields.searchHint = _state.bilingual(searchMethods);
  fields.emptyTitle = _state.bilingual(noMethods);
  fields.emptyMessage = _state.bilingual(noMethodsMessage);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

// View transactions is always first; the power toggle appears only when editing is allowed; the
// base list actions follow.
QList<QWidget *> PaymentMethodsScreen::_rowActions(const Json &row) {
  using namespace SettingsPaymentsText;
  QPointer<PaymentMethodsScreen> self(this);
  const QString id = QString::number(methodId(row));
  QList<QWidget *> actions;
  actions << rowActionButton(kitIcon(KitIcon::eye, ColorRole::onSurface),
                             QStringLiteral("payment-method-view-") + id,
                             _state.bilingual(viewTransactions), [self, row] {
                               if (self) self->_openTransactions(row);
                             });
  if (_mayEdit()) {
    // When a PUT is blocked, the button still shows, with the block reason as its text and an
    // empty callback.
    const auto putBlock = writeBlock(QStringLiteral("PUT"));
    const bool on = methodIsActive(row);
    // The power icon is green for an active method and secondary-text coloured for an inactive
    // one, and its text offers the opposite state.
    const QColor power = on ? toneColor(StatusTone::success) : themeColor(ColorRole::secondaryText);
    std::function<void()> toggle;
    if (!putBlock)
      toggle = [self, row] {
        // The toggle runs detached, and self is checked again at press time.
        if (self) fireAndForget(self->_toggle(row), QStringLiteral("Payment method toggle"));
      };
    actions << rowActionButton(
        kitIcon(KitIcon::power, power), QStringLiteral("payment-method-toggle-") + id,
        putBlock.value_or(_state.bilingual(on ? deactivate : activate)), std::move(toggle), power);
  }
  return actions << ListScreen::_rowActions(row);
}

// The card holds a 40 px type tile, the bold name over a caption, and a right column with the
// balance above the active badge, followed by the row's actions.
QWidget *PaymentMethodsScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  using namespace SettingsPaymentsText;
  const auto [card, column, top] = rowCardParts();
  top->addWidget(new PaymentTypeTile(methodType(row), 40, card), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  KitLabel *title = detail::methodLine(methodName(row), TextRole::body, card);
  setKitFont(title, TextSize::bodyMedium, 700);
  texts->addWidget(title);
  QString line = detail::methodText(_state, methodTypeLabel(methodType(row)));
  // The account is appended after " · " only when the row has one, so a method without one shows
  // just its type label.
  if (const auto account = methodAccount(row)) line += QStringLiteral(" · ") + *account;
  KitLabel *sub = detail::methodLine(line, TextRole::caption, card);
  setInk(sub, ColorRole::secondaryText);
  texts->addWidget(sub);
  top->addLayout(texts, 1);
  auto *right = new QVBoxLayout;
  right->setSpacing(Spacing::xs);
  right->addWidget(balanceLabel(row), 0, Qt::AlignRight);
  right->addWidget(activeBadge(_state, row), 0, Qt::AlignRight);
  top->addLayout(right);
  column->addLayout(top);
  addCardActions(column, card, actions);
  return card;
}

} // namespace kordal
