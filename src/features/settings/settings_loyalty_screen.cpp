#include "features/settings/settings_loyalty_screen.h"

#include "core/async.h"
#include "core/number_format.h"
#include "data/error_text.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_page_status.h"
#include "features/settings/settings_store.h"
#include "features/settings/settings_texts.h"

#include <QCheckBox>
#include <QPointer>
#include <QVBoxLayout>

namespace kordal {

LoyaltySettingsScreen::LoyaltySettingsScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("settings-loyalty"));
  QPointer<LoyaltySettingsScreen> self(this);
  SettingsScaffold::Fields fields;
  fields.appState = &state;
  fields.icon = KitIcon::giftCard;
  fields.title = state.bilingual(SettingsText::loyaltyProgram);
  fields.subtitle = state.bilingual(SettingsText::loyaltyAbout);
  fields.onRetry = [self] {
    if (self) fireAndForget(self->load(), QStringLiteral("Loyalty load"));
  };
  fields.onSave = [self] {
    if (self) fireAndForget(self->save(), QStringLiteral("Loyalty save"));
  };
  fields.hasChanges = [self] {
    return self && self->_status.loaded && self->_loadedValues != self->_values();
  };
  _frame = new SettingsScaffold(std::move(fields));
  _skeleton = settingsFormSkeleton(1);
  _switch = new SwitchRow(
      state.bilingual(SettingsText::loyaltySwitch),
      state.bilingual(SettingsText::loyaltySwitchLine), false,
      [this](bool on) {
        _enabled = on;
        _update();
      },
      QStringLiteral("loyalty-enabled"));
  const auto typed = [this](const QString &) { _updateHelp(); };
  const QString zero = QStringLiteral("0");
  _earn = new SettingsNumberField(zero, KitIcon::star, typed, std::nullopt,
                                  QStringLiteral("loyalty-earn-rate"));
  _redeem = new SettingsNumberField(zero, KitIcon::payments, typed, std::nullopt,
                                    QStringLiteral("loyalty-redeem-rate"));
  _max = new SettingsNumberField(zero, KitIcon::percent, typed, std::nullopt,
                                 QStringLiteral("loyalty-max-discount"));
  _earnField = new SettingsField(state.bilingual(SettingsText::loyaltyEarn), _earn);
  _redeemField = new SettingsField(state.bilingual(SettingsText::loyaltyRedeem), _redeem);
  _maxField = new SettingsField(state.bilingual(SettingsText::loyaltyMax), _max);
  _card = new SettingsCard(state.bilingual(SettingsText::loyaltyCard),
                           state.bilingual(SettingsText::loyaltyCardSubtitle), KitIcon::star,
                           {_switch, new FieldGrid({_earnField, _redeemField}), _maxField});
  _frame->addBody(_skeleton);
  _frame->addBody(_card);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_frame);
  connect(&state, &AppState::changed, this, [this] { _update(); });
  _update();
  fireAndForget(load(), QStringLiteral("Loyalty load"));
}

QWidget *LoyaltySettingsScreen::route(AppState &state) { return new LoyaltySettingsScreen(state); }

QString LoyaltySettingsScreen::_values() const {
  return settingsFlagText(_enabled) + u'|' + _earn->text() + u'|' + _redeem->text() + u'|' +
         _max->text();
}

QCoro::Task<> LoyaltySettingsScreen::load() {
  QPointer<LoyaltySettingsScreen> self(this);
  AppState &state = _state;
  const int generation = _status.beginLoad();
  _update();
  const SettingsPageRead read = co_await readSettingsForPage(state);
  if (!self || generation != _status.loadGeneration) co_return;
  if (read.map && !read.failure) {
    const SettingsMap &map = *read.map;
    _enabled = lenientBool(map.value(kLoyaltyEnabledKey));
    _earn->setTextInPlace(loyaltyRateText(map.value(kLoyaltyEarnRateKey)));
    _redeem->setTextInPlace(loyaltyRateText(map.value(kLoyaltyRedeemRateKey)));
    _max->setTextInPlace(loyaltyRateText(map.value(kLoyaltyMaxDiscountKey)));
    _loadedValues = _values();
  }
  _status.endLoad(read);
  _update();
}

QCoro::Task<> LoyaltySettingsScreen::save() {
  AppState &state = _state;
  if (!_status.maySave(settingsEditBlock(state))) co_return;
  QPointer<LoyaltySettingsScreen> self(this);
  const Messenger host = messengerOf(this);
  if (!settingsNumberReadable(_earn->text(), false) ||
      !settingsNumberReadable(_redeem->text(), false) ||
      !settingsNumberReadable(_max->text(), true)) {
    showSnackOn(host, state.bilingual(SettingsText::loyaltyNumbersInvalid));
    co_return;
  }
  SettingsWrites writes = loyaltyWrites(_enabled, _earn->text(), _redeem->text(), _max->text());
  _status.saving = true;
  _update();
  co_await putSettingsForPage(state, host, std::move(writes), _status.saveKey,
                              state.bilingual(SettingsText::loyaltySaved));
  if (!self) co_return;
  _status.saving = false;
  _update();
}

void LoyaltySettingsScreen::_update() {
  const std::optional<QString> lock = settingsEditBlock(_state);
  _status.showOn(*_frame, lock);
  _skeleton->setVisible(_status.loading);
  _card->setVisible(!_status.loading);
  _switch->setValue(_enabled);
  _switch->control()->setEnabled(!lock);
  for (SettingsNumberField *field : {_earn, _redeem, _max}) field->setEnabled(!lock && _enabled);
  _updateHelp();
}

void LoyaltySettingsScreen::_updateHelp() {
  const QString earn = _earn->text();
  const QString redeem = loyaltyRateText(_redeem->text());
  const QString max = _max->text();
  _earnField->setHelp(_state.bilingual(SettingsText::loyaltyEarnHelp)
                          .arg(loyaltyRateText(earn), loyaltyEarnedPoints(earn)));
  _redeemField->setHelp(_state.bilingual(SettingsText::loyaltyRedeemHelp).arg(redeem));
  _maxField->setHelp(_state.bilingual(SettingsText::loyaltyMaxHelp)
                         .arg(formatPlainNumber(loyaltyMaxPercent(max)), loyaltyMaxTaka(max)));
}

} // namespace kordal

#include "moc_settings_loyalty_screen.cpp"
