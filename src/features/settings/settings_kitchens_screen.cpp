/*
 * The kitchens list page: it builds the table's columns and the printer cell that table rows and
 * cards share, then fills in ListScreen's overrides with the page's texts, rights, reads and row
 * actions. Every list read starts a print-status read. That read replaces _printStatus, bumps
 * _statusRevision and calls _update. Because _tableInputs carries the revision and _setTableFields
 * rebuilds the columns around the current map, the table is rebuilt with the new status. A
 * generation counter throws away status answers that a later read has overtaken. A sent test slip
 * schedules one more status read through a single-shot timer.
 */
#include "features/settings/settings_kitchens_screen.h"

#include "core/async.h"
#include "features/orders/model/orders_model.h"
#include "features/printing_ui/printing_setup_logic.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_kitchen_form.h"
#include "features/settings/settings_kitchens_texts.h"
#include "features/settings/settings_list_parts.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icon_tile.h"
#include "ui/ui_list_screen.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// The edit right guards create, update, the active switch and the test slip; only a DELETE asks
// for the delete right (see writeBlock).
const QString kEditPermission = QStringLiteral("settings.edit");
const QString kDeletePermission = QStringLiteral("settings.delete");

// Used only to ask the guard whether this POST may go out; requestKitchenTestPrint sends the
// request itself.
QString kitchenTestPrintPath(qint64 id) { return kitchenPath(id) + QStringLiteral("/test-print"); }

// "-" for a null or empty value, the text as written when it is no date-time, else its UTC day.
QString kitchenDay(const Json &value) {
  // An empty text is passed as no value, so formatDay takes its missing case instead of formatting
  // a blank string.
  const QString text = jsonText(value);
  return formatDay(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

// Active gives the success tone and inactive the muted one. The object name carries the id, for
// example "kitchen-status-7", so each row's badge can be found by name.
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
  // The 36 px tile sits centred beside the name; the name gets stretch 1 so it takes the rest of
  // the row's width.
  line->addWidget(primaryIconTile(KitIcon::kitchen, 36, box), 0, Qt::AlignVCenter);
  KitLabel *name = listTextLine(kitchenName(row), TextRole::body, ColorRole::onSurface, box);
  setKitFont(name, TextSize::bodyMedium, 700);
  line->addWidget(name, 1);
  return box;
}

} // namespace

