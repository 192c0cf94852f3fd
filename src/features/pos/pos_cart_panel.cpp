#include "features/pos/pos_cart_panel.h"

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

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

QFrame *divider(QWidget *parent) {
  auto *line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, themeColor(ColorRole::divider));
  line->setPalette(palette);
  return line;
}

QLabel *mutedLabel(double size, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  setKitFont(label, size);
  setInk(label, ColorRole::secondaryText);
  return label;
}

void setTextIfChanged(QLabel *label, const QString &text) {
  if (label->text() != text) label->setText(text);
}

void setTextIfChanged(QAbstractButton *button, const QString &text) {
  if (button->text() != text) button->setText(text);
}

// A picker of outside names (tables, waiters, customers) that cuts the shown entry with "…"
// when narrower, the whole entry in its tooltip; "shownText" holds the entry as drawn.
class CutPicker : public QComboBox {
public:
  explicit CutPicker(QWidget *parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentTextChanged, this, [this] { _fit(); });
  }
  // Its entries go after this part: no more fitting then.
  ~CutPicker() override { disconnect(this, &QComboBox::currentTextChanged, this, nullptr); }

protected:
  void paintEvent(QPaintEvent *) override {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = _shown(option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }
  void resizeEvent(QResizeEvent *event) override {
    QComboBox::resizeEvent(event);
    _fit();
  }
  void changeEvent(QEvent *event) override {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) _fit();
  }

private:
  QString _shown(const QStyleOptionComboBox &option) const {
    QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    int room = field.width() - 2;
    if (!option.currentIcon.isNull()) room -= option.iconSize.width() + 4;
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(0, room));
  }
  void _fit() {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString shown = _shown(option);
    setProperty("shownText", shown);
    // The owner's tooltip names the picker; a cut entry shows there whole.
    if (shown != currentText()) {
      if (!_cut) _ownTip = toolTip();
      _cut = true;
      setToolTip(currentText());
    } else if (_cut) {
      _cut = false;
      setToolTip(_ownTip);
    }
  }
  bool _cut = false;
  QString _ownTip;
};

// A row's id: a number, or a text parsed as an integer, else 0.
qint64 rowId(const Json &row) {
  const Json &id = jsonAt(row, "id");
  if (id.is_number()) return jsonInt(id);
  bool ok = false;
  const qint64 value = jsonText(id).trimmed().toLongLong(&ok);
  return ok ? value : 0;
}

// Refills a picker: the none entry, then the rows; the shown entry is the chosen id when a
// row has it, else none.
void fillPicker(QComboBox *box, const QString &none, const Json &rows,
                const std::function<QString(const Json &)> &label, const QString &keyPrefix) {
  const QSignalBlocker block(box);
  box->clear();
  box->addItem(none, QVariant());
  box->setItemData(0, QString(keyPrefix + QStringLiteral("-none")), Qt::UserRole + 1);
  if (!rows.is_array()) return;
  for (const Json &entry : rows) {
    const Json &row = jsonMapRef(entry);
    const qint64 id = rowId(row);
    box->addItem(label(row), QVariant::fromValue(id));
    box->setItemData(box->count() - 1, QString(keyPrefix + QLatin1Char('-') + QString::number(id)),
                     Qt::UserRole + 1);
  }
}

void showChosen(QComboBox *box, std::optional<qint64> id) {
  int index = 0;
  if (id) {
    for (int i = 1; i < box->count(); ++i) {
      if (box->itemData(i).toLongLong() == *id) {
        index = i;
        break;
      }
    }
  }
  if (box->currentIndex() != index) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
  }
}

std::optional<qint64> chosenId(QComboBox *box, int index) {
  const QVariant data = box->itemData(index);
  if (index <= 0 || !data.isValid()) return std::nullopt;
  return data.toLongLong();
}

void mirrorText(QLineEdit *field, const QString &text) {
  if (field->text() != text) field->setText(text);
}

} // namespace

