/*
 * Builds and runs the Outlets settings page. Each control's callback writes one field into
 * `_settings` and calls `_update`, which pushes `_settings` back into the widgets and disables
 * every control while a lock reason exists. `_load` parses the read, takes the baselines
 * `_loadedBody` and `_ownersAtLoad` from the same parse, and rebuilds the outlet and station rows.
 * `_hasChanges` compares against those baselines. `_sendSave` sends one PUT for the settings, then
 * one PUT for each station whose owner changed.
 */
#include "features/settings/settings_outlets_screen.h"

#include "core/async.h"
#include "features/settings/model/settings_kitchens_model.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_kitchens_texts.h"
#include "ui/ui_card_surface.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_icon_tile.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kordal {

namespace {

// The permission `_lockReason` passes to `settingsWriteBlock` together with the PUT method and the
// outlets path.
const QString kOutletsPermission = QStringLiteral("settings.edit");

// Plain text format keeps names from being read as rich text; without a key the object name is
// empty.
QLabel *outletsCaption(const QString &text, const QString &key = {}) {
  auto *label = new QLabel(text);
  label->setObjectName(key);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  setTextRole(label, TextRole::caption);
  setInk(label, ColorRole::secondaryText);
  return label;
}

// Bold weight 700; an inactive outlet or station gets secondary ink, so it looks dimmed next to
// its Inactive badge.
KitLabel *outletsName(const QString &text, bool active) {
  auto *label = new KitLabel(text, TextRole::body);
  setKitFont(label, TextSize::bodyMedium, 700);
  setInk(label, active ? ColorRole::onSurface : ColorRole::secondaryText);
  return label;
}

// An outlined box around one outlet's or station's row.
class OutletsBox : public QWidget {
public:
  using QWidget::QWidget;

protected:
  // Paints only the card surface at the medium radius; the content comes from the child layout.
  void paintEvent(QPaintEvent *) override { paintCardSurface(this, Radius::md, std::nullopt); }
};

// No owner maps to "", the value of the "not set" option, so a station without an owner preselects
// that option; owner 7 gives "7", the value of outlet 7's option.
QString outletOwnerText(const std::optional<qint64> &owner) {
  return owner ? QString::number(*owner) : QString();
}

} // namespace

OutletsScreen::OutletsScreen(AppState &state, QWidget *parent)
    : SettingsPage(state, QStringLiteral("settings-outlets"), parent) {
  using namespace OutletsText;
  // Three skeleton cards stand in for the content until the first load finishes.
  _buildFrame({.icon = KitIcon::storefront,
               .title = state.bilingual(outlets),
               .subtitle = state.bilingual(subtitle),
               .logName = QStringLiteral("Outlets"),
               .skeletonCards = 3});

  // Starts off; the real value is applied by `_update` once `_settings` is loaded.
  _enabled = new SwitchRow(
      state.bilingual(multiOutlet), state.bilingual(multiOutletLine), false,
      [this](bool on) {
        _settings.enabled = on;
        _update();
      },
      QStringLiteral("outlets-enabled"));
  // Visible only while food-court mode is off; `_update` toggles it.
  _offHint = outletsCaption(state.bilingual(offHint), QStringLiteral("outlets-off-hint"));
  auto *foodCourtCard = new SettingsCard(state.bilingual(foodCourt), state.bilingual(foodCourtLine),
                                         KitIcon::storefront, {_enabled, _offHint});

  _basis = new FormSelect(
      _settings.basis, std::nullopt,
      {{state.bilingual(proportional), QStringLiteral("proportional")},
       {state.bilingual(itemValue), QStringLiteral("item_value")}},
      [this](const QString &value) {
        // The chosen text goes through `normalizeBasis` before it is stored, so `_settings.basis`
        // only receives what the normalizer returns.
        _settings.basis = normalizeBasis(Json(value.toStdString()));
        _update();
      },
      QStringLiteral("outlet-basis"));
  auto *splitCardWidget =
      new SettingsCard(state.bilingual(splitCard), state.bilingual(splitCardLine), KitIcon::percent,
                       {new SettingsField(state.bilingual(splitRule), _basis, false, std::nullopt,
                                          state.bilingual(splitHelp))});

  _perOutletStock = new SwitchRow(
      state.bilingual(ownStock), state.bilingual(ownStockLine), false,
      [this](bool on) {
        _settings.perOutletStock = on;
        _update();
      },
      QStringLiteral("outlets-per-outlet-stock"));
  _autoTableStatus = new SwitchRow(
      state.bilingual(autoTables), state.bilingual(autoTablesLine), false,
      [this](bool on) {
        _settings.autoTableStatus = on;
        _update();
      },
      QStringLiteral("outlets-auto-table-status"));
  auto *stockCardWidget =
      new SettingsCard(state.bilingual(stockCard), state.bilingual(stockCardLine),
                       KitIcon::inventory, {_perOutletStock, _autoTableStatus});

  // Both stacks start empty; `_buildRows` fills them and empties them again on every rebuild.
  _outletRows = settingsStack({});
  auto *outletCard = new SettingsCard(state.bilingual(eachOutlet), state.bilingual(eachOutletLine),
                                      KitIcon::storefront, {_outletRows});
  _kitchenRows = settingsStack({});
  auto *kitchenCard = new SettingsCard(state.bilingual(kitchensCard),
                                       state.bilingual(kitchensCardLine), KitIcon::kitchen,
                                       {_kitchenRows, outletsCaption(state.bilingual(ownerNote))});
  // `_update` shows these four cards only while food-court mode is on; the food-court card itself
  // always stays.
  _onlyWhileEnabled = {splitCardWidget, stockCardWidget, outletCard, kitchenCard};

  // Lays the station rows out again whenever the window's size class changes.
  new SizeClassWatch(this, [this](WindowSize) { _arrangeOwners(); });
  // The first build uses the default-constructed settings, before any load has answered.
  _buildRows();
  _start(settingsStack({foodCourtCard, splitCardWidget, stockCardWidget, outletCard, kitchenCard},
                       Spacing::lg));
}

