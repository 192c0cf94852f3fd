/*
 * Builds and runs the options dialog for one dish. The constructor reads the item's variations and
 * add-ons from its JSON and makes one tappable row per choice inside a scroll area, with quantity
 * and add buttons below. Every change of choice, quantity or app state goes through _refresh,
 * which sets the texts, marks the chosen rows and prices the line. showItemOptionsDialog puts the
 * dialog in an overlay and awaits its completion. accept and dismiss settle that completion
 * through _close, which the _closed flag lets run only once. The destructor also settles it, with
 * none.
 */
#include "features/pos/pos_item_options_dialog.h"
#include "features/pos/pos_texts.h"

#include "app_state/app_state.h"
#include "ui/ui_overlay.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <algorithm>
#include <functional>

namespace kordal::detail {

namespace {

// Width the scroll area asks for. Together with kMargin on both sides it also caps the overlay
// panel: 420 + 2 * 24 = 468.
constexpr int kContentWidth = 420;
constexpr int kMargin = 24;

// Plain text, so a dish or option name that contains markup characters shows as typed instead of
// being read as rich text.
QLabel *optionLabel(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A scroll area that asks for its content's full height, so the layer gives it the room it
// needs and it scrolls only beyond the window.
class OptionsScroll : public QScrollArea {
public:
  // The resizable content follows the viewport's width, and there is no horizontal scroll bar, so
  // long names wrap rather than scroll sideways.
  explicit OptionsScroll(QWidget *content, QWidget *parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
  }
  // The width is fixed and the height follows the content's hint. Without a widget the height is
  // that of an invalid QSize.
  QSize sizeHint() const override {
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return {kContentWidth, content.height()};
  }
};

} // namespace

// One choosable row: a radio mark or a check box, the name and the price. The whole row is
// the tap target; the chosen row is highlighted.
class ItemOptionRow : public QWidget {
public:
  // radio is true for variations (one of many) and false for add-ons (each on or off).
  ItemOptionRow(bool radio, const QString &name, const QString &price, QWidget *parent)
      : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    if (radio) {
      auto *mark = new QRadioButton(this);
      // With auto-exclusivity on, Qt refuses to uncheck a checked radio, so setChosen(false) could
      // not clear it. Exclusivity is kept instead by _refresh, which marks only the row whose id
      // matches the selected variation.
      mark->setAutoExclusive(false);
      _mark = mark;
    } else {
      _mark = new QCheckBox(this);
    }
    // The mark takes neither focus nor clicks. The row alone receives the tap, so the mark never
    // toggles out of step with the dialog's state.
    _mark->setFocusPolicy(Qt::NoFocus);
    _mark->setAttribute(Qt::WA_TransparentForMouseEvents);

    _name = optionLabel(name, this);
    _name->setWordWrap(true);
    setKitFont(_name, TextSize::bodyMedium, 500);
    // Up to four lines of name.
    _name->setMaximumHeight(4 * _name->fontMetrics().lineSpacing() + 2);
    QLabel *priceLabel = optionLabel(price, this);
    setKitFont(priceLabel, TextSize::bodyMedium, 600);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, Spacing::sm, Spacing::md, Spacing::sm);
    row->setSpacing(10);
    row->addWidget(_mark, 0, Qt::AlignVCenter);
    row->addWidget(_name, 1, Qt::AlignVCenter);
    row->addWidget(priceLabel, 0, Qt::AlignVCenter);
  }

  // Set by the dialog. A tap never changes the row's own state; the dialog decides and calls
  // setChosen from _refresh.
  std::function<void()> onTap;

  // The mark is always synced, but a repaint happens only when the chosen state really changes.
  void setChosen(bool chosen) {
    _mark->setChecked(chosen);
    if (_chosen == chosen) return;
    _chosen = chosen;
    update();
  }
  bool chosen() const { return _chosen; }

protected:
  // The frame shows the choice: a 1.5 px primary pen and an 8% primary fill when chosen, otherwise
  // a 1 px divider pen. It is inset by 1 px so the stroke is not clipped at the edge.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = themeColor(ColorRole::primary);
    painter.setPen(_chosen ? QPen(primary, 1.5) : QPen(themeColor(ColorRole::divider), 1));
    painter.setBrush(_chosen ? withOpacity(primary, 0.08) : Qt::transparent);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  }
  // Fires on release, and only inside the row, so a press that is dragged off the row taps
  // nothing.
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
      onTap();
  }
  // Space, Return and Enter tap the focused row. Other keys go to QWidget, so focus movement still
  // works.
  void keyPressEvent(QKeyEvent *event) override {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
      if (onTap) onTap();
      return;
    }
    QWidget::keyPressEvent(event);
  }

private:
  QAbstractButton *_mark = nullptr;
  QLabel *_name = nullptr;
  bool _chosen = false;
};