// One cart line: title, unit price (and, when editing, the variation), minus, quantity, plus.
class CartLineRow : public QWidget {
public:
  CartLineRow(AppState &appState, QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(Spacing::xs, 6, Spacing::xs, 6);
    row->setSpacing(6);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Spacing::xxs);
    title = new QLabel(this);
    title->setTextFormat(Qt::PlainText);
    setKitFont(title, 14, 700);
    title->setMinimumWidth(40);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    price = mutedLabel(12, this);
    variation = new QComboBox(this);
    variation->setFrame(false);
    setTextRole(variation, TextRole::caption);
    variation->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    variation->hide();
    texts->addWidget(title);
    texts->addWidget(price);
    texts->addWidget(variation);
    row->addLayout(texts, 1);
    minus = new QToolButton(this);
    minus->setIcon(kitIcon(KitIcon::remove, ColorRole::onSurface));
    setButtonKind(minus, ButtonKind::icon);
    quantity = new QLabel(this);
    setKitFont(quantity, 14, 800);
    quantity->setAlignment(Qt::AlignCenter);
    quantity->setMinimumWidth(24);
    plus = new QToolButton(this);
    plus->setIcon(kitIcon(KitIcon::add, ColorRole::onSurface));
    setButtonKind(plus, ButtonKind::icon);
    row->addWidget(minus);
    row->addWidget(quantity);
    row->addWidget(plus);
    retext(appState);
  }
  void retext(const AppState &appState) {
    minus->setToolTip(appState.bilingual(PosText::decreaseQuantity));
    plus->setToolTip(appState.bilingual(PosText::increaseQuantity));
    const QString hint = appState.bilingual(PosText::sizeVariation);
    if (variation->placeholderText() != hint) variation->setPlaceholderText(hint);
  }
  void setKeyIndex(int index) {
    const QString base = QStringLiteral("pos-line-") + QString::number(index);
    if (objectName() == base) return;
    setObjectName(base);
    minus->setObjectName(base + QStringLiteral("-minus"));
    plus->setObjectName(base + QStringLiteral("-plus"));
    quantity->setObjectName(base + QStringLiteral("-quantity"));
    title->setObjectName(base + QStringLiteral("-title"));
    price->setObjectName(base + QStringLiteral("-price"));
    variation->setObjectName(base + QStringLiteral("-variation"));
  }
  // The item's variations as entries (label, id); the line's variation shown, else the hint.
  void showVariations(const std::vector<std::pair<QString, qint64>> &entries,
                      std::optional<qint64> chosen) {
    const QSignalBlocker block(variation);
    bool same = variation->count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < variation->count(); ++i)
      same = variation->itemText(i) == entries[i].first &&
             variation->itemData(i).toLongLong() == entries[i].second;
    if (!same) {
      variation->clear();
      for (const auto &[label, id] : entries) variation->addItem(label, QVariant::fromValue(id));
    }
    int index = -1;
    for (int i = 0; chosen && i < variation->count(); ++i)
      if (variation->itemData(i).toLongLong() == *chosen) index = i;
    if (variation->currentIndex() != index) variation->setCurrentIndex(index);
  }

  QLabel *title;
  QLabel *price;
  QComboBox *variation;
  QToolButton *minus;
  QLabel *quantity;
  QToolButton *plus;
  CartKey key;
};

Cart::Cart(PosScreenState &state, std::function<void()> onSubmit, QWidget *parent)
    : QWidget(parent), _state(state), _appState(state.appState()), _onSubmit(std::move(onSubmit)) {
  setObjectName(QStringLiteral("pos-cart"));
  _build();
  update();
}

Cart::~Cart() = default;

QString Cart::tableLabel(const AppState &appState, const Json &row) {
  const QString name = jsonText(jsonAt(row, "name")).trimmed();
  if (!name.isEmpty()) return name;
  const QString label =
      appState.bilingual(PosText::table) + QLatin1Char(' ') + jsonText(jsonAt(row, "tableNumber"));
  return label.trimmed();
}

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

QPushButton *Cart::_typeButton(const QString &value, const QString &label) {
  auto *button = new QPushButton(label, _discountRow);
  button->setObjectName(QStringLiteral("pos-discount-type-") + value);
  button->setCheckable(true);
  button->setFixedSize(44, 40);
  setKitFont(button, 16, 900);
  connect(button, &QPushButton::clicked, this, [this, value] { _state.setDiscountType(value); });
  return button;
}