QWidget *OutletsScreen::route(AppState &state) { return new OutletsScreen(state); }

std::optional<QString> OutletsScreen::_lockReason() const {
  return settingsWriteBlock(_state, QStringLiteral("PUT"), kOutletsPath, kOutletsPermission);
}

// Each callback captures a guarded pointer to the page plus the row's id rather than the row
// itself, because a later load replaces `_settings` and the rows with it.
void OutletsScreen::_buildRows() {
  using namespace OutletsText;
  AppState &state = _state;
  // The widget lists are emptied together with the stacks, so `_update` and `_arrangeOwners` only
  // reach rows from this build.
  _choices.clear();
  _ownerRows.clear();
  clearLayout(_outletRows->layout());
  clearLayout(_kitchenRows->layout());
  QPointer<OutletsScreen> self(this);

  for (const OutletConfigRow &outlet : std::as_const(_settings.outlets)) {
    const qint64 id = outlet.id;
    const QString suffix = QString::number(id);
    auto *row = new OutletsBox;
    row->setObjectName(QStringLiteral("outlet-row-") + suffix);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
    column->setSpacing(Spacing::sm);
    auto *head = new QHBoxLayout;
    head->setSpacing(Spacing::sm);
    head->addWidget(outletsName(outlet.name, outlet.isActive), 1);
    // A main outlet gets a primary badge and an inactive one a muted badge; an outlet can show
    // both.
    if (outlet.isMain)
      head->addWidget(
          new StatusBadge(state.bilingual(main), StatusTone::primary, BadgeSize::sm, false));
    if (!outlet.isActive)
      head->addWidget(
          new StatusBadge(state.bilingual(inactive), StatusTone::muted, BadgeSize::sm, true));
    column->addLayout(head);
    auto *mode = new FormSelect(
        outlet.mode, std::nullopt,
        {{state.bilingual(payFirst), QStringLiteral("pay_first")},
         {state.bilingual(payLater), QStringLiteral("pay_later")}},
        [self, id](const QString &value) {
          // Passes only the mode; `std::nullopt` leaves the kitchen-ticket trigger as it is.
          if (self)
            self->_setOutletConfig(id, normalizeOutletMode(Json(value.toStdString())),
                                   std::nullopt);
        },
        QStringLiteral("outlet-mode-") + suffix);
    auto *kot = new FormSelect(
        outlet.kotTrigger, std::nullopt,
        {{state.bilingual(onConfirm), QStringLiteral("on_confirm")},
         {state.bilingual(onPayment), QStringLiteral("on_payment")}},
        [self, id](const QString &value) {
          if (self)
            self->_setOutletConfig(id, std::nullopt,
                                   normalizeKotTrigger(Json(value.toStdString())));
        },
        QStringLiteral("outlet-kot-") + suffix);
    // Collected so `_update` can enable or disable them together with the lock.
    _choices << mode << kot;
    column->addWidget(new FieldPair(new SettingsField(state.bilingual(orderFlow), mode),
                                    new SettingsField(state.bilingual(kitchenTicket), kot), this));
    _outletRows->layout()->addWidget(row);
  }

  // Without stations a placeholder takes their place, and the loop below adds no rows.
  if (_settings.kitchens.isEmpty()) {
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("outlets-no-kitchens"));
    auto *line = new QHBoxLayout(empty);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::md);
    line->addWidget(primaryIconTile(KitIcon::kitchen, 36, empty), 0, Qt::AlignTop);
    auto *title = new QLabel(state.bilingual(noKitchensYet));
    title->setTextFormat(Qt::PlainText);
    setTextRole(title, TextRole::section);
    line->addWidget(
        settingsStack({title, outletsCaption(state.bilingual(noKitchensLine))}, Spacing::xxs), 1);
    _kitchenRows->layout()->addWidget(empty);
  }
  // One shared option list: "not set" with value "" first, then each outlet's name with its id as
  // the value. Outlets 1 and 2 give the values "", "1", "2".
  QList<FormSelectOption> owners{{state.bilingual(notSet), QString()}};
  for (const OutletConfigRow &outlet : std::as_const(_settings.outlets))
    owners.append({outlet.name, QString::number(outlet.id)});
  for (const OutletKitchen &kitchen : std::as_const(_settings.kitchens)) {
    const qint64 id = kitchen.id;
    const QString suffix = QString::number(id);
    auto *row = new OutletsBox;
    row->setObjectName(QStringLiteral("kitchen-owner-row-") + suffix);
    auto *line = new QBoxLayout(QBoxLayout::LeftToRight, row);
    line->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
    line->setSpacing(Spacing::sm);
    line->addWidget(outletsName(kitchen.name, kitchen.isActive), 1);
    auto *owner = new FormSelect(
        outletOwnerText(kitchen.branchId), state.bilingual(notSet), owners,
        [self, id](const QString &value) {
          if (self) self->_setKitchenOwner(id, value);
        },
        QStringLiteral("kitchen-owner-") + suffix);
    line->addWidget(owner);
    _choices << owner;
    _ownerRows << row;
    _kitchenRows->layout()->addWidget(row);
  }
  // Applied at once, because the size watch only fires when the size class changes.
  _arrangeOwners();
}