// The cell lambdas capture the state by pointer and the status map by value, so each column list
// holds a copy of the status from when it was built. That is why _setTableFields calls this again
// for every rebuild. The state must outlive the table.
QList<AdminColumn> kitchenColumns(AppState &state, const KitchenPrintStatusMap &printStatus) {
  using namespace KitchensText;
  AppState *s = &state;
  QList<AdminColumn> columns;

  AdminColumn nameColumn;
  nameColumn.key = QStringLiteral("name");
  nameColumn.label = state.bilingual(name);
  nameColumn.cell = [](const Json &row) { return kitchenNameCell(row); };
  // value gives the cell's raw data as Json, apart from the widget that cell builds; here it is
  // the plain name, and the column is sortable.
  nameColumn.value = [](const Json &row) { return Json(kitchenName(row).toStdString()); };
  nameColumn.sortable = true;
  nameColumn.flex = 2;
  columns << nameColumn;

  AdminColumn descriptionColumn;
  descriptionColumn.key = QStringLiteral("description");
  descriptionColumn.label = state.bilingual(description);
  // An empty description shows the shared "not available" text, while value below keeps the empty
  // string.
  descriptionColumn.cell = [s](const Json &row) -> QWidget * {
    const QString text = kitchenDescription(row);
    return listCell(listTextLine(text.isEmpty() ? s->bilingual(UiText::notAvailable) : text,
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
  // A station missing from the map gets no status, and the cell then shows it without a last-print
  // time or errors from the server.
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
  // The status column's value is the boolean itself, not the badge's text.
  statusColumn.value = [](const Json &row) { return Json(kitchenActive(row)); };
  columns << statusColumn;

  AdminColumn createdColumn;
  createdColumn.key = QStringLiteral("createdAt");
  createdColumn.label = state.bilingual(created);
  // The cell shows the formatted day, while value keeps the raw createdAt text, which the sortable
  // column orders by.
  createdColumn.cell = [](const Json &row) -> QWidget * {
    return listCell(listTextLine(kitchenDay(jsonAt(row, "createdAt")), TextRole::body,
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
  // kitchenPrinterCellView decides every part of the cell from the row and the status; this
  // function only lays it out.
  const KitchenPrinterCellView view = kitchenPrinterCellView(row, status);
  // Every child's name is this key plus a suffix: -address, -badge, -at, -devices or -error, for
  // example "kitchen-printer-7-badge".
  const QString key = QStringLiteral("kitchen-printer-%1").arg(kitchenId(row));
  // A station that prints from a screen gets a single line with no badge, devices or error.
  if (view.fromScreen) {
    QWidget *cell = listCell(
        listTextLine(state.bilingual(fromAScreen), TextRole::body, ColorRole::secondaryText));
    cell->setObjectName(key);
    return cell;
  }
  auto *cell = new QWidget;
  cell->setObjectName(key);
  auto *column = new QVBoxLayout(cell);
  column->setContentsMargins(0, Spacing::xxs, 0, Spacing::xxs);
  column->setSpacing(Spacing::xxs);
  // No address means the desktop app's printer, which is named in the body font. A network address
  // is shown in the system's fixed-width font at the small body size.
  KitLabel *first =
      listTextLine(view.address.isEmpty() ? state.bilingual(desktopAppPrinter) : view.address,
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
  // notPrinting maps to the danger tone, autoPrint to success, and any other badge to the muted
  // "Manual".
  const BilingualText &label = view.badge == KitchenPrinterBadge::notPrinting ? notPrinting
                               : view.badge == KitchenPrinterBadge::autoPrint ? autoBadge
                                                                              : manual;
  const StatusTone tone = view.badge == KitchenPrinterBadge::notPrinting ? StatusTone::danger
                          : view.badge == KitchenPrinterBadge::autoPrint ? StatusTone::success
                                                                         : StatusTone::muted;
  auto *badge = new StatusBadge(state.bilingual(label), tone, BadgeSize::sm, false, cell);
  badge->setObjectName(key + QStringLiteral("-badge"));
  badgeLine->addWidget(badge);
  // The status time goes through kitchenDay, so only its day is shown, or the text as written when
  // it does not parse.
  if (view.at) {
    KitLabel *at = listTextLine(kitchenDay(Json(view.at->toStdString())), TextRole::caption,
                                ColorRole::secondaryText, cell);
    at->setObjectName(key + QStringLiteral("-at"));
    badgeLine->addWidget(at);
  }
  column->addLayout(badgeLine);
  // A table row has room for two lines: the devices and the error follow the badge there, each
  // cut with "…" and whole in its tooltip; a card stacks them.
  if (!stacked) badgeLine->setSpacing(Spacing::sm);
  // The devices read "On: " followed by their names joined with ", ". In a table row they share
  // the badge line with stretch 1; on a card they get a line of their own.
  if (!view.liveDevices.isEmpty()) {
    KitLabel *devices = listTextLine(state.bilingual(on) + QStringLiteral(": ") +
                                         view.liveDevices.join(QStringLiteral(", ")),
                                     TextRole::caption, ColorRole::secondaryText, cell);
    devices->setObjectName(key + QStringLiteral("-devices"));
    if (stacked)
      column->addWidget(devices);
    else
      badgeLine->addWidget(devices, 1);
  }
  if (!view.error.isEmpty()) {
    // On a card the error wraps but is capped at two lines plus 2 px. With a line spacing of 16
    // px, that is 34 px.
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
      KitLabel *error = listTextLine(view.error, TextRole::caption, ColorRole::error, cell);
      error->setObjectName(key + QStringLiteral("-error"));
      badgeLine->addWidget(error, 1);
    }
  }
  // The stretch keeps the badge left-aligned when no devices or error label takes the spare width;
  // a card's badge line always gets one.
  if (stacked || (view.liveDevices.isEmpty() && view.error.isEmpty())) badgeLine->addStretch(1);
  return cell;
}

namespace {

// Keys, texts and row accessors that ListScreen reads for this page. exports is off, which matches
// the empty _export below.
ListScreen::Fields kitchensListFields() {
  ListScreen::Fields f;
  f.itemKey = QStringLiteral("kitchen");
  f.listKey = QStringLiteral("kitchens");
  f.listName = QStringLiteral("Kitchens");
  f.itemName = QStringLiteral("Kitchen");
  f.addText = KitchensText::addKitchen;
  f.exports = false;
  f.editText = UiText::edit;
  f.deleteTitle = KitchensText::areYouSure;
  f.deleteMessage = KitchensText::deleteWarning;
  f.rowPath = [](const Json &row) { return kitchenPath(kitchenId(row)); };
  f.rowName = &kitchenName;
  f.rowId = [](const Json &row) { return QString::number(kitchenId(row)); };
  f.addKey = QStringLiteral("kitchen-create");
  f.emptyAddKey = QStringLiteral("kitchen-empty-create");
  f.addShowsBlock = true;
  f.sheetReports = true;
  f.formDeleteAsks = true;
  return f;
}

} // namespace

// The single-shot timer is parented to the screen, so it stops with it. The QPointer lets the
// timeout skip the read once the screen is gone.
KitchensScreen::KitchensScreen(AppState &state, QWidget *parent)
    : ListScreen(state, kitchensListFields(), parent) {
  setObjectName(QStringLiteral("settings-kitchens"));
  QPointer<KitchensScreen> self(this);
  _statusTimer = new QTimer(this);
  _statusTimer->setSingleShot(true);
  connect(_statusTimer, &QTimer::timeout, this, [self] {
    if (self) fireAndForget(self->_loadPrintStatus(), QStringLiteral("Kitchens print status"));
  });
  // _start runs last, after the timer exists.
  _start(_makeTable());
}

KitchensScreen::~KitchensScreen() = default;

QWidget *KitchensScreen::route(AppState &state) { return new KitchensScreen(state); }

// Every method is checked on the list path; only the right differs between DELETE and the other
// methods.
std::optional<QString> KitchensScreen::writeBlock(const QString &method) const {
  return settingsWriteBlock(_state, method, kKitchensPath,
                            method == u"DELETE" ? kDeletePermission : kEditPermission);
}

bool KitchensScreen::_mayCreate() const { return canEditSettings(_state); }
bool KitchensScreen::_mayEdit() const { return canEditSettings(_state); }
bool KitchensScreen::_mayDelete() const { return canDeleteSettings(_state); }

std::optional<QString> KitchensScreen::_lockText() const { return std::nullopt; }

// The offline notice depends on the online flag alone, so that flag is the strips' only input.
Json KitchensScreen::_stripInputs() const { return Json{{"online", _state.isOnline()}}; }

QList<QWidget *> KitchensScreen::_strips(ListPage::StripPlace place) {
  return settingsOfflineStrips(_state, place);
}

PageHeader::Fields KitchensScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(KitchensText::kitchens);
  fields.subtitle = _state.bilingual(KitchensText::subtitle);
  fields.icon = KitIcon::kitchen;
  return fields;
}

QCoro::Task<> KitchensScreen::_export() { co_return; }

// Each applied print-status read bumps the revision, which changes these inputs and so brings the
// table rebuild in _setTableFields.
Json KitchensScreen::_tableInputs() const { return Json{{"status", _statusRevision}}; }

// The columns are rebuilt here around the current _printStatus, because each column list holds a
// copy of the map taken when it was built.
void KitchensScreen::_setTableFields() {
  using namespace KitchensText;
  AdminDataTableFields fields = _tableBasics();
  fields.columns = kitchenColumns(_state, _printStatus);
  fields.searchHint = _state.bilingual(searchKitchens);
  fields.emptyTitle = _state.bilingual(noKitchensYet);
  fields.emptyMessage = _state.bilingual(noKitchensMessage);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

QList<QWidget *> KitchensScreen::_rowActions(const Json &row) {
  using namespace KitchensText;
  QPointer<KitchensScreen> self(this);
  const qint64 id = kitchenId(row);
  const QString suffix = QString::number(id);
  // kitchenRowActions decides from the row and the two rights whether the switch and the test slip
  // appear.
  const KitchenRowActions which = kitchenRowActions(row, _mayEdit(), _mayDelete());
  QList<QWidget *> actions;
  if (which.toggle) {
    // When the guard refuses, its text replaces the button's label and no action is bound, so the
    // button shows why it is refused.
    const auto putBlock = writeBlock(QStringLiteral("PUT"));
    const bool active = kitchenActive(row);
    // The power icon is green (success tone) while the station is active and grey while inactive.
    // The label offers the opposite state: an active row says Deactivate.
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
    // As with the toggle, run stays empty when the guard refuses, and the refusal text becomes the
    // label.
    std::function<void()> run;
    if (!printBlock)
      run = [self, row] {
        if (self) fireAndForget(self->_testPrint(row), QStringLiteral("Kitchen test print"));
      };
    actions << rowActionButton(kitIcon(KitIcon::printer, ColorRole::secondaryText),
                               QStringLiteral("kitchen-test-print-") + suffix,
                               printBlock.value_or(_state.bilingual(testPrint)), std::move(run));
  }
  // ListScreen's own actions, Edit and Delete, come after the switch and the test slip.
  return actions << ListScreen::_rowActions(row);
}

// The card holds the icon, a name at weight 800, a description only when there is one, the printer
// cell stacked one item per line, and the status badge at the top right.
QWidget *KitchensScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  const auto [card, column, top] = rowCardParts();
  card->setObjectName(QStringLiteral("kitchen-card-%1").arg(kitchenId(row)));
  top->addWidget(primaryIconTile(KitIcon::kitchen, 36, card), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  KitLabel *name = listTextLine(kitchenName(row), TextRole::body, ColorRole::onSurface, card);
  setKitFont(name, TextSize::bodyMedium, 800);
  texts->addWidget(name);
  const QString description = kitchenDescription(row);
  if (!description.isEmpty())
    texts->addWidget(listTextLine(description, TextRole::caption, ColorRole::secondaryText, card));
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

// The status read is started without waiting on it, so the list appears first. It runs after a
// failed list read too, and only if the screen still exists.
QCoro::Task<ListRead> KitchensScreen::_read() {
  QPointer<KitchensScreen> self(this);
  AppState &state = _state;
  ListRead read;
  try {
    read.reply = co_await state.cachedRead(kKitchensCacheKey, kKitchensPath);
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  if (self) fireAndForget(self->_loadPrintStatus(), QStringLiteral("Kitchens print status"));
  co_return read;
}

QCoro::Task<> KitchensScreen::_loadPrintStatus() {
  QPointer<KitchensScreen> self(this);
  AppState &state = _state;
  // Each call takes a new number. After the await, only the newest call applies its answer. If
  // calls 1 and 2 are both in flight and 1 answers last, it is dropped because _statusGeneration
  // is 2.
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
  // self is checked first, so _statusGeneration is read only while the screen still exists.
  if (!self || generation != _statusGeneration) co_return;
  _printStatus = std::move(status);
  ++_statusRevision;
  _update();
}

// The base class's form hook; the saved flag only matters to callers of openForm.
QCoro::Task<> KitchensScreen::_openForm(std::optional<Json> editing) {
  const bool saved = co_await openForm(std::move(editing));
  Q_UNUSED(saved);
}

// _formParts gives the guard's refusal, the delete hook, the late-success callback and the created
// or updated message.
QCoro::Task<bool> KitchensScreen::openForm(std::optional<Json> editing) {
  QPointer<KitchensScreen> self(this);
  FormParts parts = _formParts(editing, KitchensText::kitchenCreated, KitchensText::kitchenUpdated);
  const std::optional<QString> name = co_await KitchenFormSheet(
      this, std::move(editing), parts.locked, parts.onDelete, _state, parts.onLateSuccess);
  // If the screen was destroyed while the sheet was open, the answer is only whether a name came
  // back; _formSaved is not run.
  if (!self) co_return name.has_value();
  co_return co_await self->_formSaved(parts, name);
}

// The change holds only the flipped isActive; _putRowChange sends it for this row.
QCoro::Task<> KitchensScreen::_toggleActive(Json row) {
  Json change = Json::object();
  change["isActive"] = !kitchenActive(row);
  const bool changed = co_await _putRowChange(std::move(row), std::move(change));
  Q_UNUSED(changed);
}

// The messenger is taken before the await. The snack is shown only if the screen still exists
// afterwards.
QCoro::Task<> KitchensScreen::_testPrint(Json row) {
  QPointer<KitchensScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  const std::optional<QString> failure = co_await requestKitchenTestPrint(state, kitchenId(row));
  if (!self) co_return;
  if (failure) {
    // The failure reads like "Could not send a test slip: " followed by the reason
    // requestKitchenTestPrint returned.
    showSnackOn(messenger,
                state.bilingual(KitchensText::testSlipFailed) + QStringLiteral(": ") + *failure);
    co_return;
  }
  // Success reads "Test slip sent to the printer · " followed by the station name.
  showSnackOn(messenger, state.bilingual(KitchensText::testSlipSent) + QStringLiteral(" · ") +
                             kitchenName(row));
  // The status is read again after the delay, 4000 ms by default. Starting the timer while it is
  // running restarts the countdown, so several slips sent in a row give a single read after the
  // last one.
  _statusTimer->start(_printStatusDelayMs);
}

} // namespace kordal

#include "moc_settings_kitchens_screen.cpp"