void Cart::_build() {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(1, 0, 0, 0); // the left edge line
  column->setSpacing(0);

  // Header.
  auto *header = new QWidget(this);
  auto *headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(14, Spacing::md, 10, 10);
  headerRow->setSpacing(Spacing::sm);
  _title = new QLabel(header);
  _title->setObjectName(QStringLiteral("pos-cart-title"));
  _title->setTextFormat(Qt::PlainText);
  setKitFont(_title, 18, 900);
  _subtitle = mutedLabel(12, header);
  _subtitle->setObjectName(QStringLiteral("pos-cart-subtitle"));
  _subtitle->setWordWrap(true);
  _subtitle->setVisible(_state.editing());
  auto *titles = new QVBoxLayout;
  titles->setSpacing(Spacing::xxs);
  titles->addWidget(_title);
  titles->addWidget(_subtitle);
  _count = mutedLabel(13, header);
  _count->setObjectName(QStringLiteral("pos-cart-count"));
  _newOrder = new QPushButton(header);
  _newOrder->setObjectName(QStringLiteral("pos-new-order"));
  _newOrder->setIcon(kitIcon(KitIcon::add, ColorRole::onPrimary));
  setButtonKind(_newOrder, ButtonKind::primary);
  _detach = new QToolButton(header);
  _detach->setObjectName(QStringLiteral("pos-bill-detach"));
  _detach->setIcon(posIcon(PosIcon::linkOff, ColorRole::onSurface));
  setButtonKind(_detach, ButtonKind::icon);
  connect(_newOrder, &QPushButton::clicked, this, [this] {
    fireAndForget(_state._newOrderFromBill(), QStringLiteral("POS new order from bill"));
  });
  connect(_detach, &QToolButton::clicked, this, [this] { _state._detachBill(); });
  headerRow->addLayout(titles, 1);
  headerRow->addWidget(_count);
  headerRow->addWidget(_newOrder);
  headerRow->addWidget(_detach);
  column->addWidget(header);
  column->addWidget(divider(this));

  // Order controls, placed in the fixed area or the scrolling list by _placeControls.
  _controls = new QWidget(this);
  auto *controls = new QVBoxLayout(_controls);
  controls->setContentsMargins(0, 0, 0, 0);
  controls->setSpacing(0);
  auto *types = new QWidget(_controls);
  types->setObjectName(QStringLiteral("pos-type-picker"));
  auto *typeRow = new QHBoxLayout(types);
  typeRow->setContentsMargins(Spacing::xs, Spacing::xs, Spacing::xs, Spacing::xs);
  typeRow->setSpacing(Spacing::xs);
  const std::pair<const char *, PosIcon> typeList[] = {{"dine-in", PosIcon::restaurant},
                                                       {"takeaway", PosIcon::shoppingBag},
                                                       {"delivery", PosIcon::bicycle}};
  for (const auto &[value, icon] : typeList) {
    auto *segment = new QPushButton(types);
    const QString type = QString::fromLatin1(value);
    segment->setObjectName(QStringLiteral("pos-type-") + type);
    segment->setCheckable(true);
    segment->setIcon(posIcon(icon, ColorRole::secondaryText));
    segment->setIconSize(QSize(18, 18));
    setKitFont(segment, 11, 700);
    segment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(segment, &QPushButton::clicked, this, [this, type] { _state._setOrderType(type); });
    typeRow->addWidget(segment, 1);
    _types.emplace_back(type, segment);
  }
  controls->addWidget(types);
  controls->addSpacing(10);

  _dineIn = new QWidget(_controls);
  auto *dineIn = new QVBoxLayout(_dineIn);
  dineIn->setContentsMargins(0, 0, 0, Spacing::sm);
  dineIn->setSpacing(6);
  _tableEmpty = mutedLabel(13, _dineIn);
  _tableEmpty->setObjectName(QStringLiteral("pos-table-empty"));
  dineIn->addWidget(_tableEmpty);
  auto *dineRow = new QHBoxLayout;
  dineRow->setSpacing(Spacing::sm);
  _table = new CutPicker(_dineIn);
  _table->setObjectName(QStringLiteral("pos-table"));
  _table->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  _waiter = new CutPicker(_dineIn);
  _waiter->setObjectName(QStringLiteral("pos-waiter"));
  _waiter->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  _guests = new PosGuestCountField(_appState, false, _dineIn);
  _guests->setObjectName(QStringLiteral("pos-guests"));
  dineRow->addWidget(_table, 1, Qt::AlignBottom);
  dineRow->addWidget(_waiter, 1, Qt::AlignBottom);
  dineRow->addWidget(_guests, 0, Qt::AlignBottom);
  dineIn->addLayout(dineRow);
  controls->addWidget(_dineIn);
  connect(_table, &QComboBox::currentIndexChanged, this,
          [this](int index) { _state.setTable(chosenId(_table, index)); });
  connect(_waiter, &QComboBox::currentIndexChanged, this,
          [this](int index) { _state.setWaiter(chosenId(_waiter, index)); });
  connect(_guests, &PosGuestCountField::textChanged, this, [this](const QString &text) {
    if (!_updating && text != _state.guestCountText()) _state.setGuestCountText(text);
  });
  connect(&_state, &PosScreenState::guestFocusRequested, this, [this] {
    if (_guests->isVisible()) _guests->edit()->setFocus(Qt::OtherFocusReason);
  });

  _marketplace = new QWidget(_controls);
  _marketplace->setObjectName(QStringLiteral("pos-marketplace"));
  auto *market = new QVBoxLayout(_marketplace);
  market->setContentsMargins(0, 0, 0, Spacing::sm);
  market->setSpacing(6);
  _marketplaceCaption = mutedLabel(11, _marketplace);
  market->addWidget(_marketplaceCaption);
  auto *tiles = new QWidget(_marketplace);
  _marketplaceFlow = new FlowLayout(tiles, 6, 6);
  _marketplaceFlow->setContentsMargins(0, 0, 0, 0);
  _direct = new QPushButton(tiles);
  _direct->setObjectName(QStringLiteral("pos-marketplace-direct"));
  _direct->setCheckable(true);
  setKitFont(_direct, 13, 600);
  connect(_direct, &QPushButton::clicked, this, [this] { _state.setMarketplace(std::nullopt); });
  _marketplaceFlow->addWidget(_direct);
  market->addWidget(tiles);
  _orderIdBlock = new QWidget(_marketplace);
  auto *orderId = new QVBoxLayout(_orderIdBlock);
  orderId->setContentsMargins(0, Spacing::xxs, 0, 0);
  orderId->setSpacing(Spacing::xs);
  _orderIdLabel = mutedLabel(12, _orderIdBlock);
  _orderId = new QLineEdit(_orderIdBlock);
  _orderId->setObjectName(QStringLiteral("pos-marketplace-order-id"));
  _orderId->setMaxLength(191);
  _orderId->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  _orderIdNote = mutedLabel(11, _orderIdBlock);
  _orderIdNote->setWordWrap(true);
  orderId->addWidget(_orderIdLabel);
  orderId->addWidget(_orderId);
  orderId->addWidget(_orderIdNote);
  market->addWidget(_orderIdBlock);
  controls->addWidget(_marketplace);
  connect(_orderId, &QLineEdit::textEdited, this,
          [this](const QString &text) { _state.setMarketplaceOrderIdText(text); });

  _customer = new CutPicker(_controls);
  _customer->setObjectName(QStringLiteral("pos-customer"));
  _customer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  controls->addWidget(_customer);
  controls->addSpacing(Spacing::sm);
  connect(_customer, &QComboBox::currentIndexChanged, this,
          [this](int index) { _state.setCustomer(chosenId(_customer, index)); });
  keepPopupInWindow(_customer);
  keepPopupInWindow(_table);

  // Fixed area of a tall panel.
  _fixedArea = new QWidget(this);
  _fixedLayout = new QVBoxLayout(_fixedArea);
  _fixedLayout->setContentsMargins(Spacing::md, 10, Spacing::md, Spacing::xxs);
  column->addWidget(_fixedArea);
  _fixedDivider = divider(this);
  column->addWidget(_fixedDivider);

  // Scrolling list.
  _scroll = new QScrollArea(this);
  _scroll->setObjectName(QStringLiteral("pos-cart-list"));
  _scroll->setFrameShape(QFrame::NoFrame);
  _scroll->setWidgetResizable(true);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  content->setAutoFillBackground(false);
  _scrollLayout = new QVBoxLayout(content);
  _scrollLayout->setContentsMargins(Spacing::sm, Spacing::xs, Spacing::sm, Spacing::sm);
  _scrollLayout->setSpacing(0);
  _controlsSlot = new QWidget(content);
  _controlsSlotLayout = new QVBoxLayout(_controlsSlot);
  _controlsSlotLayout->setContentsMargins(Spacing::xs, 6, Spacing::xs, 0);
  _controlsSlotLayout->setSpacing(0);
  _scrollLayout->addWidget(_controlsSlot);
  _linesBox = new QWidget(content);
  _linesLayout = new QVBoxLayout(_linesBox);
  _linesLayout->setContentsMargins(0, 0, 0, 0);
  _linesLayout->setSpacing(0);
  _scrollLayout->addWidget(_linesBox);
  _empty = mutedLabel(14, content);
  _empty->setObjectName(QStringLiteral("pos-cart-empty"));
  _empty->setAlignment(Qt::AlignCenter);
  _empty->setWordWrap(true);
  _empty->setContentsMargins(20, 20, 20, 20);
  _scrollLayout->addWidget(_empty);
  _scrollLayout->addStretch(1);
  _scroll->setWidget(content);
  _scroll->viewport()->setAutoFillBackground(false);
  column->addWidget(_scroll, 1);
  column->addWidget(divider(this));

  // Bottom block.
  auto *bottom = new QWidget(this);
  auto *bottomColumn = new QVBoxLayout(bottom);
  bottomColumn->setContentsMargins(14, 10, 14, Spacing::md);
  bottomColumn->setSpacing(0);
  _discountRow = new QWidget(bottom);
  auto *discountRow = new QHBoxLayout(_discountRow);
  discountRow->setContentsMargins(0, 0, 0, 10);
  discountRow->setSpacing(0);
  auto *discountColumn = new QVBoxLayout;
  discountColumn->setSpacing(Spacing::xs);
  _discountLabel = mutedLabel(12, _discountRow);
  _discount = new QLineEdit(_discountRow);
  _discount->setObjectName(QStringLiteral("pos-discount"));
  _discount->setPlaceholderText(QStringLiteral("0"));
  _discount->setValidator(new PosInputRulesValidator(posDecimalFormatters(), _discount));
  _discount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  _discount->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  discountColumn->addWidget(_discountLabel);
  discountColumn->addWidget(_discount);
  discountRow->addLayout(discountColumn, 3);
  _fixed = _typeButton(QStringLiteral("fixed"), QStringLiteral("৳"));
  _percentage = _typeButton(QStringLiteral("percentage"), QStringLiteral("%"));
  discountRow->addSpacing(6);
  discountRow->addWidget(_fixed, 0, Qt::AlignBottom);
  discountRow->addSpacing(6);
  discountRow->addWidget(_percentage, 0, Qt::AlignBottom);
  discountRow->addSpacing(Spacing::sm);
  auto *serviceColumn = new QVBoxLayout;
  serviceColumn->setSpacing(Spacing::xs);
  _serviceLabel = mutedLabel(12, _discountRow);
  _service = new QLineEdit(_discountRow);
  _service->setObjectName(QStringLiteral("pos-service-charge"));
  _service->setValidator(new PosInputRulesValidator(posDecimalFormatters(), _service));
  _service->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  _service->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  serviceColumn->addWidget(_serviceLabel);
  serviceColumn->addWidget(_service);
  discountRow->addLayout(serviceColumn, 2);
  bottomColumn->addWidget(_discountRow);
  _discountRow->setVisible(!_state.editing());
  connect(_discount, &QLineEdit::textEdited, this,
          [this](const QString &text) { _state.setDiscountText(text); });
  connect(_service, &QLineEdit::textEdited, this,
          [this](const QString &text) { _state.setServiceChargeText(text); });

  _totals = new PosTotalsView(bottom);
  _totals->setObjectName(QStringLiteral("pos-totals"));
  bottomColumn->addWidget(_totals);
  _totalsRoom = new QWidget(bottom);
  _totalsRoom->setObjectName(QStringLiteral("pos-totals-room"));
  _totalsRoom->setFixedHeight(0);
  bottomColumn->addWidget(_totalsRoom);
  bottomColumn->addSpacing(6);
  bottomColumn->addWidget(divider(bottom));
  bottomColumn->addSpacing(6);
  auto *totalRow = new QHBoxLayout;
  _totalLabel = new QLabel(bottom);
  setKitFont(_totalLabel, 15, 700);
  _total = new QLabel(bottom);
  _total->setObjectName(QStringLiteral("pos-total"));
  setKitFont(_total, 20, 900);
  totalRow->addWidget(_totalLabel, 1);
  totalRow->addWidget(_total);
  bottomColumn->addLayout(totalRow);
  if (_state.editing()) {
    bottomColumn->addSpacing(6);
    _previewNote = mutedLabel(11, bottom);
    _previewNote->setObjectName(QStringLiteral("pos-edit-preview-note"));
    _previewNote->setWordWrap(true);
    bottomColumn->addWidget(_previewNote);
  }
  bottomColumn->addSpacing(10);

  _reprintRow = new QWidget(bottom);
  auto *reprintRow = new QHBoxLayout(_reprintRow);
  reprintRow->setContentsMargins(0, 0, 0, Spacing::sm);
  reprintRow->setSpacing(Spacing::sm);
  _reprint = new QPushButton(_reprintRow);
  _reprint->setObjectName(QStringLiteral("pos-reprint"));
  _reprint->setIcon(kitIcon(KitIcon::receipt, ColorRole::onSurface));
  _labels = new QPushButton(_reprintRow);
  _labels->setObjectName(QStringLiteral("pos-reprint-labels"));
  _labels->setIcon(kitIcon(KitIcon::label, ColorRole::onSurface));
  reprintRow->addWidget(_reprint, 1);
  reprintRow->addWidget(_labels);
  bottomColumn->addWidget(_reprintRow);
  connect(_reprint, &QPushButton::clicked, this,
          [this] { fireAndForget(_state._reprint(), QStringLiteral("pos reprint")); });
  connect(_labels, &QPushButton::clicked, this,
          [this] { fireAndForget(_state._reprintLabels(), QStringLiteral("pos labels")); });

  _submit = new QPushButton(bottom);
  _submit->setObjectName(QStringLiteral("pos-submit"));
  setButtonKind(_submit, ButtonKind::primary);
  _spinner = new Spinner(17, 2, _submit);
  _spinner->hide();
  bottomColumn->addWidget(_submit);
  connect(_submit, &QPushButton::clicked, this, [this] {
    if (_onSubmit && !_state.busy() && !_state.cart().isEmpty()) _onSubmit();
  });

  column->addWidget(bottom);
  _placeControls();
}

