/*
 * Builds the till's cart panel and keeps it in step with the POS screen state. After the
 * constructor builds the widgets, update() refreshes the header, the order fields (skipped while
 * an order is edited), the cart lines and the bottom block, in that order. Each part rewrites a
 * widget only where it differs, and caches keyed on the source object's address and the locale
 * decide when pickers and marketplace tiles are rebuilt. resizeEvent picks between a tall layout,
 * with the order fields fixed above the list, and a short one, where a one-line summary stands in
 * for them.
 */
#include "features/pos/pos_cart_panel.h"
#include "features/pos/pos_cart_parts.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/number_format.h"
#include "features/pos/pos_guest_count.h"
#include "features/pos/pos_screen_icons.h"
#include "features/pos/pos_screen_state.h"
#include "features/pos/pos_texts.h"
#include "features/pos/pos_totals_rows.h"
#include "ui/ui_button_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_pickers.h"
#include "ui/ui_responsive.h"
#include "ui/ui_spinner.h"
#include "ui/ui_theme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal::detail {

Cart::Cart(PosScreenState &state, std::function<void()> onSubmit, QWidget *parent)
    : QWidget(parent), _state(state), _appState(state.appState()), _onSubmit(std::move(onSubmit)) {
  setObjectName(QStringLiteral("pos-cart"));
  // The widgets must exist before update() reads them, so the build comes first.
  _build();
  update();
}

Cart::~Cart() = default;

// The name wins if it is non-blank after trimming; otherwise the table word and tableNumber are
// joined, and the final trim drops the separating space when the number text is empty.
QString Cart::tableLabel(const AppState &appState, const Json &row) {
  const QString name = jsonText(jsonAt(row, "name")).trimmed();
  if (!name.isEmpty()) return name;
  const QString label =
      appState.bilingual(PosText::table) + QLatin1Char(' ') + jsonText(jsonAt(row, "tableNumber"));
  return label.trimmed();
}

// The checks run in priority order: editing, then an attached bill, then offline, and only then
// the order type. Any type other than "dine-in" or "delivery" gets the takeaway label.
QString Cart::submitLabel(const AppState &appState, const PosScreenState &state) {
  if (state.editing()) return appState.bilingual(PosText::saveChanges);
  if (state.bill()) return appState.bilingual(PosText::finishBill).arg(state.bill()->number);
  if (!appState.isOnline()) return appState.bilingual(PosText::saveOrderOffline);
  if (state.orderType() == QLatin1String("dine-in"))
    return appState.bilingual(PosText::createDineInOrder);
  if (state.orderType() == QLatin1String("delivery"))
    return appState.bilingual(PosText::createDeliveryOrder);
  return appState.bilingual(PosText::createTakeawayOrder);
}

// The button is parented to _discountRow, so it must be made after that row exists. It only tells
// the state the type; _updateBottom sets its checked state and style afterwards.
QPushButton *Cart::_typeButton(const QString &value, const QString &label) {
  auto *button = new QPushButton(label, _discountRow);
  button->setObjectName(QStringLiteral("pos-discount-type-") + value);
  button->setCheckable(true);
  button->setFixedSize(44, 40);
  setKitFont(button, 16, 900);
  connect(button, &QPushButton::clicked, this, [this, value] { _state.setDiscountType(value); });
  return button;
}

void Cart::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The controls move only when the height crosses the scaled 640 threshold, not on every resize.
  const bool tall = height() >= scaledSize(this, 640);
  if (tall != _tall) {
    _tall = tall;
    _placeControls();
  }
  // Keeps the spinner vertically centred in the submit button: a 48-pixel button gives y = (48 -
  // 17) / 2 = 15.
  _spinner->move(16, (_submit->height() - 17) / 2);
  // The toggle's width may have changed, so the summary is elided again.
  _updateFieldsToggle();
}

