/*
 * The Printers screen: a scrolling page with a header, a kitchen print status card, an optional
 * print-KOT card, a grid of printer cards and a receipt settings section. `load` gathers Windows
 * printers, the printers stored for the tenant, printer settings and kitchen stations, then fills
 * the screen's state and rebuilds. `_printers` stays empty while a load runs, and the grid then
 * shows a skeleton. Each listed printer gets a screen identity from `_nextId`, and card callbacks
 * use that identity rather than an index. Coroutines hold a `QPointer` to the screen and return
 * after any await once it is gone. Edits, toggles and removals go through `_savePrinters`, which
 * stores the list, tells the kitchen print service and rebuilds.
 */
#include "features/printing_ui/printing_setup_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/responsive.h"
#include "data/api_client.h"
#include "data/preferences.h"
#include "features/printing/printing_label_print.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing/printing_settings.h"
#include "features/printing_ui/printing_setup_cards.h"
#include "features/printing_ui/printing_setup_editor.h"
#include "features/printing_ui/printing_ui_texts.h"
#include "ui/max_content_width.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kordal {

namespace {

// Tooltip for the settings summary when the user could edit settings but demo mode refuses the
// write.
QString demoLockText(const AppState &s) { return s.bilingual(PrintingText::haveALookAround); }

} // namespace

// ---------------------------------------------------------------------------- grid

int PrinterGridLayout::columnsFor(int width) { return gridColumns(width, 360, 1, 3); }

// ---------------------------------------------------------------------------- screen

PrinterSetupScreen::PrinterSetupScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("printer-setup-screen"));

  auto *refresh = new QToolButton;
  refresh->setObjectName(QStringLiteral("printer-setup-refresh"));
  refresh->setIcon(kitIcon(KitIcon::refresh, ColorRole::onSurface));
  refresh->setToolTip(state.bilingual(PrintingText::refreshList));
  setButtonKind(refresh, ButtonKind::icon);
  // A refresh starts another load; it raises `_loadGeneration`, so any load still running drops
  // its result.
  connect(refresh, &QToolButton::clicked, this, [this] { _run(load(), "Printers load"); });
  PageHeader::Fields header;
  header.title = state.bilingual(PrintingText::printers);
  header.actions = {refresh};
  header.icon = KitIcon::receipt;
  // The back handler may run after the screen is destroyed, so it goes through a guarded pointer
  // and does nothing once that pointer is null.
  QPointer<PrinterSetupScreen> self(this);
  header.onBack = [self] {
    if (!self) return;
    if (Navigator *n = Navigator::of(self)) n->popPage(self);
  };

  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  const int side = int(pagePadding(this));
  column->setContentsMargins(side, 18, side, 34);
  column->setSpacing(14);
  column->addWidget(new PageHeader(std::move(header)));
#ifdef _WIN32
  auto *intro = new QLabel(state.bilingual(PrintingText::receiptsCupStickersAnd));
#else
  auto *intro = new QLabel(state.bilingual(PrintingText::receiptsCupStickersAndKitchen));
