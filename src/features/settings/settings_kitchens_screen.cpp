#include "features/settings/settings_kitchens_screen.h"

#include "core/async.h"
#include "features/orders/model/orders_model.h"
#include "features/printing_ui/printing_setup_logic.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_kitchen_form.h"
#include "features/settings/settings_kitchens_texts.h"
#include "features/settings/settings_list_parts.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_list_screen.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>
#include <memory>

namespace kordal {

namespace {

const QString kEditPermission = QStringLiteral("settings.edit");
const QString kDeletePermission = QStringLiteral("settings.delete");

QString kitchenTestPrintPath(qint64 id) { return kitchenPath(id) + QStringLiteral("/test-print"); }

// "-" for a null or empty value, the text as written when it is no date-time, else its UTC day.
QString kitchenDay(const Json &value) {
  const QString text = jsonText(value);
  return formatDay(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

QWidget *kitchenStatusBadge(AppState &state, const Json &row, QWidget *parent = nullptr) {
  const bool active = kitchenActive(row);
  auto *badge = new StatusBadge(
      state.bilingual(active ? KitchensText::active : KitchensText::inactive),
      active ? StatusTone::success : StatusTone::muted, BadgeSize::sm, true, parent);
  badge->setObjectName(QStringLiteral("kitchen-status-%1").arg(kitchenId(row)));
  return badge;
}

// The kitchen icon and the name in bold.
QWidget *kitchenNameCell(const Json &row) {
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(Spacing::sm);
  line->addWidget(settingsRowTile(KitIcon::kitchen, box), 0, Qt::AlignVCenter);
  KitLabel *name = settingsRowLine(kitchenName(row), TextRole::body, ColorRole::onSurface, box);
  setKitFont(name, TextSize::bodyMedium, 700);
  line->addWidget(name, 1);
  return box;
}

// The confirmation's action: the DELETE, then the list again and the message.
QCoro::Task<> deleteKitchenNow(AppState &state, QPointer<KitchensScreen> screen, Json row,
                               Messenger messenger, std::shared_ptr<bool> deleted) {
  const QString path = kitchenPath(kitchenId(row));
  std::function<QCoro::Task<>()> reload = [screen] { return screen->_load(); };
  *deleted =
      co_await deleteRowNow(state, screen, path, kitchenName(row), messenger, std::move(reload));
}

} // namespace

QList<AdminColumn> kitchenColumns(AppState &state, const KitchenPrintStatusMap &printStatus) {
  using namespace KitchensText;
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn nameColumn;
  nameColumn.key = QStringLiteral("name");
  nameColumn.label = state.bilingual(name);
  nameColumn.cell = [](const Json &row) { return kitchenNameCell(row); };
  nameColumn.value = [](const Json &row) { return Json(kitchenName(row).toStdString()); };
  nameColumn.sortable = true;
  nameColumn.flex = 2;
  columns << nameColumn;

  AdminColumn descriptionColumn;
  descriptionColumn.key = QStringLiteral("description");
  descriptionColumn.label = state.bilingual(description);
  descriptionColumn.cell = [s](const Json &row) -> QWidget * {
    const QString text = kitchenDescription(row);
    return listCell(settingsRowLine(text.isEmpty() ? s->bilingual(UiText::notAvailable) : text,
                                    TextRole::body, ColorRole::secondaryText));
  };
  descriptionColumn.value = [](const Json &row) {
    return Json(kitchenDescription(row).toStdString());
  };
  descriptionColumn.flex = 3;
  columns << descriptionColumn;

  AdminColumn printerColumn;
  printerColumn.key = QStringLiteral("printer");
  printerColumn.label = state.bilingual(printer);
  printerColumn.cell = [s, printStatus](const Json &row) -> QWidget * {
    const auto it = printStatus.constFind(kitchenId(row));
    return kitchenPrinterCell(
        *s, row,
        it == printStatus.constEnd() ? std::nullopt : std::optional<KitchenPrintStatus>(*it));
  };
  printerColumn.value = [](const Json &row) { return Json(kitchenPrinterHost(row).toStdString()); };
  printerColumn.flex = 2;
  columns << printerColumn;

  AdminColumn statusColumn;
  statusColumn.key = QStringLiteral("isActive");
  statusColumn.label = state.bilingual(status);
  statusColumn.cell = [s](const Json &row) -> QWidget * {
    return listCell(kitchenStatusBadge(*s, row));
  };
  statusColumn.value = [](const Json &row) { return Json(kitchenActive(row)); };
  columns << statusColumn;

  AdminColumn createdColumn;
  createdColumn.key = QStringLiteral("createdAt");
  createdColumn.label = state.bilingual(created);
  createdColumn.cell = [](const Json &row) -> QWidget * {
    return listCell(settingsRowLine(kitchenDay(jsonAt(row, "createdAt")), TextRole::body,
                                    ColorRole::secondaryText));
  };
  createdColumn.value = [](const Json &row) {
    return Json(jsonText(jsonAt(row, "createdAt")).toStdString());
  };
  createdColumn.sortable = true;
  columns << createdColumn;
  return columns;
}

QWidget *kitchenPrinterCell(AppState &state, const Json &row,
                            const std::optional<KitchenPrintStatus> &status, bool stacked) {
  using namespace KitchensText;
  const KitchenPrinterCellView view = kitchenPrinterCellView(row, status);
  const QString key = QStringLiteral("kitchen-printer-%1").arg(kitchenId(row));
  if (view.fromScreen) {
    QWidget *cell = listCell(
        settingsRowLine(state.bilingual(fromAScreen), TextRole::body, ColorRole::secondaryText));
    cell->setObjectName(key);
    return cell;
  }
  auto *cell = new QWidget;
  cell->setObjectName(key);
  auto *column = new QVBoxLayout(cell);
  column->setContentsMargins(0, Spacing::xxs, 0, Spacing::xxs);
  column->setSpacing(Spacing::xxs);
  KitLabel *first =
      settingsRowLine(view.address.isEmpty() ? state.bilingual(desktopAppPrinter) : view.address,
                      TextRole::body, ColorRole::onSurface, cell);
  first->setObjectName(key + QStringLiteral("-address"));
  if (!view.address.isEmpty()) {
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(scaledFontPixels(TextSize::bodySmall));
    first->setFont(mono);
  }
  column->addWidget(first);

  auto *badgeLine = new QHBoxLayout;
  badgeLine->setSpacing(Spacing::xs);
  const BilingualText &label = view.badge == KitchenPrinterBadge::notPrinting ? notPrinting
                               : view.badge == KitchenPrinterBadge::autoPrint ? autoBadge
                                                                              : manual;
  const StatusTone tone = view.badge == KitchenPrinterBadge::notPrinting ? StatusTone::danger
                          : view.badge == KitchenPrinterBadge::autoPrint ? StatusTone::success
                                                                         : StatusTone::muted;
  auto *badge = new StatusBadge(state.bilingual(label), tone, BadgeSize::sm, false, cell);
  badge->setObjectName(key + QStringLiteral("-badge"));
  badgeLine->addWidget(badge);
  if (view.at) {
    KitLabel *at = settingsRowLine(kitchenDay(Json(view.at->toStdString())), TextRole::caption,
                                   ColorRole::secondaryText, cell);
    at->setObjectName(key + QStringLiteral("-at"));
    badgeLine->addWidget(at);
  }
  column->addLayout(badgeLine);
  // A table row has room for two lines: the devices and the error follow the badge there, each
  // cut with "…" and whole in its tooltip; a card stacks them.
  if (!stacked) badgeLine->setSpacing(Spacing::sm);
  if (!view.liveDevices.isEmpty()) {
    KitLabel *devices = settingsRowLine(state.bilingual(on) + QStringLiteral(": ") +
                                            view.liveDevices.join(QStringLiteral(", ")),
                                        TextRole::caption, ColorRole::secondaryText, cell);
    devices->setObjectName(key + QStringLiteral("-devices"));
    if (stacked)
      column->addWidget(devices);
    else
      badgeLine->addWidget(devices, 1);
  }
  if (!view.error.isEmpty()) {
    if (stacked) {
      auto *error = new QLabel(view.error, cell);
      error->setObjectName(key + QStringLiteral("-error"));
      error->setTextFormat(Qt::PlainText);
      error->setWordWrap(true);
      setTextRole(error, TextRole::caption);
      setInk(error, ColorRole::error);
      error->setMaximumHeight(error->fontMetrics().lineSpacing() * 2 + 2);
      column->addWidget(error);
    } else {
      KitLabel *error = settingsRowLine(view.error, TextRole::caption, ColorRole::error, cell);
      error->setObjectName(key + QStringLiteral("-error"));
      badgeLine->addWidget(error, 1);
    }
  }
  if (stacked || (view.liveDevices.isEmpty() && view.error.isEmpty())) badgeLine->addStretch(1);
  return cell;
}

KitchensScreen::KitchensScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  using namespace KitchensText;
  setObjectName(QStringLiteral("settings-kitchens"));
  QPointer<KitchensScreen> self(this);
  const bool mayEdit = canEditSettings(state);
  const std::optional<QString> addBlock =
      settingsWriteBlock(state, QStringLiteral("POST"), kKitchensPath, kEditPermission);

  SettingsScaffold::Fields fields;
  fields.appState = &state;
  fields.icon = KitIcon::kitchen;
  fields.title = state.bilingual(kitchens);
  fields.subtitle = state.bilingual(subtitle);
  fields.onRetry = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Kitchens load"));
  };
  if (mayEdit) {
    _create =
        settingsAddButton(state.bilingual(addKitchen), QStringLiteral("kitchen-create"), [self] {
          if (self) self->_addKitchen();
        });
    _create->setEnabled(!addBlock);
    _create->setToolTip(addBlock.value_or(QString()));
    fields.headerActions << _create;
    if (!addBlock)
      fields.addButton = SettingsScaffold::Fields::AddButton{state.bilingual(addKitchen),
                                                             QStringLiteral("kitchen-fab"), [self] {
                                                               if (self) self->_addKitchen();
                                                             }};
  }
  _frame = new SettingsScaffold(std::move(fields));
  _table = new AdminDataTable(state, AdminDataTableFields{});
  _table->setObjectName(QStringLiteral("kitchens-table"));
  _frame->addBody(_table);
  _statusTimer = new QTimer(this);
  _statusTimer->setSingleShot(true);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_frame);

