/*
 * Builds a settings page that edits two sources at once: a VAT row addressed by its id, and the
 * Mushak keys of the shared settings map. The three switches store their flags in _vatOn,
 * _serviceOn and _mushakOn and call _update, which derives visibility, enablement and the example
 * figures from those flags. load reads both sources, fills the widgets, and keeps _values() as the
 * baseline that _hasChanges compares against. Saving writes the row first (POST while no id is
 * known, PUT after) and then the settings keys under a separate step of the same operation key.
 */
#include "features/settings/settings_vat_screen.h"

#include "core/async.h"
#include "core/number_format.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_general_texts.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_page_status.h"
#include "features/settings/settings_store.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Reads through the page cache key, so load and the fallback in vatCreatedId go through the same
// path.
QCoro::Task<SettingsSourcedRead> vatRowRead(AppState *state) {
  return readSourcedForPage(*state, kVatSettingsCacheKey, kVatSettingsPath);
}

// The id a create answered with, else the first row's id of a fresh read.
QCoro::Task<std::optional<qint64>> vatCreatedId(AppState *state, Json answer) {
  // A create whose answer carries no record still yields an id when the fresh read returns a row;
  // otherwise the result is whatever vatRowId gives for the first row of an empty body.
  if (const std::optional<Json> created = createdRecord(answer)) co_return vatRowId(*created);
  const SettingsSourcedRead again = co_await vatRowRead(state);
  co_return vatRowId(firstVatRow(again.body));
}

} // namespace

VatSettingsScreen::VatSettingsScreen(AppState &state, QWidget *parent)
    : SettingsPage(state, QStringLiteral("settings-vat"), parent) {
  using namespace SettingsGeneralText;
  _buildFrame({.icon = KitIcon::receiptLong,
               .title = state.bilingual(vatTitle),
               .subtitle = state.bilingual(vatSubtitle),
               .logName = QStringLiteral("VAT settings"),
               .skeletonCards = 2});
  // Both percentage fields start at "0" until load replaces the text.
  const QString zero = QStringLiteral("0");

  _vatSwitch = new SwitchRow(
      state.bilingual(vatSwitch), state.bilingual(vatSwitchLine), false,
      [this](bool on) {
        // The switch callbacks only store the flag; _update then shows or hides the dependent rows
        // and recomputes the example.
        _vatOn = on;
        _update();
      },
      QStringLiteral("vat-enabled"));
  // A keystroke only refreshes the figures and preset highlights, not the visibility or lock state
  // that a full _update would also touch.
  _vatPercent = new SettingsNumberField(
      zero, KitIcon::percent, [this](const QString &) { _updateFigures(); }, std::nullopt,
      QStringLiteral("vat-percentage"));
  _vatRow = new SettingsField(state.bilingual(vatPercentage), _vatPercent, true);
  // Fills _vatPresets while it builds the buttons, so _update and _updateFigures can later reach
  // each button together with the value it stands for.
  _vatPresetRow =
      _presetRow({5, 7.5, 10, 15}, QStringLiteral("vat-preset"), _vatPercent, _vatPresets);
  auto *vatCardWidget = new SettingsCard(state.bilingual(vatCard), state.bilingual(vatCardLine),
                                         KitIcon::percent, {_vatSwitch, _vatRow, _vatPresetRow});

  _serviceSwitch = new SwitchRow(
      state.bilingual(serviceSwitch), state.bilingual(serviceSwitchLine), false,
      [this](bool on) {
        _serviceOn = on;
        _update();
      },
      QStringLiteral("service-charge-enabled"));
  _servicePercent = new SettingsNumberField(
      zero, KitIcon::percent, [this](const QString &) { _updateFigures(); }, std::nullopt,
      QStringLiteral("service-charge-percentage"));
  _serviceRow = new SettingsField(state.bilingual(servicePercentage), _servicePercent, true);
  _servicePresetRow = _presetRow({5, 10, 15}, QStringLiteral("service-charge-preset"),
                                 _servicePercent, _servicePresets);
  auto *serviceCardWidget =
      new SettingsCard(state.bilingual(serviceCard), state.bilingual(serviceCardLine),
                       KitIcon::payments, {_serviceSwitch, _serviceRow, _servicePresetRow});

  auto *figures = new QWidget;
  auto *grid = new QGridLayout(figures);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(Spacing::md);
  grid->setVerticalSpacing(Spacing::sm);
  // Returns the amount label so the caller can keep it and update it later; the name label is
  // never touched again. `heavy` gives both labels the section role, which only the total uses.
  const auto figureRow = [&](int row, const BilingualText &label, const char *key,
                             bool heavy) -> QLabel * {
    auto *name = new QLabel(state.bilingual(label));
    name->setTextFormat(Qt::PlainText);
    // Placeholder text; _updateFigures overwrites the service, VAT and total amounts, and the
    // subtotal keeps this value.
    auto *amount = new QLabel(formatMoney(1000));
    amount->setObjectName(QString::fromLatin1(key));
    amount->setTextFormat(Qt::PlainText);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const TextRole role = heavy ? TextRole::section : TextRole::body;
    setTextRole(name, role);
    setTextRole(amount, role);
    grid->addWidget(name, row, 0);
    grid->addWidget(amount, row, 1);
    return amount;
  };
  // The subtotal label is not stored because nothing recomputes it.
  figureRow(0, subtotal, "vat-example-subtotal", false);
  _exampleService = figureRow(1, serviceCharge, "vat-example-service", false);
  _exampleVat = figureRow(2, vat, "vat-example-vat", false);
  _exampleTotal = figureRow(3, total, "vat-example-total", true);
  auto *exampleCardWidget = new SettingsCard(
      state.bilingual(exampleCard), state.bilingual(exampleCardLine), KitIcon::receipt, {figures});

  _mushakSwitch = new SwitchRow(
      state.bilingual(mushakSwitch), state.bilingual(mushakSwitchLine), false,
      [this](bool on) {
        _mushakOn = on;
        _update();
      },
      QStringLiteral("mushak-enabled"));
  const auto line = [](const char *key) {
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(key));
    return edit;
  };
  _bin = line("vat-bin");
  _bin->setPlaceholderText(QStringLiteral("0000XXXXXXXXX"));
  _regName = line("vat-reg-name");
  _regAddress = line("vat-reg-address");
  // The three Mushak inputs share one stack so one setVisible call in _update can hide them all
  // together.
  _mushakFields = settingsStack({new SettingsField(state.bilingual(bin), _bin, true),
                                 new SettingsField(state.bilingual(regName), _regName),
                                 new SettingsField(state.bilingual(regAddress), _regAddress)},
                                14);
  auto *mushakCardWidget =
      new SettingsCard(state.bilingual(mushakCard), state.bilingual(mushakCardLine),
                       KitIcon::verifiedUser, {_mushakSwitch, _mushakFields});

  _start(settingsStack({twoColumnCards(this, {vatCardWidget, serviceCardWidget}), exampleCardWidget,
                        mushakCardWidget},
                       Spacing::lg));
}