#endif
  intro->setObjectName(QStringLiteral("printer-setup-intro"));
  intro->setTextFormat(Qt::PlainText);
  intro->setWordWrap(true);
  setInk(intro, ColorRole::secondaryText);
  column->addWidget(intro);
  // Kitchen names are read from `_stations` at call time, so the card follows the latest loaded
  // stations; an unknown id gives no name.
  _statusCard = new KitchenStatusCard(state, [this](qint64 id) -> std::optional<QString> {
    if (const auto station = stationById(_stations, id)) return station->name;
    return std::nullopt;
  });
  column->addWidget(_statusCard);
  // Empty slots that `_rebuild` and `_rebuildPrinters` clear and refill.
  _kotSlot = new QVBoxLayout;
  _kotSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_kotSlot);
  _printerSlot = new QVBoxLayout;
  _printerSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_printerSlot);

  _settingsSection = new QWidget;
  _settingsSection->setObjectName(QStringLiteral("receipt-settings-section"));
  auto *settingsLayout = new QVBoxLayout(_settingsSection);
  settingsLayout->setContentsMargins(0, 10, 0, 0);
  auto *heading = new QLabel(state.bilingual(PrintingText::receiptSettings));
  heading->setTextFormat(Qt::PlainText);
  setTextRole(heading, TextRole::section);
  settingsLayout->addWidget(heading);
  // Shown until settings arrive; `_rebuildSettings` swaps it for the summary card.
  _settingsSkeleton = new SkeletonList(3);
  settingsLayout->addWidget(_settingsSkeleton);
  auto *summaryCard = new SetupCardFrame;
  auto *summaryLayout = new QVBoxLayout(summaryCard);
  // `_rebuildSettings` shows or hides this frame through `_summary->parentWidget()`, so the
  // summary must stay its direct child.
  summaryLayout->setContentsMargins(0, 0, 0, 0);
  _summary = new SettingsSummary(state);
  summaryLayout->addWidget(_summary);
  settingsLayout->addWidget(summaryCard);
  column->addWidget(_settingsSection);
  column->addStretch(1);

  auto *scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(new MaxContentWidth(content));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);

  // The first build runs before any data: the printer grid and the settings section show
  // skeletons, and no KOT card is shown because `_printKot` is still empty.
  _rebuild();
  _run(load(), "Printers load");
}

PrinterSetupScreen::~PrinterSetupScreen() = default;

QWidget *PrinterSetupScreen::route(AppState &state) { return new PrinterSetupScreen(state); }

// Hands the coroutine to `fireAndForget` with the tag as a `QString`; the caller does not wait for
// it.
void PrinterSetupScreen::_run(QCoro::Task<> task, const char *tag) {
  fireAndForget(std::move(task), QString::fromLatin1(tag));
}

// The printers without their screen identities, in list order; none while a load is running.
std::optional<QList<ConfiguredPrinter>> PrinterSetupScreen::printers() const {
  if (!_printers) return std::nullopt;
  QList<ConfiguredPrinter> list;
  for (const ListedPrinter &entry : *_printers) list << entry.printer;
  return list;
}

// A copy of the listed printer with that identity, so later changes to the list do not affect it.
std::optional<ConfiguredPrinter> PrinterSetupScreen::_printerById(quint64 id) const {
  if (!_printers) return std::nullopt;
  for (const ListedPrinter &entry : *_printers)
    if (entry.id == id) return entry.printer;
  return std::nullopt;
}

// ---------------------------------------------------------------------------- building

void PrinterSetupScreen::_rebuild() {
  clearLayout(_kotSlot);
  // The KOT card appears only once the stored choice has loaded. It receives the settings'
  // `autoPrint` only when settings have loaded too.
  if (_printKot) {
    auto *card = new PrintKotCard(
        _state, *_printKot, _settings ? std::optional<bool>(_settings->autoPrint) : std::nullopt,
        [this](bool on) { _setPrintKot(on); });
    _kotSlot->addWidget(card);
  }
  _rebuildPrinters();
  _rebuildSettings();
  _statusCard->refresh();
}

void PrinterSetupScreen::_rebuildPrinters() {
  clearLayout(_printerSlot);
  // `clearLayout` removes the old grid widget, so the pointer is dropped before anything else can
  // use it.
  _grid = nullptr;
  if (!_printers) {
    auto *skeleton = new SkeletonList(3);
    skeleton->setObjectName(QStringLiteral("printer-setup-skeleton"));
    _printerSlot->addWidget(skeleton);
    return;
  }
  _grid = new QWidget;
  _grid->setObjectName(QStringLiteral("printer-grid"));
  auto *grid = new PrinterGridLayout(_grid);
  int index = 0;
  for (const ListedPrinter &entry : *_printers) {
    const quint64 id = entry.id;
    const ConfiguredPrinter &printer = entry.printer;
    auto *card = new PrinterCard(
        _state, printer,
        printer.role == PrinterRole::kitchen ? stationById(_stations, printer.kitchenId)
                                             : std::nullopt,
        _testing == printerTestKey(printer), [this, id] { _toggle(id); },
        [this, id] {
          // The printer is looked up again when clicked, so the editor gets the current copy. If
          // the entry has gone by then, the click does nothing.
          if (const auto p = _printerById(id)) _run(_edit(id, *p), "Printer edit");
        },
        [this, id] { _run(_test(id), "Printer test"); }, [this, id] { _remove(id); });
    // Object names follow the position in the list, not the identity, so they change after a
    // removal.
    card->setObjectName(QStringLiteral("printer-card-") + QString::number(index++));
    grid->addWidget(card);
  }
  auto *add = new AddCard(_state, [this] { _run(_add(), "Printer add"); });
  add->setObjectName(QStringLiteral("printer-add"));
  grid->addWidget(add);
  auto *addKitchen = new AddCard(
      _state, [this] { _run(_addKitchenPrinter(), "Printer add"); },
      _state.bilingual(PrintingText::addKitchenPrinter), true);
  addKitchen->setObjectName(QStringLiteral("printer-add-kitchen"));
  grid->addWidget(addKitchen);
  _printerSlot->addWidget(_grid);
}

