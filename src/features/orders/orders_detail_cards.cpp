// The items, edit history and payment cards of the order detail page.
#include "features/orders/orders_detail_parts.h"
#include "features/orders/orders_detail_screen.h"

#include "app_state/app_state.h"
#include "core/number_format.h"
#include "features/orders/orders_icons.h"
#include "features/orders/orders_list_logic.h"
#include "features/orders/orders_parts.h"
#include "features/orders/orders_texts.h"
#include "ui/ui_icons.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_texts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal {

using detail::plainText;

namespace {

QColor green() { return toneColor(StatusTone::success); }

// Sets the WindowText role, which QLabel draws its text with, so the given colour replaces
// whatever ink plainText set earlier.
void setColor(QLabel *label, const QColor &color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

// Built without a parent; SectionCard::add later reparents it to the card. The key becomes the
// object name, so each empty or unavailable state can be found by name.
QWidget *messageLine(const QString &text, const QString &key) {
  QLabel *label = plainText(text, nullptr, TextSize::bodyMedium, 400, ColorRole::secondaryText);
  label->setObjectName(key);
  label->setWordWrap(true);
  return label;
}

// Placeholder shown while a card's data is still loading, in the same slot that later holds the
// rows.
QWidget *twoSkeletonRows() { return new SkeletonList(2); }

// A row with a title and a subtitle on the left and an amount on the right.
QWidget *moneyRow(const QString &key, const QString &title, const QString &subtitle,
                  const QString &amount, const QColor &amountColor) {
  // Parentless like messageLine; the card takes ownership through add. The left column gets
  // stretch 1, so the title and subtitle wrap in the remaining width while the amount keeps its
  // natural width at the right.
  auto *row = new QWidget;
  row->setObjectName(key);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 4, 0, 4);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  QLabel *titleLabel = plainText(title, row, TextSize::bodyMedium, 600);
  titleLabel->setObjectName(QStringLiteral("order-row-title"));
  titleLabel->setWordWrap(true);
  left->addWidget(titleLabel);
  QLabel *sub = plainText(subtitle, row, TextSize::bodySmall, 400, ColorRole::secondaryText);
  sub->setObjectName(QStringLiteral("order-row-subtitle"));
  sub->setWordWrap(true);
  left->addWidget(sub);
  line->addLayout(left, 1);
  QLabel *value = plainText(amount, row, TextSize::bodyMedium, 700);
  value->setObjectName(QStringLiteral("order-row-amount"));
  // Applied after plainText so the amount colour (green for payments) wins over the default ink.
  setColor(value, amountColor);
  line->addWidget(value, 0, Qt::AlignRight | Qt::AlignVCenter);
  return row;
}

} // namespace

namespace detail {

// Builds the card frame: a heading with a tinted icon tile, the title and an optional count pill,
// then an empty _body layout. line() and add() append to _body in call order, so rows appear in
// the order the caller adds them.
SectionCard::SectionCard(const AppState &, const QString &key, const QString &title,
                         const QIcon &icon, QColor tone, std::optional<int> count) {
  auto *card = new OrdersCard(16);
  card->setObjectName(key);
  // _card parents every row that line() and add() put into the card.
  _card = card;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(10);
  auto *heading = new QHBoxLayout;
  heading->setSpacing(10);
  auto *tile = new QLabel(card);
  tile->setFixedSize(32, 32);
  tile->setAlignment(Qt::AlignCenter);
  tile->setPixmap(icon.pixmap(18, 18));
  // Without auto-fill the Window colour set below would not be painted behind the icon.
  tile->setAutoFillBackground(true);
  QPalette palette = tile->palette();
  // The tile uses the tone at 12% opacity as its background, while the icon keeps its own colour.
  palette.setColor(QPalette::Window, withOpacity(tone, 0.12));
  tile->setPalette(palette);
  heading->addWidget(tile);
  QLabel *titleLabel = plainText(title, card, TextSize::titleMedium, 700);
  titleLabel->setObjectName(QStringLiteral("order-card-title"));
  heading->addWidget(titleLabel);
  // A nullopt count shows no pill at all, which differs from a count of 0. For example, the edits
  // card passes a count only once its history has loaded, so while loading it has no pill, and a
  // loaded empty history shows "0".
  if (count) {
    QLabel *pill = plainText(QString::number(*count), card, TextSize::bodySmall, 600,
                             ColorRole::secondaryText);
    pill->setObjectName(QStringLiteral("order-card-count"));
    pill->setContentsMargins(8, 2, 8, 2);
    heading->addWidget(pill);
  }
  // The stretch keeps the tile, title and pill packed to the left.
  heading->addStretch(1);
  column->addLayout(heading);
  _body = new QVBoxLayout;
  _body->setSpacing(8);
  column->addLayout(_body);
}

// The labels of one card's lines share a column as wide as the widest of them (108 at least),
// measured in the font they are drawn with, so no language's label is cut.
struct SectionCard::LabelColumn {
  // QPointer entries turn null when a label is deleted, so width() and the update loops skip them
  // instead of touching freed labels.
  QList<QPointer<QLabel>> labels;
  int width() const {
    // Worked example: labels measuring 90 and 120 pixels give max(108, 91, 121) = 121; a single
    // 90-pixel label gives 108.
    int widest = 108;
    for (const QPointer<QLabel> &label : labels)
      if (label)
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->text()) + 1);
    return widest;
  }
};