// The variation and add-on lists are read once here. defaultVariation may yield null; then no
// variation is selected and adding stays disabled until the user picks one.
ItemOptionsDialog::ItemOptionsDialog(AppState &appState, Json item, QWidget *parent)
    : QWidget(parent), _appState(appState), _item(jsonMap(std::move(item))) {
  setObjectName(QStringLiteral("pos-item-options"));
  _variations = jsonList(jsonAt(_item, "variations"));
  for (Json &v : _variations) v = jsonMap(std::move(v));
  _addons = jsonList(jsonAt(_item, "addons"));
  for (Json &a : _addons) a = jsonMap(std::move(a));
  const Json preselected = defaultVariation(_item);
  if (!preselected.is_null()) _variation = displayId(preselected);

  // Children.
  QLabel *title = optionLabel(jsonText(jsonAt(_item, "name")), this);
  title->setWordWrap(true);
  setKitFont(title, TextSize::titleLarge, 700);
  _subtitle = optionLabel({}, this);
  _subtitle->setWordWrap(true);
  setTextRole(_subtitle, TextRole::caption);
  setInk(_subtitle, ColorRole::secondaryText);

  auto *content = new QWidget;
  auto *sections = new QVBoxLayout(content);
  sections->setContentsMargins(0, 0, 0, 0);
  sections->setSpacing(Spacing::sm);
  // The sections are built only for non-empty lists. Their heading pointers otherwise stay null,
  // which _refresh checks.
  if (!_variations.empty()) {
    _variationHeading = optionLabel({}, content);
    setKitFont(_variationHeading, TextSize::titleMedium, 600);
    sections->addWidget(_variationHeading);
    for (const Json &v : _variations) {
      const qint64 id = displayId(v);
      // The variation's price is taken from finalPrice or price, whichever jsonFirst yields.
      auto *row =
          new ItemOptionRow(true, jsonText(jsonAt(v, "name")),
                            posMoney(jsonDouble(jsonFirst(v, {"finalPrice", "price"}))), content);
      row->setObjectName(QStringLiteral("pos-option-variation-") + QString::number(id));
      row->onTap = [this, id] { selectVariation(id); };
      sections->addWidget(row);
      // Each row is kept with its id so _refresh can mark it chosen or not.
      _variationRows.emplace_back(id, row);
    }
  }
  if (!_addons.empty()) {
    // Extra space appears only when both sections are present.
    if (!_variations.empty()) sections->addSpacing(Spacing::md);
    _addonHeading = optionLabel({}, content);
    setKitFont(_addonHeading, TextSize::titleMedium, 600);
    sections->addWidget(_addonHeading);
    for (const Json &a : _addons) {
      const qint64 id = displayId(a);
      auto *row = new ItemOptionRow(false, jsonText(jsonAt(a, "name")),
                                    QStringLiteral("+") + posMoney(jsonDouble(jsonAt(a, "price"))),
                                    content);
      row->setObjectName(QStringLiteral("pos-option-addon-") + QString::number(id));
      row->onTap = [this, id] { toggleAddon(id); };
      sections->addWidget(row);
      _addonRows.emplace_back(id, row);
    }
  }
  // The stretch keeps the rows at the top when the scroll area is taller than they are.
  sections->addStretch(1);
  auto *scroll = new OptionsScroll(content, this);

  _less = new QPushButton(QStringLiteral("−"), this);
  _less->setObjectName(QStringLiteral("pos-option-less"));
  setButtonKind(_less, ButtonKind::icon);
  _less->setAutoDefault(false);
  _quantityLabel = optionLabel({}, this);
  _quantityLabel->setAlignment(Qt::AlignCenter);
  _quantityLabel->setMinimumWidth(36);
  setKitFont(_quantityLabel, TextSize::headlineSmall, 700);
  _more = new QPushButton(QStringLiteral("+"), this);
  _more->setObjectName(QStringLiteral("pos-option-more"));
  setButtonKind(_more, ButtonKind::icon);
  _more->setAutoDefault(false);
  _add = new QPushButton(this);
  _add->setObjectName(QStringLiteral("pos-option-add"));
  setButtonKind(_add, ButtonKind::primary);
  _add->setAutoDefault(false);

  // Layout.
  auto *actions = new QHBoxLayout;
  actions->setSpacing(Spacing::sm);
  actions->addWidget(_less);
  actions->addWidget(_quantityLabel);
  actions->addWidget(_more);
  actions->addStretch(1);
  actions->addWidget(_add);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(kMargin, kMargin, kMargin, 20);
  column->setSpacing(Spacing::md);
  column->addWidget(title);
  column->addWidget(_subtitle);
  column->addSpacing(Spacing::xs);
  column->addWidget(scroll, 1);
  column->addLayout(actions);

  // Connections.
  connect(_less, &QPushButton::clicked, this, [this] { setQuantity(_quantity - 1); });
  connect(_more, &QPushButton::clicked, this, [this] { setQuantity(_quantity + 1); });
  connect(_add, &QPushButton::clicked, this, &ItemOptionsDialog::accept);
  // Texts are rebuilt on any app state change, so the bilingual labels follow that state while the
  // dialog is open.
  connect(&_appState, &AppState::changed, this, &ItemOptionsDialog::_refresh);

  // Fills all texts and marks before the dialog is first shown.
  _refresh();
}