void PrinterSetupScreen::_rebuildSettings() {
  const bool view = canViewSettings(_state);
  // Sessions that may not view settings see no settings section at all.
  _settingsSection->setVisible(view);
  if (!view) return;
  _settingsSkeleton->setVisible(!_settings);
  _summary->parentWidget()->setVisible(_settings.has_value());
  if (!_settings) return;
  const bool demoRefuses = !_state.demoMayWrite(QStringLiteral("PUT"), kPrinterSettingsPath);
  // Handlers are set only when the user may edit, no save is in flight and demo mode allows the
  // PUT. Otherwise the summary receives an empty set of handlers.
  const bool live = canEditSettings(_state) && !_saving && !demoRefuses;
  SettingsSummary::Handlers handlers;
  if (live) {
    handlers.border = [this](bool v) {
      _run(_saveSettings(printBorderPatch(v)), "Printer settings");
    };
    handlers.logoSize = [this](double v) {
      _run(_saveSettings(logoSizePatch(v)), "Printer settings");
    };
    handlers.waiterName = [this](bool v) {
      _run(_saveSettings(kotWaiterNamePatch(v)), "Printer settings");
    };
    handlers.kotFontSize = [this](std::optional<int> v) {
      // Choosing the default gives a null size, which becomes a JSON null patch.
      _run(_saveSettings(kotFontSizePatch(v ? Json(*v) : Json(nullptr))), "Printer settings");
    };
  }
  // The demo tooltip appears only when the user could otherwise edit, so users without rights get
  // no tooltip.
  _summary->setToolTip(demoRefuses && canEditSettings(_state) ? demoLockText(_state) : QString());
  _summary->setSettings(*_settings, std::move(handlers));
}

// ---------------------------------------------------------------------------- loading

QCoro::Task<> PrinterSetupScreen::load() {
  QPointer<PrinterSetupScreen> self(this);
  AppState &state = _state;
  // Each load takes a new generation number; only the latest load may write its results.
  const int generation = ++_loadGeneration;
  // The printer list is emptied and the grid shows a skeleton during the load; `_printKot`,
  // `_settings` and `_stations` keep their old values until the end.
  _printers.reset();
  _rebuildPrinters();
  QList<SystemPrinter> windows = co_await listWindowsPrinters();
  // Every await may outlive the screen, so each one is followed by a check on `self`.
  if (!self) co_return;
  const QString tenant = printTenantKey(state);
  QList<ConfiguredPrinter> configured = loadConfiguredPrinters(state.preferences(), tenant);
  PrinterSettings settings = co_await loadPrinterSettings(state);
  if (!self) co_return;
  QList<detail::Station> stations = co_await _loadStations();
  // The generation is checked only after the last await. A load overtaken by a newer one discards
  // all it read, Windows printers included.
  if (!self || generation != _loadGeneration) co_return;
  _windowsPrinters = windows;
  _printKot = kotPrintingEnabled(state.preferences(), printTenantKey(state));
  QList<ListedPrinter> listed;
  // Identities keep growing across loads and are never reused, so an id from before a reload never
  // matches an entry after it.
  for (const ConfiguredPrinter &printer : configured) listed << ListedPrinter{_nextId++, printer};
  _printers = listed;
  _settings = settings;
  _stations = stations;
  _rebuild();
}