namespace {

// A label whose width is the shared column width, not its own text width, so the values of every
// line in one card start at the same x.
class LineLabel : public QLabel {
public:
  LineLabel(std::shared_ptr<SectionCard::LabelColumn> column, QWidget *parent)
      : QLabel(parent), _column(std::move(column)) {}
  // Only the width comes from the column; the height stays the label's own, so multi-line fonts
  // still fit.
  QSize sizeHint() const override { return {_column->width(), QLabel::sizeHint().height()}; }
  // The minimum equals the hint, so the layout never squeezes a label below the column width and
  // cuts its text.
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void changeEvent(QEvent *event) override {
    QLabel::changeEvent(event);
    // A new font (text size, polish) widens or narrows every label of the column.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
      for (const QPointer<QLabel> &label : _column->labels)
        if (label) label->updateGeometry();
  }

private:
  // Shared with the SectionCard and with every other label of the same card. Because the labels
  // hold it too, the column outlives the stack-allocated SectionCard that created it.
  std::shared_ptr<SectionCard::LabelColumn> _column;
};

} // namespace

// Adds a label/value row. The label joins the card's shared column, and the value takes the
// remaining width and wraps.
void SectionCard::line(const QString &label, const QString &value) {
  auto *row = new QWidget(_card);
  row->setObjectName(QStringLiteral("order-detail-line"));
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  // The column is created lazily, so a card that only uses add() never allocates one.
  if (!_labels) _labels = std::make_shared<LabelColumn>();
  auto *name = new LineLabel(_labels, row);
  name->setTextFormat(Qt::PlainText);
  name->setText(label);
  setKitFont(name, TextSize::bodyMedium, 400);
  setInk(name, ColorRole::secondaryText);
  name->setObjectName(QStringLiteral("order-line-label"));
  // With a fixed horizontal policy the label takes exactly its sizeHint, which is the column
  // width.
  name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  _labels->labels.append(name);
  // A new, wider label raises the column width for all labels, so every existing label must
  // re-query its hint. Otherwise earlier rows keep the old, narrower width.
  for (const QPointer<QLabel> &other : _labels->labels)
    if (other) other->updateGeometry();
  // Top-aligned so the label stays beside the first line when the value wraps onto several lines.
  line->addWidget(name, 0, Qt::AlignTop);
  QLabel *text = plainText(value, row, TextSize::bodyMedium, 700);
  text->setObjectName(QStringLiteral("order-line-value"));
  text->setWordWrap(true);
  line->addWidget(text, 1);
  _body->addWidget(row);
}

void SectionCard::add(QWidget *widget) {
  // Reparenting matters because messageLine, moneyRow, totalRow and dividerLine(nullptr) all
  // create parentless widgets.
  widget->setParent(_card);
  _body->addWidget(widget);
}