void Cart::_updateFieldsToggle() {
  if (!_fieldsToggle) return;
  const QString mark = _fieldsOpen ? QStringLiteral(" \u25B4") : QStringLiteral(" \u25BE");
  // The room left for text is the width less the scaled 32 and the arrow mark, clamped at zero. A
  // 300-wide toggle at scale 1 with a 12-pixel mark leaves 256.
  const int room = std::max(0, _fieldsToggle->width() - static_cast<int>(scaledSize(this, 32)) -
                                   _fieldsToggle->fontMetrics().horizontalAdvance(mark));
  // Only the summary is elided, and the mark is appended after it, so the open or closed arrow
  // always shows.
  const QString shown =
      _fieldsToggle->fontMetrics().elidedText(_fieldsSummary, Qt::ElideRight, room) + mark;
  cart_parts::setTextIfChanged(_fieldsToggle, buttonText(shown));
  // The tooltip and accessible name carry the full, unelided summary.
  if (_fieldsToggle->toolTip() != _fieldsSummary) _fieldsToggle->setToolTip(_fieldsSummary);
  if (_fieldsToggle->accessibleName() != _fieldsSummary)
    _fieldsToggle->setAccessibleName(_fieldsSummary);
}

void Cart::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), themeColor(ColorRole::surface));
  // A one-pixel divider runs down the panel's left edge.
  p.fillRect(QRect(0, 0, 1, height()), themeColor(ColorRole::divider));
}

void Cart::_placeControls() {
  // An edited order keeps its type, table and customer: no order controls.
  if (_state.editing()) {
    _controls->hide();
    _fixedArea->hide();
    _fixedDivider->hide();
    _controlsSlot->hide();
    _fieldsToggle->hide();
    return;
  }
  // A tall panel keeps the order controls fixed above the list; a short one scrolls them.
  if (_tall) {
    // The widget is removed from one layout before it is added to the other, so it sits in exactly
    // one place.
    _controlsSlotLayout->removeWidget(_controls);
    _fixedLayout->addWidget(_controls);
  } else {
    _fixedLayout->removeWidget(_controls);
    _controlsSlotLayout->addWidget(_controls);
  }
  // The short panel's summary line stays fixed; the fields open in the list under it.
  _fixedArea->show();
  _fixedDivider->show();
  _fieldsToggle->setVisible(!_tall);
  // On a short panel the fields show in the list only while opened. On a tall one the slot stays
  // hidden because the controls sit in the fixed area.
  _controlsSlot->setVisible(!_tall && _fieldsOpen);
  // The guest field is compact and 96 scaled pixels wide when tall, and 120 when short.
  _guests->setCompact(_tall);
  _guests->setFixedWidth(static_cast<int>(scaledSize(this, _tall ? 96 : 120)));
  _controls->show();
}

const Json *Cart::_menuItem(qint64 id) {
  const PosJsonPtr &items = _state.menuItems();
  // The index is rebuilt only when the state's menu array is a different object. Its entries point
  // into that array.
  if (items.get() != _menuIndexOf) {
    _menuIndex.clear();
    _menuIndexOf = items.get();
    if (items && items->is_array()) {
      // With duplicate ids, emplace keeps the first item. A non-array menu leaves the index empty,
      // so every lookup returns null.
      for (const Json &item : *items) _menuIndex.emplace(displayId(item), &item);
    }
  }
  auto it = _menuIndex.find(id);
  return it == _menuIndex.end() ? nullptr : it->second;
}

void Cart::update() {
  // _updating is true only for the span of this refresh.
  _updating = true;
  _updateHeader();
  // An edited order has no order controls, so refreshing them is skipped.
  if (!_state.editing()) _updateControls();
  _updateLines();
  _updateBottom();
  _updating = false;
}

void Cart::_updateHeader() {
  const std::optional<PosBill> &bill = _state.bill();
  // An edited order takes precedence over an attached bill. The subtitle is only written on this
  // path.
  if (const PosOrderEdit *edit = _state.edit()) {
    cart_parts::setTextIfChanged(_title, _appState.bilingual(PosText::order) + cart_parts::u(" #") +
                                             edit->orderNumber);
    cart_parts::setTextIfChanged(_subtitle, edit->customerName + cart_parts::u(" · ") +
                                                edit->typeLabel + cart_parts::u(" · ") +
                                                edit->paymentLabel);
  } else {
    cart_parts::setTextIfChanged(_title, bill ? _appState.bilingual(PosText::bill) +
                                                    cart_parts::u(" #") + bill->number
                                              : _appState.bilingual(PosText::currentOrder));
  }
  cart_parts::setTextIfChanged(_count, countWithNoun(_state.cartItemCount(),
                                                     _appState.bilingual(PosText::item),
                                                     _appState.bilingual(PosText::items)));
  // Starting a new order and detaching only apply to an attached bill, and both are disabled while
  // the state is busy.
  _newOrder->setVisible(bill.has_value());
  _detach->setVisible(bill.has_value());
  cart_parts::setTextIfChanged(_newOrder, _appState.bilingual(PosText::newOrder));
  _detach->setToolTip(_appState.bilingual(PosText::stopUpdatingThisBill));
  _newOrder->setEnabled(!_state.busy());
  _detach->setEnabled(!_state.busy());
}