void Cart::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const bool tall = height() >= scaledSize(this, 640);
  if (tall != _tall) {
    _tall = tall;
    _placeControls();
  }
  _spinner->move(16, (_submit->height() - 17) / 2);
}

void Cart::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), themeColor(ColorRole::surface));
  p.fillRect(QRect(0, 0, 1, height()), themeColor(ColorRole::divider));
}

void Cart::_placeControls() {
  // An edited order keeps its type, table and customer: no order controls.
  if (_state.editing()) {
    _controls->hide();
    _fixedArea->hide();
    _fixedDivider->hide();
    _controlsSlot->hide();
    return;
  }
  // A tall panel keeps the order controls fixed above the list; a short one scrolls them.
  if (_tall) {
    _controlsSlotLayout->removeWidget(_controls);
    _fixedLayout->addWidget(_controls);
  } else {
    _fixedLayout->removeWidget(_controls);
    _controlsSlotLayout->addWidget(_controls);
  }
  _fixedArea->setVisible(_tall);
  _fixedDivider->setVisible(_tall);
  _controlsSlot->setVisible(!_tall);
  _guests->setCompact(_tall);
  _guests->setFixedWidth(static_cast<int>(scaledSize(this, _tall ? 96 : 120)));
  _controls->show();
}

const Json *Cart::_menuItem(qint64 id) {
  const PosJsonPtr &items = _state.menuItems();
  if (items.get() != _menuIndexOf) {
    _menuIndex.clear();
    _menuIndexOf = items.get();
    if (items && items->is_array()) {
      for (const Json &item : *items) _menuIndex.emplace(displayId(item), &item);
    }
  }
  auto it = _menuIndex.find(id);
  return it == _menuIndex.end() ? nullptr : it->second;
}