  connect(_statusTimer, &QTimer::timeout, this, [self] {
    if (self) fireAndForget(self->_loadPrintStatus(), QStringLiteral("Kitchens print status"));
  });
  connect(&state, &AppState::changed, this, [this] { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  fireAndForget(_load(), QStringLiteral("Kitchens load"));
}

QWidget *KitchensScreen::route(AppState &state) { return new KitchensScreen(state); }

void KitchensScreen::_addKitchen() {
  if (settingsWriteBlock(_state, QStringLiteral("POST"), kKitchensPath, kEditPermission)) return;
  fireAndForget(_openForm(std::nullopt), QStringLiteral("Kitchen form"));
}

void KitchensScreen::_update() {
  _frame->setLoading(_loading && _rows.empty());
  _frame->setError(_error);
  if (_create) _create->setVisible(isAtLeast(this, WindowSize::expanded));
  const auto &session = _state.sessionHandle();
  const Json shown{{"locale", _state.locale().toStdString()},
                   {"rows", _rows},
                   {"loading", _loading && _rows.empty()},
                   {"status", _statusRevision},
                   {"session", reinterpret_cast<std::uintptr_t>(session.get())},
                   {"online", _state.isOnline()}};
  if (shown == _tableShown) return;
  _tableShown = shown;
  _setTableFields();
}

void KitchensScreen::_setTableFields() {
  using namespace KitchensText;
  QPointer<KitchensScreen> self(this);
  const bool mayEdit = canEditSettings(_state);
  const bool mayDelete = canDeleteSettings(_state);
  AdminDataTableFields fields;
  fields.columns = kitchenColumns(_state, _printStatus);
  fields.rows = _rows;
  fields.loading = _loading && _rows.empty();
  fields.rowId = [](const Json &row) { return QString::number(kitchenId(row)); };
  if (mayEdit || mayDelete)
    fields.rowActions = [self](const Json &row) {
      return self ? self->_rowActions(row) : QList<QWidget *>{};
    };
  if (mayEdit)
    fields.onRowTap = [self](const Json &row) {
      if (self) fireAndForget(self->_openForm(row), QStringLiteral("Kitchen form"));
    };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(searchKitchens);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &actions) -> QWidget * {
    return self ? self->_kitchenCard(row, actions) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(noKitchensYet);
  fields.emptyMessage = _state.bilingual(noKitchensMessage);
  if (mayEdit &&
      !settingsWriteBlock(_state, QStringLiteral("POST"), kKitchensPath, kEditPermission)) {
    AppState *state = &_state;
    fields.emptyAction = [self, state]() -> QWidget * {
      return settingsAddButton(state->bilingual(KitchensText::addKitchen),
                               QStringLiteral("kitchen-empty-create"), [self] {
                                 if (self) self->_addKitchen();
                               });
    };
  }
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QList<QWidget *> KitchensScreen::_rowActions(const Json &row) {
  using namespace KitchensText;
  QPointer<KitchensScreen> self(this);
  const qint64 id = kitchenId(row);
  const QString suffix = QString::number(id);
  const KitchenRowActions which =
      kitchenRowActions(row, canEditSettings(_state), canDeleteSettings(_state));
  const auto putBlock =
      settingsWriteBlock(_state, QStringLiteral("PUT"), kitchenPath(id), kEditPermission);
  QList<QWidget *> actions;
  if (which.toggle) {
    const bool active = kitchenActive(row);
    const QColor power =
        active ? toneColor(StatusTone::success) : themeColor(ColorRole::secondaryText);
    std::function<void()> run;
    if (!putBlock)
      run = [self, row] {
        if (self) fireAndForget(self->_toggleActive(row), QStringLiteral("Kitchen toggle"));
      };
    actions << rowActionButton(
        kitIcon(KitIcon::power, power), QStringLiteral("kitchen-toggle-") + suffix,
        putBlock.value_or(_state.bilingual(active ? deactivate : activate)), std::move(run), power);
  }
  if (which.testPrint) {
    // The slip is a write too: the demo and a missing right are refused like the toggle.
    const auto printBlock = settingsWriteBlock(_state, QStringLiteral("POST"),
                                               kitchenTestPrintPath(id), kEditPermission);
    std::function<void()> run;
    if (!printBlock)
      run = [self, row] {
        if (self) fireAndForget(self->_testPrint(row), QStringLiteral("Kitchen test print"));
      };
    actions << rowActionButton(kitIcon(KitIcon::printer, ColorRole::secondaryText),
                               QStringLiteral("kitchen-test-print-") + suffix,
                               printBlock.value_or(_state.bilingual(testPrint)), std::move(run));
  }
  if (which.edit)
    actions << rowEditButton(
        _state, QStringLiteral("kitchen-edit-") + suffix, std::nullopt, [self, row] {
          if (self) fireAndForget(self->_openForm(row), QStringLiteral("Kitchen form"));
        });
  if (which.remove) {
    const auto deleteBlock =
        settingsWriteBlock(_state, QStringLiteral("DELETE"), kitchenPath(id), kDeletePermission);
    actions << rowDeleteButton(
        _state, QStringLiteral("kitchen-delete-") + suffix, deleteBlock, [self, row] {
          if (self) fireAndForget(self->_confirmDelete(row), QStringLiteral("Kitchen delete"));
        });
  }
  return actions;
}

QWidget *KitchensScreen::_kitchenCard(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new ListRowCard;
  card->setObjectName(QStringLiteral("kitchen-card-%1").arg(kitchenId(row)));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(settingsRowTile(KitIcon::kitchen, card), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  KitLabel *name = settingsRowLine(kitchenName(row), TextRole::body, ColorRole::onSurface, card);
  setKitFont(name, TextSize::bodyMedium, 800);
  texts->addWidget(name);
  const QString description = kitchenDescription(row);
  if (!description.isEmpty())
    texts->addWidget(
        settingsRowLine(description, TextRole::caption, ColorRole::secondaryText, card));
  const auto it = _printStatus.constFind(kitchenId(row));
  texts->addWidget(kitchenPrinterCell(
      _state, row,
      it == _printStatus.constEnd() ? std::nullopt : std::optional<KitchenPrintStatus>(*it), true));
  top->addLayout(texts, 1);
  top->addWidget(kitchenStatusBadge(_state, row, card), 0, Qt::AlignTop);
  column->addLayout(top);
  addCardActions(column, card, actions);
  return card;
}

QCoro::Task<> KitchensScreen::_load() {
  QPointer<KitchensScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json reply;
  try {
    reply = co_await state.cachedRead(kKitchensCacheKey, kKitchensPath);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self || generation != _loadGeneration) co_return;
  if (failure.isNull()) {
    Json rows = Json::array();
    if (reply.is_array())
      for (const Json &row : reply) rows.push_back(jsonMap(row));
    _rows = std::move(rows);
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
  fireAndForget(_loadPrintStatus(), QStringLiteral("Kitchens print status"));
}

QCoro::Task<> KitchensScreen::_loadPrintStatus() {
  QPointer<KitchensScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_statusGeneration;
  KitchenPrintStatusMap status;
  try {
    const Json answer =
        co_await state.cachedRead(kKitchensPrintStatusCacheKey, kKitchensPrintStatusPath);
    status = parseKitchenPrintStatus(answer);
  } catch (...) {
    // A failed read shows every station without status, silently.
    status.clear();
  }
  if (!self || generation != _statusGeneration) co_return;
  _printStatus = std::move(status);
  ++_statusRevision;
  _update();
}

QCoro::Task<bool> KitchensScreen::_openForm(std::optional<Json> editing) {
  QPointer<KitchensScreen> self(this);
  AppState &state = _state;
  const QString path = editing ? kitchenPath(kitchenId(*editing)) : kKitchensPath;
  const std::optional<QString> locked = settingsWriteBlock(
      state, editing ? QStringLiteral("PUT") : QStringLiteral("POST"), path, kEditPermission);
  FormDeleteButton::OnDelete onDelete;
  if (editing && canDeleteSettings(state) &&
      !settingsWriteBlock(state, QStringLiteral("DELETE"), path, kDeletePermission)) {
    const Json row = *editing;
    onDelete = [self, row] { return self ? self->_confirmDelete(row) : nothingDone(); };
  }
  std::function<void()> onLateSuccess = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Kitchens load"));
  };
  const bool saved = co_await KitchenFormSheet(
      this, std::move(editing), locked, std::move(onDelete), state, std::move(onLateSuccess));
  if (saved && self) co_await self->_load();
  co_return saved;
}

QCoro::Task<> KitchensScreen::_toggleActive(Json row) {
  QPointer<KitchensScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  Json change = Json::object();
  change["isActive"] = !kitchenActive(row);
  const QString path = kitchenPath(kitchenId(row));
  QString failure;
  try {
    co_await sendRowWrite(state, path, change, QStringLiteral("PUT"));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSettingsError(messenger, state, failure);
    co_return;
  }
  if (self) co_await self->_load();
}

QCoro::Task<> KitchensScreen::_testPrint(Json row) {
  QPointer<KitchensScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  const std::optional<QString> failure = co_await requestKitchenTestPrint(state, kitchenId(row));
  if (!self) co_return;
  if (failure) {
    showSnackOn(messenger,
                state.bilingual(KitchensText::testSlipFailed) + QStringLiteral(": ") + *failure);
    co_return;
  }
  showSnackOn(messenger, state.bilingual(KitchensText::testSlipSent) + QStringLiteral(" · ") +
                             kitchenName(row));
  _statusTimer->start(_printStatusDelayMs);
}

QCoro::Task<bool> KitchensScreen::_confirmDelete(Json row) {
  const Messenger messenger = messengerOf(this);
  QPointer<KitchensScreen> self(this);
  AppState &state = _state;
  auto deleted = std::make_shared<bool>(false);
  ConfirmDialog::Action action = [&state, self, row, messenger, deleted] {
    return deleteKitchenNow(state, self, row, messenger, deleted);
  };
  const bool confirmed = co_await showConfirmDialog(
      this, state, state.bilingual(KitchensText::areYouSure),
      state.bilingual(KitchensText::deleteWarning), state.bilingual(UiText::deleteText), action);
  Q_UNUSED(confirmed);
  const bool result = *deleted;
  co_return result;
}

} // namespace kordal

#include "moc_settings_kitchens_screen.cpp"