// At medium width or wider, the name and the select sit side by side with the select fixed at 288
// pixels. Narrower, they stack and both width bounds are released, which undoes the fixed width.
void OutletsScreen::_arrangeOwners() {
  const bool beside = isAtLeast(this, WindowSize::medium);
  for (const QPointer<QWidget> &row : std::as_const(_ownerRows)) {
    if (!row) continue;
    auto *line = qobject_cast<QBoxLayout *>(row->layout());
    // Item 1 is the owner select, added after the name; rows that do not have it are skipped.
    if (!line || line->count() < 2) continue;
    line->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (QWidget *choice = line->itemAt(1)->widget()) {
      if (beside)
        choice->setFixedWidth(288);
      else {
        choice->setMinimumWidth(0);
        choice->setMaximumWidth(QWIDGETSIZE_MAX);
      }
    }
  }
}

// Every station with the id receives an owner from `kitchenOwnerFromChoice`; an unknown id changes
// nothing, but `_update` still runs.
void OutletsScreen::_setKitchenOwner(qint64 kitchenId, const QString &value) {
  for (OutletKitchen &kitchen : _settings.kitchens) {
    if (kitchen.id != kitchenId) continue;
    OutletKitchen next = kitchen;
    next.branchId = kitchenOwnerFromChoice(value);
    kitchen = next;
  }
  _update();
}

