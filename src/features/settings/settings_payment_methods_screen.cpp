/*
 * Shows the tenant's payment methods as a list screen, with quick-add buttons for presets, a
 * transfer action and a form sheet for adding and editing. ListScreen drives it through the fields
 * from methodsListFields and the overrides here: _read fetches rows, the _may checks and
 * writeBlock gate actions, and _strips and _headerActions add the extra parts. _seeding holds the
 * names of presets being created, so their buttons stay disabled and a second press is ignored.
 * _stripInputs gathers that set, the rows pointer, the create lock and the online and loading
 * flags into one JSON value.
 */
#include "features/settings/settings_payment_methods_screen.h"

#include "core/async.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_list_parts.h"
#include "features/settings/settings_payment_methods_parts.h"
#include "features/settings/settings_payment_transactions_screen.h"
#include "features/settings/settings_payments_texts.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_screen.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <memory>
namespace kordal {

namespace {

// Used for create, edit and transfer; deletes check settings.delete instead.
const QString kMethodsEditPermission = QStringLiteral("settings.edit");

// The page has no parent yet, so when the navigator is gone it is deleted here.
QCoro::Task<> methodsPush(QPointer<Navigator> navigator, QWidget *page) {
  if (!navigator) {
    delete page;
    co_return;
  }
  co_await navigator->push(page);
}

// Copies the JSON array's elements into a vector for the model helpers.
std::vector<Json> methodRowList(const Json &rows) { return {rows.begin(), rows.end()}; }

ListScreen::Fields methodsListFields() {
  using namespace SettingsPaymentsText;
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("payment-method");
  f.listKey = QStringLiteral("payment-methods");
  f.listName = QStringLiteral("Payment methods");
  f.itemName = QStringLiteral("Payment method");
  f.addText = addPaymentMethod;
  // No export; _export does nothing.
  f.exports = false;
  f.editText = UiText::edit;
  f.deleteTitle = areYouSure;
  f.deleteMessage = deleteMethod;
  f.rowPath = &detail::methodRowPath;
  f.rowName = &methodName;
  // The row's id as decimal text.
  f.rowId = [](const Json &row) { return QString::number(methodId(row)); };
  f.addKey = QStringLiteral("payment-method-create");
  f.emptyAddKey = QStringLiteral("payment-method-empty-create");
  f.lockKey = QStringLiteral("settings-lock-strip");
  f.addShowsBlock = true;
  f.sheetReports = true;
  f.formDeleteAsks = true;
  f.formDeleteWhenRefused = true;
  return f;
}

} // namespace

// ---------------------------------------------------------------------------- screen

PaymentMethodsScreen::PaymentMethodsScreen(AppState &state, QWidget *parent)
    : ListScreen(state, methodsListFields(), parent) {
  setObjectName(QStringLiteral("settings-payment-methods"));
  _start(_makeTable());
}

PaymentMethodsScreen::~PaymentMethodsScreen() = default;

QWidget *PaymentMethodsScreen::route(AppState &state) { return new PaymentMethodsScreen(state); }

std::optional<QString> PaymentMethodsScreen::writeBlock(const QString &method) const {
  // DELETE needs settings.delete; every other method needs settings.edit.
  return settingsWriteBlock(_state, method, kPaymentMethodsPath,
                            method == u"DELETE" ? QStringLiteral("settings.delete")
                                                : kMethodsEditPermission);
}

bool PaymentMethodsScreen::_mayCreate() const { return canEditSettings(_state); }
bool PaymentMethodsScreen::_mayEdit() const { return canEditSettings(_state); }
bool PaymentMethodsScreen::_mayDelete() const { return canDeleteSettings(_state); }

QCoro::Task<ListRead> PaymentMethodsScreen::_read() {
  AppState &state = _state;
  ListRead read;
  try {
    // The balances read comes first, since its rows carry balances.
    const Json answer = co_await state.cachedRead(kPaymentBalancesCacheKey, kPaymentBalancesPath);
    read.reply = Json(methodRowsFromAnswer(answer));
    co_return read;
  } catch (...) {
  }
  try {
    const Json answer = co_await state.cachedRead(kPaymentMethodsCacheKey, kPaymentMethodsPath);
    read.reply = Json(methodRowsWithoutBalances(answer));
  } catch (...) {
    // Only a failure of the second read becomes the screen's error, so a failed balances read
    // alone still shows the methods without balances.
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

PageHeader::Fields PaymentMethodsScreen::_headerTexts() {
  using namespace SettingsPaymentsText;
  PageHeader::Fields fields;
  fields.title = _state.bilingual(methodsTitle);
  fields.subtitle = _state.bilingual(methodsSubtitle);
  fields.icon = KitIcon::wallet;
  return fields;
}

QCoro::Task<> PaymentMethodsScreen::_export() { co_return; }

QList<QWidget *> PaymentMethodsScreen::_headerActions() {
  // Offered only to users who may create and on expanded windows; otherwise _transferButton stays
  // null and _updateParts returns early.
  if (!_mayCreate() || !isAtLeast(this, WindowSize::expanded)) return {};
  QPointer<PaymentMethodsScreen> self(this);
  _transferButton = new QPushButton(kitIcon(KitIcon::swapHoriz, ColorRole::onSurface),
                                    _state.bilingual(SettingsPaymentsText::transfer));
  _transferButton->setObjectName(QStringLiteral("payment-method-transfer"));
  setButtonKind(_transferButton, ButtonKind::outlined);
  connect(_transferButton, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->_openTransfer(), QStringLiteral("Payment transfer"));
  });
  // Sets the button's enabled state and tooltip right away.
  _updateParts();
  return {_transferButton.data()};
}

void PaymentMethodsScreen::_updateParts() {
  if (!_transferButton) return;
  const auto block = settingsWriteBlock(_state, QStringLiteral("POST"), kPaymentTransferPath,
                                        kMethodsEditPermission);
  // A transfer needs at least two methods: with one method, or while a block applies, the button
  // is disabled and its tooltip shows the block's text or nothing.
  _transferButton->setEnabled(rows().size() >= 2 && !block);
  _transferButton->setToolTip(block.value_or(QString()));
}

Json PaymentMethodsScreen::_stripInputs() const {
  QStringList seeding(_seeding.begin(), _seeding.end());
  // Sorted so the same set gives the same text whatever the insertion order.
  seeding.sort();
  const auto createBlock = writeBlock(QStringLiteral("POST"));
  return Json{{"online", _state.isOnline()},
              {"edit", canEditSettings(_state)},
              {"loading", loading()},
              {"block", createBlock ? Json(createBlock->toStdString()) : Json()},
              {"rows", reinterpret_cast<std::uintptr_t>(sharedRows().get())},
              {"seeding", seeding.join(u',').toStdString()}};
}

QList<QWidget *> PaymentMethodsScreen::_strips(ListPage::StripPlace place) {
  QList<QWidget *> strips = settingsOfflineStrips(_state, place);
  // The quick-add card only goes into the afterError place.
  if (place == ListPage::StripPlace::afterError)
    if (QWidget *quick = _quickAdd()) strips << quick;
  return strips;
}

QWidget *PaymentMethodsScreen::_quickAdd() {
  using namespace SettingsPaymentsText;
  // No card while loading or without edit rights.
  if (!canEditSettings(_state) || loading()) return nullptr;
  const std::vector<MethodPreset> remaining = remainingPresets(methodRowList(rows()));
  // No card once remainingPresets returns no preset.
  if (remaining.empty()) return nullptr;
  const auto createBlock = writeBlock(QStringLiteral("POST"));
  auto *block = new ListRowCard;
  block->setObjectName(QStringLiteral("payment-method-quick-add"));
  auto *column = new QVBoxLayout(block);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *head = new QHBoxLayout;
  head->setSpacing(Spacing::sm);
  auto *sparkle = new QLabel(block);
  sparkle->setPixmap(
      kitIconPixmap(KitIcon::star, themeColor(ColorRole::primary), 18, devicePixelRatioF()));
  head->addWidget(sparkle);
  KitLabel *title = detail::methodLine(_state.bilingual(quickAdd), TextRole::section, block);
  head->addWidget(title, 1);
  column->addLayout(head);
  auto *buttons = new QWidget(block);
  auto *flow = new FlowLayout(buttons, Spacing::sm, Spacing::sm);
  flow->setContentsMargins(0, 0, 0, 0);
  QPointer<PaymentMethodsScreen> self(this);
  for (const MethodPreset &preset : remaining) {
    auto *button = new QPushButton(paymentTypeIcon(preset.type), preset.name, buttons);
    button->setObjectName(QStringLiteral("payment-method-preset-") + preset.name);
    setButtonKind(button, ButtonKind::outlined);
    // Disabled while creating is blocked or while this preset is being created.
    button->setEnabled(!createBlock && !_seeding.contains(preset.name));
    button->setToolTip(createBlock.value_or(QString()));
    connect(button, &QPushButton::clicked, this, [self, preset] {
      if (self) fireAndForget(self->_seedPreset(preset), QStringLiteral("Payment method preset"));
    });
    flow->addWidget(button);
  }
  column->addWidget(buttons);
  return block;
}

QCoro::Task<> PaymentMethodsScreen::_openForm(std::optional<Json> editing) {
  // The outcome of openForm is not needed here.
  const bool saved = co_await openForm(std::move(editing));
  Q_UNUSED(saved);
}

QCoro::Task<bool> PaymentMethodsScreen::openForm(std::optional<Json> editing) {
  using namespace SettingsPaymentsText;
  QPointer<PaymentMethodsScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  // Shared form parts: lock message, delete action and the late-success hook.
  FormParts parts = _formParts(editing, methodCreated, methodUpdated);
  std::optional<qint64> id;
  if (editing) id = methodId(*editing);
  auto *body = new detail::MethodFormBody(state, editing);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(editing ? editMethod : addPaymentMethod);
  params.subtitle = state.bilingual(formSubtitle);
  params.submitLabel = state.bilingual(editing ? updateText : UiText::save);
  params.body = body;
  params.guardMethod = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  params.guardPath = editing ? detail::methodRowPath(*editing) : kPaymentMethodsPath;
  params.lockedMessage = parts.locked;
  addFormDelete(params, state, parts.onDelete, QStringLiteral("payment-method-form-delete"),
                parts.deleteEnabled);
  // The submit lambda captures the state, a QPointer to the body and the shared name, not this, so
  // it does not depend on the screen staying alive.
  AppState *s = &state;
  QPointer<detail::MethodFormBody> held(body);
  auto savedName = std::make_shared<QString>();
  params.onSubmit = [s, held, id, messenger, savedName](OperationKey key) {
    return detail::submitMethodForm(*s, held, id, messenger, savedName, key);
  };
  const std::optional<QString> name = co_await saveRecordSheet(
      this, std::move(params), body->nameField(), savedName, parts.onLateSuccess);
  // Screen destroyed meanwhile: report only whether a name came back.
  if (!self) co_return name.has_value();
  co_return co_await self->_formSaved(parts, name);
}

QCoro::Task<> PaymentMethodsScreen::_toggle(Json row) {
  Json change = Json::object();
  // Sends only the flipped isActive flag for the row.
  change["isActive"] = !methodIsActive(row);
  const bool changed = co_await _putRowChange(std::move(row), std::move(change));
  Q_UNUSED(changed);
}

QCoro::Task<> PaymentMethodsScreen::_seedPreset(MethodPreset preset) {
  using namespace SettingsPaymentsText;
  // Ignores a second press while the same preset is still being created, and any press while
  // creating is blocked.
  if (_seeding.contains(preset.name)) co_return;
  if (writeBlock(QStringLiteral("POST"))) co_return;
  QPointer<PaymentMethodsScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  // Marked before the first wait so _update rebuilds its button disabled.
  _seeding.insert(preset.name);
  _update();
  const Json body = methodPayload(preset.name, preset.type, QString(), true);
  std::optional<QString> failure;
  try {
    co_await sendRowWrite(state, kPaymentMethodsPath, body, QStringLiteral("POST"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure) {
    showSettingsError(messenger, state, *failure);
  } else {
    showSnackOn(messenger, state.bilingual(methodCreated) + QStringLiteral(" · ") + preset.name);
    // Reloads only on success and while the screen lives, so the new method is in the rows before
    // its name leaves _seeding.
    if (self) co_await self->_load();
  }
  if (!self) co_return;
  // Cleared on success and failure alike, so the button comes back after an error.
  _seeding.remove(preset.name);
  _update();
}

QCoro::Task<> PaymentMethodsScreen::_openTransfer() {
  // A transfer needs at least two methods.
  if (rows().size() < 2) co_return;
  QPointer<PaymentMethodsScreen> self(this);
  // Handed to the transfer sheet; when called it reloads only while the screen lives.
  std::function<void()> onLate = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Payment methods load"));
  };
  const bool recorded =
      co_await showTransferSheet(this, methodRowList(rows()), _state, std::move(onLate));
  // A recorded transfer reloads the list so balances are current.
  if (recorded && self) co_await self->_load();
}

void PaymentMethodsScreen::_openTransactions(const Json &row) {
  auto *page = new PaymentTransactionsScreen(_state, row);
  // The navigator is looked up now; methodsPush deletes the page if it is already gone.
  fireAndForget(methodsPush(QPointer<Navigator>(Navigator::of(this)), page),
                QStringLiteral("Payment transactions"));
}

} // namespace kordal

#include "moc_settings_payment_methods_screen.cpp"
