#include "features/settings/settings_payment_methods_screen.h"

#include "core/async.h"
#include "core/number_format.h"
#include "features/pos/pos_payment_methods.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_payment_transactions_screen.h"
#include "features/settings/settings_payments_texts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_sheet.h"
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
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>
#include <memory>

namespace kordal {

namespace {

QString methodRowPath(const Json &row) {
  using namespace SettingsPaymentsText;
  return kPaymentMethodsPath + u'/' + QString::number(methodId(row));
}

QString methodText(const AppState &state, const PaymentText &text) {
  using namespace SettingsPaymentsText;
  return state.bilingual(text.en, text.bn);
}

void paintPaymentType(QPainter &painter, PaymentIcon icon, const QRectF &rect,
                      const QColor &color) {
  using namespace SettingsPaymentsText;
  switch (icon) {
  case PaymentIcon::banknotes:
    drawMethodIcon(painter, PaymentMethodIconKind::banknotes, rect, color);
    return;
  case PaymentIcon::smartphone:
    drawMethodIcon(painter, PaymentMethodIconKind::smartphone, rect, color);
    return;
  case PaymentIcon::card:
    drawMethodIcon(painter, PaymentMethodIconKind::creditCard, rect, color);
    return;
  case PaymentIcon::globe: paintKitIcon(painter, KitIcon::globe, rect, color); return;
  case PaymentIcon::wallet:
    drawMethodIcon(painter, PaymentMethodIconKind::wallet, rect, color);
    return;
  }
}

// The type's icon on a square tinted with its tone.
class PaymentTypeTile : public QWidget {
public:
  PaymentTypeTile(const QString &type, int side, QWidget *parent = nullptr)
      : QWidget(parent), _style(methodTypeStyle(type)), _tone(paymentTypeTone(type)) {
    setFixedSize(side, side);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor color = toneColor(_tone);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(color, 0.12));
    p.drawRoundedRect(rect(), Radius::sm, Radius::sm);
    const double icon = width() / 2.0;
    paintPaymentType(p, _style.icon,
                     QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon), color);
  }

private:
  PaymentTypeStyle _style;
  StatusTone _tone;
};

class PaymentMethodCard : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::lg, Radius::lg);
    painter.fillPath(path, themeColor(ColorRole::surface));
    painter.setPen(QPen(themeColor(ColorRole::divider), 1));
    painter.drawPath(path);
  }
};