// Two styles. An emphasised row (the grand total) gets a divider above it, a large weight-800
// label and value, and always the primary colour, even if a tone is passed. A plain row uses a
// small label and a medium value, and is coloured only when a tone is given.
QWidget *totalRow(const QString &label, const QString &value, bool emphasised,
                  std::optional<QColor> tone) {
  auto *row = new QWidget;
  row->setObjectName(QStringLiteral("order-total-row"));
  auto *column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  if (emphasised) column->addWidget(dividerLine(row));
  auto *line = new QHBoxLayout;
  QLabel *name = plainText(label, row, emphasised ? TextSize::titleMedium : TextSize::bodySmall,
                           emphasised ? 800 : 400, ColorRole::secondaryText);
  name->setObjectName(QStringLiteral("order-total-label"));
  QLabel *amount = plainText(value, row, emphasised ? TextSize::titleMedium : TextSize::bodyMedium,
                             emphasised ? 800 : 600);
  amount->setObjectName(QStringLiteral("order-total-value"));
  // Overwrites any tone argument, so an emphasised row is never green or red.
  if (emphasised) tone = themeColor(ColorRole::primary);
  if (tone) {
    setColor(name, *tone);
    setColor(amount, *tone);
  }
  line->addWidget(name);
  line->addStretch(1);
  line->addWidget(amount);
  column->addLayout(line);
  return row;
}

// One edit of the order: summary, editor and time, and the before and after snapshots.
class OrderEditTile : public QWidget {
public:
  // The object name carries the entry id. A false last adds a divider below the tile, and
  // sideBySide lays the before and after snapshots out in a row instead of a stack.
  OrderEditTile(const AppState &state, const OrderEditEntry &entry, bool last, bool sideBySide) {
    setObjectName(QStringLiteral("order-edit-") + QString::number(entry.id));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    auto *top = new QHBoxLayout;
    auto *text = new QVBoxLayout;
    QLabel *summary = plainText(entry.summary, this, TextSize::bodyMedium, 700);
    summary->setObjectName(QStringLiteral("order-edit-summary"));
    summary->setWordWrap(true);
    text->addWidget(summary);
    // A missing editor name falls back to the "unknown staff" text, and formatStamp renders a
    // missing or empty time as "-".
    QLabel *meta = plainText(entry.editorName.value_or(state.bilingual(OrdersText::unknownStaff)) +
                                 QStringLiteral(" · ") + formatStamp(entry.createdAt),
                             this, TextSize::bodySmall, 400, ColorRole::secondaryText);
    meta->setObjectName(QStringLiteral("order-edit-meta"));
    text->addWidget(meta);
    top->addLayout(text, 1);
    auto *flag = new QLabel(this);
    flag->setPixmap(ordersIcon(OrdersIcon::flag, ColorRole::error).pixmap(16, 16));
    top->addWidget(flag, 0, Qt::AlignTop);
    column->addLayout(top);

    // The toggle is checkable: a checked state shows the snapshots with a down arrow, and an
    // unchecked state hides them with a right arrow.
    auto *toggle = new QToolButton(this);
    toggle->setObjectName(QStringLiteral("order-edit-toggle"));
    toggle->setText(state.bilingual(OrdersText::viewBeforeAndAfter));
    toggle->setCheckable(true);
    toggle->setArrowType(Qt::RightArrow);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    column->addWidget(toggle);
    auto *snapshots = new QWidget(this);
    snapshots->setObjectName(QStringLiteral("order-edit-snapshots"));
    QBoxLayout *pair = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout(snapshots))
                                  : static_cast<QBoxLayout *>(new QVBoxLayout(snapshots));
    pair->setContentsMargins(0, 0, 0, 0);
    pair->addWidget(
        snapshotColumn(state, state.bilingual(OrdersText::before), entry.before, snapshots), 1);
    pair->addWidget(
        snapshotColumn(state, state.bilingual(OrdersText::after), entry.after, snapshots), 1);
    // Snapshots start hidden to match the unchecked toggle. The connection uses snapshots as its
    // context, so it ends when the snapshots widget is destroyed.
    snapshots->hide();
    connect(toggle, &QToolButton::toggled, snapshots, [toggle, snapshots](bool open) {
      snapshots->setVisible(open);
      toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    column->addWidget(snapshots);
    if (!last) column->addWidget(dividerLine(this));
  }

private:
  // One snapshot column: an upper-cased heading, one "quantity × name" line with its money total
  // per item, a divider, then the snapshot total. An empty item list shows only the divider and
  // the total.
  static QWidget *snapshotColumn(const AppState &state, const QString &heading,
                                 const OrderEditEntry::Snapshot &snapshot, QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        plainText(heading.toUpper(), box, TextSize::labelSmall, 700, ColorRole::secondaryText));
    for (const auto &item : snapshot.items) {
      auto *line = new QHBoxLayout;
      // An item with an empty name is shown as the generic "item" text.
      const QString name = item.name.isEmpty() ? state.bilingual(OrdersText::item) : item.name;
      QLabel *label = plainText(QString::number(item.quantity) + QStringLiteral(" × ") + name, box,
                                TextSize::bodySmall, 400);
      label->setWordWrap(true);
      // Caps the label at two text lines plus 2 pixels, so a very long item name cannot stretch
      // the tile.
      label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
      line->addWidget(label, 1);
      line->addWidget(plainText(formatMoney(item.total), box, TextSize::bodySmall, 600));
      column->addLayout(line);
    }
    column->addWidget(dividerLine(box));
    auto *total = new QHBoxLayout;
    total->addWidget(plainText(state.bilingual(OrdersText::total), box, TextSize::bodySmall, 700));
    total->addStretch(1);
    total->addWidget(plainText(formatMoney(snapshot.total), box, TextSize::bodySmall, 700));
    column->addLayout(total);
    return box;
  }
};

} // namespace detail