void Cart::update() {
  _updating = true;
  _updateHeader();
  if (!_state.editing()) _updateControls();
  _updateLines();
  _updateBottom();
  _updating = false;
}

void Cart::_updateHeader() {
  const std::optional<PosBill> &bill = _state.bill();
  if (const PosOrderEdit *edit = _state.edit()) {
    setTextIfChanged(_title, _appState.bilingual(PosText::order) + u(" #") + edit->orderNumber);
    setTextIfChanged(_subtitle, edit->customerName + u(" · ") + edit->typeLabel + u(" · ") +
                                    edit->paymentLabel);
  } else {
    setTextIfChanged(_title, bill ? _appState.bilingual(PosText::bill) + u(" #") + bill->number
                                  : _appState.bilingual(PosText::currentOrder));
  }
  setTextIfChanged(_count, countWithNoun(_state.cartItemCount(), _appState.bilingual(PosText::item),
                                         _appState.bilingual(PosText::items)));
  _newOrder->setVisible(bill.has_value());
  _detach->setVisible(bill.has_value());
  setTextIfChanged(_newOrder, _appState.bilingual(PosText::newOrder));
  _detach->setToolTip(_appState.bilingual(PosText::stopUpdatingThisBill));
  _newOrder->setEnabled(!_state.busy());
  _detach->setEnabled(!_state.busy());
}

