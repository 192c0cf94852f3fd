#include "features/settings/settings_payment_methods_screen.h"

#include "core/async.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_list_parts.h"
#include "features/settings/settings_payment_methods_parts.h"
#include "features/settings/settings_payment_transactions_screen.h"
#include "features/settings/settings_payments_texts.h"
#include "ui/ui_confirm_dialog.h"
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
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <memory>
namespace kordal {

namespace {

QCoro::Task<> methodsPush(QPointer<Navigator> navigator, QWidget *page) {
  using namespace SettingsPaymentsText;
  if (!navigator) {
    delete page;
    co_return;
  }
  co_await navigator->push(page);
}

// The delete the confirmation runs; a failure is shown and the dialog closes all the same.
QCoro::Task<> deleteMethodNow(AppState &state, QPointer<PaymentMethodsScreen> screen, Json row,
                              Messenger messenger, std::shared_ptr<bool> deleted) {
  using namespace SettingsPaymentsText;
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_load(); };
  *deleted = co_await deleteRowNow(state, screen, detail::methodRowPath(row), methodName(row),
                                   messenger, std::move(reload));
}

} // namespace

// ---------------------------------------------------------------------------- screen

PaymentMethodsScreen::PaymentMethodsScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  using namespace SettingsPaymentsText;
  setObjectName(QStringLiteral("settings-payment-methods"));
  QPointer<PaymentMethodsScreen> self(this);
  SettingsScaffold::Fields fields;
  fields.appState = &state;
  fields.icon = KitIcon::wallet;
  fields.title = state.bilingual(methodsTitle);
  fields.subtitle = state.bilingual(methodsSubtitle);
  fields.onRetry = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Payment methods load"));
  };
  if (canEditSettings(state)) {
    _transferButton = new QPushButton(kitIcon(KitIcon::swapHoriz, ColorRole::onSurface),
                                      state.bilingual(transfer));
    _transferButton->setObjectName(QStringLiteral("payment-method-transfer"));
    setButtonKind(_transferButton, ButtonKind::outlined);
    connect(_transferButton, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->_openTransfer(), QStringLiteral("Payment transfer"));
    });
    _createButton = settingsAddButton(state.bilingual(addPaymentMethod),
                                      QStringLiteral("payment-method-create"), [self] {
                                        if (self) self->addMethod();
                                      });
    fields.headerActions << _transferButton.data() << _createButton.data();
    if (!_block(QStringLiteral("POST"), kPaymentMethodsPath, "settings.edit"))
      fields.addButton = SettingsScaffold::Fields::AddButton{
          state.bilingual(addPaymentMethod), QStringLiteral("payment-method-fab"), [self] {
            if (self) self->addMethod();
          }};
  }
  _frame = new SettingsScaffold(std::move(fields));
  _quickHost = new QWidget;
  auto *quick = new QVBoxLayout(_quickHost);
  quick->setContentsMargins(0, 0, 0, 0);
  _frame->addBody(_quickHost);
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("payment-methods-table"));
  _frame->addBody(_table);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_frame);

  connect(&state, &AppState::changed, this, [this] { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  fireAndForget(_load(), QStringLiteral("Payment methods load"));
}

PaymentMethodsScreen::~PaymentMethodsScreen() = default;

QWidget *PaymentMethodsScreen::route(AppState &state) { return new PaymentMethodsScreen(state); }

void PaymentMethodsScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The frame's header, holding the header buttons, is made when it is first shown.
  _update();
}

std::optional<QString> PaymentMethodsScreen::_block(const QString &method, const QString &path,
                                                    const char *permission) const {
  return settingsWriteBlock(_state, method, path, QString::fromLatin1(permission));
}