QCoro::Task<QList<detail::Station>> PrinterSetupScreen::_loadStations() {
  QPointer<PrinterSetupScreen> self(this);
  AppState *state = &_state;
  // Only sessions that may view settings read the tenant's kitchens. A failure or an empty answer
  // falls through to the kitchen options offered to this device.
  if (canViewSettings(*state)) {
    try {
      const Json answer = co_await state->cachedRead(QStringLiteral("kitchens"),
                                                     QStringLiteral("/api/tenant/kitchens"));
      QList<detail::Station> stations = stationsFromAnswer(answer);
      if (!stations.isEmpty()) co_return stations;
    } catch (...) {
      // The kitchens offered to this device stand in.
    }
    // If the screen is gone after the tenant read, an empty list is returned instead of asking the
    // kitchen print service.
    if (!self) co_return QList<detail::Station>{};
  }
  QList<detail::Station> stations;
  try {
    const QList<KitchenOption> options = co_await state->kitchenPrint().loadKitchenOptions();
    for (const KitchenOption &option : options)
      stations << detail::Station{option.id, option.name, option.autoPrint, QString()};
  } catch (...) {
    // If loading the options fails, the result is an empty station list rather than an error.
    stations.clear();
  }
  co_return stations;
}

// ---------------------------------------------------------------------------- printers

QCoro::Task<> PrinterSetupScreen::_add() {
  QPointer<PrinterSetupScreen> self(this);
  const QList<ConfiguredPrinter> current = printers().value_or(QList<ConfiguredPrinter>{});
  const QList<SystemPrinter> candidates =
      addCandidates(_windowsPrinters.value_or(QList<SystemPrinter>{}), current);
  // Without any Windows printer the user gets "no printer to add"; when printers exist but all are
  // already in use, a platform-specific message is shown instead.
  if (_windowsPrinters.value_or(QList<SystemPrinter>{}).isEmpty()) {
    showSnack(this, _state.bilingual(PrintingText::noPrinterToAdd));
    co_return;
  }
  if (candidates.isEmpty()) {
#ifdef _WIN32
    showSnack(this, _state.bilingual(PrintingText::everyPrinterWindowsKnows));
#else
    showSnack(this, _state.bilingual(PrintingText::everyPrinterInThe));
#endif
    co_return;
  }
  std::optional<SystemPrinter> picked = co_await showWindowsPrinterPicker(this, _state, candidates);
  if (!self || !picked) co_return;
  // The list is read again after the picker closes, because it may have changed while the picker
  // was open.
  ConfiguredPrinter printer =
      newPrinterFor(*picked, printers().value_or(QList<ConfiguredPrinter>{}));
  co_await _edit(std::nullopt, printer);
}

QCoro::Task<> PrinterSetupScreen::_addKitchenPrinter() {
  ConfiguredPrinter printer(QString(), PrinterRole::kitchen);
  // The kitchen printer opens in the editor as new, with no identity.
  co_await _edit(std::nullopt, printer);
}