void Cart::_updateControls() {
  const QString &type = _state.orderType();
  const BilingualText *const labels[] = {&PosText::dineIn, &PosText::takeaway, &PosText::delivery};
  const QString shownType = (type == QLatin1String("dine-in") || type == QLatin1String("delivery"))
                                ? type
                                : QStringLiteral("takeaway");
  for (std::size_t i = 0; i < _types.size(); ++i) {
    QPushButton *segment = _types[i].second;
    setTextIfChanged(segment, _appState.bilingual(*labels[i]));
    const bool selected = _types[i].first == shownType;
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
  if (_tablesFrom != menuFrom) {
    _tablesFrom = menuFrom;
    fillPicker(
        _table, _appState.bilingual(PosText::noTable), tables,
        [this](const Json &row) { return tableLabel(_appState, row); },
        QStringLiteral("pos-table"));
    fillPicker(
        _waiter, _appState.bilingual(PosText::unassigned), _state.waiters(),
        [](const Json &row) { return jsonText(jsonAt(row, "name")); },
        QStringLiteral("pos-waiter"));
    _table->setToolTip(_appState.bilingual(PosText::table));
    _waiter->setToolTip(_appState.bilingual(PosText::waiter));
  }
  setTextIfChanged(_tableEmpty, _appState.bilingual(PosText::noTable));
  _tableEmpty->setVisible(!hasTables);
  _table->setVisible(hasTables);
  showChosen(_table, _state.tableId());
  showChosen(_waiter, _state.waiterId());
  _guests->setVisible(!_state.bill().has_value());
  _guests->setRequired(_state.requiresGuestCount());
  _guests->retext();
  _guests->setText(_state.guestCountText());

  _updateMarketplaces();

  // Customers, for every order type.
  const PosJsonPtr &customers = _state.customers();
  const bool hasCustomers = customers && customers->is_array() && !customers->empty();
  const std::pair<const void *, QString> customersFrom{customers.get(), _appState.locale()};
  if (_customersFrom != customersFrom) {
    _customersFrom = customersFrom;
    fillPicker(
        _customer, _appState.bilingual(PosText::walkInCustomer), customers ? *customers : Json(),
        [](const Json &row) {
          const QString name = jsonText(jsonAt(row, "name"));
          return name.trimmed().isEmpty() ? jsonText(jsonAt(row, "phoneNumber")) : name;
        },
        QStringLiteral("pos-customer"));
    _customer->setToolTip(_appState.bilingual(PosText::customer));
  }
  _customer->setVisible(hasCustomers);
  showChosen(_customer, _state.customerId());
}

void Cart::_updateMarketplaces() {
  const PosJsonPtr &rows = _state.marketplaces();
  const bool has = rows && rows->is_array() && !rows->empty();
  _marketplace->setVisible(_state.orderType() == QLatin1String("delivery") && has);
  const std::pair<const void *, QString> from{rows.get(), _appState.locale()};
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
        const qint64 id = rowId(row);
        auto *tile =
            new QPushButton(buttonText(jsonText(jsonAt(row, "name"))), _direct->parentWidget());
        tile->setObjectName(QStringLiteral("pos-marketplace-") + QString::number(id));
        tile->setCheckable(true);
        setKitFont(tile, 13, 600);
        connect(tile, &QPushButton::clicked, this, [this, id] { _state.setMarketplace(id); });
        _marketplaceFlow->addWidget(tile);
        _marketplaceTiles.emplace_back(id, tile);
      }
    }
    setTextIfChanged(_marketplaceCaption, _appState.bilingual(PosText::marketplace));
    setTextIfChanged(_direct, _appState.bilingual(PosText::direct));
    setTextIfChanged(_orderIdLabel, _appState.bilingual(PosText::marketplaceOrderIdOptional));
    _orderId->setPlaceholderText(_appState.bilingual(PosText::marketplaceOrderIdHint));
    setTextIfChanged(_orderIdNote, _appState.bilingual(PosText::marketplaceOrdersStartUnpaid));
  }
  const std::optional<qint64> chosen = _state.marketplaceId();
  auto style = [](QPushButton *tile, bool selected) {
    if (tile->isChecked() == selected && buttonKind(tile)) return;
    tile->setChecked(selected);
    tile->setIcon(selected ? kitIcon(KitIcon::check, ColorRole::onPrimary) : QIcon());
    setButtonKind(tile, selected ? ButtonKind::primary : ButtonKind::outlined);
    setKitFont(tile, 13, selected ? 800 : 600);
    repolish(tile);
  };
  style(_direct, !chosen.has_value());
  for (auto &[id, tile] : _marketplaceTiles) style(tile, chosen == id);
  _orderIdBlock->setVisible(chosen.has_value());
  mirrorText(_orderId, _state.marketplaceOrderIdText());
}