ItemOptionsDialog::~ItemOptionsDialog() { _result.settle(std::nullopt); }

// The dialog counts as open only once an overlay is attached and it has not been closed.
bool ItemOptionsDialog::isOpen() const { return _overlay && !_closed; }

// QSet order is unspecified, so the ids are sorted to give a stable key: {9, 3} becomes [3, 9].
std::vector<qint64> ItemOptionsDialog::selectedAddonIds() const {
  std::vector<qint64> ids(_selectedAddons.begin(), _selectedAddons.end());
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Priced by the cart's own rule with the add-on key, so the dialog shows the same unit price the
// cart line will have.
double ItemOptionsDialog::unitPrice() const {
  return cartUnitPrice(_item, _variation, cartAddonKey(selectedAddonIds()));
}

void ItemOptionsDialog::selectVariation(qint64 id) {
  _variation = id;
  _refresh();
}

void ItemOptionsDialog::toggleAddon(qint64 id) {
  // remove returns false when the id is absent, in which case it is inserted; each call flips
  // membership.
  if (!_selectedAddons.remove(id)) _selectedAddons.insert(id);
  _refresh();
}

void ItemOptionsDialog::setQuantity(int quantity) {
  // The quantity is clamped at 1: setQuantity(0) gives 1, so the minus button can never reach
  // zero.
  _quantity = std::max(1, quantity);
  _refresh();
}

// Without variations adding is always allowed; with any, one must be selected.
bool ItemOptionsDialog::_canAdd() const { return _variations.empty() || _variation.has_value(); }

void ItemOptionsDialog::_refresh() {
  const AppState &s = _appState;
  _subtitle->setText(s.bilingual(PosText::chooseOptionsThenAdd));
  if (_variationHeading)
    _variationHeading->setText(s.bilingual(PosText::sizeVariation) + QStringLiteral(" *"));
  if (_addonHeading)
    _addonHeading->setText(s.bilingual(PosText::addOns) + QStringLiteral(" (") +
                           s.bilingual(PosText::optional) + QStringLiteral(")"));
  // Only the row equal to the selected variation is marked. With none selected, every variation
  // row is cleared.
  for (const auto &[id, row] : _variationRows) row->setChosen(_variation == id);
  for (const auto &[id, row] : _addonRows) row->setChosen(_selectedAddons.contains(id));

  _less->setEnabled(_quantity > 1);
  _less->setToolTip(s.bilingual(PosText::decreaseQuantity));
  _more->setToolTip(s.bilingual(PosText::increaseQuantity));
  _quantityLabel->setText(QString::number(_quantity));
  // The button shows the line total: for example, a unit price of 350 at quantity 3 shows
  // posMoney(1050).
  _add->setText(s.bilingual(PosText::addToOrder) + QStringLiteral(" · ") +
                posMoney(unitPrice() * _quantity));
  _add->setEnabled(_canAdd());
}

// Ignored after closing or while a required variation is missing. rowById turns the selected id
// back into its variation row.
void ItemOptionsDialog::accept() {
  if (_closed || !_canAdd()) return;
  PosItemOptions options;
  options.variation = rowById(_variations, _variation);
  options.addonIds = selectedAddonIds();
  options.quantity = _quantity;
  _close(std::move(options));
}

void ItemOptionsDialog::dismiss() { _close(std::nullopt); }

// The result is settled before the overlay is torn down. A dialog that was never shown has no
// overlay and only settles.
void ItemOptionsDialog::_close(std::optional<PosItemOptions> result) {
  if (_closed) return;
  _closed = true;
  _result.settle(std::move(result));
  if (!_overlay) return;
  _overlay->hideLayer();
  _overlay->deleteLater();
}

QCoro::Task<std::optional<PosItemOptions>> showItemOptionsDialog(QWidget *context,
                                                                 ItemOptionsDialog *dialog) {
  // The dialog is owned here: with no context it is deleted and the result is none.
  if (!dialog) co_return std::nullopt;
  if (!context) {
    delete dialog;
    co_return std::nullopt;
  }
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("pos-item-options-layer"));
  overlay->setMaximumPanelWidth(kContentWidth + 2 * kMargin);
  overlay->setEdgeMargin(24);
  overlay->panel()->setRadius(20);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(dialog);
  // Lets _close hide and delete this overlay later.
  dialog->_overlay = overlay;
  QObject::connect(overlay, &Overlay::dismissRequested, dialog, &ItemOptionsDialog::dismiss);
  // The coroutine awaits its own copy of the completion rather than the dialog's member.
  const Completion<std::optional<PosItemOptions>> result = dialog->_result;
  overlay->open(dialog->_add);
  co_return co_await result.wait();
}

// Creates the dialog for the item, then hands it, with ownership, to the overload above.
QCoro::Task<std::optional<PosItemOptions>> showItemOptionsDialog(QWidget *context,
                                                                 AppState &appState, Json item) {
  auto *dialog = new ItemOptionsDialog(appState, std::move(item));
  co_return co_await showItemOptionsDialog(context, dialog);
}

} // namespace kordal::detail

#include "moc_pos_item_options_dialog.cpp"