QWidget *VatSettingsScreen::route(AppState &state) { return new VatSettingsScreen(state); }

// Each button writes its value into the field as text, and the field's own edit callback then
// refreshes the figures. If formatPlainNumber gives "7.5" for 7.5, the button reads "7.5%" and is
// named "vat-preset-7.5".
QWidget *VatSettingsScreen::_presetRow(const QList<double> &values, const QString &prefix,
                                       SettingsNumberField *field, QList<Preset> &presets) {
  auto *row = new QWidget;
  auto *flow = new FlowLayout(row, Spacing::sm, Spacing::sm);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const double value : values) {
    const QString plain = formatPlainNumber(value);
    auto *button = new QPushButton(plain + QLatin1Char('%'));
    button->setObjectName(prefix + QLatin1Char('-') + plain);
    connect(button, &QPushButton::clicked, this, [field, plain] { field->setText(plain); });
    flow->addWidget(button);
    presets.append({button, value});
  }
  return row;
}

std::optional<QString> VatSettingsScreen::_lockReason() const {
  const QString edit = QStringLiteral("settings.edit");
  // The row write is checked first, with the method the next save would use: POST against
  // vatRowPath of an empty id, PUT once _rowId is known. Only when that is allowed is the settings
  // write checked, so the first block found is the reason shown.
  if (auto row = settingsWriteBlock(_state, _rowId ? QStringLiteral("PUT") : QStringLiteral("POST"),
                                    vatRowPath(_rowId), edit))
    return row;
  return settingsWriteBlock(_state, QStringLiteral("PUT"), kSettingsWritePath, edit);
}

Json VatSettingsScreen::_values() const {
  // Holds the same parts that _sendSave sends, so comparing against the baseline stored in load
  // detects any change that Save would write.
  return Json{{"row", vatRowBody(_vatOn, _vatPercent->text(), _serviceOn, _servicePercent->text())},
              {"mushak", settingsBody(mushakWrites(_mushakOn, _bin->text(), _regName->text(),
                                                   _regAddress->text()))}};
}

QCoro::Task<> VatSettingsScreen::load() {
  QPointer<VatSettingsScreen> self(this);
  AppState *state = &_state;
  // The generation is checked after the awaits so that an answer from an older load, or one
  // arriving after the page closed, is dropped.
  const int generation = _status.beginLoad();
  _update();
  // Both reads start together; each catches its own failure.
  QCoro::Task<SettingsSourcedRead> rowTask = vatRowRead(state);
  QCoro::Task<SettingsPageRead> mushakTask = readSettingsForPage(*state);
  const SettingsSourcedRead row = co_await std::move(rowTask);
  const SettingsPageRead mushak = co_await std::move(mushakTask);
  if (!self || generation != _status.loadGeneration) co_return;
  // A failure of the row read is reported before a failure of the map read.
  const std::optional<QString> failure = row.failure ? row.failure : mushak.failure;
  // Both a non-null row body and a map are needed. Without either, the widgets and the baseline
  // keep their earlier contents.
  const bool answered = !row.body.is_null() && mushak.map;
  if (!failure && answered) {
    const Json first = firstVatRow(row.body);
    _rowId = vatRowId(first);
    _vatOn = sharedFlag(jsonAt(first, "isVatEnabled"));
    _vatPercent->setTextInPlace(vatPercentText(jsonAt(first, "vatPercentage")));
    _serviceOn = sharedFlag(jsonAt(first, "isServiceChargeEnabled"));
    _servicePercent->setTextInPlace(vatPercentText(jsonAt(first, "serviceChargePercentage")));
    const SettingsMap &map = *mushak.map;
    // Only the exact text "1" counts as on; an absent key gives an empty value and so reads as
    // off.
    _mushakOn = map.value(kMushakEnabledKey) == QLatin1String("1");
    _bin->setText(map.value(kVatBinKey));
    _regName->setText(map.value(kVatRegNameKey));
    _regAddress->setText(map.value(kVatRegAddressKey));
    // Taken after every widget is filled, so a freshly loaded page has no changes.
    _loadedValues = _values();
  }
  // The result counts as fresh only when both reads were fresh.
  _status.endLoad(failure, answered, row.fresh && mushak.fresh);
  _update();
}