// A `std::nullopt` argument leaves that field untouched; only outlets with the matching id change.
void OutletsScreen::_setOutletConfig(qint64 outletId, std::optional<QString> mode,
                                     std::optional<QString> kotTrigger) {
  for (OutletConfigRow &outlet : _settings.outlets) {
    if (outlet.id != outletId) continue;
    OutletConfigRow next = outlet;
    if (mode) next.mode = *mode;
    if (kotTrigger) next.kotTrigger = *kotTrigger;
    outlet = next;
  }
  _update();
}

QCoro::Task<> OutletsScreen::_load(bool quiet) {
  QPointer<OutletsScreen> self(this);
  AppState &state = _state;
  // Each load takes a new generation number; if another load starts during the read, this one
  // returns without touching the page, so only the latest answer is applied.
  const int generation = ++_status.loadGeneration;
  if (!quiet) {
    _status.loading = true;
    _update();
  }
  const SettingsSourcedRead read =
      co_await readSourcedForPage(state, kOutletsCacheKey, kOutletsPath);
  // `self` turns null if the page was destroyed while the read was pending.
  if (!self || generation != _status.loadGeneration) co_return;
  // On failure the current settings and rows stay; `endLoad` still records the outcome.
  if (!read.failure) {
    _settings = OutletsSettings::fromJson(read.body);
    // Both baselines come from the same parse, so `_hasChanges` is false right after a load. The
    // body is rebuilt with `outletsPayload`, so later checks compare payload to payload.
    _ownersAtLoad = kitchenOwnersOf(_settings.kitchens);
    _loadedBody = outletsPayload(_settings);
    _buildRows();
  }
  // Offline without a stored copy shows the defaults but does not let them be saved.
  _status.endLoad(read.failure, !read.body.is_null(), read.fresh);
  _update();
}

// Never true before a load has answered; otherwise true when either the settings payload or any
// station owner differs from its baseline.
bool OutletsScreen::_hasChanges() const {
  return _status.loaded && (outletsPayload(_settings) != _loadedBody ||
                            !changedKitchenOwners(_settings.kitchens, _ownersAtLoad).isEmpty());
}

QCoro::Task<> OutletsScreen::_save() {
  // Returns without sending when `maySave` refuses under the current lock reason.
  if (!_status.maySave(_lockReason())) co_return;
  co_await _saveInSteps(_state.bilingual(OutletsText::saved));
}

QCoro::Task<> OutletsScreen::_sendSave(OperationKey key) {
  AppState &state = _state;
  // The body and the list of changed stations are both taken before the first await, so edits made
  // while requests are pending do not enter this save.
  const Json body = outletsPayload(_settings);
  const QList<OutletKitchen> changed = changedKitchenOwners(_settings.kitchens, _ownersAtLoad);
  co_await state.sendMutation(kOutletsPath, body, QStringLiteral("PUT"), key);
  for (const OutletKitchen &kitchen : changed) {
    Json change = Json::object();
    // Sends null when the owner was cleared, otherwise the outlet id. Each station PUT gets its
    // own key derived from the save's key and the station id.
    change["branchId"] = kitchen.branchId ? Json(*kitchen.branchId) : Json();
    co_await state.sendMutation(kitchenPath(kitchen.id), change, QStringLiteral("PUT"),
                                key.step(QStringLiteral("kitchen-") + QString::number(kitchen.id)));
  }
}

void OutletsScreen::_update() {
  const std::optional<QString> lock = _lockReason();
  _showStatus(lock);
  _enabled->setValue(_settings.enabled);
  _offHint->setVisible(!_settings.enabled);
  // The four dependent cards follow food-court mode, as set up in the constructor.
  for (QWidget *card : std::as_const(_onlyWhileEnabled)) card->setVisible(_settings.enabled);
  _basis->setValue(_settings.basis);
  _perOutletStock->setValue(_settings.perOutletStock);
  _autoTableStatus->setValue(_settings.autoTableStatus);
  // A lock disables the controls but leaves their values visible.
  for (SwitchRow *row : {_enabled, _perOutletStock, _autoTableStatus})
    row->control()->setEnabled(!lock);
  _basis->control()->setEnabled(!lock);
  // Selects already deleted along with their rows are skipped.
  for (const QPointer<FormSelect> &choice : std::as_const(_choices))
    if (choice) choice->control()->setEnabled(!lock);
}

} // namespace kordal

#include "moc_settings_outlets_screen.cpp"