void Cart::_updateLines() {
  const auto &lines = _state.cart().lines();
  while (_lines.size() < lines.size()) {
    auto *row = new CartLineRow(_appState, _linesBox);
    row->setKeyIndex(static_cast<int>(_lines.size()));
    connect(row->minus, &QToolButton::clicked, this,
            [this, row] { _state._setQty(row->key, _state.cart().quantityOf(row->key) - 1); });
    connect(row->plus, &QToolButton::clicked, this,
            [this, row] { _state._setQty(row->key, _state.cart().quantityOf(row->key) + 1); });
    connect(row->variation, &QComboBox::activated, this, [this, row](int index) {
      const QVariant id = row->variation->itemData(index);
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
    const Json empty = Json::object();
    QString name = item ? jsonText(jsonAt(*item, "name")) : QString();
    const PosOrderEdit *edit = _state.edit();
    if (name.isEmpty() && edit) {
      // A dish that left the menu keeps the name the order was fetched with.
      if (const Json *fetched = fetchedLine(edit->lines, line.key))
        name = jsonText(jsonAt(*fetched, "name"));
    }
    setTextIfChanged(row->title, name);
    const Json &variations = item ? jsonAt(*item, "variations") : empty;
    const bool pickVariation = edit && variations.is_array() && variations.size() >= 2;
    if (pickVariation) {
      std::vector<std::pair<QString, qint64>> entries;
      for (const Json &entry : variations) {
        const Json &variation = jsonMapRef(entry);
        entries.emplace_back(
            jsonText(jsonAt(variation, "name")) + u(" · ") +
                posMoney(looseDouble(jsonFirst(variation, {"finalPrice", "price"}))),
            displayId(variation));
      }
      row->showVariations(entries, line.key.variationId);
    }
    row->variation->setVisible(pickVariation);
    setTextIfChanged(row->price, posMoney(cartUnitPrice(item ? *item : empty, line.key.variationId,
                                                        line.key.addonKey)));
    setTextIfChanged(row->quantity, QString::number(line.quantity));
    row->retext(_appState);
  }
  _empty->setVisible(lines.empty());
  setTextIfChanged(_empty, _state.editing() ? _appState.bilingual(PosText::noItemsAddAtLeastOne)
                                            : _appState.bilingual(PosText::tapAMenuItem));
}

void Cart::_updateBottom() {
  setTextIfChanged(_discountLabel, _appState.bilingual(PosText::discount));
  setTextIfChanged(_serviceLabel, _appState.bilingual(PosText::servicePercent));
  mirrorText(_discount, _state.discountText());
  mirrorText(_service, _state.serviceChargeText());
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
  const std::vector<PosTotalsRow> rows = posTotalsRows(
      _appState, totals,
      edit ? edit->serviceChargePercentage : posServicePercentage(_state.serviceChargeText()),
      _state.currentVatPercentage());
  _totals->setRows(rows);
  // Typing a discount or a service charge adds its row; the room for it is kept while it is
  // absent, so the fields above the totals stay under the cursor.
  int reserved = 0;
  if (!edit)
    for (const char *key : {"pos-total-discount", "pos-total-service"})
      if (std::none_of(rows.begin(), rows.end(),
                       [key](const PosTotalsRow &row) { return row.key == QLatin1String(key); }))
        ++reserved;
  if (const auto *subtotal = _totals->findChild<QLabel *>(QStringLiteral("pos-total-subtotal"))) {
    const int line =
        std::max(subtotal->sizeHint().height(),
                 _totals->findChild<QLabel *>(QStringLiteral("pos-total-subtotal-label"))
                     ->sizeHint()
                     .height());
    const int height = reserved * (line + 6);
    if (_totalsRoom->height() != height || _totalsRoom->minimumHeight() != height)
      _totalsRoom->setFixedHeight(height);
  }
  setTextIfChanged(_totalLabel, _appState.bilingual(PosText::total));
  setTextIfChanged(_total, posMoney(totals.total));
  if (_previewNote) setTextIfChanged(_previewNote, _appState.bilingual(PosText::aPreviewTheServer));

  _reprintRow->setVisible(_state.hasLastReceipt());
  setTextIfChanged(_reprint, _appState.bilingual(PosText::printLastReceipt));
  setTextIfChanged(_labels, _appState.bilingual(PosText::labels));

  const bool busy = _state.busy();
  setTextIfChanged(_submit, submitLabel(_appState, _state));
  const bool online = _appState.isOnline();
  // Save when editing, upload when online, the offline pin when the sale waits in the outbox.
  const QString iconName = edit     ? QStringLiteral("save")
                           : online ? QStringLiteral("cloudUpload")
                                    : QStringLiteral("offlinePin");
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
  _submit->setEnabled(!busy && !_state.cart().isEmpty());
}

} // namespace kordal::detail