QCoro::Task<> PrinterSetupScreen::_edit(std::optional<quint64> id, ConfiguredPrinter printer) {
  QPointer<PrinterSetupScreen> self(this);
  AppState *state = &_state;
  // An identity that is no longer listed, for example after a removal, also counts as new.
  const bool isNew = !id || !_printerById(*id);
  auto values = std::make_shared<PrinterEditorValues>();
  // A round trip through JSON gives the editor its own copy, so cancelling leaves `printer` as it
  // was.
  values->edited = ConfiguredPrinter::fromJson(printer.toJson());
  // The role choice is offered only for printers that have a url.
  values->rolesShown = !printer.url.isEmpty();
  values->onThisComputer =
      !values->edited.url.isEmpty() ||
      (isNew && values->edited.role == PrinterRole::kitchen && values->edited.host.isEmpty());
  PrinterEditorContext context;
  context.stations = _stations;
  context.windowsPrinters = _windowsPrinters.value_or(QList<SystemPrinter>{});
  context.kitchenIds = state->kitchenPrint().kitchenIds();
  context.canEditSettings = canEditSettings(*state);
  const bool saved = co_await showPrinterEditor(this, *state, values, context);
  if (!self || !saved) co_return;

  ConfiguredPrinter edited = values->edited;
  // Drops the address that the chosen mode does not use, before the printer is placed in the list.
  normaliseEdited(edited, values->onThisComputer);
  // A reload started while the editor was open: the edit goes onto the stored list, never onto
  // an empty one, and the screen reads the list again afterwards.
  const bool reloading = !_printers;
  if (reloading) {
    QList<ListedPrinter> stored;
    std::optional<quint64> same;
    for (const ConfiguredPrinter &entry :
         loadConfiguredPrinters(state->preferences(), printTenantKey(*state))) {
      stored << ListedPrinter{_nextId++, entry};
      // After a reload the old identity is gone, so the stored entry equal to the original printer
      // gives the new identity. If no entry matches, `placeEditedPrinter` falls back to matching
      // the url and role, or appends.
      if (!isNew && !same && entry == printer) same = stored.last().id;
    }
    _printers = stored;
    id = same;
  }
  // A new identity is consumed on every save, whether or not the printer is appended.
  placeEditedPrinter(*_printers, isNew ? std::nullopt : id, printer, edited, _nextId++);
  _rebuildPrinters();
  _savePrinters();
  // The reload that was interrupted is run again, so the screen ends with freshly read data.
  if (reloading) _run(load(), "Printers load");

  // Only a kitchen printer tied to a named kitchen, not "mine", passes an auto-print choice on to
  // the server.
  if (edited.role != PrinterRole::kitchen || edited.mine) co_return;
  const std::optional<detail::Station> station = stationById(_stations, edited.kitchenId);
  // Nothing is sent when the kitchen is unknown, no choice was made or the choice matches the
  // station already.
  if (!station || !values->autoChoice || *values->autoChoice == station->autoPrint) co_return;
  const bool choice = *values->autoChoice;
  const bool changed = co_await _setKitchenAutoPrint(*station, choice);
  if (!self || !changed) co_return;
  showSnack(this, choice
                      ? state->bilingual(PrintingText::nowPrintsByItself).arg(station->name)
                      : state->bilingual(PrintingText::noLongerPrintsByItself).arg(station->name));
}

void PrinterSetupScreen::_toggle(quint64 id) {
  if (!_printers) return;
  for (ListedPrinter &entry : *_printers)
    if (entry.id == id) entry.printer.enabled = !entry.printer.enabled;
  _rebuildPrinters();
  _savePrinters();
}

void PrinterSetupScreen::_remove(quint64 id) {
  if (!_printers) return;
  // The entry is removed by identity, so printers that are otherwise identical are kept.
  _printers->removeIf([id](const ListedPrinter &entry) { return entry.id == id; });
  _rebuildPrinters();
  _savePrinters();
}

// On failure it shows the error and returns false, without notifying the kitchen print service or
// rebuilding.
bool PrinterSetupScreen::_savePrinters() {
  try {
    saveConfiguredPrinters(_state.preferences(), printTenantKey(_state),
                           printers().value_or(QList<ConfiguredPrinter>{}));
  } catch (const std::exception &error) {
    showSnack(this, _state.bilingual(PrintingText::couldNotSaveThe) + errorText(error));
    return false;
  }
  _state.kitchenPrint().printersChanged();
  _rebuild();
  return true;
}