QCoro::Task<> PaymentMethodsScreen::_load() {
  using namespace SettingsPaymentsText;
  QPointer<PaymentMethodsScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  std::optional<std::vector<Json>> rows;
  std::optional<QString> failure;
  try {
    const Json answer = co_await state.cachedRead(kPaymentBalancesCacheKey, kPaymentBalancesPath);
    rows = methodRowsFromAnswer(answer);
  } catch (...) {
  }
  if (!self) co_return;
  if (!rows) {
    try {
      const Json answer = co_await state.cachedRead(kPaymentMethodsCacheKey, kPaymentMethodsPath);
      rows = methodRowsWithoutBalances(answer);
    } catch (...) {
      failure = errorText(std::current_exception());
    }
  }
  if (!self || generation != self->_loadGeneration) co_return;
  if (rows) {
    _rows = std::move(*rows);
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

void PaymentMethodsScreen::_update() {
  using namespace SettingsPaymentsText;
  const bool mayEdit = canEditSettings(_state);
  const auto createBlock = _block(QStringLiteral("POST"), kPaymentMethodsPath, "settings.edit");
  const auto transferBlock = _block(QStringLiteral("POST"), kPaymentTransferPath, "settings.edit");
  _frame->setLockReason(mayEdit ? createBlock : std::nullopt);
  _frame->setError(_error);
  const bool wide = isAtLeast(this, WindowSize::expanded);
  if (_transferButton) {
    // Parentless until the frame's header takes it: showing it then would open a window.
    if (_transferButton->parentWidget()) _transferButton->setVisible(wide);
    _transferButton->setEnabled(_rows.size() >= 2 && !transferBlock);
    _transferButton->setToolTip(transferBlock.value_or(QString()));
  }
  if (_createButton) {
    if (_createButton->parentWidget()) _createButton->setVisible(wide);
    _createButton->setEnabled(!createBlock);
    _createButton->setToolTip(createBlock.value_or(QString()));
  }
  if (Fab *fab = _frame->addButton()) fab->setEnabled(!createBlock);

  QStringList seeding(_seeding.begin(), _seeding.end());
  seeding.sort();
  const Json quickSeen{{"locale", _state.locale().toStdString()},
                       {"edit", mayEdit},
                       {"loading", _loading},
                       {"block", createBlock ? Json(createBlock->toStdString()) : Json()},
                       {"rows", _rows},
                       {"seeding", seeding.join(u',').toStdString()}};
  if (quickSeen != _quickShown) {
    _quickShown = quickSeen;
    _buildQuickAdd();
  }

  const auto &session = _state.sessionHandle();
  const Json tableSeen{{"locale", _state.locale().toStdString()},
                       {"rows", _rows},
                       {"loading", _loading && _rows.empty()},
                       {"session", reinterpret_cast<std::uintptr_t>(session.get())},
                       {"online", _state.isOnline()}};
  if (tableSeen != _tableShown) {
    _tableShown = tableSeen;
    _setTableFields();
  }
}

void PaymentMethodsScreen::_buildQuickAdd() {
  using namespace SettingsPaymentsText;
  if (_quick) _quick->deleteLater();
  _quick = nullptr;
  if (!canEditSettings(_state) || _loading) return;
  const std::vector<MethodPreset> remaining = remainingPresets(_rows);
  if (remaining.empty()) return;
  const auto createBlock = _block(QStringLiteral("POST"), kPaymentMethodsPath, "settings.edit");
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
    button->setEnabled(!createBlock && !_seeding.contains(preset.name));
    button->setToolTip(createBlock.value_or(QString()));
    connect(button, &QPushButton::clicked, this, [self, preset] {
      if (self) fireAndForget(self->_seedPreset(preset), QStringLiteral("Payment method preset"));
    });
    flow->addWidget(button);
  }
  column->addWidget(buttons);
  _quick = block;
  _quickHost->layout()->addWidget(block);
}

void PaymentMethodsScreen::addMethod() {
  using namespace SettingsPaymentsText;
  if (const auto block = _block(QStringLiteral("POST"), kPaymentMethodsPath, "settings.edit")) {
    showSnack(this, *block);
    return;
  }
  fireAndForget(_openForm(std::nullopt), QStringLiteral("Payment method form"));
}

QCoro::Task<bool> PaymentMethodsScreen::_openForm(std::optional<Json> editing) {
  using namespace SettingsPaymentsText;
  QPointer<PaymentMethodsScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  std::optional<qint64> id;
  if (editing) id = methodId(*editing);
  const QString path = editing ? detail::methodRowPath(*editing) : kPaymentMethodsPath;
  const QString method = editing ? QStringLiteral("PUT") : QStringLiteral("POST");
  auto *body = new detail::MethodFormBody(state, editing);
  FormSheet::Params params;
  params.appState = &state;
  params.title = state.bilingual(editing ? editMethod : addPaymentMethod);
  params.subtitle = state.bilingual(formSubtitle);
  params.submitLabel = state.bilingual(editing ? updateText : UiText::save);
  params.body = body;
  params.guardMethod = method;
  params.guardPath = path;
  params.lockedMessage = _block(method, path, "settings.edit");
  FormDeleteButton::OnDelete onDelete;
  if (editing && canDeleteSettings(state)) {
    const Json row = *editing;
    onDelete = [self, row] { return self ? self->_confirmDelete(row) : nothingDone(); };
  }
  addFormDelete(params, state, std::move(onDelete), QStringLiteral("payment-method-form-delete"),
                !_block(QStringLiteral("DELETE"), path, "settings.delete"));
  AppState *s = &state;
  QPointer<detail::MethodFormBody> held(body);
  auto savedName = std::make_shared<QString>();
  params.onSubmit = [s, held, id, messenger, savedName](OperationKey key) {
    return detail::submitMethodForm(*s, held, id, messenger, savedName, key);
  };
  std::function<void(const QString &)> onLateSuccess = [self](const QString &) {
    if (self) fireAndForget(self->_load(), QStringLiteral("Payment methods load"));
  };
  const std::optional<QString> name = co_await saveRecordSheet(
      this, std::move(params), body->nameField(), savedName, std::move(onLateSuccess));
  if (name && self) co_await self->_load();
  co_return name.has_value();
}

QCoro::Task<bool> PaymentMethodsScreen::_confirmDelete(Json row) {
  using namespace SettingsPaymentsText;
  const Messenger messenger = messengerOf(this);
  QPointer<PaymentMethodsScreen> self(this);
  AppState &state = _state;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, self, row, messenger, deleted] {
    return deleteMethodNow(state, self, row, messenger, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(this, state, state.bilingual(areYouSure),
                                                    state.bilingual(deleteMethod),
                                                    state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  const bool result = *deleted;
  co_return result;
}

QCoro::Task<> PaymentMethodsScreen::_toggle(Json row) {
  using namespace SettingsPaymentsText;
  QPointer<PaymentMethodsScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  Json change = Json::object();
  change["isActive"] = !methodIsActive(row);
  std::optional<QString> failure;
  try {
    co_await sendRowWrite(state, detail::methodRowPath(row), change, QStringLiteral("PUT"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure) {
    showSettingsError(messenger, state, *failure);
    co_return;
  }
  if (self) co_await self->_load();
}

QCoro::Task<> PaymentMethodsScreen::_seedPreset(MethodPreset preset) {
  using namespace SettingsPaymentsText;
  if (_seeding.contains(preset.name)) co_return;
  if (_block(QStringLiteral("POST"), kPaymentMethodsPath, "settings.edit")) co_return;
  QPointer<PaymentMethodsScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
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
    if (self) co_await self->_load();
  }
  if (!self) co_return;
  _seeding.remove(preset.name);
  _update();
}

QCoro::Task<> PaymentMethodsScreen::_openTransfer() {
  using namespace SettingsPaymentsText;
  if (_rows.size() < 2) co_return;
  QPointer<PaymentMethodsScreen> self(this);
  std::function<void()> onLate = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Payment methods load"));
  };
  const bool recorded = co_await showTransferSheet(this, _rows, _state, std::move(onLate));
  if (recorded && self) co_await self->_load();
}

void PaymentMethodsScreen::_openTransactions(const Json &row) {
  using namespace SettingsPaymentsText;
  auto *page = new PaymentTransactionsScreen(_state, row);
  fireAndForget(methodsPush(QPointer<Navigator>(Navigator::of(this)), page),
                QStringLiteral("Payment transactions"));
}

} // namespace kordal

#include "moc_settings_payment_methods_screen.cpp"