QCoro::Task<> VatSettingsScreen::save() {
  // maySave gets the current lock reason and decides whether saving may go ahead at all. The
  // percentage check below only runs after that gate.
  if (!_status.maySave(_lockReason())) co_return;
  if (!settingsNumberReadable(_vatPercent->text(), true) ||
      !settingsNumberReadable(_servicePercent->text(), true)) {
    showSnackOn(messengerOf(this), _state.bilingual(SettingsGeneralText::percentInvalid));
    co_return;
  }
  co_await _saveInSteps(_state.bilingual(SettingsGeneralText::vatSaved));
}

QCoro::Task<> VatSettingsScreen::_sendSave(OperationKey key) {
  QPointer<VatSettingsScreen> self(this);
  AppState &state = _state;
  // The id and both bodies are captured before the first await, so edits made while the request
  // runs do not change what this save sends.
  const std::optional<qint64> id = _rowId;
  const Json body = vatRowBody(_vatOn, _vatPercent->text(), _serviceOn, _servicePercent->text());
  SettingsWrites mushak =
      mushakWrites(_mushakOn, _bin->text(), _regName->text(), _regAddress->text());
  const Json answer = co_await state.sendMutation(
      vatRowPath(id), body, id ? QStringLiteral("PUT") : QStringLiteral("POST"), key);
  if (!id) {
    // The created row keeps its id even when the Mushak write fails: a retry updates it.
    const std::optional<qint64> created = co_await vatCreatedId(&state, answer);
    // The id is stored only if the page still exists. A later save then uses PUT instead of
    // creating a second row.
    if (self && created) _rowId = created;
  }
  // Sent after the row write and even when no new id was found, under its own "mushak" step of the
  // key.
  co_await putSettings(state, std::move(mushak), key.step(QStringLiteral("mushak")));
}

void VatSettingsScreen::_update() {
  // One lock reason drives every enable flag below, so switches, inputs and presets are locked or
  // unlocked together.
  const std::optional<QString> lock = _lockReason();
  _showStatus(lock);
  _vatSwitch->setValue(_vatOn);
  _serviceSwitch->setValue(_serviceOn);
  _mushakSwitch->setValue(_mushakOn);
  for (SwitchRow *row : {_vatSwitch, _serviceSwitch, _mushakSwitch})
    row->control()->setEnabled(!lock);
  _vatRow->setVisible(_vatOn);
  _vatPresetRow->setVisible(_vatOn);
  _serviceRow->setVisible(_serviceOn);
  _servicePresetRow->setVisible(_serviceOn);
  _mushakFields->setVisible(_mushakOn);
  for (QWidget *input : QList<QWidget *>{_vatPercent, _servicePercent, _bin, _regName, _regAddress})
    input->setEnabled(!lock);
  for (const QList<Preset> *presets : {&_vatPresets, &_servicePresets})
    for (const Preset &preset : *presets) preset.button->setEnabled(!lock);
  // Called last so the example reflects the flags just applied.
  _updateFigures();
}

void VatSettingsScreen::_updateFigures() {
  const VatExample example =
      vatExample(_serviceOn, _servicePercent->text(), _vatOn, _vatPercent->text());
  _exampleService->setText(formatMoney(example.service));
  _exampleVat->setText(formatMoney(example.vat));
  _exampleTotal->setText(formatMoney(example.total));
  // A preset is highlighted when vatPresetChosen matches the typed text to its value. Buttons
  // whose kind did not change are left without a repolish.
  const auto mark = [](const QList<Preset> &presets, const QString &typed) {
    for (const Preset &preset : presets) {
      const bool chosen = vatPresetChosen(typed, preset.value);
      // The style sheet reads the kind: a change needs a fresh polish.
      if (setButtonKind(preset.button, chosen ? ButtonKind::primary : ButtonKind::outlined))
        repolish(preset.button);
    }
  };
  mark(_vatPresets, _vatPercent->text());
  mark(_servicePresets, _servicePercent->text());
}

} // namespace kordal

#include "moc_settings_vat_screen.cpp"