KitLabel *methodLine(const QString &text, TextRole role, QWidget *parent = nullptr) {
  using namespace SettingsPaymentsText;
  auto *label = new KitLabel(text, role, parent);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// A cell holding one widget at its start (or its end).
QWidget *methodCell(QWidget *content, bool end = false) {
  using namespace SettingsPaymentsText;
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  if (end) row->addStretch(1);
  row->addWidget(content, 0, (end ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  if (!end) row->addStretch(1);
  return box;
}

KitLabel *balanceLabel(const Json &row) {
  using namespace SettingsPaymentsText;
  const double balance = methodBalance(row);
  KitLabel *label = methodLine(formatMoney(balance), TextRole::body);
  setKitFont(label, TextSize::bodyMedium, 700);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setInk(label, balance < 0 ? ColorRole::error : ColorRole::onSurface);
  label->setObjectName(QStringLiteral("payment-method-balance-") + QString::number(methodId(row)));
  return label;
}

StatusBadge *activeBadge(const AppState &state, const Json &row) {
  using namespace SettingsPaymentsText;
  const bool on = methodIsActive(row);
  return new StatusBadge(state.bilingual(on ? active : inactive),
                         on ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true);
}

QString accountOrNa(const AppState &state, const Json &row) {
  using namespace SettingsPaymentsText;
  return methodAccount(row).value_or(state.bilingual(UiText::notAvailable));
}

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
  *deleted = co_await deleteRowNow(state, screen, methodRowPath(row), methodName(row), messenger,
                                   std::move(reload));
}

QCoro::Task<bool> submitMethodForm(AppState &state, QPointer<detail::MethodFormBody> body,
                                   std::optional<qint64> id, Messenger messenger,
                                   OperationKey key) {
  using namespace SettingsPaymentsText;
  if (!body) co_return false;
  const QString name = body->trimmedName();
  if (name.isEmpty()) {
    body->setNameError(state.bilingual(fieldRequired));
    co_return false;
  }
  const Json payload = body->payload();
  const QString path = id ? kPaymentMethodsPath + u'/' + QString::number(*id) : kPaymentMethodsPath;
  std::optional<QString> failure;
  try {
    co_await state.sendMutation(path, payload, id ? QStringLiteral("PUT") : QStringLiteral("POST"),
                                key);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure) {
    showSettingsError(messenger, state, *failure);
    co_return false;
  }
  showSnackOn(messenger,
              state.bilingual(id ? methodUpdated : methodCreated) + QStringLiteral(" · ") + name);
  co_return true;
}

} // namespace

StatusTone paymentTypeTone(const QString &type) {
  using namespace SettingsPaymentsText;
  switch (methodTypeStyle(type).tone) {
  case PaymentTone::neutral: return StatusTone::neutral;
  case PaymentTone::primary: return StatusTone::primary;
  case PaymentTone::success: return StatusTone::success;
  case PaymentTone::info: return StatusTone::info;
  }
  return StatusTone::neutral;
}

QIcon paymentTypeIcon(const QString &type) {
  using namespace SettingsPaymentsText;
  const PaymentIcon icon = methodTypeStyle(type).icon;
  return paintedIcon([icon](QPainter &painter, const QRectF &rect,
                            const QColor &color) { paintPaymentType(painter, icon, rect, color); },
                     toneColor(paymentTypeTone(type)));
}

// ---------------------------------------------------------------------------- form

namespace detail {

MethodFormBody::MethodFormBody(AppState &state, const std::optional<Json> &editing, QWidget *parent)
    : QWidget(parent), _state(state) {
  using namespace SettingsPaymentsText;
  const Json row = editing ? jsonMap(*editing) : Json::object();
  const bool edit = editing.has_value();
  _draft.type = edit ? methodFormType(row) : QStringLiteral("cash");
  _draft.isActive = !edit || methodIsActive(row);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::md);

  if (!edit) {
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, Spacing::sm, Spacing::sm);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const MethodPreset &preset : methodPresets()) {
      auto *chip = new QPushButton(paymentTypeIcon(preset.type), preset.name, chips);
      chip->setObjectName(QStringLiteral("payment-method-chip-") + preset.name);
      connect(chip, &QPushButton::clicked, this, [this, preset] { pickPreset(preset); });
      flow->addWidget(chip);
      _chips << chip;
    }
    column->addWidget(chips);
  }

  _name = new QLineEdit(edit ? methodName(row) : QString());
  _name->setObjectName(QStringLiteral("payment-method-name"));
  _name->setPlaceholderText(state.bilingual(nameHint));
  _nameRow = new FieldRow(state.bilingual(name), _name, true);
  column->addWidget(_nameRow);

  QList<FormSelectOption> types;
  for (const QString &type : methodTypes())
    types << FormSelectOption{methodText(state, methodTypeLabel(type)), type};
  _type = new FormSelect(
      _draft.type, std::nullopt, types,
      [this](const QString &value) {
        _draft.type = value;
        _changed();
      },
      QStringLiteral("payment-method-type"));
  column->addWidget(new FieldRow(state.bilingual(type), _type));

  _account = new QLineEdit(edit ? methodAccount(row).value_or(QString()) : QString());
  _account->setObjectName(QStringLiteral("payment-method-account"));
  _account->setPlaceholderText(QStringLiteral("01XXXXXXXXX"));
  _account->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  column->addWidget(new FieldRow(state.bilingual(accountNumber), _account, false, std::nullopt,
                                 state.bilingual(accountHelp)));

  _active = new SwitchRow(
      state.bilingual(active), state.bilingual(activeLine), _draft.isActive,
      [this](bool on) {
        _draft.isActive = on;
        _changed();
      },
      QStringLiteral("payment-method-active"));
  column->addWidget(_active);

  connect(_name, &QLineEdit::textEdited, this, [this] {
    if (_draft.nameError) setNameError(std::nullopt);
  });
  connect(_name, &QLineEdit::textChanged, this, [this] { _changed(); });
  _changed();
}

QString MethodFormBody::trimmedName() const { return _name->text().trimmed(); }

Json MethodFormBody::payload() const {
  using namespace SettingsPaymentsText;
  return methodPayload(_name->text(), _draft.type, _account->text(), _draft.isActive);
}

void MethodFormBody::setNameError(const std::optional<QString> &error) {
  using namespace SettingsPaymentsText;
  _draft.nameError = error;
  _changed();
}

void MethodFormBody::pickPreset(const MethodPreset &preset) {
  using namespace SettingsPaymentsText;
  _draft.type = preset.type;
  _draft.nameError.reset();
  _name->setText(preset.name);
  _changed();
}