// Sends `autoPrint` to the kitchen with a PUT. On success it updates the local copy of the station
// and rebuilds, returning whether the change was stored.
QCoro::Task<bool> PrinterSetupScreen::_setKitchenAutoPrint(detail::Station station, bool value) {
  QPointer<PrinterSetupScreen> self(this);
  AppState *state = &_state;
  std::optional<QString> failure;
  try {
    const QString path = QStringLiteral("/api/tenant/kitchens/") + QString::number(station.id);
    Json body = Json::object();
    body["autoPrint"] = value;
    const Json answer = co_await sendRowWrite(*state, path, body, QStringLiteral("PUT"));
    Q_UNUSED(answer);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // After the screen is gone the result is still returned, but no message is shown.
  if (!self) co_return !failure;
  if (failure) {
    showSnack(this, *failure);
    co_return false;
  }
  _stations = withStationAutoPrint(_stations, station.id, value);
  _rebuild();
  co_return true;
}

QCoro::Task<> PrinterSetupScreen::_test(quint64 id) {
  QPointer<PrinterSetupScreen> self(this);
  AppState *state = &_state;
  const std::optional<ConfiguredPrinter> found = _printerById(id);
  if (!found) co_return;
  const ConfiguredPrinter printer = *found;
  if (printer.role == PrinterRole::kitchen) {
    // Test target: for "mine", the first kitchen the service is assigned to; otherwise the
    // configured kitchen. Zero or below means there is none.
    qint64 kitchenId = 0;
    if (printer.mine) {
      const QList<qint64> mine = state->kitchenPrint().kitchenIds();
      kitchenId = mine.isEmpty() ? 0 : mine.first();
    } else {
      kitchenId = printer.kitchenId.value_or(0);
    }
    if (kitchenId <= 0) {
      showSnack(this, printer.mine ? state->bilingual(PrintingText::youAreNotAssignedTo)
                                   : state->bilingual(PrintingText::pickWhichKitchenThisPrinter));
      co_return;
    }
    _testing = printerTestKey(printer);
    _rebuildPrinters();
    const std::optional<QString> message = co_await requestKitchenTestPrint(*state, kitchenId);
    if (!self) co_return;
    _testing.reset();
    _rebuildPrinters();
    // A message means the test failed; none means the slip was queued.
    showSnack(this, message ? *message : state->bilingual(PrintingText::testSlipQueued));
    co_return;
  }
  _testing = printer.url;
  _rebuildPrinters();
  const bool label = printer.role == PrinterRole::label;
  // Any exception during printing counts as a failed print.
  PrintResult result = PrintResult::failed;
  try {
    if (label) {
      result = co_await printOrderLabels(*state, printerTestReceipt(), printer);
    } else {
      // A test slip is not a sale: the cash drawer stays shut.
      ConfiguredPrinter slipPrinter = printer;
      slipPrinter.drawer = CashDrawer::off;
      result =
          co_await printReceiptSafely(*state, printerTestReceipt(), std::nullopt, 1, slipPrinter);
    }
  } catch (...) {
    result = PrintResult::failed;
  }
  if (!self) co_return;
  _testing.reset();
  _rebuildPrinters();
  showSnack(this, printResultMessage(*state, result, label));
}

void PrinterSetupScreen::_setPrintKot(bool value) {
  // The switch changes at once; the previous value is kept so a failed store can restore it.
  const std::optional<bool> shown = _printKot;
  _printKot = value;
  _rebuild();
  try {
    setKotPrintingEnabled(_state.preferences(), printTenantKey(_state), value);
  } catch (const std::exception &error) {
    // The switch goes back to the stored choice it showed, never one that was not kept.
    _printKot = shown;
    _rebuild();
    showSnack(this, _state.bilingual(PrintingText::couldNotSavePrintKot) + errorText(error));
  }
}

// ---------------------------------------------------------------------------- settings

QCoro::Task<> PrinterSetupScreen::_saveSettings(Json change) {
  QPointer<PrinterSetupScreen> self(this);
  AppState *state = &_state;
  // While saving, `_rebuildSettings` leaves the handlers empty, so a second patch cannot start
  // before this one ends.
  _saving = true;
  _rebuildSettings();
  std::optional<QString> failure;
  try {
    // The body is built from the current cached settings, the selected branch number and the
    // change. After the PUT, the settings are loaded again so the screen shows what the server
    // stored.
    const Json answer = co_await state->cachedRead(kPrinterSettingsCacheKey, kPrinterSettingsPath);
    const Json body = printerSettingsPatchBody(answer, selectedBranchNumber(*state), change);
    const Json saved =
        co_await sendRowWrite(*state, kPrinterSettingsPath, body, QStringLiteral("PUT"));
    Q_UNUSED(saved);
    PrinterSettings settings = co_await loadPrinterSettings(*state);
    if (self) _settings = settings;
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // `_saving` is cleared and the screen rebuilt whether or not the save succeeded.
  if (!self) co_return;
  if (failure) showSnack(this, *failure);
  _saving = false;
  _rebuild();
}

} // namespace kordal

#include "moc_printing_setup_screen.cpp"