void Cart::_updateControls() {
  const QString &type = _state.orderType();
  const BilingualText *const labels[] = {&PosText::dineIn, &PosText::takeaway, &PosText::delivery};
  // Any unrecognised type is shown as takeaway, so exactly one segment ends up selected.
  const QString shownType = (type == QLatin1String("dine-in") || type == QLatin1String("delivery"))
                                ? type
                                : QStringLiteral("takeaway");
  // The labels array and the icon choice go by index, so _types must be ordered dine-in, takeaway,
  // delivery and have at most three entries.
  for (std::size_t i = 0; i < _types.size(); ++i) {
    QPushButton *segment = _types[i].second;
    cart_parts::setTextIfChanged(segment, _appState.bilingual(*labels[i]));
    const bool selected = _types[i].first == shownType;
    // Restyling happens only when the checked state changes or when buttonKind reports none yet,
    // as on the first pass.
    if (segment->isChecked() != selected || !buttonKind(segment)) {
      segment->setChecked(selected);
      setButtonKind(segment, selected ? ButtonKind::outlined : ButtonKind::text);
      segment->setIcon(posIcon(i == 0   ? PosIcon::restaurant
                               : i == 1 ? PosIcon::shoppingBag
                                        : PosIcon::bicycle,
                               selected ? ColorRole::primary : ColorRole::secondaryText));
      repolish(segment);
    }
  }

  // Dine-in block.
  const bool dineIn = type == QLatin1String("dine-in");
  _dineIn->setVisible(dineIn);
  const PosJsonPtr menu = _appState.posMenu();
  const std::pair<const void *, QString> menuFrom{menu.get(), _appState.locale()};
  const Json tables = _state.tables();
  const bool hasTables = tables.is_array() && !tables.empty();
  // The table and waiter pickers are refilled only when the menu object or the locale changes.
  // This key is the menu's address, not the tables' own.
  if (_tablesFrom != menuFrom) {
    _tablesFrom = menuFrom;
    cart_parts::fillPicker(
        _table, _appState.bilingual(PosText::noTable), tables,
        [this](const Json &row) { return tableLabel(_appState, row); },
        QStringLiteral("pos-table"));
    cart_parts::fillPicker(
        _waiter, _appState.bilingual(PosText::unassigned), _state.activeWaiters(),
        [](const Json &row) { return jsonText(jsonAt(row, "name")); },
        QStringLiteral("pos-waiter"));
    _table->setToolTip(_appState.bilingual(PosText::table));
    _waiter->setToolTip(_appState.bilingual(PosText::waiter));
  }
  cart_parts::setTextIfChanged(_tableEmpty, _appState.bilingual(PosText::noTable));
  // With no tables, a plain label replaces the table picker.
  _tableEmpty->setVisible(!hasTables);
  _table->setVisible(hasTables);
  // The chosen ids are shown on every pass, even when the pickers were not refilled.
  cart_parts::showChosen(_table, _state.tableId());
  cart_parts::showChosen(_waiter, _state.waiterId());
  // The guest count is hidden while a bill is attached.
  _guests->setVisible(!_state.bill().has_value());
  _guests->setRequired(_state.requiresGuestCount());
  _guests->retext();
  _guests->setText(_state.guestCountText());

  _updateMarketplaces();

  // Customers, for every order type.
  const PosJsonPtr &customers = _state.customers();
  const bool hasCustomers = customers && customers->is_array() && !customers->empty();
  const std::pair<const void *, QString> customersFrom{customers.get(), _appState.locale()};
  // The customer picker is refilled only when the customers object or the locale changes.
  if (_customersFrom != customersFrom) {
    _customersFrom = customersFrom;
    cart_parts::fillPicker(
        _customer, _appState.bilingual(PosText::walkInCustomer), customers ? *customers : Json(),
        [](const Json &row) {
          const QString name = jsonText(jsonAt(row, "name"));
          // A customer with a blank name is listed by phone number.
          return name.trimmed().isEmpty() ? jsonText(jsonAt(row, "phoneNumber")) : name;
        },
        QStringLiteral("pos-customer"));
    _customer->setToolTip(_appState.bilingual(PosText::customer));
  }
  _customer->setVisible(hasCustomers);
  cart_parts::showChosen(_customer, _state.customerId());

  // The summary of the short panel: the type, then what is chosen.
  QStringList summary{_appState.bilingual(*labels[shownType == QLatin1String("dine-in")    ? 0
                                                  : shownType == QLatin1String("takeaway") ? 1
                                                                                           : 2])};
  // The table is included only when its picker is visible inside the dine-in block, that is, when
  // tables exist.
  if (dineIn && _table->isVisibleTo(_dineIn) && _table->currentIndex() > 0)
    summary << _table->currentText();
  if (dineIn && _waiter->currentIndex() > 0) summary << _waiter->currentText();
  if (dineIn && !_state.guestCountText().trimmed().isEmpty())
    summary << _appState.bilingual(PosText::guests) + QStringLiteral(" ") +
                   _state.guestCountText().trimmed();
  if (hasCustomers && _customer->currentIndex() > 0) summary << _customer->currentText();
  _fieldsSummary = summary.join(QStringLiteral(" · "));
  _updateFieldsToggle();
}