void MethodFormBody::_changed() {
  using namespace SettingsPaymentsText;
  _nameRow->setError(_draft.nameError);
  _type->setValue(_draft.type);
  _active->setValue(_draft.isActive);
  const QString typed = _name->text();
  for (QPushButton *chip : std::as_const(_chips)) {
    const bool chosen = chip->text() == typed;
    chip->setProperty("chosen", chosen);
    if (setButtonKind(chip, chosen ? ButtonKind::primary : ButtonKind::outlined)) {
      chip->style()->unpolish(chip);
      chip->style()->polish(chip);
    }
  }
}

} // namespace detail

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
    _createButton = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                    state.bilingual(addPaymentMethod));
    _createButton->setObjectName(QStringLiteral("payment-method-create"));
    setButtonKind(_createButton, ButtonKind::primary);
    connect(_createButton, &QPushButton::clicked, this, [self] {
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
  auto *block = new PaymentMethodCard;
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
  KitLabel *title = methodLine(_state.bilingual(quickAdd), TextRole::section, block);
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

void PaymentMethodsScreen::_setTableFields() {
  using namespace SettingsPaymentsText;
  QPointer<PaymentMethodsScreen> self(this);
  AppState *s = &_state;
  const bool mayEdit = canEditSettings(_state);
  AdminDataTableFields fields;

  AdminColumn nameColumn;
  nameColumn.key = QStringLiteral("name");
  nameColumn.label = _state.bilingual(name);
  nameColumn.cell = [](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    auto *icon = new QLabel(box);
    icon->setPixmap(paymentTypeIcon(methodType(row)).pixmap(QSize(18, 18)));
    line->addWidget(icon, 0, Qt::AlignVCenter);
    KitLabel *text = methodLine(methodName(row), TextRole::body, box);
    setKitFont(text, TextSize::bodyMedium, 700);
    line->addWidget(text, 1);
    return box;
  };
  nameColumn.value = [](const Json &row) { return Json(methodName(row).toStdString()); };
  nameColumn.sortable = true;
  nameColumn.flex = 2;

  AdminColumn typeColumn;
  typeColumn.key = QStringLiteral("type");
  typeColumn.label = _state.bilingual(type);
  typeColumn.cell = [s](const Json &row) -> QWidget * {
    const QString raw = methodType(row);
    return methodCell(
        new StatusBadge(methodText(*s, methodTypeLabel(raw)), paymentTypeTone(raw), BadgeSize::sm));
  };
  typeColumn.value = [](const Json &row) { return Json(methodType(row).toStdString()); };

  AdminColumn accountColumn;
  accountColumn.key = QStringLiteral("accountNumber");
  accountColumn.label = _state.bilingual(accountNumber);
  accountColumn.cell = [s](const Json &row) -> QWidget * {
    KitLabel *label = methodLine(accountOrNa(*s, row), TextRole::body);
    setInk(label, ColorRole::secondaryText);
    return methodCell(label);
  };
  accountColumn.value = [s](const Json &row) { return Json(accountOrNa(*s, row).toStdString()); };

  AdminColumn balanceColumn;
  balanceColumn.key = QStringLiteral("balance");
  balanceColumn.label = _state.bilingual(balance);
  balanceColumn.cell = [](const Json &row) -> QWidget * {
    return methodCell(balanceLabel(row), true);
  };
  balanceColumn.value = [](const Json &row) { return Json(methodBalance(row)); };
  balanceColumn.sortable = true;
  balanceColumn.numeric = true;

  AdminColumn statusColumn;
  statusColumn.key = QStringLiteral("isActive");
  statusColumn.label = _state.bilingual(status);
  statusColumn.cell = [s](const Json &row) -> QWidget * {
    return methodCell(activeBadge(*s, row));
  };
  statusColumn.value = [](const Json &row) { return Json(methodIsActive(row)); };

  fields.columns = {nameColumn, typeColumn, accountColumn, balanceColumn, statusColumn};
  Json rows = Json::array();
  for (const Json &row : _rows) rows.push_back(row);
  fields.rows = std::move(rows);
  fields.loading = _loading && _rows.empty();
  fields.rowId = [](const Json &row) { return QString::number(methodId(row)); };
  fields.rowActions = [self](const Json &row) {
    return self ? self->_rowActions(row) : QList<QWidget *>{};
  };
  if (mayEdit)
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_openForm(row), QStringLiteral("Payment method form"));
    };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(searchMethods);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_methodCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(noMethods);
  fields.emptyMessage = _state.bilingual(noMethodsMessage);
  if (mayEdit && !_block(QStringLiteral("POST"), kPaymentMethodsPath, "settings.edit"))
    fields.emptyAction = [self, s]() -> QWidget * {
      auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary),
                                     s->bilingual(addPaymentMethod));
      button->setObjectName(QStringLiteral("payment-method-empty-create"));
      setButtonKind(button, ButtonKind::primary);
      QObject::connect(button, &QPushButton::clicked, [self] {
        if (self) self->addMethod();
      });
      return button;
    };
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> PaymentMethodsScreen::_rowActions(const Json &row) {
  using namespace SettingsPaymentsText;
  QPointer<PaymentMethodsScreen> self(this);
  const QString id = QString::number(methodId(row));
  const QString path = methodRowPath(row);
  QList<QWidget *> actions;
  actions << rowActionButton(kitIcon(KitIcon::eye, ColorRole::onSurface),
                             QStringLiteral("payment-method-view-") + id,
                             _state.bilingual(viewTransactions), [self, row] {
                               if (self) self->_openTransactions(row);
                             });
  if (canEditSettings(_state)) {
    const auto putBlock = _block(QStringLiteral("PUT"), path, "settings.edit");
    const bool on = methodIsActive(row);
    const QColor power = on ? toneColor(StatusTone::success) : themeColor(ColorRole::secondaryText);
    std::function<void()> toggle;
    if (!putBlock)
      toggle = [self, row] {
        if (self) fireAndForget(self->_toggle(row), QStringLiteral("Payment method toggle"));
      };
    actions << rowActionButton(
        kitIcon(KitIcon::power, power), QStringLiteral("payment-method-toggle-") + id,
        putBlock.value_or(_state.bilingual(on ? deactivate : activate)), std::move(toggle), power);
    actions << rowEditButton(
        _state, QStringLiteral("payment-method-edit-") + id, std::nullopt, [self, row] {
          if (self) fireAndForget(self->_openForm(row), QStringLiteral("Payment method form"));
        });
  }
  if (canDeleteSettings(_state))
    actions << rowDeleteButton(
        _state, QStringLiteral("payment-method-delete-") + id,
        _block(QStringLiteral("DELETE"), path, "settings.delete"), [self, row] {
          if (self)
            fireAndForget(self->_confirmDelete(row), QStringLiteral("Payment method delete"));
        });
  return actions;
}