// Lists each entry of "items" with its name, quantity × unit price, add-ons, notes and line total,
// then the price breakdown, the grand total and the paid/due rows. The count pill shows the number
// of entries.
QWidget *OrderDetailScreen::_itemsCard() {
  const Json &order = *_order;
  const Json &items = jsonListRef(jsonAt(order, "items"));
  detail::SectionCard card(_state, QStringLiteral("order-items-card"),
                           _state.bilingual(OrdersText::orderItems),
                           kitIcon(KitIcon::receiptLong, ColorRole::primary),
                           themeColor(ColorRole::primary), int(items.size()));
  if (items.empty())
    card.add(
        messageLine(_state.bilingual(UiText::noRecordsFound), QStringLiteral("order-items-empty")));
  for (const Json &entry : items) {
    const Json &item = jsonMapRef(entry);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("order-item"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    // The first of these keys that is present; a null result shows the generic "item" text.
    const Json name = jsonFirst(item, {"name", "menu_item_name", "menuItemName"});
    QLabel *nameLabel =
        plainText(name.is_null() ? _state.bilingual(OrdersText::item) : jsonText(name), row,
                  TextSize::bodyMedium, 700);
    nameLabel->setObjectName(QStringLiteral("order-item-name"));
    left->addWidget(nameLabel);
    const Json &quantity = jsonAt(item, "quantity");
    // A missing quantity is shown as "1". For example, quantity 2 with unit_price 150 reads "2 × "
    // followed by formatMoney(150).
    QLabel *qty = plainText(
        (quantity.is_null() ? QStringLiteral("1") : jsonText(quantity)) + QStringLiteral(" × ") +
            formatMoney(jsonDouble(jsonFirst(item, {"unit_price", "unitPrice"}))),
        row, TextSize::bodySmall, 400, ColorRole::secondaryText);
    qty->setObjectName(QStringLiteral("order-item-quantity"));
    left->addWidget(qty);
    const Json &addons = jsonAt(item, "addons");
    if (addons.is_array() && !addons.empty()) {
      QStringList parts;
      for (const Json &a : addons) {
        const Json &addon = jsonMapRef(a);
        const Json &addonName = jsonAt(addon, "name");
        // Each add-on reads "name (+price)"; add-ons are joined with ", ", and a missing name
        // leaves only " (+price)".
        parts << (addonName.is_null() ? QString() : jsonText(addonName)) + QStringLiteral(" (+") +
                     formatMoney(jsonDouble(jsonAt(addon, "price"))) + u')';
      }
      QLabel *addonLabel = plainText(parts.join(QStringLiteral(", ")), row, TextSize::bodySmall,
                                     400, ColorRole::secondaryText);
      addonLabel->setObjectName(QStringLiteral("order-item-addons"));
      addonLabel->setWordWrap(true);
      left->addWidget(addonLabel);
    }
    const Json &notes = jsonAt(item, "notes");
    // Notes that are blank after trimming add no line.
    if (!notes.is_null() && !jsonText(notes).trimmed().isEmpty()) {
      QLabel *noteLabel = plainText(_state.bilingual(OrdersText::notes) + QStringLiteral(": ") +
                                        jsonText(notes).trimmed(),
                                    row, TextSize::bodySmall, 400, ColorRole::secondaryText);
      noteLabel->setObjectName(QStringLiteral("order-item-notes"));
      noteLabel->setWordWrap(true);
      left->addWidget(noteLabel);
    }
    line->addLayout(left, 1);
    line->addWidget(
        plainText(formatMoney(jsonDouble(jsonAt(item, "total"))), row, TextSize::bodyMedium, 700),
        0, Qt::AlignTop);
    card.add(row);
  }
  card.add(detail::dividerLine(nullptr));

  auto value = [&](std::initializer_list<std::string_view> keys) {
    return jsonDouble(jsonFirst(order, keys));
  };
  // Deductions appear only when the amount is above 0, shown with a leading "-" in green; zero or
  // negative amounts add no row.
  auto off = [&](const QString &label, double amount) {
    if (amount > 0) card.add(detail::totalRow(label, u'-' + formatMoney(amount), false, green()));
  };
  // Charges also appear only when above 0, but without a sign and in the default colours.
  auto plus = [&](const QString &label, double amount) {
    if (amount > 0) card.add(detail::totalRow(label, formatMoney(amount), false, std::nullopt));
  };
  // Appends the percentage in parentheses only when it reads above 0. With a percentage of 0 or
  // absent, the label is returned unchanged.
  auto withPercent = [&](QString label, std::initializer_list<std::string_view> keys) {
    const Json percent = jsonFirst(order, keys);
    if (jsonDouble(percent) > 0) label += QStringLiteral(" (") + percentText(percent) + u')';
    return label;
  };
  // The subtotal row is always shown, even at 0, unlike the conditional rows that follow.
  card.add(detail::totalRow(_state.bilingual(OrdersText::subtotal),
                            formatMoney(value({"subtotal"})), false, std::nullopt));
  off(_state.bilingual(OrdersText::discount), value({"discount_amount", "discountAmount"}));
  off(_state.bilingual(OrdersText::scheduledDiscount),
      value({"scheduled_discount_amount", "scheduledDiscountAmount"}));
  off(withPercent(_state.bilingual(OrdersText::marketplaceDiscount),
                  {"marketplace_discount_percentage", "marketplaceDiscountPercentage"}),
      value({"marketplace_discount_amount", "marketplaceDiscountAmount"}));
  QString coupon = _state.bilingual(OrdersText::coupon);
  // A coupon code that is blank after trimming leaves the label as just the coupon text.
  const Json code = jsonFirst(order, {"coupon_code", "couponCode"});
  if (!code.is_null() && !jsonText(code).trimmed().isEmpty())
    coupon += QStringLiteral(" (") + jsonText(code).trimmed() + u')';
  off(coupon, value({"coupon_discount", "couponDiscount"}));
  off(_state.bilingual(OrdersText::loyaltyDiscount),
      value({"loyalty_discount", "loyaltyDiscount"}));
  plus(withPercent(_state.bilingual(OrdersText::serviceCharge),
                   {"service_charge_percentage", "serviceChargePercentage"}),
       value({"service_charge_amount", "serviceChargeAmount"}));
  plus(_state.bilingual(OrdersText::vat), value({"tax_amount", "taxAmount"}));
  plus(_state.bilingual(OrdersText::deliveryFee), value({"delivery_fee", "deliveryFee"}));
  // The grand total comes from orderTotal, not from summing the rows above, so the breakdown is
  // not recomputed here.
  card.add(detail::totalRow(_state.bilingual(OrdersText::total), formatMoney(orderTotal(order)),
                            true, std::nullopt));
  // The paid and due rows appear only when either amount is positive. For example, a total of 500
  // with 200 paid shows paid 200 and due 300 in the error colour; with 500 paid, due shows 0 in
  // the default colour.
  const double paid = orderPaidAmount(order);
  const double due = orderDue(order);
  if (paid > 0 || due > 0) {
    card.add(
        detail::totalRow(_state.bilingual(OrdersText::paid), formatMoney(paid), false, green()));
    card.add(detail::totalRow(_state.bilingual(OrdersText::due), formatMoney(due), false,
                              due > 0 ? std::optional<QColor>(themeColor(ColorRole::error))
                                      : std::nullopt));
  }
  return card.widget();
}

// Four states: no history and not marked unavailable means still loading (skeleton); no history
// but unavailable shows a message; an empty history shows a "not edited" line; otherwise one tile
// per edit. The count pill appears only once the history exists.
QWidget *OrderDetailScreen::_editsCard() {
  std::optional<int> count;
  if (_editHistory) count = int(_editHistory->size());
  detail::SectionCard card(
      _state, QStringLiteral("order-edits-card"), _state.bilingual(OrdersText::editHistory),
      ordersIcon(OrdersIcon::history, ColorRole::error), themeColor(ColorRole::error), count);
  if (!_editHistory && !_editHistoryUnavailable) {
    card.add(twoSkeletonRows());
  } else if (!_editHistory) {
    card.add(messageLine(_state.bilingual(OrdersText::theEditHistoryIsNot),
                         QStringLiteral("order-edits-unavailable")));
  } else if (_editHistory->isEmpty()) {
    card.add(messageLine(_state.bilingual(OrdersText::thisOrderHasNotBeen),
                         QStringLiteral("order-edits-none")));
  } else {
    // The window size is checked once while the card is built, so a later resize does not switch
    // the layout of existing tiles.
    const bool side = isAtLeast(this, WindowSize::medium);
    // The final tile is flagged as last so no divider trails the card.
    for (qsizetype i = 0; i < _editHistory->size(); ++i)
      card.add(new detail::OrderEditTile(_state, _editHistory->at(i), i + 1 == _editHistory->size(),
                                         side));
  }
  return card.widget();
}

// Uses the same loading, unavailable and loaded states as the edits card. A loaded but empty list
// with a positive paid amount shows one row for the payment recorded with the order, and only a
// truly unpaid order shows "no payments".
QWidget *OrderDetailScreen::_paymentsCard() {
  const Json &order = *_order;
  const double paid = orderPaidAmount(order);
  detail::SectionCard card(
      _state, QStringLiteral("order-payments-card"), _state.bilingual(OrdersText::paymentHistory),
      ordersIcon(OrdersIcon::creditCard, ColorRole::primary), themeColor(ColorRole::primary),
      paymentCount(_transactions, _transactionsUnavailable, paid));
  if (!_transactions && !_transactionsUnavailable) {
    card.add(twoSkeletonRows());
  } else if (!_transactions) {
    card.add(messageLine(_state.bilingual(OrdersText::paymentHistoryIsUnavailableOffline),
                         QStringLiteral("order-payments-unavailable")));
  } else if (!_transactions->isEmpty()) {
    for (const PaymentTransaction &t : *_transactions) {
      // A missing method name shows the "not available" text; a note is appended after " · ".
      QString title = t.methodName.value_or(_state.bilingual(UiText::notAvailable));
      if (t.note) title += QStringLiteral(" · ") + *t.note;
      // The object name carries the transaction id, and each amount is prefixed with "+" in green.
      card.add(moneyRow(QStringLiteral("order-payment-") + QString::number(t.id), title,
                        formatStamp(t.createdAt), u'+' + formatMoney(t.amount), green()));
    }
  } else if (paid > 0) {
    card.add(moneyRow(
        QStringLiteral("order-payment-with-order"), orderPaymentMethodName(_state, order),
        _state.bilingual(OrdersText::recordedWithTheOrderNo), u'+' + formatMoney(paid), green()));
  } else {
    card.add(messageLine(_state.bilingual(OrdersText::noPaymentsRecordedYet),
                         QStringLiteral("order-payments-none")));
  }
  return card.widget();
}

} // namespace kordal