void Cart::_updateMarketplaces() {
  const PosJsonPtr &rows = _state.marketplaces();
  const bool has = rows && rows->is_array() && !rows->empty();
  // The marketplace block needs both a delivery order and at least one marketplace row.
  _marketplace->setVisible(_state.orderType() == QLatin1String("delivery") && has);
  const std::pair<const void *, QString> from{rows.get(), _appState.locale()};
  // Tiles and texts are rebuilt only when the rows object or the locale changes. Old tiles are
  // taken out of the flow and deleted later, since a click may still be in progress on one.
  if (_marketplacesFrom != from) {
    _marketplacesFrom = from;
    for (auto &[id, tile] : _marketplaceTiles) {
      _marketplaceFlow->removeWidget(tile);
      tile->deleteLater();
    }
    _marketplaceTiles.clear();
    if (has) {
      for (const Json &entry : *rows) {
        const Json &row = jsonMapRef(entry);
        const qint64 id = cart_parts::rowId(row);
        auto *tile =
            new QPushButton(buttonText(jsonText(jsonAt(row, "name"))), _direct->parentWidget());
        tile->setObjectName(QStringLiteral("pos-marketplace-") + QString::number(id));
        tile->setCheckable(true);
        setKitFont(tile, 13, 600);
        // The id is captured by value, so each tile sets its own marketplace.
        connect(tile, &QPushButton::clicked, this, [this, id] { _state.setMarketplace(id); });
        _marketplaceFlow->addWidget(tile);
        _marketplaceTiles.emplace_back(id, tile);
      }
    }
    cart_parts::setTextIfChanged(_marketplaceCaption, _appState.bilingual(PosText::marketplace));
    cart_parts::setTextIfChanged(_direct, _appState.bilingual(PosText::direct));
    cart_parts::setTextIfChanged(_orderIdLabel,
                                 _appState.bilingual(PosText::marketplaceOrderIdOptional));
    _orderId->setPlaceholderText(_appState.bilingual(PosText::marketplaceOrderIdHint));
    cart_parts::setTextIfChanged(_orderIdNote,
                                 _appState.bilingual(PosText::marketplaceOrdersStartUnpaid));
  }
  const std::optional<qint64> chosen = _state.marketplaceId();
  // The style helper skips a tile that already matches and already has a kind. A selected tile
  // gets a check icon, the primary kind and the heavier font.
  auto style = [](QPushButton *tile, bool selected) {
    if (tile->isChecked() == selected && buttonKind(tile)) return;
    tile->setChecked(selected);
    tile->setIcon(selected ? kitIcon(KitIcon::check, ColorRole::onPrimary) : QIcon());
    setButtonKind(tile, selected ? ButtonKind::primary : ButtonKind::outlined);
    setKitFont(tile, 13, selected ? 800 : 600);
    repolish(tile);
  };
  // Direct is selected exactly when no marketplace id is chosen.
  style(_direct, !chosen.has_value());
  for (auto &[id, tile] : _marketplaceTiles) style(tile, chosen == id);
  // The marketplace order id field only applies once a marketplace is chosen.
  _orderIdBlock->setVisible(chosen.has_value());
  cart_parts::mirrorText(_orderId, _state.marketplaceOrderIdText());
}