QWidget *PaymentMethodsScreen::_methodCard(const Json &row, const QList<QWidget *> &actions) {
  using namespace SettingsPaymentsText;
  auto *card = new PaymentMethodCard;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(new PaymentTypeTile(methodType(row), 40, card), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  KitLabel *title = methodLine(methodName(row), TextRole::body, card);
  setKitFont(title, TextSize::bodyMedium, 700);
  texts->addWidget(title);
  QString line = methodText(_state, methodTypeLabel(methodType(row)));
  if (const auto account = methodAccount(row)) line += QStringLiteral(" · ") + *account;
  KitLabel *sub = methodLine(line, TextRole::caption, card);
  setInk(sub, ColorRole::secondaryText);
  texts->addWidget(sub);
  top->addLayout(texts, 1);
  auto *right = new QVBoxLayout;
  right->setSpacing(Spacing::xs);
  right->addWidget(balanceLabel(row), 0, Qt::AlignRight);
  right->addWidget(activeBadge(_state, row), 0, Qt::AlignRight);
  top->addLayout(right);
  column->addLayout(top);
  if (!actions.isEmpty()) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    for (QWidget *action : actions) bar->addWidget(action);
    column->addLayout(bar);
  }
  return card;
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
  const QString path = editing ? methodRowPath(*editing) : kPaymentMethodsPath;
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
  if (editing && canDeleteSettings(state)) {
    const Json row = *editing;
    FormDeleteButton::OnDelete onDelete = [self, row] {
      return self ? self->_confirmDelete(row) : nothingDone();
    };
    params.footer =
        new FormDeleteButton(std::move(onDelete), state.bilingual(UiText::deleteText),
                             QStringLiteral("payment-method-form-delete"),
                             !_block(QStringLiteral("DELETE"), path, "settings.delete"));
  }
  AppState *s = &state;
  QPointer<detail::MethodFormBody> held(body);
  params.onSubmit = [s, held, id, messenger](OperationKey key) {
    return submitMethodForm(*s, held, id, messenger, key);
  };
  auto *sheet = new FormSheet(std::move(params));
  sheet->setInitialFocus(body->nameField());
  QObject::connect(sheet, &FormSheet::lateSuccess, this, [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Payment methods load"));
  });
  const bool saved = co_await showFormSheet(this, sheet);
  if (saved && self) co_await self->_load();
  co_return saved;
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
    co_await sendRowWrite(state, methodRowPath(row), change, QStringLiteral("PUT"));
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
