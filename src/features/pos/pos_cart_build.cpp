// The cart panel's widgets, made once: the header, the order fields, the scrolling list of
// lines and the bottom block with the discount, the totals and the submit button.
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

// Builds the panel top to bottom: header, order controls, fixed area, scrolling list, then the
// bottom block. Widgets are created once and later shown, hidden or refilled. The final
// _placeControls needs every container to exist already.
void Cart::_build() {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(1, 0, 0, 0); // the left edge line
  column->setSpacing(0);

  // Header.
  auto *header = new QWidget(this);
  // The title row has a text column that takes the spare width, the line count, the new-order
  // button and the detach button.
  auto *headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(14, Spacing::md, 10, 10);
  headerRow->setSpacing(Spacing::sm);
  _title = new QLabel(header);
  _title->setObjectName(QStringLiteral("pos-cart-title"));
  _title->setTextFormat(Qt::PlainText);
  setKitFont(_title, 18, 900);
  _subtitle = cart_parts::mutedLabel(12, header);
  _subtitle->setObjectName(QStringLiteral("pos-cart-subtitle"));
  _subtitle->setWordWrap(true);
  // The subtitle is shown only while an existing order is being edited.
  _subtitle->setVisible(_state.editing());
  auto *titles = new QVBoxLayout;
  titles->setSpacing(Spacing::xxs);
  titles->addWidget(_title);
  titles->addWidget(_subtitle);
  _count = cart_parts::mutedLabel(13, header);
  _count->setObjectName(QStringLiteral("pos-cart-count"));
  _newOrder = new QPushButton(header);
  _newOrder->setObjectName(QStringLiteral("pos-new-order"));
  _newOrder->setIcon(kitIcon(KitIcon::add, ColorRole::onPrimary));
  setButtonKind(_newOrder, ButtonKind::primary);
  _detach = new QToolButton(header);
  _detach->setObjectName(QStringLiteral("pos-bill-detach"));
  _detach->setIcon(posIcon(PosIcon::linkOff, ColorRole::onSurface));
  setButtonKind(_detach, ButtonKind::icon);
  // Starting a new order may open a confirmation dialog, so it runs as a task that is not awaited.
  connect(_newOrder, &QPushButton::clicked, this, [this] {
    fireAndForget(_state._newOrderFromBill(), QStringLiteral("POS new order from bill"));
  });
  // Detaching unlinks the bill but keeps the cart's lines.
  connect(_detach, &QToolButton::clicked, this, [this] { _state._detachBill(); });
  headerRow->addLayout(titles, 1);
  headerRow->addWidget(_count);
  headerRow->addWidget(_newOrder);
  headerRow->addWidget(_detach);
  column->addWidget(header);
  column->addWidget(cart_parts::divider(this));

  // Order controls, placed in the fixed area or the scrolling list by _placeControls.
  _controls = new QWidget(this);
  // _controls is not added to any layout here. _placeControls puts it either in the fixed area or
  // in the scrolling list's slot.
  auto *controls = new QVBoxLayout(_controls);
  controls->setContentsMargins(0, 0, 0, 0);
  controls->setSpacing(0);
  auto *types = new QWidget(_controls);
  types->setObjectName(QStringLiteral("pos-type-picker"));
  auto *typeRow = new QHBoxLayout(types);
  typeRow->setContentsMargins(Spacing::xs, Spacing::xs, Spacing::xs, Spacing::xs);
  typeRow->setSpacing(Spacing::xs);
  // There are three order types. Each value is both the segment's object-name suffix and the text
  // passed to _setOrderType.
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
    // The Ignored horizontal policy with stretch 1 splits the row into equal thirds whatever the
    // label lengths.
    segment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(segment, &QPushButton::clicked, this, [this, type] { _state._setOrderType(type); });
    typeRow->addWidget(segment, 1);
    // Each segment is kept with its type, so the checked one can be set from the state later.
    _types.emplace_back(type, segment);
  }
  controls->addWidget(types);
  controls->addSpacing(10);

  _dineIn = new QWidget(_controls);
  auto *dineIn = new QVBoxLayout(_dineIn);
  dineIn->setContentsMargins(0, 0, 0, Spacing::sm);
  dineIn->setSpacing(6);
  _tableEmpty = cart_parts::mutedLabel(13, _dineIn);
  _tableEmpty->setObjectName(QStringLiteral("pos-table-empty"));
  dineIn->addWidget(_tableEmpty);
  auto *dineRow = new QHBoxLayout;
  dineRow->setSpacing(Spacing::sm);
  _table = new cart_parts::CutPicker(_dineIn);
  _table->setObjectName(QStringLiteral("pos-table"));
  _table->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  _waiter = new cart_parts::CutPicker(_dineIn);
  _waiter->setObjectName(QStringLiteral("pos-waiter"));
  _waiter->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  _guests = new PosGuestCountField(_appState, false, _dineIn);
  _guests->setObjectName(QStringLiteral("pos-guests"));
  dineRow->addWidget(_table, 1, Qt::AlignBottom);
  dineRow->addWidget(_waiter, 1, Qt::AlignBottom);
  dineRow->addWidget(_guests, 0, Qt::AlignBottom);
  dineIn->addLayout(dineRow);
  controls->addWidget(_dineIn);
  // chosenId turns the picked index into an id; the table and waiter pickers feed the state
  // directly.
  connect(_table, &QComboBox::currentIndexChanged, this,
          [this](int index) { _state.setTable(cart_parts::chosenId(_table, index)); });
  connect(_waiter, &QComboBox::currentIndexChanged, this,
          [this](int index) { _state.setWaiter(cart_parts::chosenId(_waiter, index)); });
  connect(_guests, &PosGuestCountField::textChanged, this, [this](const QString &text) {
    // Text set by the panel itself during _updating, or text equal to the state's, is not written
    // back. This prevents a loop between the field and the state.
    if (!_updating && text != _state.guestCountText()) _state.setGuestCountText(text);
  });
  connect(&_state, &PosScreenState::guestFocusRequested, this, [this] {
    // On a short panel with the fields closed, and not editing, the fields are opened first so the
    // guest field can become visible.
    if (!_tall && !_fieldsOpen && !_state.editing()) {
      _fieldsOpen = true;
      _placeControls();
      _updateFieldsToggle();
    }
    // Focus moves only if the field is actually visible after that.
    if (_guests->isVisibleTo(this)) _guests->edit()->setFocus(Qt::OtherFocusReason);
  });

  _marketplace = new QWidget(_controls);
  _marketplace->setObjectName(QStringLiteral("pos-marketplace"));
  auto *market = new QVBoxLayout(_marketplace);
  market->setContentsMargins(0, 0, 0, Spacing::sm);
  market->setSpacing(6);
  _marketplaceCaption = cart_parts::mutedLabel(11, _marketplace);
  market->addWidget(_marketplaceCaption);
  auto *tiles = new QWidget(_marketplace);
  // A wrapping flow of tiles with 6 px gaps. The "direct" tile is first and clears the marketplace
  // choice.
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
  _orderIdLabel = cart_parts::mutedLabel(12, _orderIdBlock);
  _orderId = new QLineEdit(_orderIdBlock);
  _orderId->setObjectName(QStringLiteral("pos-marketplace-order-id"));
  // The marketplace order id is limited to 191 characters, with predictive text and auto-capitals
  // off.
  _orderId->setMaxLength(191);
  _orderId->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  _orderIdNote = cart_parts::mutedLabel(11, _orderIdBlock);
  _orderIdNote->setWordWrap(true);
  orderId->addWidget(_orderIdLabel);
  orderId->addWidget(_orderId);
  orderId->addWidget(_orderIdNote);
  market->addWidget(_orderIdBlock);
  controls->addWidget(_marketplace);
  // textEdited fires only for user edits, so text the panel sets itself is not echoed back to the
  // state.
  connect(_orderId, &QLineEdit::textEdited, this,
          [this](const QString &text) { _state.setMarketplaceOrderIdText(text); });

  _customer = new cart_parts::CutPicker(_controls);
  _customer->setObjectName(QStringLiteral("pos-customer"));
  _customer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  controls->addWidget(_customer);
  controls->addSpacing(Spacing::sm);
  connect(_customer, &QComboBox::currentIndexChanged, this,
          [this](int index) { _state.setCustomer(cart_parts::chosenId(_customer, index)); });
  // Only the customer and table pickers get keepPopupInWindow; the waiter picker does not.
  keepPopupInWindow(_customer);
  keepPopupInWindow(_table);

  // Fixed area of a tall panel.
  _fixedArea = new QWidget(this);
  // The fixed area holds the toggle, and on a tall panel also the order controls. The divider
  // below it is separate, so both can be hidden together.
  _fixedLayout = new QVBoxLayout(_fixedArea);
  _fixedLayout->setContentsMargins(Spacing::md, 10, Spacing::md, Spacing::xxs);
  _fieldsToggle = new QPushButton(_fixedArea);
  _fieldsToggle->setObjectName(QStringLiteral("pos-order-fields"));
  setButtonKind(_fieldsToggle, ButtonKind::text);
  _fieldsToggle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  _fixedLayout->addWidget(_fieldsToggle);
  // The toggle flips whether the order fields are open, moves the controls and updates its own
  // label.
  connect(_fieldsToggle, &QPushButton::clicked, this, [this] {
    _fieldsOpen = !_fieldsOpen;
    _placeControls();
    _updateFieldsToggle();
  });
  column->addWidget(_fixedArea);
  _fixedDivider = cart_parts::divider(this);
  column->addWidget(_fixedDivider);

  // Scrolling list.
  _scroll = new QScrollArea(this);
  _scroll->setObjectName(QStringLiteral("pos-cart-list"));
  _scroll->setFrameShape(QFrame::NoFrame);
  // The content follows the viewport's width, and horizontal scrolling is off, so long lines wrap
  // or shrink instead of scrolling sideways.
  _scroll->setWidgetResizable(true);
  _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  content->setAutoFillBackground(false);
  _scrollLayout = new QVBoxLayout(content);
  _scrollLayout->setContentsMargins(Spacing::sm, Spacing::xs, Spacing::sm, Spacing::sm);
  _scrollLayout->setSpacing(0);
  // This slot at the top of the list receives the order controls when they scroll with the lines.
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
  _empty = cart_parts::mutedLabel(14, content);
  _empty->setObjectName(QStringLiteral("pos-cart-empty"));
  _empty->setAlignment(Qt::AlignCenter);
  _empty->setWordWrap(true);
  _empty->setContentsMargins(20, 20, 20, 20);
  _scrollLayout->addWidget(_empty);
  // The stretch keeps the lines and the empty text at the top when they don't fill the list.
  _scrollLayout->addStretch(1);
  _scroll->setWidget(content);
  // The viewport and content don't fill a background, so the panel's own background shows through.
  _scroll->viewport()->setAutoFillBackground(false);
  column->addWidget(_scroll, 1);
  column->addWidget(cart_parts::divider(this));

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
  _discountLabel = cart_parts::mutedLabel(12, _discountRow);
  _discount = new QLineEdit(_discountRow);
  _discount->setObjectName(QStringLiteral("pos-discount"));
  _discount->setPlaceholderText(QStringLiteral("0"));
  // Both the discount and service-charge fields accept only input that passes the decimal
  // formatters.
  _discount->setValidator(new PosInputRulesValidator(posDecimalFormatters(), _discount));
  _discount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  _discount->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  discountColumn->addWidget(_discountLabel);
  discountColumn->addWidget(_discount);
  discountRow->addLayout(discountColumn, 3);
  // The two buttons pick the discount type. Their first argument is the value stored as the
  // discount type: "fixed" or "percentage".
  _fixed = _typeButton(QStringLiteral("fixed"), QStringLiteral("৳"));
  _percentage = _typeButton(QStringLiteral("percentage"), QStringLiteral("%"));
  discountRow->addSpacing(6);
  discountRow->addWidget(_fixed, 0, Qt::AlignBottom);
  discountRow->addSpacing(6);
  discountRow->addWidget(_percentage, 0, Qt::AlignBottom);
  discountRow->addSpacing(Spacing::sm);
  auto *serviceColumn = new QVBoxLayout;
  serviceColumn->setSpacing(Spacing::xs);
  _serviceLabel = cart_parts::mutedLabel(12, _discountRow);
  _service = new QLineEdit(_discountRow);
  _service->setObjectName(QStringLiteral("pos-service-charge"));
  _service->setValidator(new PosInputRulesValidator(posDecimalFormatters(), _service));
  _service->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  _service->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  serviceColumn->addWidget(_serviceLabel);
  serviceColumn->addWidget(_service);
  discountRow->addLayout(serviceColumn, 2);
  bottomColumn->addWidget(_discountRow);
  // The discount and service charge can't be changed while editing an order, so the row is hidden.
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
  // The spacer starts at zero height.
  _totalsRoom->setFixedHeight(0);
  bottomColumn->addWidget(_totalsRoom);
  bottomColumn->addSpacing(6);
  bottomColumn->addWidget(cart_parts::divider(bottom));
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
  // The preview note exists only in edit mode; otherwise _previewNote is never created here.
  if (_state.editing()) {
    bottomColumn->addSpacing(6);
    _previewNote = cart_parts::mutedLabel(11, bottom);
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
  // The spinner is a child of the submit button, drawn on it and hidden until needed.
  _spinner = new Spinner(17, 2, _submit);
  _spinner->hide();
  bottomColumn->addWidget(_submit);
  connect(_submit, &QPushButton::clicked, this, [this] {
    // A click submits only if a handler is set, nothing is busy and the cart has lines. Outside
    // edit mode, no typed field may have been refused.
    if (_onSubmit && !_state.busy() && !_state.cart().isEmpty() &&
        (_state.editing() || !_state.typedFieldRefused()))
      _onSubmit();
  });

  column->addWidget(bottom);
  // The controls are placed last, once the fixed area, the slot and the toggle all exist.
  _placeControls();
}

} // namespace kordal::detail