void Cart::_updateLines() {
  const auto &lines = _state.cart().lines();
  // Rows are only ever added, never deleted. Rows beyond the cart's line count are hidden below
  // and reused later.
  while (_lines.size() < lines.size()) {
    auto *row = new CartLineRow(_appState, _linesBox);
    row->setKeyIndex(static_cast<int>(_lines.size()));
    connect(row->minus, &QToolButton::clicked, this,
            [this, row] { _state._setQty(row->key, _state.cart().quantityOf(row->key) - 1); });
    connect(row->plus, &QToolButton::clicked, this,
            [this, row] { _state._setQty(row->key, _state.cart().quantityOf(row->key) + 1); });
    connect(row->variation, &QComboBox::activated, this, [this, row](int index) {
      const QVariant id = row->variation->itemData(index);
      // Entries without item data are ignored.
      if (id.isValid()) _state._setVariation(row->key, id.toLongLong());
    });
    _linesLayout->addWidget(row);
    _lines.push_back(row);
  }
  for (std::size_t i = 0; i < _lines.size(); ++i) {
    CartLineRow *row = _lines[i];
    row->setVisible(i < lines.size());
    if (i >= lines.size()) continue;
    const PosCart::Line &line = lines[i];
    row->key = line.key;
    const Json *item = _menuItem(line.key.menuItemId);
    // A missing menu item falls back to this empty object, so the lookups below still have a valid
    // reference within this pass.
    const Json empty = Json::object();
    QString name = item ? jsonText(jsonAt(*item, "name")) : QString();
    const PosOrderEdit *edit = _state.edit();
    if (name.isEmpty() && edit) {
      // A dish that left the menu keeps the name the order was fetched with.
      if (const Json *fetched = fetchedLine(edit->lines, line.key))
        name = jsonText(jsonAt(*fetched, "name"));
    }
    cart_parts::setTextIfChanged(row->title, name);
    const Json &variations = item ? jsonAt(*item, "variations") : empty;
    // The variation picker is offered only when editing an order whose dish has two or more
    // variations.
    const bool pickVariation = edit && variations.is_array() && variations.size() >= 2;
    if (pickVariation) {
      std::vector<std::pair<QString, qint64>> entries;
      for (const Json &entry : variations) {
        const Json &variation = jsonMapRef(entry);
        entries.emplace_back(
            jsonText(jsonAt(variation, "name")) + cart_parts::u(" · ") +
                posMoney(looseDouble(jsonFirst(variation, {"finalPrice", "price"}))),
            displayId(variation));
      }
      row->showVariations(entries, line.key.variationId);
    }
    row->variation->setVisible(pickVariation);
    cart_parts::setTextIfChanged(
        row->price,
        posMoney(cartUnitPrice(item ? *item : empty, line.key.variationId, line.key.addonKey)));
    cart_parts::setTextIfChanged(row->quantity, QString::number(line.quantity));
    row->retext(_appState);
  }
  _empty->setVisible(lines.empty());
  // The empty-cart message differs when editing, since a saved order needs at least one item.
  cart_parts::setTextIfChanged(_empty, _state.editing()
                                           ? _appState.bilingual(PosText::noItemsAddAtLeastOne)
                                           : _appState.bilingual(PosText::tapAMenuItem));
}

void Cart::_updateBottom() {
  cart_parts::setTextIfChanged(_discountLabel, _appState.bilingual(PosText::discount));
  cart_parts::setTextIfChanged(_serviceLabel, _appState.bilingual(PosText::servicePercent));
  cart_parts::mirrorText(_discount, _state.discountText());
  cart_parts::mirrorText(_service, _state.serviceChargeText());
  // An empty field prices no charge, so its hint is 0 whatever the default.
  if (_service->placeholderText() != QLatin1String("0"))
    _service->setPlaceholderText(QStringLiteral("0"));
  for (QPushButton *button : {_fixed, _percentage}) {
    const bool selected = button == _fixed ? _state.discountType() == QLatin1String("fixed")
                                           : _state.discountType() == QLatin1String("percentage");
    if (button->isChecked() != selected || !buttonKind(button)) {
      button->setChecked(selected);
      setButtonKind(button, selected ? ButtonKind::primary : ButtonKind::outlined);
      repolish(button);
    }
  }

  const PosTotals totals = _state.currentTotals();
  const PosOrderEdit *edit = _state.edit();
  // An edited order uses its own service percentage; otherwise the percentage comes from the typed
  // text.
  const std::vector<PosTotalsRow> rows = posTotalsRows(
      _appState, totals,
      edit ? edit->serviceChargePercentage : posServicePercentage(_state.serviceChargeText()),
      _state.currentVatPercentage());
  _totals->setRows(rows);
  // Typing a discount or a service charge adds its row; the room for it is kept while it is
  // absent, so the fields above the totals stay under the cursor.
  int reserved = 0;
  // Only a new sale has these fields. Each of the discount and service rows that is missing adds
  // one reserved row.
  if (!edit)
    for (const char *key : {"pos-total-discount", "pos-total-service"})
      if (std::none_of(rows.begin(), rows.end(),
                       [key](const PosTotalsRow &row) { return row.key == QLatin1String(key); }))
        ++reserved;
  if (const auto *subtotal = _totals->findChild<QLabel *>(QStringLiteral("pos-total-subtotal"))) {
    // A row's height is the taller of the subtotal value and its label. With 20-pixel labels and
    // both rows missing, the room is 2 × (20 + 6) = 52.
    const int line =
        std::max(subtotal->sizeHint().height(),
                 _totals->findChild<QLabel *>(QStringLiteral("pos-total-subtotal-label"))
                     ->sizeHint()
                     .height());
    const int height = reserved * (line + 6);
    if (_totalsRoom->height() != height || _totalsRoom->minimumHeight() != height)
      _totalsRoom->setFixedHeight(height);
  }
  cart_parts::setTextIfChanged(_totalLabel, _appState.bilingual(PosText::total));
  cart_parts::setTextIfChanged(_total, posMoney(totals.total));
  if (_previewNote)
    cart_parts::setTextIfChanged(_previewNote, _appState.bilingual(PosText::aPreviewTheServer));

  _reprintRow->setVisible(_state.hasLastReceipt());
  cart_parts::setTextIfChanged(_reprint, _appState.bilingual(PosText::printLastReceipt));
  cart_parts::setTextIfChanged(_labels, _appState.bilingual(PosText::labels));

  const bool busy = _state.busy();
  // A discount or service charge the till cannot read whole holds the sale back, saying why.
  const bool refused = !edit && _state.typedFieldRefused();
  // A refused field replaces the submit label with the prompt to type a number.
  cart_parts::setTextIfChanged(_submit, refused ? _appState.bilingual(PosText::typeANumberLike)
                                                : submitLabel(_appState, _state));
  const bool online = _appState.isOnline();
  // Save when editing, upload when online, the offline pin when the sale waits in the outbox.
  const QString iconName = edit     ? QStringLiteral("save")
                           : online ? QStringLiteral("cloudUpload")
                                    : QStringLiteral("offlinePin");
  // While busy, the icon is cleared and its remembered name is reset, so the right icon is set
  // again once the state is idle.
  if (busy) {
    _submit->setIcon(QIcon());
    _submit->setProperty("posIcon", QString());
  } else if (_submit->property("posIcon").toString() != iconName) {
    _submit->setIcon(edit     ? posIcon(PosIcon::save, ColorRole::onPrimary)
                     : online ? kitIcon(KitIcon::cloudUpload, ColorRole::onPrimary)
                              : posIcon(PosIcon::offlinePin, ColorRole::onPrimary));
    _submit->setProperty("posIcon", iconName);
  }
  _spinner->setVisible(busy);
  // Submitting needs the state idle, no refused field and at least one cart line.
  _submit->setEnabled(!busy && !refused && !_state.cart().isEmpty());
}

} // namespace kordal::detail

#include "moc_pos_cart_panel.cpp"
