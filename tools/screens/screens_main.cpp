// kordal-screens <folder>: signs in to the fake API's demo restaurant as its admin, shows the
// operations shell offscreen and writes one PNG per page and registered screen, for English
// and Bengali, light and dark, into the folder. The session is kept by the real Secret Service
// when one runs (tests/support/run_with_keyring.sh), else in memory.
//
// Every picture is also checked (screens_layout_check.h) and the window must have the size
// asked for. A problem is printed with the picture and the widget's object name and makes the
// run fail.

#include "app/app_screens.h"
#include "app_state/app_state.h"
#include "core/async.h"
#include "data/preferences.h"
#include "features/branches/branch_form_sheet.h"
#include "features/branches/branches_screen.h"
#include "features/branches/floor_form_sheet.h"
#include "features/branches/floors_screen.h"
#include "features/coupons/coupon_checker.h"
#include "features/coupons/coupons_screen.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/customer_form_sheet.h"
#include "features/customers/customers_import_sheet.h"
#include "features/customers/customers_screen.h"
#include "features/deliveries/deliveries_screen.h"
#include "features/discounts/discounts_screen.h"
#include "features/expenses/expense_categories_screen.h"
#include "features/expenses/expense_form_sheet.h"
#include "features/expenses/expenses_screen.h"
#include "features/expenses/expenses_texts.h"
#include "features/feedback/feedback_screen.h"
#include "features/inventory/inventory_catalog_screens.h"
#include "features/inventory/inventory_items_screen.h"
#include "features/inventory/purchase_order_detail.h"
#include "features/inventory/purchase_order_form.h"
#include "features/inventory/requisition_form.h"
#include "features/inventory/requisitions_screen.h"
#include "features/inventory/stock_documents_screen.h"
#include "features/kds/kds_cds_screen.h"
#include "features/kds/kds_screen.h"
#include "features/menu/menu_addons_screen.h"
#include "features/menu/menu_authoring_screen.h"
#include "features/menu/menu_authoring_sheets.h"
#include "features/menu/menu_categories_screen.h"
#include "features/menu/menu_image_field.h"
#include "features/menu/menu_item_form.h"
#include "features/menu/menu_items_screen.h"
#include "features/menu/menu_list_parts.h"
#include "features/menu/menu_texts.h"
#include "features/modules/modules_catalogue.h"
#include "features/onboarding/onboarding_flow.h"
#include "features/pos/pos_checkout_sheet.h"
#include "features/pos/pos_screen.h"
#include "features/printing/printing_kitchen_service.h"
#include "features/printing_ui/printing_setup_editor.h"
#include "features/reports/report_print.h"
#include "features/reports/report_screen.h"
#include "features/reports/reports.h"
#include "features/reports/reports_texts.h"
#include "features/reservations/reservation_form_sheet.h"
#include "features/reservations/reservations_screen.h"
#include "features/settings/settings_api_access_screen.h"
#include "features/settings/settings_cogs_screen.h"
#include "features/settings/settings_domains_screen.h"
#include "features/settings/settings_index.h"
#include "features/settings/settings_kitchens_screen.h"
#include "features/settings/settings_outlets_screen.h"
#include "features/settings/settings_payment_methods_screen.h"
#include "features/settings/settings_payment_transactions_screen.h"
#include "features/settings/settings_vat_screen.h"

#include "features/settings/settings_branding_guide_screen.h"
#include "features/settings/settings_branding_screen.h"
#include "features/settings/settings_marketplaces_screen.h"
#include "features/settings/settings_roles_screen.h"
#include "features/settings/settings_website_screen.h"
#include "features/staff/attendance_screen.h"
#include "features/staff/employees_screen.h"
#include "features/staff/leave_screen.h"
#include "features/staff/my_leave_screen.h"
#include "features/staff/salaries_screen.h"
#include "features/staff/salary_form.h"
#include "features/support/support_new_ticket_sheet.h"
#include "features/support/support_screen.h"
#include "features/support/support_ticket_screen.h"
#include "features/tables/model/tables_model.h"
#include "features/tables/table_form_sheet.h"
#include "features/tables/table_qr.h"
#include "features/tables/tables_screen.h"
#include "features/tables/tables_texts.h"
#include "platform/connectivity.h"
#include "platform/secure_store.h"
#include "shell/operations_shell.h"
#include "shell/shell_page_registry.h"
#include "shell/shell_pages.h"
#include "support/fake_api/fake_api.h"
#include "ui/ui_data_table.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_list_page.h"
#include "ui/ui_navigator.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"
// waiter and menu board
#include "features/menu_board/menu_board_screen.h"
#include "features/waiter/waiter_order_screen.h"
#include "features/waiter/waiter_screen.h"

#include "screens_layout_check.h"
#include "screens_wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

#include <cstdio>
#include <exception>
#include <memory>
#include <type_traits>

using namespace kordal;

namespace {

// Pumps events for about ms milliseconds of wall time, with each processEvents call taking at most
// 10 ms, so that timers, network replies and repaints get their turns. Every step of the run waits
// through this, because no event loop runs between pictures.
void settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // No event loop runs here, so pages and layers closed with deleteLater would stay alive (and
  // keep following the state) for the whole run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sends what is posted and redoes every layout left invalid, until a pass changes nothing: a
// child's new size invalidates its parent's layout, one level per pass.
void settleLayouts(QWidget *window) {
  // Each pass sends posted events, then activates the window's layout and the layout of every
  // visible child. The loop ends at the first pass in which no activate() reports that it redid
  // anything. The cap of 32 passes bounds the wait if layouts keep reporting changes.
  for (int pass = 0; pass < 32; ++pass) {
    QCoreApplication::sendPostedEvents();
    bool redone = window->layout() && window->layout()->activate();
    for (QWidget *child : window->findChildren<QWidget *>())
      if (child->layout() && child->isVisible() && child->layout()->activate()) redone = true;
    if (!redone) break;
  }
  // One more send delivers whatever the last activations posted before the caller grabs the
  // window.
  QCoreApplication::sendPostedEvents();
}

// Awaits the task, writes its result to out and always sets done, even when the task throws. A
// task that throws leaves out untouched, so run() returns its fallback.
template <typename T> QCoro::Task<> store(QCoro::Task<T> task, T *out, bool *done) {
  try {
    *out = co_await task;
  } catch (...) {
  }
  *done = true;
}

// The same wrapper for a task without a value: done is set whether the task finishes or throws.
QCoro::Task<> storeVoid(QCoro::Task<> task, bool *done) {
  try {
    co_await task;
  } catch (...) {
  }
  *done = true;
}

// Drives a task to its end without an event loop. The runner coroutine is held in a local while
// events are processed in slices of up to 20 ms, until it sets done. For example,
// run(state.signIn(...), false) returns the sign-in's result, or false if the sign-in threw.
template <typename T> T run(QCoro::Task<T> task, T fallback) {
  bool done = false;
  T value = fallback;
  QCoro::Task<> runner = store<T>(std::move(task), &value, &done);
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return value;
}

// The void form of run(): it waits the same way and drops any exception the task throws.
void run(QCoro::Task<> task) {
  bool done = false;
  QCoro::Task<> runner = storeVoid(std::move(task), &done);
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window at a size, whatever its pages ask for, as the app's window holds its least size
// of 960 × 680.
void resizeWindow(QWidget *window, QSize size) {
  // save() reads this property back and reports a window whose size differs from it.
  window->setProperty("askedSize", size);
  // The minimum is set to the asked size first, because resize() never goes below a widget's
  // minimum size; without this, a 480 × 820 request would stay at the app's least width of 960.
  // The settle then lets the pages lay themselves out at the new size.
  window->setMinimumSize(size);
  window->resize(size);
  settle(100);
}

// The state of the run, for what a picture waits for beyond the window.
const AppState *picturedState = nullptr;

// While someone is signed in, the kitchen printing is starting until it reports a state of
// its own; the printer page and the boards show it.
std::optional<StillLoading> kitchenPrintingStarting() {
  // Nothing is reported when there is no state or no session. With a session, the kitchen printing
  // counts as still loading only while it is stopped or connecting; any other state lets the
  // picture go ahead.
  if (!picturedState || !picturedState->sessionHandle()) return std::nullopt;
  const KitchenPrintState kitchen = picturedState->kitchenPrint().state();
  if (kitchen != KitchenPrintState::stopped && kitchen != KitchenPrintState::connecting)
    return std::nullopt;
  // The reported item is named kitchen printing, with the current state's text as what it still
  // shows. save() passes this function to stillLoading and waitUntilLoaded as an extra condition.
  return StillLoading{QStringLiteral("kitchen printing"), kitchenPrintStateText(kitchen)};
}

// How long a picture waits for its page to load.
constexpr int kLoadLimitMs = 20000;

// A picture of a page once it has loaded, or of the loading look itself.
enum class Shown { loaded, loading };

// Takes one picture. It lets events settle, waits for loading to end unless the loading look is
// wanted, redoes pending layouts, grabs the widget to folder/name.png and runs checkLayout on its
// window. It returns true only when the file was written, no layout problem was found and the
// window has the size asked for. Every problem is printed as a LAYOUT line.
bool save(QWidget *widget, const QString &folder, const QString &name,
          Shown shown = Shown::loaded) {
  settle(150);
  // For Shown::loading the wait is skipped entirely, so a spinner or placeholder can be pictured
  // on purpose. Otherwise, first holds whatever was still loading after the first settle.
  if (const auto first = shown == Shown::loaded
                             ? stillLoading(widget->window(), kitchenPrintingStarting)
                             : std::nullopt) {
    QElapsedTimer waited;
    waited.start();
    // Waits up to kLoadLimitMs (20 s) for the window to load. A result here means something still
    // showed loading at the limit, and the picture fails without being written.
    if (const auto loading =
            waitUntilLoaded(widget->window(), kLoadLimitMs, kitchenPrintingStarting)) {
      std::printf("FAILED %s: the page never loaded, %s still shows %s\n", qPrintable(name),
                  qPrintable(loading->widget), qPrintable(loading->what));
      return false;
    }
    // The printed line names what was first seen loading and how long the wait took, so slow pages
    // stand out in the run's log.
    std::printf("waited %lld ms for %s (%s) before %s\n", waited.elapsed(),
                qPrintable(first->widget), qPrintable(first->what), qPrintable(name));
    // What the load brought in is laid out and shown, as at the first settle.
    settle(150);
  }
  // A timer (a board's clock) or a new text size may have changed a text in the last turns: lay
  // out every pending change before the picture and its check, as the next turns of the app
  // would. A busy machine may have left several levels of the window waiting.
  settleLayouts(widget->window());
  // The grab covers the widget given, which in these savers is the navigator, and the image is
  // written as a PNG under the picture's name.
  const bool ok = widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(name));
  // The layout check runs on the whole window, so the sheets and layers shown over the page are
  // checked as well.
  QList<LayoutProblem> problems = checkLayout(widget->window());
  // A window that never went through resizeWindow has no askedSize and is not compared. A larger
  // window means its least size won over the asked size; this problem is put first in the list.
  if (const QSize asked = widget->window()->property("askedSize").toSize();
      asked.isValid() && widget->window()->size() != asked)
    problems.prepend(
        {widget->window()->objectName(),
         QStringLiteral("the window is %1 × %2, asked for %3 × %4: its least size is larger")
             .arg(widget->window()->width())
             .arg(widget->window()->height())
             .arg(asked.width())
             .arg(asked.height())});
  for (const LayoutProblem &problem : problems)
    std::printf("LAYOUT %s: %s — %s\n", qPrintable(name), qPrintable(problem.widget),
                qPrintable(problem.what));
  return ok && problems.isEmpty();
}

// Awaits the printer editor until it closes and then sets closed, so the caller can dismiss the
// sheet and wait for the flag before opening the next editor.
QCoro::Task<> runEditor(QWidget *context, AppState *state,
                        std::shared_ptr<PrinterEditorValues> values,
                        PrinterEditorContext editorContext, bool *closed) {
  co_await showPrinterEditor(context, *state, std::move(values), std::move(editorContext));
  *closed = true;
}

// Opens the POS page's unpaid-bills rail when it shows collapsed.
void openBillsRail(QWidget *navigator) {
  // Only visible buttons named pos-bills-open are clicked, so nothing happens when the strip is
  // not shown. The settle gives the rail time to open before the picture.
  for (auto *strip : navigator->findChildren<QAbstractButton *>(QStringLiteral("pos-bills-open")))
    if (strip->isVisible()) strip->click();
  settle(100);
}

// The printer editor over the window: a new kitchen printer and a receipt printer's edit.
int savePrinterEditors(QWidget *navigator, AppState &state, const QString &out,
                       const QString &tag) {
  // For each of the two editors: fresh values holding the printer to edit, the editor opened
  // through runEditor over the navigator, and a picture named after the editor and the look. Then
  // every PrinterEditorSheet in the window is dismissed, and the loop waits until the editor's
  // task has ended.
  int failures = 0;
  PrinterEditorContext context;
  // The second station's name holds a single "&". If that name reaches a button or tab without the
  // "&" being doubled, checkLayout reports it as a shortcut mark.
  context.stations = {detail::Station{1, QStringLiteral("Main kitchen"), true, QString()},
                      detail::Station{2, QStringLiteral("Tea & drinks"), false, QString()}};
  SystemPrinter front;
  // The system printer's url and name are both set to the same text.
  front.url = front.name = QStringLiteral("Front counter");
  front.model = QStringLiteral("XP-80C");
  context.windowsPrinters = {front};
  context.canEditSettings = true;
  const struct {
    const char *name;
    ConfiguredPrinter printer;
    bool rolesShown;
  } editors[] = {{"add-kitchen", ConfiguredPrinter(QString(), PrinterRole::kitchen), false},
                 {"edit-receipt", ConfiguredPrinter(QStringLiteral("Front counter")), true}};
  for (const auto &editor : editors) {
    auto values = std::make_shared<PrinterEditorValues>();
    values->edited = editor.printer;
    values->rolesShown = editor.rolesShown;
    bool closed = false;
    // The task is kept in shown until the editor has closed; the settle that follows lets the
    // sheet open before the picture.
    QCoro::Task<> shown = runEditor(navigator, &state, values, context, &closed);
    settle(200);
    if (!save(navigator, out,
              QStringLiteral("printer-editor-%1-%2").arg(QString::fromLatin1(editor.name), tag)))
      ++failures;
    // Dismissing and then waiting for closed keeps the next editor from opening while this one is
    // still on screen.
    for (auto *sheet : navigator->window()->findChildren<PrinterEditorSheet *>()) sheet->dismiss();
    while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle(50);
  }
  return failures;
}

// The first-run introduction over the shell, at each of its steps.
int saveOnboarding(QWidget *navigator, AppState &state, const QString &out, const QString &tag) {
  // The flow is built as a child of the navigator, sized to cover it and raised above the shell.
  // It is then pictured at steps 0, 1 and 2. _next() is called only before steps 1 and 2, so step
  // 0 shows the flow's first look.
  int failures = 0;
  auto *flow = new OnboardingFlow(state, {}, navigator);
  flow->setGeometry(navigator->rect());
  flow->show();
  flow->raise();
  for (int step = 0; step < 3; ++step) {
    if (step > 0) flow->_next();
    if (!save(navigator, out, QStringLiteral("onboarding-%1-%2").arg(step).arg(tag))) ++failures;
  }
  // Deleted at once rather than through deleteLater, so it is gone before the next saver builds
  // its layers.
  delete flow;
  return failures;
}

// Pushes a page, pictures it and closes it again.
bool savePage(Navigator &navigator, QWidget *page, const QString &out, const QString &name,
              const std::function<void()> &prepare = {}, Shown shown = Shown::loaded) {
  // Pushes the page through a coroutine that sets closed once the push's await returns, then
  // settles for 300 ms, runs prepare if one is given, takes the picture with the given Shown and
  // pops. It then waits for that coroutine to finish, so the next page is never pushed while this
  // one is still leaving. It returns the picture's result.
  bool closed = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &closed);
  settle(300);
  // prepare runs on the settled page, before the picture; this is where a scope, a tab or a
  // selection gets set.
  if (prepare) prepare();
  const bool ok = save(&navigator, out, name, shown);
  // Popping lets the push's await return, which the loop below waits for.
  navigator.pop();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return ok;
}

// The display boards beyond their module pictures: the kitchen board offline and by station,
// the customer board on a narrow window.
int saveBoards(Navigator &navigator, AppState &state, FakeConnectivity &connectivity,
               const QString &out, const QString &tag) {
  // Three extra boards: the kitchen board switched to station 2, the kitchen board built while
  // offline, and the customer board on a 480 × 820 window. The window goes back to 1360 × 860 at
  // the end.
  int failures = 0;
  auto *station = new KdsScreen(state);
  if (!savePage(navigator, station, out, QStringLiteral("kds-station-%1").arg(tag),
                [station] { station->setStation(2); }))
    ++failures;
  // Connectivity goes offline before the board is built, so the board starts in its offline state.
  // It is set back online afterwards, so the pictures that follow are online.
  connectivity.setOnline(false);
  settle(100);
  if (!savePage(navigator, new KdsScreen(state), out, QStringLiteral("kds-offline-%1").arg(tag)))
    ++failures;
  connectivity.setOnline(true);
  settle(100);
  // The narrow size is set before the customer board is built, so the board is first laid out
  // narrow.
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new CdsScreen(state), out, QStringLiteral("cds-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  return failures;
}

// The "Build the menu" page (no module of its own): both tabs online and offline, the
// generator's grid and review, and the import sheet with a preview and with no usable rows.
int saveMenuAuthoring(Navigator *navigator, AppState &state, FakeConnectivity &connectivity,
                      const QString &out, const QString &tag) {
  // One authoring page stays pushed for all of these pictures. shot adds a failed picture to
  // failures, which it reaches by reference.
  int failures = 0;
  auto *page = new MenuAuthoringScreen(state);
  bool closed = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(navigator, page, &closed);
  settle(300);
  const auto shot = [&](const QString &name) {
    if (!save(navigator, out, QStringLiteral("menu-authoring-%1-%2").arg(name, tag))) ++failures;
  };
  // Both tabs are pictured online, then both offline; the offline pictures get the -offline suffix
  // and the online ones get none.
  for (const bool online : {true, false}) {
    connectivity.setOnline(online);
    settle(100);
    const QString suffix = online ? QString() : QStringLiteral("-offline");
    page->showTab(0);
    shot(QStringLiteral("categories") + suffix);
    page->showTab(1);
    shot(QStringLiteral("items") + suffix);
  }
  connectivity.setOnline(true);
  settle(100);
  const auto dismiss = [&](AuthoringSheet *sheet) {
    sheet->requestClose();
    settle(100);
  };
  // The generator is pictured at its grid and, after its first option is chosen, at its review; it
  // is then closed through requestClose.
  GeneratorSheet *generator = page->openGenerator(true);
  shot(QStringLiteral("generator-grid"));
  generator->chooseOption(0);
  shot(QStringLiteral("generator-review"));
  dismiss(generator);
  // The import sheet is filled with its sample for the preview. Its text is then replaced by two
  // lines whose first field is empty, for the no-rows picture.
  CsvImportSheet *import = page->openCsvImport(true);
  import->fillSample();
  shot(QStringLiteral("import-preview"));
  import->box()->setPlainText(QStringLiteral(",100\n,200\n"));
  shot(QStringLiteral("import-no-rows"));
  dismiss(import);
  // Popping lets the push's await return, which sets closed; the loop waits for that before
  // returning.
  navigator->pop();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// Both tabs for a user without the menu permissions (the demo's cashier).
int saveMenuAuthoringRefused(Navigator *navigator, AppState &state, const QString &out,
                             const QString &tag) {
  // The same page and tabs as in saveMenuAuthoring, while the signed-in user lacks the menu
  // permissions; the picture names carry -refused.
  int failures = 0;
  auto *page = new MenuAuthoringScreen(state);
  bool closed = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(navigator, page, &closed);
  settle(300);
  for (const int tab : {0, 1}) {
    page->showTab(tab);
    const QString name = tab == 0 ? QStringLiteral("categories") : QStringLiteral("items");
    if (!save(navigator, out, QStringLiteral("menu-authoring-%1-refused-%2").arg(name, tag)))
      ++failures;
  }
  navigator->pop();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The dispatcher view's rider picker, and its cards on a narrow window.
int saveDeliveries(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  // The rider picker is opened inside prepare by clicking the visible assign button of delivery
  // 1011. The 300-ms settle lets the picker open before the picture.
  int failures = 0;
  auto *page = new DeliveriesScreen(state);
  if (!savePage(navigator, page, out, QStringLiteral("deliveries-picker-%1").arg(tag), [&] {
        for (auto *button :
             navigator.findChildren<QAbstractButton *>(QStringLiteral("delivery-assign-1011")))
          if (button->isVisible()) button->click();
        settle(300);
      }))
    ++failures;
  // Once the page is popped, Escape is sent to every rider picker still found under the navigator,
  // so that none is left over for the narrow picture.
  for (auto *picker : navigator.findChildren<QWidget *>(QStringLiteral("delivery-rider-picker"))) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(picker, &escape);
  }
  settle(100);
  // The narrow page is a new DeliveriesScreen, built and laid out at 480 × 820.
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new DeliveriesScreen(state), out,
                QStringLiteral("deliveries-cards-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  return failures;
}

// The rider view: active and delivered cards, offline, and a scope with nothing in it.
int saveRiderDeliveries(Navigator &navigator, AppState &state, FakeConnectivity &connectivity,
                        const QString &out, const QString &tag, bool emptyOnly) {
  // shot builds a new page for every picture and sets its scope inside prepare, after the page has
  // settled.
  int failures = 0;
  const auto shot = [&](const QString &name, const QString &scope) {
    auto *page = new DeliveriesScreen(state);
    if (!savePage(navigator, page, out, QStringLiteral("deliveries-rider-%1-%2").arg(name, tag),
                  [page, scope] {
                    page->setScope(scope);
                    settle(300);
                  }))
      ++failures;
  };
  // With emptyOnly, only the empty history is pictured; the caller sets this flag for the second
  // demo rider.
  if (emptyOnly) {
    shot(QStringLiteral("empty"), QStringLiteral("history"));
    return failures;
  }
  shot(QStringLiteral("active"), QStringLiteral("active"));
  shot(QStringLiteral("history"), QStringLiteral("history"));
  // The offline picture shows the active scope with connectivity off; connectivity is set back
  // online afterwards.
  connectivity.setOnline(false);
  settle(100);
  shot(QStringLiteral("offline"), QStringLiteral("active"));
  connectivity.setOnline(true);
  settle(100);
  return failures;
}

// Both riders of the demo in both languages and themes.
int saveRiderViews(Navigator &navigator, AppState &state, FakeConnectivity &connectivity,
                   const QString &out) {
  // Signs in each demo rider in turn, pictures the deliveries in both languages and both themes,
  // and logs out. A failed sign-in counts one failure and skips that rider.
  int failures = 0;
  for (const char *email : {fake::kRiderEmail, fake::kSecondRiderEmail}) {
    if (!run(state.signIn(QString::fromLatin1(email), QString::fromLatin1(fake::kDemoPassword)),
             false)) {
      std::printf("FAILED rider sign-in for the deliveries pictures\n");
      ++failures;
      continue;
    }
    // std::string compares the texts, not the pointers, so the second rider is recognised by the
    // email's value.
    const bool second = std::string(email) == fake::kSecondRiderEmail;
    for (const QString &locale : {QStringLiteral("en"), QStringLiteral("bn")}) {
      // toggleLocale and toggleTheme run only when the current value differs, so each look is
      // reached from whatever state the last one left.
      if (state.locale() != locale) run(state.toggleLocale());
      for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        if (state.themeMode() != mode) run(state.toggleTheme());
        // The tag is the locale followed by -light or -dark, for example bn-dark, and it ends
        // every picture name.
        const QString tag =
            locale + (mode == ThemeMode::Dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
        failures += saveRiderDeliveries(navigator, state, connectivity, out, tag, second);
      }
    }
    run(state.logout());
    settle(100);
  }
  return failures;
}

} // namespace

// Sets the POS menu the waiter pictures show, without a download.
namespace kordal {
// Gives the screens run write access to AppState's _posMenu, so the waiter and till pictures can
// swap the menu without a download. It holds a reference, so it is used only as a temporary while
// the state is alive.
class AppStateProbe {
public:
  explicit AppStateProbe(AppState &state) : _s(state) {}
  void setPosMenu(JsonPtr menu) { _s._posMenu = std::move(menu); }

private:
  AppState &_s;
};
} // namespace kordal

namespace {

// The waiter board offline, the order entry with its options sheet and with its review sheet
// (a guest count asked for and missing), and the menu board of a menu without dishes.
int saveWaiterScreens(Navigator &navigator, AppState &state, FakeConnectivity &connectivity,
                      const QString &out, const QString &tag) {
  // Pictures the waiter board with connectivity off. It then swaps in a copy of the menu that asks
  // for a guest count, for two order entries, and then an empty menu for the board. Finally it
  // puts the original menu back and notifies the state's followers.
  int failures = 0;
  connectivity.setOnline(false);
  settle(100);
  if (!savePage(navigator, new WaiterScreen(state), out,
                QStringLiteral("waiter-offline-%1").arg(tag)))
    ++failures;
  connectivity.setOnline(true);
  settle(100);
  const JsonPtr menu = state.posMenu();
  // When there is no menu, the copy starts from an empty object, and the first table and the item
  // with options then stay empty objects too.
  Json asking = menu ? *menu : Json::object();
  asking["requireGuestCount"] = true;
  AppStateProbe(state).setPosMenu(std::make_shared<const Json>(asking));
  const Json tables = jsonAt(asking, "tables");
  const Json items = jsonAt(asking, "items");
  // The first table when the menu lists any, else an empty object.
  const Json table = tables.is_array() && !tables.empty() ? tables.front() : Json::object();
  // This becomes the first item for which itemHasOptions is true, or stays an empty object if no
  // item has options.
  Json withOptions = Json::object();
  if (items.is_array())
    for (const Json &item : items)
      if (itemHasOptions(item)) {
        withOptions = item;
        break;
      }
  auto *options = new WaiterOrderScreen(state, table, std::nullopt);
  if (!savePage(navigator, options, out, QStringLiteral("waiter-options-%1").arg(tag),
                [options, withOptions] {
                  // Tapping the item with options opens its options sheet over the order entry.
                  options->_tapItem(withOptions);
                  settle(300);
                }))
    ++failures;
  auto *review = new WaiterOrderScreen(state, table, std::nullopt);
  if (!savePage(
          navigator, review, out, QStringLiteral("waiter-review-%1").arg(tag), [review, items] {
            // Up to the first three items go into the cart, with quantities 1, 2 and 3. The review
            // then opens, and send is pressed without a guest count even though the swapped menu
            // asks for one.
            for (std::size_t i = 0; items.is_array() && i < items.size() && i < 3; ++i)
              review->_addToCart(jsonInt(jsonAt(items[i], "id")), std::nullopt, {}, int(i) + 1);
            review->_review();
            settle(300);
            review->_sendPressed();
            settle(100);
          }))
    ++failures;
  // An empty menu object, so the menu board shows no dishes.
  AppStateProbe(state).setPosMenu(std::make_shared<const Json>(Json::object()));
  if (!savePage(navigator, new MenuBoardScreen(state), out,
                QStringLiteral("menu-board-empty-%1").arg(tag)))
    ++failures;
  // The original menu is restored, and notifyChanged lets the pages that follow the state show it
  // again.
  AppStateProbe(state).setPosMenu(menu);
  state.notifyChanged();
  return failures;
}
// The form's submit handler: it finishes at once with true and sends nothing.
QCoro::Task<bool> menuItemFormSaved() { co_return true; }

// Creating a category from the form yields no id.
QCoro::Task<std::optional<qint64>> menuItemFormCategory(QString) { co_return std::nullopt; }

// The menu item form in its sheet: a new item (also after a failed save), an item with
// variations, a combo, the details with two branches, and a locked form.
int saveMenuItemForm(Navigator *navigator, AppState &state, const Json &store, const QString &out,
                     const QString &tag) {
  // Builds each of six variants of the menu item form by hand and shows it in a FormSheet over the
  // navigator. It scrolls to a part when asked, takes the picture and dismisses the sheet, waiting
  // until showFormSheet has returned before starting the next variant.
  int failures = 0;
  // items.at(0) and items.at(1) are read below, so the store must hold at least two menu items.
  const Json items = store["menuItems"];
  const Json kacchi = items.at(0);
  struct Variant {
    const char *name;
    const char *scrollTo;
    bool validate;
    bool locked;
  };
  // An empty scrollTo leaves the sheet at its top; validate makes the field errors show before the
  // first picture; locked sets a locked message on the sheet.
  const Variant variants[] = {{"new", "", false, false},
                              {"new-errors", "", true, false},
                              {"variations", "mi-variation-0", false, false},
                              {"combo", "mi-combo-1", false, false},
                              {"availability", "mi-branch-row-2", false, false},
                              {"locked", "", false, true}};
  for (const Variant &variant : variants) {
    const QString name = QString::fromLatin1(variant.name);
    auto form = std::make_shared<MenuItemFormState>();
    std::optional<qint64> itemId;
    // variations and locked start from the first item, with its variations and id. combo is a new
    // form filled in by hand with two combo lines. availability is the second item, with branch 2
    // unavailable. new and new-errors start empty, with no id.
    if (name == QLatin1String("variations") || name == QLatin1String("locked")) {
      *form = MenuItemFormState::fromRow(kacchi);
      form->variations = variationsFromRows(kacchi["variations"]);
      itemId = rowId(kacchi);
    } else if (name == QLatin1String("combo")) {
      form->name = QStringLiteral("Biryani Combo");
      form->categoryId = QStringLiteral("1");
      form->regularPrice = QStringLiteral("450");
      form->discountAmount = QStringLiteral("10");
      form->discountType = QStringLiteral("percentage");
      form->isCombo = true;
      form->comboItems = {ComboItemForm{std::nullopt, QStringLiteral("101"), QStringLiteral("1")},
                          ComboItemForm{std::nullopt, QStringLiteral("107"), QStringLiteral("2")}};
    } else if (name == QLatin1String("availability")) {
      *form = MenuItemFormState::fromRow(items.at(1));
      form->unavailableBranchIds = {2};
      itemId = rowId(items.at(1));
    }
    MenuItemFormContent::Params params;
    params.appState = &state;
    params.form = form;
    params.categories = store["categories"];
    params.kitchens = store["kitchens"];
    // Only the availability variant is given outlets; the others get an empty array.
    params.outlets = name == QLatin1String("availability") ? store["branches"] : Json::array();
    params.branches = store["branches"];
    params.comboCandidates = items;
    params.allItems = items;
    params.itemId = itemId;
    params.onCreateCategory = [](QString category) { return menuItemFormCategory(category); };
    auto *content = new MenuItemFormContent(std::move(params));
    if (variant.validate) content->validate();
    FormSheet::Params sheetParams;
    sheetParams.appState = &state;
    // When there is an id, the title is the item's name; otherwise it is the add-item text.
    sheetParams.title = itemId ? form->name : state.bilingual(MenuText::addItem);
    sheetParams.body = content;
    sheetParams.onSubmit = [](OperationKey) { return menuItemFormSaved(); };
    sheetParams.guardMethod = QStringLiteral("POST");
    sheetParams.guardPath = QStringLiteral("/api/tenant/menu-items");
    // The missing permission's name is put into the locked message's placeholder.
    if (variant.locked)
      sheetParams.lockedMessage =
          state.bilingual(MenuText::noPermission).arg(QStringLiteral("menu-items.edit"));
    auto *sheet = new FormSheet(std::move(sheetParams));
    sheet->setInitialFocus(content->initialFocus());
    bool closed = false;
    QCoro::Task<> shown = [](QWidget *context, FormSheet *s, bool *c) -> QCoro::Task<> {
      co_await showFormSheet(context, s);
      *c = true;
    }(navigator, sheet, &closed);
    settle(150);
    // scrollTo is a C string, so testing its first character tells an empty string apart.
    if (*variant.scrollTo) {
      QWidget *target = content->findChild<QWidget *>(QString::fromLatin1(variant.scrollTo));
      // Walks up from the named widget to the nearest QScrollArea and scrolls it so the widget
      // shows with 200 px of margin above and below. A name that matches nothing leaves target
      // null, and nothing scrolls.
      for (QWidget *w = target; w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
          area->ensureWidgetVisible(target, 0, 200);
          break;
        }
    }
    if (!save(navigator, out, QStringLiteral("menu-item-form-%1-%2").arg(name, tag))) ++failures;
    // Dismissing the sheet ends showFormSheet, which sets closed for the wait below.
    sheet->dismiss();
    while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return failures;
}

// Each module with a screen of its own: pushed, pictured as the name with the module's id for
// %1, and popped.
int saveModuleScreens(Navigator &navigator, AppState &state, const QString &out,
                      const QString &name) {
  // Goes over the modules the state shows, skipping those without a screen of their own and those
  // whose route gives no page. name holds a %1 that the module id fills, for example
  // module-%1-en-light.
  int failures = 0;
  for (const KordalModule &module : visibleModules(state)) {
    if (!hasModuleScreen(module.id)) continue;
    QWidget *page = moduleRoute(state, module);
    if (!page) continue;
    bool closed = false;
    QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
      co_await n->push(p);
      *c = true;
    }(&navigator, page, &closed);
    // No settle is needed before this, because save() begins with one.
    if (!save(&navigator, out, name.arg(module.id))) ++failures;
    navigator.pop();
    while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return failures;
}

// The branches page on a narrow window, and the branch form for a new branch over the page.
QCoro::Task<> runBranchForm(QWidget *context, AppState *state, bool *closed) {
  // BranchFormSheet is awaited directly, and closed is set once it returns.
  co_await BranchFormSheet(context, std::nullopt, std::nullopt, {}, *state);
  *closed = true;
}

// Pictures the branches list at 480 × 820. Then, back at 1360 × 860, it pushes the page and shows
// the new-branch form over it. Every FormSheet is then dismissed, and the form's task and the
// page's task are waited for, in that order.
int saveBranches(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  int failures = 0;
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new BranchesScreen(state), out,
                QStringLiteral("branches-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new BranchesScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  bool closed = false;
  // The form is opened with the page as its context, so it shows over the pushed page.
  QCoro::Task<> shown = runBranchForm(page, &state, &closed);
  if (!save(&navigator, out, QStringLiteral("branch-form-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The floors page on a narrow window, and the floor form for a new floor over the page.
QCoro::Task<> runFloorForm(QWidget *context, AppState *state, Json branches, bool *closed) {
  co_await FloorFormSheet(context, std::move(branches), false, std::nullopt, std::nullopt,
                          std::nullopt, {}, *state);
  *closed = true;
}

// The same two pictures for floors; the floor form receives the branches the page has loaded.
int saveFloors(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  int failures = 0;
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new FloorsScreen(state), out,
                QStringLiteral("floors-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new FloorsScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  bool closed = false;
  QCoro::Task<> shown = runFloorForm(page, &state, page->branches(), &closed);
  if (!save(&navigator, out, QStringLiteral("floor-form-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The coupons page on a narrow window, the coupon form for a new coupon over the page, and a
// checker result under the list.
int saveCoupons(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  // First the narrow list, then the new-coupon form over the pushed page, then the checker. For
  // the checker, a code is typed into the field named coupon-check-code, the check runs to its
  // end, and the checker is scrolled into view before the second picture.
  int failures = 0;
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new CouponsScreen(state), out,
                QStringLiteral("coupons-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new CouponsScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  // _openForm's task is held here and waited on through isReady() after the sheet has been
  // dismissed.
  QCoro::Task<> shown = page->_openForm(std::nullopt);
  settle(300);
  if (!save(&navigator, out, QStringLiteral("coupon-form-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!shown.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (auto *code = page->findChild<QLineEdit *>(QStringLiteral("coupon-check-code")))
    code->setText(QStringLiteral("WELCOME10"));
  // The check is started directly, and events are processed until its task is ready.
  QCoro::Task<> check = page->checker()->_check();
  while (!check.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // ensureWidgetVisible on the page frame's scroll area brings the checker's result into the
  // picture.
  if (auto *checker = page->checker()) page->frame()->scrollArea()->ensureWidgetVisible(checker);
  settle(100);
  if (!save(&navigator, out, QStringLiteral("coupon-check-%1").arg(tag))) ++failures;
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The expense categories page on a narrow window, and the form for a new category over the
// page.
int saveExpenseCategories(Navigator &navigator, AppState &state, const QString &out,
                          const QString &tag) {
  // The narrow list and the new-category form, in the same order as in saveCoupons.
  int failures = 0;
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new ExpenseCategoriesScreen(state), out,
                QStringLiteral("expense-categories-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new ExpenseCategoriesScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  QCoro::Task<> shown = page->_openForm(std::nullopt);
  settle(300);
  if (!save(&navigator, out, QStringLiteral("expense-category-form-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!shown.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The expenses page on a narrow window, and the form for a new expense over the page, locked as
// the public demo sees it.
QCoro::Task<> runDemoExpenseForm(ExpensesScreen *page, AppState *state, bool *closed) {
  // Passes the demo-block text as the form's lock message, so the expense form opens locked; the
  // form's lists come from the page.
  co_await showExpenseForm(page, page->branches(), page->categories(), std::nullopt,
                           state->bilingual(ExpensesText::demoBlock), {}, page->paymentMethods(),
                           *state, page->suppliers());
  *closed = true;
}

// The narrow list, then the locked form over the pushed page. The loop below waits until the page
// has finished loading, because the form takes the page's branches, categories, payment methods
// and suppliers.
int saveExpenses(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  int failures = 0;
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new ExpensesScreen(state), out,
                QStringLiteral("expenses-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new ExpensesScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  while (page->loading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  settle(300);
  bool closed = false;
  QCoro::Task<> shown = runDemoExpenseForm(page, &state, &closed);
  settle(300);
  if (!save(&navigator, out, QStringLiteral("expense-form-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The reservations page on a narrow window, and the form for a new booking over the page.
QCoro::Task<> runReservationForm(QWidget *context, AppState *state, Json branches, Json tables,
                                 bool *closed) {
  // The reservation form is given the branches and tables the page has loaded.
  co_await ReservationFormSheet(context, *state, std::move(branches), std::move(tables),
                                std::nullopt, std::nullopt, {});
  *closed = true;
}

int saveReservations(Navigator &navigator, AppState &state, const QString &out,
                     const QString &tag) {
  int failures = 0;
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new ReservationsScreen(state), out,
                QStringLiteral("reservations-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new ReservationsScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  bool closed = false;
  QCoro::Task<> shown = runReservationForm(page, &state, page->branches(), page->tables(), &closed);
  if (!save(&navigator, out, QStringLiteral("reservation-form-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The customers list on a narrow window and a customer's profile; in two looks also the
// customer form and the import dialog over the list.
QCoro::Task<> runCustomerForm(QWidget *context, AppState *state, bool *closed) {
  // The form for a new customer; closed is set once the sheet returns.
  co_await CustomerFormSheet(context, std::nullopt, std::nullopt, *state);
  *closed = true;
}

// The customer import sheet; closed is set once it returns.
QCoro::Task<> runCustomerImport(QWidget *context, AppState *state, bool *closed) {
  co_await showCustomerImport(context, *state);
  *closed = true;
}

// The support tickets list and a ticket's thread; in two looks also the thread offline, the
// list on a compact window and the new-ticket form.
QCoro::Task<> runNewTicket(QWidget *context, AppState *state, bool *closed) {
  // The new-ticket sheet with no ticket given; closed is set once it returns.
  co_await showNewTicketSheet(context, *state, std::nullopt);
  *closed = true;
}

// The ticket list and ticket 1 are pictured in every look. With sheets, it also pictures ticket 1
// offline, the list at 480 × 820, and the new-ticket sheet over the pushed list.
int saveSupport(Navigator &navigator, AppState &state, FakeConnectivity &connectivity,
                const QString &out, const QString &tag, bool sheets) {
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  if (!savePage(navigator, new SupportScreen(state), out, QStringLiteral("support-%1").arg(tag)))
    ++failures;
  if (!savePage(navigator, new SupportTicketScreen(state, 1), out,
                QStringLiteral("support-ticket-%1").arg(tag)))
    ++failures;
  // Without sheets, only the list and the thread are pictured.
  if (!sheets) return failures;
  // The thread seen above, offline: its last copy with the composer locked.
  connectivity.setOnline(false);
  settle(100);
  if (!savePage(navigator, new SupportTicketScreen(state, 1), out,
                QStringLiteral("support-ticket-offline-%1").arg(tag)))
    ++failures;
  connectivity.setOnline(true);
  settle(100);
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new SupportScreen(state), out,
                QStringLiteral("support-compact-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new SupportScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  bool closed = false;
  QCoro::Task<> shown = runNewTicket(page, &state, &closed);
  if (!save(&navigator, out, QStringLiteral("support-new-ticket-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The narrow list and customer 1's profile are pictured in every look. With sheets, it also
// pictures the new-customer form and the import sheet over the pushed list.
int saveCustomers(Navigator &navigator, AppState &state, const QString &out, const QString &tag,
                  bool sheets) {
  int failures = 0;
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new CustomersScreen(state), out,
                QStringLiteral("customers-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  if (!savePage(navigator, new CustomerDetailScreen(state, 1), out,
                QStringLiteral("customer-detail-%1").arg(tag)))
    ++failures;
  if (!sheets) return failures;
  auto *page = new CustomersScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  bool closed = false;
  QCoro::Task<> shown = runCustomerForm(page, &state, &closed);
  if (!save(&navigator, out, QStringLiteral("customer-form-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  bool importClosed = false;
  QCoro::Task<> imported = runCustomerImport(page, &state, &importClosed);
  settle(100);
  // Before the picture, the import's text area gets a header and one row whose email is left
  // empty.
  for (auto *sheet : navigator.window()->findChildren<CustomerImportSheet *>())
    sheet->textArea()->setPlainText(QStringLiteral("name,phone,email\nRahim,01711000000,"));
  if (!save(&navigator, out, QStringLiteral("customer-import-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<CustomerImportSheet *>()) sheet->dismiss();
  while (!importClosed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// What people type and import is kept or refused with its reason: a changed form sheet after a
// tap outside and after Escape, the cancel-reservation question, the customers import leaving
// rows out, the menu import leaving rows without a usable price unticked.
void tapOutsideLayer(QWidget *window) {
  // Presses and releases the left button at (4, 4) in the topmost overlay, sending both events
  // directly, with the global position mapped from that point. When there is no overlay, nothing
  // is sent.
  Overlay *layer = Overlay::topmostOf(window);
  if (!layer) return;
  const QPointF at(4, 4);
  QMouseEvent press(QEvent::MouseButtonPress, at, layer->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(layer, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, layer->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(layer, &release);
}

// Runs in three parts. First, the reservation form after typing and a tap outside, after Escape
// with its discard question, and the cancel-reservation question. Second, the customers import
// with rows that lack fields. Third, the menu import with rows that have unusable prices.
int saveKeptInput(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new ReservationsScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  QWidget *window = navigator.window();
  bool closed = false;
  QCoro::Task<> shown = runReservationForm(page, &state, page->branches(), page->tables(), &closed);
  settle(200);
  // Five letters are typed as key press events into the form sheet's first line edit, the way
  // typing sends them, so that the sheet holds a change.
  if (FormSheet *sheet = window->findChild<FormSheet *>()) {
    if (auto *field = sheet->findChild<QLineEdit *>()) {
      field->setFocus();
      for (const QChar c : QStringLiteral("Rahim")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &key);
      }
    }
  }
  // The tap lands near the overlay's corner; the picture then shows whether the sheet stayed open
  // with its text kept.
  tapOutsideLayer(window);
  if (!save(&navigator, out, QStringLiteral("form-sheet-changes-kept-%1").arg(tag))) ++failures;
  // Escape, sent to the topmost overlay, asks to close the changed sheet; the settle lets the
  // discard question show.
  if (Overlay *layer = Overlay::topmostOf(window)) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(layer, &escape);
  }
  settle(200);
  if (!save(&navigator, out, QStringLiteral("form-sheet-discard-question-%1").arg(tag))) ++failures;
  // Discarding closes the form, which sets closed for the wait below.
  if (auto *discard = window->findChild<QPushButton *>(QStringLiteral("form-sheet-discard")))
    discard->click();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  settle(200);
  // The cancel button of reservation 2 is clicked only if it is visible. Afterwards, the confirm
  // dialog's cancel button backs out of the question.
  for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
    if (button->objectName() == QLatin1String("reservation-cancel-2") && button->isVisible()) {
      button->click();
      break;
    }
  }
  settle(200);
  if (!save(&navigator, out, QStringLiteral("reservation-cancel-question-%1").arg(tag))) ++failures;
  if (auto *back = window->findChild<QPushButton *>(QStringLiteral("confirm-dialog-cancel")))
    back->click();
  settle(200);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

  auto *customers = new CustomersScreen(state);
  bool customersPopped = false;
  QCoro::Task<> customersPushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, customers, &customersPopped);
  settle(300);
  bool importClosed = false;
  QCoro::Task<> imported = runCustomerImport(customers, &state, &importClosed);
  settle(100);
  // The import text holds four rows: one complete, one with only a name, one without an email, and
  // one complete.
  for (auto *sheet : window->findChildren<CustomerImportSheet *>())
    sheet->textArea()->setPlainText(
        QStringLiteral("name,phone,email\nRahim Uddin,01711000000,rahim@example.com\nNo phone,,\n"
                       "Karim,01811000000,\nRuma,01911000000,ruma@example.com"));
  settle(300);
  if (!save(&navigator, out, QStringLiteral("customer-import-left-out-%1").arg(tag))) ++failures;
  for (auto *sheet : window->findChildren<CustomerImportSheet *>()) sheet->dismiss();
  while (!importClosed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!customersPopped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

  auto *menu = new MenuAuthoringScreen(state);
  bool menuPopped = false;
  QCoro::Task<> menuPushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, menu, &menuPopped);
  settle(300);
  // The menu import gets five rows: two with prices, one with NaN, one with an empty price and one
  // with a negative price.
  CsvImportSheet *import = menu->openCsvImport(true);
  import->box()->setPlainText(QStringLiteral(
      "Item name,Category,Price (Tk)\nMasala Tea,Drinks,30\nCake,Desserts,NaN\nBun,Bakery,\n"
      "Singara,Snacks,-5\nLassi,Drinks,60\n"));
  if (!save(&navigator, out, QStringLiteral("menu-import-unpriced-%1").arg(tag))) ++failures;
  import->requestClose();
  settle(100);
  navigator.pop();
  while (!menuPopped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The tables page as a list (the board is its module picture), and the table form for a new
// table over the page.
QCoro::Task<> runTableForm(QWidget *context, AppState *state, Json branches, Json floors,
                           bool *closed) {
  co_await TableFormSheet(context, std::move(branches), std::nullopt, std::nullopt, std::nullopt,
                          std::move(floors), std::nullopt, {}, std::nullopt, std::nullopt, *state);
  *closed = true;
}

// The tables page is switched to its list in prepare. Then comes the new-table form over a pushed
// page, then the QR dialog of the first table. In the bn-dark look, the QR card image is also
// rendered and written.
int saveTables(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  auto *list = new TablesScreen(state);
  if (!savePage(navigator, list, out, QStringLiteral("tables-list-%1").arg(tag),
                [list] { list->setBoardView(false); }))
    ++failures;
  auto *page = new TablesScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  bool closed = false;
  QCoro::Task<> shown = runTableForm(page, &state, page->branches(), page->floors(), &closed);
  if (!save(&navigator, out, QStringLiteral("table-form-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The QR dialog of the first table, and once its card picture as the download writes it.
  while (!page->subdomainLoaded()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The loop above waits for the page's address read, because the QR dialog and card need
  // page->subdomain(). When there are no tables, nothing of the QR is pictured.
  if (!page->tables().empty()) {
    const Json row = page->tables().front();
    page->_openQr(row);
    settle(300);
    if (!save(&navigator, out, QStringLiteral("table-qr-dialog-%1").arg(tag))) ++failures;
    // Emitting dismissRequested on the layer named table-qr-layer closes the dialog.
    for (auto *layer :
         navigator.window()->findChildren<Overlay *>(QStringLiteral("table-qr-layer")))
      Q_EMIT layer->dismissRequested();
    settle(100);
    if (tag == QLatin1String("bn-dark")) {
      const QString name = QStringLiteral("table-qr-card-%1").arg(tag);
      // The card is rendered straight to an image from the table's label, the scan text and its
      // ordering address; it is not layout-checked.
      const QImage card =
          renderTableQrCardImage(tableLabel(row), state.bilingual(TablesText::scanToOrder),
                                 tableOrderingUrl(page->subdomain(), row));
      const bool ok = card.save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
      std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(name));
      if (!ok) ++failures;
    }
  }
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The coupon form with a minimum order typed as "1,5000": Save refuses it with the field's text
// instead of saving 1.
int saveCouponRefusal(Navigator &navigator, AppState &state, const QString &out,
                      const QString &tag) {
  // Opens the new-coupon form, sets three fields by object name, clicks the sheet's save button,
  // and pictures the sheet with the minimum order refused.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new CouponsScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  QCoro::Task<> shown = page->_openForm(std::nullopt);
  settle(300);
  QWidget *window = navigator.window();
  const std::pair<const char *, const char *> typed[] = {
      {"coupon-code", "EID1500"}, {"coupon-value", "10"}, {"coupon-min", "1,5000"}};
  for (const auto &[key, text] : typed)
    if (auto *field = window->findChild<QLineEdit *>(QString::fromLatin1(key)))
      field->setText(QString::fromLatin1(text));
  if (auto *saveButton = window->findChild<QPushButton *>(QStringLiteral("form-sheet-save")))
    saveButton->click();
  settle(300);
  if (!save(&navigator, out, QStringLiteral("coupon-form-number-refused-%1").arg(tag))) ++failures;
  for (auto *sheet : window->findChildren<FormSheet *>()) sheet->dismiss();
  while (!shown.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The tables list when the server gives no web address: no QR card or download, the notice
// with its reason and retry instead.
int saveQrNotice(Navigator &navigator, AppState &state, fake::FakeApi &server, const QString &out,
                 const QString &tag) {
  resizeWindow(&navigator, {1360, 860});
  // The read of the tenant context answers 200 with a subdomain that is only a space.
  server.addFault("GET", "/api/tenant/context",
                  fake::Fault::answer(200, R"({"subdomain":" "})", 1));
  auto *page = new TablesScreen(state);
  bool refused = false;
  const QString name = QStringLiteral("tables-qr-notice-%1").arg(tag);
  // prepare switches the page to the list and waits up to kLoadLimitMs for the page to report a
  // subdomain failure; refused records whether that happened.
  const bool ok = savePage(navigator, page, out, name, [page, &refused] {
    page->setBoardView(false);
    QElapsedTimer waited;
    waited.start();
    while (page->subdomainFailure().isNull() && waited.elapsed() < kLoadLimitMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    refused = !page->subdomainFailure().isNull();
    settle(100);
  });
  if (!refused) std::printf("FAILED %s: the address read did not fail\n", qPrintable(name));
  // Returns one failure when the picture failed or when the address read never failed, and zero
  // otherwise.
  return ok && refused ? 0 : 1;
}

// The A4 print of a report page as its PDF file.
QCoro::Task<> writeReportPdf(ReportScreen *page, AppState *state, QString path, bool *written,
                             bool *done) {
  // Builds the print lines from the report's title and dates, awaits the PDF of the page's
  // content, and writes it. written is false for an empty PDF, a failed open, a short write, a
  // failed commit or any exception; done is always set.
  try {
    const QStringList lines =
        reportPrintLines(*state, reportTitle(*state, page->report()), page->dates(), QString());
    const QByteArray pdf = co_await buildReportPdf(page->content(), lines,
                                                   state->bilingual(ReportsText::summary), page);
    // QSaveFile writes to a temporary file and replaces the target only at commit(), so a failed
    // write leaves no half-written PDF at path.
    QSaveFile file(path);
    *written = !pdf.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() &&
               file.commit();
  } catch (...) {
    *written = false;
  }
  *done = true;
}

// The sales report from 1 January 2025 on a wide and a narrow window (the list is a module
// picture), and the PDF the wide page prints.
int saveReports(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  // Without a sales report definition, the saver returns one failure and takes no picture.
  int failures = 0;
  const ReportDefinition *sales = findReport(QStringLiteral("sales"));
  if (!sales) return 1;
  const struct {
    const char *name;
    QSize size;
  } layouts[] = {{"wide", {1360, 860}}, {"narrow", {480, 820}}};
  for (const auto &layout : layouts) {
    resizeWindow(&navigator, layout.size);
    auto *page = new ReportScreen(state, *sales);
    const bool wide = QLatin1String(layout.name) == QLatin1String("wide");
    // printed starts true for the narrow layout, so only the wide layout can fail on the PDF. The
    // lambda captures printed by reference, and writeReportPdf sets it.
    bool printed = !wide;
    if (!savePage(navigator, page, out,
                  QStringLiteral("report-sales-%1-%2").arg(QString::fromLatin1(layout.name), tag),
                  [&, page] {
                    // The demo orders are of June 2025.
                    page->pickFrom(QDate(2025, 1, 1));
                    settle(300);
                    // The narrow layout stops after picking the start date; only the wide layout
                    // writes the PDF.
                    if (!wide) return;
                    // The PDF the page prints, beside its picture.
                    bool done = false;
                    QCoro::Task<> task = writeReportPdf(
                        page, &state,
                        QDir(out).filePath(QStringLiteral("report-sales-%1.pdf").arg(tag)),
                        &printed, &done);
                    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                  }) ||
        !printed)
      ++failures;
  }
  // The window goes back to 1360 × 860 after the narrow layout.
  resizeWindow(&navigator, {1360, 860});
  return failures;
}

// The server reports after the sales report on a wide window in both languages (light), and
// the widest table, the stock ledger, also narrow and dark.
int saveReportViews(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  // Runs only in the light looks and in bn-dark. In bn-dark only the stock ledger is pictured, and
  // the narrow ledger is pictured only in en-light. For example, en-dark returns 0 at once.
  const bool light = tag.endsWith(QLatin1String("-light"));
  const bool ledgerOnly = tag == QLatin1String("bn-dark");
  if (!light && !ledgerOnly) return 0;
  int failures = 0;
  for (const ReportDefinition &entry : reportCatalogue()) {
    // These three reports are left out here: sales has its own saver, and outlet-settlement is
    // pictured together with the outlet cash.
    static const QStringList kElsewhere = {QStringLiteral("sales"),
                                           QStringLiteral("outlet-revenue"),
                                           QStringLiteral("outlet-settlement")};
    if (kElsewhere.contains(entry.id)) continue;
    const bool ledger = entry.id == QLatin1String("stock-ledger");
    if (ledgerOnly && !ledger) continue;
    QList<std::pair<const char *, QSize>> layouts = {{"wide", {1360, 860}}};
    // Only the ledger in en-light gets the extra 480 × 820 layout.
    if (ledger && tag == QLatin1String("en-light")) layouts.append({"narrow", {480, 820}});
    for (const auto &[name, size] : layouts) {
      resizeWindow(&navigator, size);
      auto *page = new ReportScreen(state, entry);
      if (!savePage(navigator, page, out,
                    QStringLiteral("report-%1-%2-%3").arg(entry.id, QString::fromLatin1(name), tag),
                    [] { settle(200); }))
        ++failures;
    }
  }
  resizeWindow(&navigator, {1360, 860});
  return failures;
}

// The inventory catalogs' sheets over their pages: a new record and the first demo row.
QCoro::Task<> runCatalogForm(QWidget *context, AppState *state, std::optional<Json> record,
                             bool suppliers, bool *closed) {
  if (suppliers)
    co_await SupplierFormSheet(context, std::move(record), std::nullopt, {}, *state);
  else
    co_await InventoryCategoryFormSheet(context, std::move(record), std::nullopt, {}, *state);
  *closed = true;
}

// For categories and then suppliers: the page is pushed, and the form is pictured new and then
// with the first row. If there are no rows, the edit picture shows a form with no record.
int saveInventoryCatalogs(Navigator &navigator, AppState &state, const QString &out,
                          const QString &tag) {
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  for (const bool suppliers : {false, true}) {
    QWidget *page = suppliers ? static_cast<QWidget *>(new SuppliersScreen(state))
                              : static_cast<QWidget *>(new InventoryCategoriesScreen(state));
    const QString name = suppliers ? QStringLiteral("supplier") : QStringLiteral("category");
    bool popped = false;
    QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
      co_await n->push(p);
      *c = true;
    }(&navigator, page, &popped);
    settle(300);
    // The casts match the type created above for the same value of suppliers.
    const Json rows = suppliers ? static_cast<SuppliersScreen *>(page)->rows()
                                : static_cast<InventoryCategoriesScreen *>(page)->rows();
    // The form is opened for a new record first and then for an edit; each form is dismissed and
    // waited for before the next one opens.
    for (const bool edit : {false, true}) {
      std::optional<Json> record;
      if (edit && !rows.empty()) record = rows.front();
      bool closed = false;
      QCoro::Task<> shown = runCatalogForm(page, &state, record, suppliers, &closed);
      const QString picture =
          QStringLiteral("%1-form-%2-%3")
              .arg(name, edit ? QStringLiteral("edit") : QStringLiteral("new"), tag);
      if (!save(&navigator, out, picture)) ++failures;
      for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
      while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    navigator.pop();
    while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return failures;
}

// The stock item sheet over its page (a new item and the first demo row), and the wastage and
// production forms, new and of the first demo document.
QCoro::Task<> runItemForm(InventoryItemsScreen *page, AppState *state,
                          std::optional<InventoryItem> item, bool *closed) {
  co_await InventoryItemFormSheet(page, page->categories(), std::move(item), std::nullopt, {},
                                  *state, page->suppliers());
  *closed = true;
}

// The stock item sheet, new and with the first item, over the pushed page; then the wastage and
// production form pages, new and for document 1.
int saveStockScreens(Navigator &navigator, AppState &state, const QString &out,
                     const QString &tag) {
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new InventoryItemsScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  for (const bool edit : {false, true}) {
    std::optional<InventoryItem> item;
    if (edit && !page->items().empty()) item = InventoryItem::fromJson(page->items().front());
    bool closed = false;
    QCoro::Task<> shown = runItemForm(page, &state, item, &closed);
    if (!save(&navigator, out,
              QStringLiteral("item-form-%1-%2")
                  .arg(edit ? QStringLiteral("edit") : QStringLiteral("new"), tag)))
      ++failures;
    for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
    while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  for (const bool edit : {false, true}) {
    const std::optional<qint64> id = edit ? std::optional<qint64>(1) : std::nullopt;
    const QString which = edit ? QStringLiteral("edit") : QStringLiteral("new");
    if (!savePage(navigator, new WastageFormScreen(state, id), out,
                  QStringLiteral("wastage-form-%1-%2").arg(which, tag)))
      ++failures;
    if (!savePage(navigator, new ProductionFormScreen(state, id), out,
                  QStringLiteral("production-form-%1-%2").arg(which, tag)))
      ++failures;
  }
  return failures;
}

// The scheduled discounts page on a narrow window, and the form of a discount on chosen items
// over the page.
int saveDiscounts(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  // The narrow list, then the form over the pushed page.
  int failures = 0;
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new DiscountCampaignsScreen(state), out,
                QStringLiteral("discounts-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new DiscountCampaignsScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  std::optional<Json> editing;
  // The loop keeps overwriting editing, so it ends on the last row whose scope type is items. If
  // there is none, editing stays empty and the form opens new.
  for (const Json &row : page->rows())
    if (discountScopeType(row) == u"items") editing = row;
  QCoro::Task<> shown = page->_openForm(editing);
  settle(300);
  if (!save(&navigator, out, QStringLiteral("discount-form-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!shown.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The purchase order form (new, edit, from a requisition), a part-paid order's page and the
// payment sheet over it; the requisition form (new, edit).
int savePurchaseOrders(Navigator &navigator, AppState &state, const QString &out,
                       const QString &tag) {
  // Five form pages in turn: a new order, order 2, an order from requisition 1, a new requisition
  // and requisition 2. Then order 2's page, with its payment sheet over it.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  if (!savePage(navigator, new PurchaseOrderFormScreen(state), out,
                QStringLiteral("po-form-new-%1").arg(tag)))
    ++failures;
  if (!savePage(navigator, new PurchaseOrderFormScreen(state, 2), out,
                QStringLiteral("po-form-edit-%1").arg(tag)))
    ++failures;
  if (!savePage(navigator, new PurchaseOrderFormScreen(state, std::nullopt, 1), out,
                QStringLiteral("po-form-requisition-%1").arg(tag)))
    ++failures;
  if (!savePage(navigator, new RequisitionFormScreen(state), out,
                QStringLiteral("req-form-new-%1").arg(tag)))
    ++failures;
  if (!savePage(navigator, new RequisitionFormScreen(state, 2), out,
                QStringLiteral("req-form-edit-%1").arg(tag)))
    ++failures;
  auto *page = new PurchaseOrderDetailScreen(state, 2);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  if (!save(&navigator, out, QStringLiteral("po-detail-%1").arg(tag))) ++failures;
  // _pay's task opens the payment sheet and is held until the sheet is dismissed.
  QCoro::Task<> paying = page->_pay();
  settle(300);
  if (!save(&navigator, out, QStringLiteral("po-payment-sheet-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!paying.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The requisitions page with the detail dialog of the approved requisition over it.
int saveRequisitionDetail(Navigator &navigator, AppState &state, const QString &out,
                          const QString &tag) {
  // Opens the detail dialog of an approved requisition the page lists; with none, it counts one
  // failure, and only the page is pushed and popped.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new RequisitionsScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  std::optional<Requisition> approved;
  // The loop keeps overwriting approved, so the last approved requisition in the list is the one
  // opened.
  for (const Requisition &r : page->requisitions())
    if (r.status == u"approved") approved = r;
  if (!approved) {
    ++failures;
  } else {
    QCoro::Task<> shown = page->_openDetail(*approved);
    settle(300);
    if (!save(&navigator, out, QStringLiteral("req-detail-%1").arg(tag))) ++failures;
    // finish with the close choice ends the dialog, which lets _openDetail's task finish.
    if (auto *dialog = navigator.window()->findChild<RequisitionDetailDialog *>())
      dialog->finish(RequisitionDetailChoice::close);
    while (!shown.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The kitchens page with a station in each printer-cell state and the form of one, then the
// outlets page with food-court mode off and on.
int saveKitchensOutlets(Navigator &navigator, AppState &state, fake::FakeApi &server,
                        const QString &out, const QString &tag) {
  // Replaces four store keys with fixed kitchens, devices, print statuses and outlets. It pictures
  // the kitchens page, station 3's form, and the outlets page with the mode off and then on. It
  // then puts the four keys back.
  int failures = 0;
  // The other pages keep the demo's stations and outlets.
  Json kept;
  server.withStore([&kept](Json &store) {
    // store.value gives null for a key the store lacked, and the restore below erases such keys.
    for (const char *key : {"kitchens", "kitchenDevices", "kitchenPrintStatus", "outlets"})
      kept[key] = store.value(key, Json());
  });
  server.withStore([](Json &store) {
    // Four stations: two without a printer host, one active with a host, and one inactive with a
    // host. The status list marks station 1 as printed and station 3 as failed.
    store["kitchens"] = Json::parse(R"([
      {"id": 1, "name": "Main kitchen", "description": "Rice, curries and grills",
       "isActive": true, "autoPrint": true, "branchId": 1, "createdAt": "2026-01-04T10:00:00Z"},
      {"id": 2, "name": "Tea & drinks", "isActive": true, "autoPrint": false,
       "createdAt": "2026-01-05T10:00:00Z"},
      {"id": 3, "name": "Grill", "isActive": true, "printerHost": "192.168.1.50",
       "printerPort": 9100, "printerPaper": "80mm", "autoPrint": true, "branchId": 2,
       "createdAt": "2026-02-11T10:00:00Z"},
      {"id": 4, "name": "Bakery", "isActive": false, "printerHost": "192.168.1.51",
       "autoPrint": false, "createdAt": "2026-03-01T10:00:00Z"}])");
    store["kitchenDevices"] = Json::parse(
        R"([{"live": true, "userName": "Rina", "name": "Counter PC", "kitchenIds": [1]}])");
    store["kitchenPrintStatus"] = Json::parse(R"([
      {"kitchenId": 1, "status": "printed", "at": "2026-03-05T12:00:00Z"},
      {"kitchenId": 3, "status": "failed", "lastError": "Connection refused",
       "at": "2026-03-05T12:10:00Z"}])");
    // Outlet mode starts off, with two outlets. The second outlet is inactive, and each outlet has
    // its own config.
    store["outlets"] = Json::parse(R"({"enabled": false, "basis": "proportional",
      "perOutletStock": false, "autoTableStatus": true, "outlets": [
        {"id": 1, "name": "Main hall", "isActive": true, "isMain": true,
         "config": {"mode": "pay_later", "kotTrigger": "on_confirm"}},
        {"id": 2, "name": "Juice bar", "isActive": false,
         "config": {"mode": "pay_first", "kotTrigger": "on_payment"}}]})");
  });
  resizeWindow(&navigator, {1360, 860});
  if (!savePage(navigator, new KitchensScreen(state), out, QStringLiteral("kitchens-%1").arg(tag)))
    ++failures;
  auto *page = new KitchensScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  // Stays empty when no row has kitchen id 3, in which case the form opens new.
  std::optional<Json> editing;
  // Station 3 is the station whose print status is failed in the fixture.
  for (const Json &row : page->rows())
    if (kitchenId(row) == 3) editing = row;
  QCoro::Task<bool> shown = page->openForm(editing);
  settle(300);
  if (!save(&navigator, out, QStringLiteral("kitchen-form-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!shown.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

  if (!savePage(navigator, new OutletsScreen(state), out,
                QStringLiteral("outlets-off-%1").arg(tag)))
    ++failures;
  // Only enabled changes between the two outlets pictures.
  server.withStore([](Json &store) { store["outlets"]["enabled"] = true; });
  if (!savePage(navigator, new OutletsScreen(state), out, QStringLiteral("outlets-on-%1").arg(tag)))
    ++failures;
  server.withStore([&kept](Json &store) {
    // Each saved key is written back, and a key that was missing before is erased again.
    for (const auto &[key, value] : kept.items()) {
      if (value.is_null())
        store.erase(key);
      else
        store[key] = value;
    }
  });
  return failures;
}

// The settings pages the session may open, each as its entry opens it: all of them in one look,
// the ones with a screen of their own in the others (each picture costs run time).
int saveSettingsPages(Navigator &navigator, AppState &state, const QString &out,
                      const QString &tag) {
  // Goes over the settings entries the session may see. In en-light every entry is pictured; in
  // the other looks, only the entries listed in own are.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  const QStringList own{
      QStringLiteral("cogs"),         QStringLiteral("loyalty"),          QStringLiteral("general"),
      QStringLiteral("vat"),          QStringLiteral("payment-gateways"), QStringLiteral("roles"),
      QStringLiteral("marketplaces"), QStringLiteral("payment-methods")};
  for (const SettingsEntry &entry : visibleSettingsEntries(state)) {
    if (tag != QLatin1String("en-light") && !own.contains(entry.id)) continue;
    // An entry whose route gives no page is skipped without counting a failure.
    QWidget *page = entry.route(state);
    if (!page) continue;
    if (!savePage(navigator, page, out, QStringLiteral("settings-%1-%2").arg(entry.id, tag)))
      ++failures;
  }
  return failures;
}

// The edit form of the first row of a settings list page (roles, marketplaces) over its page.
template <typename Page>
int saveSettingsListForm(Navigator &navigator, AppState &state, const QString &out,
                         const QString &name) {
  // Page must provide loading(), a table() with rows(), and _openForm(). The first row is taken
  // once loading ends; with no rows, the form opens for a new record.
  resizeWindow(&navigator, {1360, 860});
  auto *page = new Page(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  while (page->loading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  std::optional<Json> first;
  if (page->table() && !page->table()->rows().empty()) first = page->table()->rows().at(0);
  auto shown = page->_openForm(first);
  settle(300);
  // There is only one picture here, so failures is either 0 or 1.
  const int failures = save(&navigator, out, name) ? 0 : 1;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!shown.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The API access page, then its create dialog showing the new key.
int saveApiAccess(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  // Pictures the page after loading, then the create dialog: a name is typed and Enter is
  // signalled, and once the key shows, the dialog is pictured and closed.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new ApiAccessScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  while (page->loading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (!save(&navigator, out, QStringLiteral("settings-api-access-%1").arg(tag))) ++failures;
  // openCreate runs without being awaited; page->dialog() is read after the settle.
  fireAndForget(page->openCreate(), QStringLiteral("screens API key"));
  settle(200);
  if (ApiKeyDialog *dialog = page->dialog()) {
    dialog->nameField()->setText(QStringLiteral("Shapla website"));
    // Emitting returnPressed submits the name the way pressing Enter would.
    Q_EMIT dialog->nameField()->returnPressed();
    // Up to 100 passes of up to 20 ms each wait for the new key to show; the picture is taken even
    // if the key never shows.
    for (int i = 0; i < 100 && !dialog->keyShown(); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle(200);
    if (!save(&navigator, out, QStringLiteral("settings-api-key-created-%1").arg(tag))) ++failures;
    dialog->close();
  } else {
    std::printf("FAILED settings-api-key-created-%s: no dialog\n", qPrintable(tag));
    ++failures;
  }
  settle(200);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// Over the payment methods page: a new method's form and a filled transfer; then one method's
// transactions with its totals.
int saveSettingsPayments(Navigator &navigator, AppState &state, const QString &out,
                         const QString &tag) {
  // Over the pushed payment methods page: the new-method form; then a transfer between the first
  // two methods with 500 as the amount; then the first method's transactions as a page of its own.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new PaymentMethodsScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  QCoro::Task<bool> form = page->openForm(std::nullopt);
  settle(300);
  if (!save(&navigator, out, QStringLiteral("settings-payment-method-form-%1").arg(tag)))
    ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!form.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  settle(100);
  const Json rows = page->rows();
  QCoro::Task<> transfer = page->_openTransfer();
  settle(300);
  if (auto *body = navigator.window()->findChild<detail::TransferBody *>()) {
    // With fewer than two methods, neither side is chosen and only the amount is filled.
    if (rows.size() >= 2) {
      body->chooseFrom(methodIdText(rows[0]));
      body->chooseTo(methodIdText(rows[1]));
    }
    if (auto *amount = body->findChild<QLineEdit *>(QStringLiteral("transfer-amount")))
      amount->setText(QStringLiteral("500"));
    settle(100);
  }
  if (!save(&navigator, out, QStringLiteral("settings-payment-transfer-%1").arg(tag))) ++failures;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
  while (!transfer.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Skipped when the page has no methods, because && short-circuits before the page is built.
  if (!rows.empty() &&
      !savePage(navigator, new PaymentTransactionsScreen(state, rows[0]), out,
                QStringLiteral("settings-payment-transactions-method-%1").arg(tag)))
    ++failures;
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The storefront page beyond the index's look: wide (the other looks), narrow, and the preview of
// a template over the page.
int saveWebsiteSettings(Navigator &navigator, AppState &state, const QString &out,
                        const QString &tag) {
  // In en-light the wide page is left out; the condition short-circuits, so savePage runs only for
  // the other looks. Then come the narrow page and the preview of a template over the pushed page,
  // closed through its close button.
  int failures = 0;
  if (tag != QLatin1String("en-light") &&
      !savePage(navigator, new WebsiteSettingsScreen(state), out,
                QStringLiteral("settings-website-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new WebsiteSettingsScreen(state), out,
                QStringLiteral("settings-website-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new WebsiteSettingsScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  while (page->loading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  settle(300);
  // The preview task is held until the close button ends it.
  QCoro::Task<> preview = page->previewTemplate(QStringLiteral("biryani-kebab"));
  settle(300);
  if (!save(&navigator, out, QStringLiteral("settings-website-preview-%1").arg(tag))) ++failures;
  if (auto *close =
          navigator.window()->findChild<QPushButton *>(QStringLiteral("website-preview-close")))
    close->click();
  while (!preview.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The feedback page on a narrow window, and (two looks) with no reviews; the wide page is
// the module's picture.
int saveFeedback(Navigator &navigator, AppState &state, fake::FakeApi &server, const QString &out,
                 const QString &tag, bool empty) {
  // The narrow page is pictured in every look. With empty, the store's feedback is replaced by no
  // items, a count of 0 and an average of 0; that page is pictured, and the key is erased
  // afterwards.
  int failures = 0;
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new FeedbackScreen(state), out,
                QStringLiteral("feedback-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  if (empty) {
    server.withStore([](Json &store) {
      store["feedback"] = Json{{"items", Json::array()}, {"count", 0}, {"avgRating", 0}};
    });
    if (!savePage(navigator, new FeedbackScreen(state), out,
                  QStringLiteral("feedback-empty-%1").arg(tag)))
      ++failures;
    server.withStore([](Json &store) { store.erase("feedback"); });
  }
  return failures;
}

// The staff form of the chef with kitchens and the password reset sheet over the staff page;
// the page itself is the module's picture.
int saveStaff(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  // The chef found is used for the staff form and for the reset sheet. Without one, one failure is
  // counted and no sheet is opened.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new StaffScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  std::optional<Json> chef;
  // The loop keeps overwriting chef, so the last employee of type chef is the one used.
  for (const Json &row : page->employees())
    if (staff::employeeType(row) == QStringLiteral("chef")) chef = row;
  if (chef) {
    QCoro::Task<bool> form = page->_openStaffForm(chef);
    settle(300);
    if (!save(&navigator, out, QStringLiteral("staff-form-%1").arg(tag))) ++failures;
    for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
    while (!form.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoro::Task<bool> reset = page->_openReset(*chef);
    settle(300);
    if (!save(&navigator, out, QStringLiteral("staff-reset-%1").arg(tag))) ++failures;
    for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
    while (!reset.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  } else {
    ++failures;
  }
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The leave page's balances and types tabs, its review (approve, reject) and type sheets, and
// the leave application over the own leave page; the two pages themselves are module pictures.
int saveLeave(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  // On the pushed leave page: the balances and types tabs, the first type's form, and the approve
  // and reject reviews of a pending application. Then the apply sheet over the own leave page. A
  // missing type or a missing pending application counts one failure each.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  // Dismisses only the sheets that are open.
  auto closeSheets = [&navigator] {
    for (auto *sheet : navigator.window()->findChildren<FormSheet *>())
      if (sheet->isOpen()) sheet->dismiss();
  };
  auto *page = new LeaveScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  page->setTab(LeaveTab::balances);
  settle(100);
  if (!save(&navigator, out, QStringLiteral("leave-balances-%1").arg(tag))) ++failures;
  page->setTab(LeaveTab::types);
  settle(100);
  if (!save(&navigator, out, QStringLiteral("leave-types-%1").arg(tag))) ++failures;
  if (!page->types().empty()) {
    QCoro::Task<bool> form = page->_openTypeForm(page->types()[0]);
    settle(300);
    if (!save(&navigator, out, QStringLiteral("leave-type-form-%1").arg(tag))) ++failures;
    closeSheets();
    while (!form.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  } else {
    ++failures;
  }
  page->setTab(LeaveTab::applications);
  settle(100);
  std::optional<Json> pending;
  // The loop keeps overwriting pending, so the last pending application is the one reviewed.
  for (const Json &row : page->applications())
    if (staff::leaveStatusOf(row) == QStringLiteral("pending")) pending = row;
  if (pending) {
    for (const QString &action : {QStringLiteral("approve"), QStringLiteral("reject")}) {
      QCoro::Task<bool> review = page->_openReview(*pending, action);
      settle(300);
      if (!save(&navigator, out, QStringLiteral("leave-review-%1-%2").arg(action, tag))) ++failures;
      closeSheets();
      while (!review.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  } else {
    ++failures;
  }
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

  auto *mine = new MyLeaveScreen(state);
  bool minePopped = false;
  QCoro::Task<> minePushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, mine, &minePopped);
  settle(300);
  QCoro::Task<bool> apply = mine->_openApply();
  settle(300);
  if (!save(&navigator, out, QStringLiteral("leave-apply-%1").arg(tag))) ++failures;
  closeSheets();
  while (!apply.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  navigator.pop();
  while (!minePopped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The attendance correction sheet over the page moved to the demo's records of March 2025;
// the page itself is the module's picture.
int saveAttendance(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  // Moves the page to the demo's days, then waits up to 20 s for attendance record 101 to appear
  // in the loaded report, re-reading the report after each 50-ms settle. The correction sheet is
  // then opened for that record.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  auto *page = new AttendanceScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  page->setRosterDay(QStringLiteral("2025-03-14"));
  page->pickFrom(QStringLiteral("2025-03-01"));
  page->pickTo(QStringLiteral("2025-03-14"));
  // The picked range loads its report; a busy machine takes longer than a fixed pause.
  std::optional<Json> record;
  QElapsedTimer waited;
  waited.start();
  while (!record && waited.elapsed() < 20000) {
    settle(50);
    for (const Json &row : staff::mapsAt(page->report(), "rows"))
      if (staff::attendanceId(row) == 101) record = row;
  }
  // A record that never loads is printed to standard error and counted as one failure below.
  if (!record)
    std::fprintf(stderr, "FAILED attendance-edit-%s: the record never loaded\n", qPrintable(tag));
  if (record) {
    QCoro::Task<bool> sheet = page->_openEdit(*record);
    settle(300);
    if (!save(&navigator, out, QStringLiteral("attendance-edit-%1").arg(tag))) ++failures;
    for (auto *open : navigator.window()->findChildren<FormSheet *>()) open->dismiss();
    while (!sheet.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  } else {
    ++failures;
  }
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The salary form over the payroll page: a new record with the hour-based panel, and an edit;
// the page itself is a module picture.
int saveSalaries(Navigator &navigator, AppState &state, const QString &out, const QString &tag) {
  // The new salary form, with a month and employee 2 chosen and 500 ms given for its hour-based
  // panel to fill; then the form of the first record. A missing form body or an empty record list
  // counts one failure each.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  auto closeSheets = [&navigator] {
    for (auto *sheet : navigator.window()->findChildren<FormSheet *>())
      if (sheet->isOpen()) sheet->dismiss();
  };
  auto *page = new SalariesScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(300);
  QCoro::Task<bool> fresh = page->_openSalaryForm(std::nullopt);
  settle(300);
  if (auto *body = navigator.window()->findChild<detail::SalaryBody *>()) {
    body->setMonth(QStringLiteral("2025-05"));
    body->setEmployee(QStringLiteral("2"));
    settle(500);
    if (!save(&navigator, out, QStringLiteral("salary-form-new-%1").arg(tag))) ++failures;
  } else {
    ++failures;
  }
  closeSheets();
  while (!fresh.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (!page->records().empty()) {
    QCoro::Task<bool> edit = page->_openSalaryForm(page->records()[0]);
    settle(300);
    if (!save(&navigator, out, QStringLiteral("salary-form-edit-%1").arg(tag))) ++failures;
    closeSheets();
    while (!edit.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  } else {
    ++failures;
  }
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The playbook with none of the brand kit filled in, then each channel guide over the full
// playbook.
int saveBranding(Navigator &navigator, AppState &state, fake::FakeApi &server, const QString &out,
                 const QString &tag) {
  // Blanks four settings values and the domains in the store and pictures the empty playbook, then
  // writes the saved values back. It then pushes the full playbook and pictures each channel
  // guide, pushed over it with the playbook's brand kit.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  Json kept;
  server.withStore([&kept](Json &store) {
    kept["settings"] = store.value("settings", Json());
    kept["domains"] = store.value("domains", Json());
    // operator[] creates settings.settings if the store lacked it, and the four keys become empty
    // strings.
    Json &values = store["settings"]["settings"];
    for (const char *key : {"website_name", "phone", "address", "email"}) values[key] = "";
    store["domains"] = Json{{"subdomainUrl", ""}, {"serverIp", ""}, {"domains", Json::array()}};
  });
  if (!savePage(navigator, new BrandingSettingsScreen(state), out,
                QStringLiteral("settings-branding-empty-%1").arg(tag)))
    ++failures;
  server.withStore([&kept](Json &store) {
    // Each kept value is written back exactly as it was, a null one included.
    for (auto it = kept.begin(); it != kept.end(); ++it) store[it.key()] = it.value();
  });

  auto *playbook = new BrandingSettingsScreen(state);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, playbook, &popped);
  settle(300);
  while (playbook->loading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Each guide is a page of its own, pushed and popped by savePage over the playbook, which stays
  // beneath it.
  for (const BrandingGuide &guide : brandingGuides())
    if (!savePage(navigator, new BrandingGuideScreen(state, guide, playbook->brandKit()), out,
                  QStringLiteral("settings-branding-guide-%1-%2")
                      .arg(QString::fromLatin1(guide.id), tag)))
      ++failures;
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The categories and add-ons pages beyond their module pictures: narrow lists, the forms
// (new, edit, and locked for a user without the rights), the move dialog, and the image
// field with a picture, while uploading and after its upload.
void closeMenuListLayers(QWidget *window) {
  // Dismisses every open FormSheet and every CategoryMoveDialog in the window, then settles so
  // they are gone before the next picture.
  for (auto *sheet : window->findChildren<FormSheet *>())
    if (sheet->isOpen()) sheet->dismiss();
  for (auto *dialog : window->findChildren<CategoryMoveDialog *>()) dialog->dismiss();
  settle(50);
}

// Pushes a Screen and pictures its new form, which shows locked when the user lacks the rights.
// When not locked, it also pictures the edit form of the first row, if there is one.
template <typename Screen>
int saveMenuListForms(Navigator &navigator, AppState &state, const QString &out,
                      const QString &prefix, const QString &tag, bool locked) {
  int failures = 0;
  auto *screen = new Screen(state);
  bool closed = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, screen, &closed);
  settle(300);
  const auto shot = [&](const QString &name) {
    if (!save(&navigator, out, QStringLiteral("%1-%2-%3").arg(prefix, name, tag))) ++failures;
  };
  fireAndForget(screen->openForm(std::nullopt), QStringLiteral("screens form"));
  settle(100);
  shot(locked ? QStringLiteral("form-locked") : QStringLiteral("form-new"));
  closeMenuListLayers(navigator.window());
  if (!locked) {
    Json first;
    // if constexpr keeps only the branch for this Screen, so CategoriesScreen needs categories()
    // and AddonsScreen needs only rows().
    if constexpr (std::is_same_v<Screen, CategoriesScreen>)
      first = screen->categories().empty() ? Json() : screen->categories()[0];
    else
      first = screen->rows().empty() ? Json() : screen->rows()[0];
    if (!first.is_null()) {
      fireAndForget(screen->openForm(first), QStringLiteral("screens form"));
      settle(100);
      shot(QStringLiteral("form-edit"));
      closeMenuListLayers(navigator.window());
    }
  }
  navigator.pop();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The dashboard with an empty snapshot, then while a refresh starts from it (placeholders).
int saveDashboardStates(Navigator &navigator, AppState &state, fake::FakeApi &server,
                        const QString &out, const QString &tag) {
  // Pictures the dashboard with an empty snapshot. It then starts a refresh while the dashboard
  // read is delayed, pictured as a loading look. Finally it finishes that refresh, drops the empty
  // flag and refreshes again.
  int failures = 0;
  state.selectPage(kDashboardPage);
  server.withStore([](Json &store) { store["dashboardEmpty"] = true; });
  run(state.refreshDashboard());
  settle(100);
  if (!save(&navigator, out, QStringLiteral("dashboard-empty-%1").arg(tag))) ++failures;
  server.addFault("GET", "/api/tenant/dashboard", fake::Fault::delay(1500, 1));
  // The refresh is started but not awaited, so the picture taken after the settle catches its
  // placeholders.
  QCoro::Task<> refresh = state.refreshAll();
  settle(200);
  if (!save(&navigator, out, QStringLiteral("dashboard-loading-%1").arg(tag), Shown::loading))
    ++failures;
  // Runs the started refresh to its end before the store is reset.
  run(std::move(refresh));
  server.withStore([](Json &store) { store.erase("dashboardEmpty"); });
  run(state.refreshDashboard());
  return failures;
}

// The dashboard's cash card with one outlet and with three that settle, then the outlet
// settlement report and its payout sheet.
int saveOutletCash(Navigator &navigator, AppState &state, fake::FakeApi &server, const QString &out,
                   const QString &tag) {
  // The cash card with a single outlet and with one outlet added, then the settlement report and
  // its payout sheet. The store's outletCash is put back in between.
  int failures = 0;
  resizeWindow(&navigator, {1360, 860});
  state.selectPage(kDashboardPage);
  const Json demoCash = server.storeCopy()["outletCash"];
  Json one = demoCash;
  // one: a single outlet, settlement off, only the first outlet, and that outlet's opening cleared
  // to null.
  one["singleOutlet"] = true;
  one["settlementEnabled"] = false;
  one["outlets"] = Json::array({demoCash["outlets"][0]});
  one["outlets"][0]["opening"] = nullptr;
  Json three = demoCash;
  // The added outlet's drawer equals its opening plus cash taken, less both payouts, plus
  // received: 2500.5 + 6400 − 300 − 150 + 0 = 8450.5.
  three["outlets"].push_back({{"branchId", 3},
                              {"name", "Banani Food Court"},
                              {"opening", 2500.5},
                              {"cashTaken", 6400},
                              {"paidOut", 300},
                              {"paidOutOther", 150},
                              {"received", 0},
                              {"drawer", 8450.5}});
  for (const auto &[name, cash] : {std::pair{"one", one}, std::pair{"three", three}}) {
    // Each variant is copied into the store, and the dashboard is refreshed and the state notified
    // before the picture.
    server.withStore([cash = cash](Json &store) { store["outletCash"] = cash; });
    run(state.refreshDashboard());
    state.notifyChanged();
    settle(150);
    if (!save(&navigator, out,
              QStringLiteral("dashboard-cash-%1-%2").arg(QLatin1String(name), tag)))
      ++failures;
  }
  server.withStore([demoCash](Json &store) { store["outletCash"] = demoCash; });
  run(state.refreshDashboard());
  state.notifyChanged();

  const ReportDefinition *settlement = findReport(QStringLiteral("outlet-settlement"));
  if (!settlement) return failures + 1;
  auto *page = new ReportScreen(state, *settlement);
  bool popped = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, page, &popped);
  settle(400);
  if (!save(&navigator, out, QStringLiteral("report-outlet-settlement-%1").arg(tag))) ++failures;
  // The first action button in report sheet 1 opens the payout sheet; if it is not found, one
  // failure is counted.
  QToolButton *settle0 = nullptr;
  if (QWidget *sheet = page->findChild<QWidget *>(QStringLiteral("report-sheet-1")))
    settle0 = sheet->findChild<QToolButton *>(QStringLiteral("report-action-0-0"));
  if (settle0) {
    settle0->click();
    settle(300);
    if (!save(&navigator, out, QStringLiteral("payout-sheet-%1").arg(tag))) ++failures;
    for (auto *sheet : navigator.window()->findChildren<FormSheet *>()) sheet->dismiss();
    settle(200);
  } else {
    ++failures;
  }
  navigator.pop();
  while (!popped) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

int saveMenuLists(Navigator &navigator, AppState &state, fake::FakeApi &server, const QString &out,
                  const QString &tag) {
  int failures = 0;
  // The narrow categories and add-ons lists and their forms, then the move dialog and the image
  // field on a pushed categories page.
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new CategoriesScreen(state), out,
                QStringLiteral("menu-categories-narrow-%1").arg(tag)))
    ++failures;
  if (!savePage(navigator, new AddonsScreen(state), out,
                QStringLiteral("addons-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  failures += saveMenuListForms<CategoriesScreen>(navigator, state, out,
                                                  QStringLiteral("menu-categories"), tag, false);
  failures +=
      saveMenuListForms<AddonsScreen>(navigator, state, out, QStringLiteral("addons"), tag, false);

  // The move dialog of a category with items, and the image field's states.
  auto *screen = new CategoriesScreen(state);
  bool closed = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, screen, &closed);
  settle(300);
  const auto shot = [&](const QString &name, Shown shown = Shown::loaded) {
    if (!save(&navigator, out, QStringLiteral("menu-categories-%1-%2").arg(name, tag), shown))
      ++failures;
  };
  if (!screen->categories().empty()) {
    // Deleting the first category opens the move dialog for its items. The delete runs without
    // being awaited, and the dialog is closed after the picture.
    fireAndForget(screen->deleteRow(screen->categories()[0]), QStringLiteral("screens delete"));
    settle(100);
    shot(QStringLiteral("move-dialog"));
    closeMenuListLayers(navigator.window());
  }
  // The temporary folder holds a 96 × 64 image filled with the primary colour; it is removed when
  // files goes out of scope at the end.
  QTemporaryDir files;
  const QString picture = files.filePath(QStringLiteral("dish.png"));
  QImage dish(96, 64, QImage::Format_RGB32);
  dish.fill(themeColor(ColorRole::primary));
  dish.save(picture);
  // The file picker is replaced by one that returns the image's path; the previous picker is put
  // back once the layers are closed.
  const FilePicker previous = setFilePickerForTests(
      [picture](const FilePickRequest &) { return std::optional<QString>(picture); });
  fireAndForget(screen->openForm(std::nullopt), QStringLiteral("screens form"));
  settle(100);
  MenuImageField *field = nullptr;
  for (auto *sheet : navigator.window()->findChildren<FormSheet *>())
    if (sheet->isOpen()) field = sheet->findChild<MenuImageField *>();
  if (field) {
    // While mediaHeld is set, the upload is held, so the picture shows the field uploading;
    // clearing the flag lets the upload finish for the uploaded picture.
    server.withStore([](Json &store) { store["mediaHeld"] = true; });
    fireAndForget(field->pick(), QStringLiteral("screens pick"));
    settle(300);
    shot(QStringLiteral("image-uploading"), Shown::loading);
    server.withStore([](Json &store) { store["mediaHeld"] = false; });
    settle(300);
    shot(QStringLiteral("image-uploaded"));
  }
  closeMenuListLayers(navigator.window());
  setFilePickerForTests(previous);
  navigator.pop();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

// The menu items page beyond its module picture: narrow cards, the selection bar, and the item
// sheet new, with variations, as a combo with branch availability, and locked after its
// variations could not be read.
int saveMenuItems(Navigator &navigator, AppState &state, fake::FakeApi &server, const QString &out,
                  const QString &tag) {
  // If the store has at least three menu items, the first three are changed: a price range, branch
  // 2 unavailable, and a featured combo of two lines. The changes stay in the store for the rest
  // of the run.
  int failures = 0;
  server.withStore([](Json &store) {
    Json &items = store["menuItems"];
    // With fewer than three items, the store is left as it is.
    if (items.size() < 3) return;
    items[0]["priceMin"] = 320;
    items[0]["priceMax"] = 580;
    items[1]["unavailableBranchIds"] = Json::array({2});
    items[2]["isFeatured"] = true;
    items[2]["isCombo"] = true;
    items[2]["comboItems"] =
        Json::array({{{"id", 1}, {"menuItemId", 104}, {"name", "Chicken Roast"}, {"quantity", 1}},
                     {{"id", 2}, {"menuItemId", 108}, {"name", "Masala Cha"}, {"quantity", 2}}});
  });
  resizeWindow(&navigator, {480, 820});
  if (!savePage(navigator, new MenuItemsScreen(state), out,
                QStringLiteral("menu-items-narrow-%1").arg(tag)))
    ++failures;
  resizeWindow(&navigator, {1360, 860});
  auto *screen = new MenuItemsScreen(state);
  bool closed = false;
  QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
    co_await n->push(p);
    *c = true;
  }(&navigator, screen, &closed);
  settle(300);
  const auto shot = [&](const QString &name) {
    if (!save(&navigator, out, QStringLiteral("menu-items-%1-%2").arg(name, tag))) ++failures;
  };
  // Items 101 and 102 are selected for the selection bar, and the selection is cleared after the
  // picture.
  screen->setSelected({QStringLiteral("101"), QStringLiteral("102")});
  settle(50);
  shot(QStringLiteral("selection"));
  screen->setSelected({});
  // Finds an item by display id; an unknown id gives a null Json, and that edit is skipped.
  const auto row = [&](qint64 id) {
    for (const Json &item : screen->items())
      if (displayId(item) == id) return item;
    return Json();
  };
  fireAndForget(screen->openForm(std::nullopt), QStringLiteral("screens form"));
  settle(100);
  shot(QStringLiteral("form-new"));
  closeMenuListLayers(navigator.window());
  const struct {
    qint64 id;
    const char *name;
  } edits[] = {{101, "form-variations"}, {103, "form-combo"}};
  for (const auto &edit : edits) {
    const Json item = row(edit.id);
    if (item.is_null()) continue;
    fireAndForget(screen->openForm(item), QStringLiteral("screens form"));
    settle(200);
    shot(QString::fromLatin1(edit.name));
    closeMenuListLayers(navigator.window());
  }
  // A 500 answer to the variations read makes the form of item 101 open locked; clearFaults
  // removes the fault afterwards.
  server.addFault("GET", "/api/tenant/menu-items/{id}/variations", fake::Fault::answer(500));
  if (const Json item = row(101); !item.is_null()) {
    fireAndForget(screen->openForm(item), QStringLiteral("screens form"));
    settle(200);
    shot(QStringLiteral("form-locked"));
    closeMenuListLayers(navigator.window());
  }
  server.clearFaults();
  navigator.pop();
  while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return failures;
}

} // namespace

// The stored-copy notice of a settings page and the till's total difference after a sale whose
// server total differs from the payable shown.
QCoro::Task<> storeVatCopy(AppState *state) {
  // Reads the VAT settings through cachedRead, so a stored copy exists before the reads start
  // failing.
  co_await state->cachedRead(kVatSettingsCacheKey, kVatSettingsPath);
}

// Creates a paid cash order from the till's cart; done is set once _createOrder returns.
QCoro::Task<> sellForDifference(PosScreenState *till, bool *done) {
  PosPaymentOutcome outcome;
  outcome.paid = true;
  outcome.provider = QStringLiteral("cash");
  co_await till->_createOrder(outcome);
  *done = true;
}

// First, the VAT page with every read failing after a stored copy was made, which must show its
// stale strip. Then a sale at the till with a menu whose VAT has no service charge while the
// server's VAT has one, which must show the total difference.
int saveCurrentFigures(Navigator &navigator, AppState &state, fake::FakeApi &server,
                       const QString &out, const QString &tag) {
  int failures = 0;
  run(storeVatCopy(&state));
  // Every read of the row fails: Qt resends a dropped request once, so one drop is not enough.
  server.addFault("GET", "/api/tenant/vat-settings", fake::Fault::drop());
  auto *vatPage = new VatSettingsScreen(state);
  bool noticeShown = false;
  if (!savePage(
          navigator, vatPage, out, QStringLiteral("settings-vat-stored-copy-%1").arg(tag), [&] {
            auto *strip = vatPage->findChild<QWidget *>(QStringLiteral("settings-stale-strip"));
            // Up to 250 passes of up to 20 ms each wait for the strip to show.
            for (int i = 0; i < 250 && !(strip && strip->isVisible()); ++i)
              QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            noticeShown = strip && strip->isVisible();
            settle(100);
          }))
    ++failures;
  if (!noticeShown) {
    std::printf("FAILED settings-vat-stored-copy-%s: no stored-copy notice\n", qPrintable(tag));
    ++failures;
  }
  server.clearFaults();

  const JsonPtr menu = state.posMenu();
  Json stale = menu ? *menu : Json::object();
  // The till's copy turns the service charge off while the store turns it on at 5 percent, so the
  // server's total differs from the payable the till shows.
  Json vat = jsonMap(jsonAt(stale, "vat"));
  vat["isServiceChargeEnabled"] = false;
  stale["vat"] = vat;
  const Json kept = server.storeCopy()["vat"];
  server.withStore([](Json &store) {
    store["vat"]["isServiceChargeEnabled"] = true;
    store["vat"]["serviceChargePercentage"] = 5;
  });
  AppStateProbe(state).setPosMenu(std::make_shared<const Json>(stale));
  auto *pos = new PosScreen(state);
  bool sold = false;
  // The sale's task is created inside prepare and must outlive it, so it is held here.
  std::unique_ptr<QCoro::Task<>> sale;
  const bool ok = savePage(
      navigator, pos, out, QStringLiteral("pos-total-difference-%1").arg(tag),
      [&] {
        // The first item without variations goes into the cart with a quantity of 2.
        for (const Json &item : jsonRows(jsonAt(stale, "items"))) {
          if (jsonBool(jsonAt(item, "hasVariations"))) continue;
          pos->state().addToCart(CartKey{jsonInt(jsonAt(item, "id")), std::nullopt, {}}, 2);
          break;
        }
        sale = std::make_unique<QCoro::Task<>>(sellForDifference(&pos->state(), &sold));
        for (int i = 0; i < 250; ++i) {
          if (navigator.window()->findChild<QPushButton *>(
                  QStringLiteral("pos-total-difference-ok")))
            break;
          QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        settle(300);
      },
      // The sale waits on the notice, so the pay button's spinner turns on purpose.
      Shown::loading);
  if (!ok) ++failures;
  // Clicking OK lets the sale, which waits on the notice, finish; up to 250 passes then wait for
  // sold.
  if (auto *button =
          navigator.window()->findChild<QPushButton *>(QStringLiteral("pos-total-difference-ok"))) {
    button->click();
  } else {
    std::printf("FAILED pos-total-difference-%s: no difference shown\n", qPrintable(tag));
    ++failures;
  }
  for (int i = 0; i < 250 && !sold; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The store's VAT and the till's menu are put back as they were.
  server.withStore([&kept](Json &store) { store["vat"] = kept; });
  AppStateProbe(state).setPosMenu(menu);
  state.notifyChanged();
  return failures;
}

// Runs offscreen with reduced motion, starts the fake API, builds the app's services in a
// temporary folder and signs in as the admin. Then, for each wanted look, it pictures the shell at
// three sizes and at the least size with normal and large text, and runs each saver. After that
// come the cashier, the public demo, the riders and a rider without permissions. The exit code is
// 0 when nothing failed, 1 otherwise, and 2 for a usage or folder error.
int main(int argc, char **argv) {
  // The offscreen platform is used unless QT_QPA_PLATFORM is already set; the variable must be set
  // before QApplication is built.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // Pictures of the settled screens: no entrance animation is caught half-way.
  qputenv("KORDAL_REDUCED_MOTION", "1");
  QApplication app(argc, argv);
  registerAppScreens();
  if (argc < 2) {
    std::fprintf(stderr, "usage: kordal-screens <folder> [en-light|en-dark|bn-light|bn-dark]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  // One look only, so the looks can be pictured by separate runs side by side; the pictures
  // that belong to no look go with the first.
  const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  // With no look argument every look is wanted; otherwise only the one named, for example bn-dark.
  const auto wanted = [&only](const QString &tag) { return only.isEmpty() || only == tag; };
  if (!QDir().mkpath(out)) {
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 2;
  }

  fake::FakeApi server;
  // The demo deliveries are added to the store before the server starts.
  server.withStore([](Json &store) { fake::FakeApi::addDemoDeliveries(store); });
  if (!server.start()) {
    std::fprintf(stderr, "the fake API could not listen\n");
    return 1;
  }
  QTemporaryDir folder;
  const QString preferencesFile = folder.filePath(QStringLiteral("preferences.ini"));
  Preferences preferences(preferencesFile);
  std::unique_ptr<SecureStore> secureStore;
  // KeychainSecureStore is used when KORDAL_EXPECT_SECRET_SERVICE is set, and an in-memory store
  // otherwise.
  if (qEnvironmentVariableIsSet("KORDAL_EXPECT_SECRET_SERVICE"))
    secureStore = std::make_unique<KeychainSecureStore>(QStringLiteral("Kordal screens"));
  else
    secureStore = std::make_unique<MemorySecureStore>();
  FakeConnectivity connectivity(true);
  auto sessions = std::make_unique<SessionStore>(*secureStore, preferences);
  auto api = std::make_unique<ApiClient>(*sessions, server.origin());
  auto database = std::make_unique<LocalDatabase>(folder.path(), preferencesFile);
  auto sync = std::make_unique<SyncEngine>(*database, *api, connectivity, *sessions);
  // The app's own kitchen printing, against the fake API, as the app builds it.
  auto kitchenPrint = std::make_unique<PrintingKitchenService>(*api, preferences);
  // The kitchen print service fills the fourth slot, which GalleryState leaves null; the third and
  // fifth slots stay null here too.
  auto state = std::make_unique<AppState>(std::move(api), std::move(database), nullptr,
                                          std::move(kitchenPrint), nullptr, std::move(sessions),
                                          std::move(sync), preferences);
  // kitchenPrintingStarting reads the state through this pointer for every picture.
  picturedState = state.get();
  ThemeWatcher theme(app, *state);

  if (!run(state->signIn(QString::fromLatin1(fake::kAdminEmail),
                         QString::fromLatin1(fake::kDemoPassword)),
           false)) {
    std::fprintf(stderr, "sign-in failed: %s\n",
                 qPrintable(state->lastError().value_or(QString())));
    return 1;
  }

  auto *shell = new OperationsShell(*state);
  Navigator navigator(shell);
  navigator.show();

  int failures = 0;
  // keys[page] names each shell picture, so this list follows the shell's page numbers and must
  // hold an entry for each of the kShellPageCount pages.
  const QList<QString> keys{QStringLiteral("dashboard"), QStringLiteral("orders"),
                            QStringLiteral("pos"), QStringLiteral("alerts"),
                            QStringLiteral("more")};
  for (const QString &locale : {QStringLiteral("en"), QStringLiteral("bn")}) {
    if (state->locale() != locale) run(state->toggleLocale());
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
      if (state->themeMode() != mode) run(state->toggleTheme());
      const QString tag =
          locale + (mode == ThemeMode::Dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
      // The locale and theme are switched before this check, so a skipped look still leaves the
      // state in the loop's order.
      if (!wanted(tag)) continue;
      const struct {
        const char *name;
        QSize size;
      } layouts[] = {{"large", {1360, 860}}, {"medium", {900, 860}}, {"compact", {480, 820}}};
      for (const auto &layout : layouts) {
        resizeWindow(&navigator, layout.size);
        for (int page = 0; page < kShellPageCount; ++page) {
          // Only the large layout pictures every shell page; the medium and compact layouts
          // picture only the dashboard.
          if (std::string(layout.name) != "large" && page != kDashboardPage) continue;
          state->selectPage(page);
          if (!save(&navigator, out,
                    QStringLiteral("shell-%1-%2-%3")
                        .arg(QString::fromLatin1(layout.name), keys[page], tag)))
            ++failures;
        }
      }
      // The smallest window the app allows, and the largest text size on it.
      for (const double scale : {1.0, 1.15}) {
        // The least window the app allows, at scale 1.0 and at 1.15; at 1.15, three pages are also
        // pictured at 1360 × 860.
        run(state->setTextScale(scale));
        const QString size =
            scale > 1.0 ? QStringLiteral("minimum-large-text") : QStringLiteral("minimum");
        resizeWindow(&navigator, {960, 680});
        // Every shell page at the least size, the modules page's cards included.
        for (const int page : {kDashboardPage, kPosPage, kOrdersPage, kMorePage}) {
          state->selectPage(page);
          // The POS page's bills rail is opened before its picture at the least size.
          if (page == kPosPage) openBillsRail(&navigator);
          if (!save(&navigator, out, QStringLiteral("shell-%1-%2-%3").arg(size, keys[page], tag)))
            ++failures;
        }
        if (scale > 1.0) {
          resizeWindow(&navigator, {1360, 860});
          for (const int page : {kDashboardPage, kPosPage, kOrdersPage}) {
            state->selectPage(page);
            if (!save(&navigator, out,
                      QStringLiteral("shell-large-text-%1-%2").arg(keys[page], tag)))
              ++failures;
          }
        }
      }
      // The text scale and the window are reset before the savers, which expect 1.0 and 1360 ×
      // 860.
      run(state->setTextScale(1.0));
      resizeWindow(&navigator, {1360, 860});
      failures += saveOnboarding(&navigator, *state, out, tag);
      failures += savePrinterEditors(&navigator, *state, out, tag);
      failures += saveMenuAuthoring(&navigator, *state, connectivity, out, tag);
      failures += saveMenuLists(navigator, *state, server, out, tag);
      failures += saveMenuItems(navigator, *state, server, out, tag);
      failures += saveMenuItemForm(&navigator, *state, server.storeCopy(), out, tag);
      failures += saveDashboardStates(navigator, *state, server, out, tag);
      // The More page is selected before the module screens are pushed over it.
      state->selectPage(kMorePage);
      settle(100);
      // Module screens of their own; the generic module screen belongs to the modules' run.
      failures += saveModuleScreens(navigator, *state, out, QStringLiteral("module-%1-") + tag);
      // The same pages on the smallest window the app allows: once in English, in both looks
      // in Bengali, whose longer words are the first to be cut.
      if (tag == QLatin1String("en-light") || tag.startsWith(QLatin1String("bn-"))) {
        resizeWindow(&navigator, {960, 680});
        failures +=
            saveModuleScreens(navigator, *state, out, QStringLiteral("module-minimum-%1-") + tag);
        resizeWindow(&navigator, {1360, 860});
      }
      failures += saveBoards(navigator, *state, connectivity, out, tag);
      failures += saveBranches(navigator, *state, out, tag);
      failures += saveFloors(navigator, *state, out, tag);
      failures += saveCoupons(navigator, *state, out, tag);
      failures += saveCouponRefusal(navigator, *state, out, tag);
      failures += saveReservations(navigator, *state, out, tag);
      failures +=
          saveCustomers(navigator, *state, out, tag,
                        tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"));
      failures += saveTables(navigator, *state, out, tag);
      failures += saveQrNotice(navigator, *state, server, out, tag);
      failures += saveKeptInput(navigator, *state, out, tag);
      failures += saveInventoryCatalogs(navigator, *state, out, tag);
      // The stock item sheet and the document forms, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveStockScreens(navigator, *state, out, tag);
      failures += saveDiscounts(navigator, *state, out, tag);
      // The purchase order form, page and payment sheet, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += savePurchaseOrders(navigator, *state, out, tag);
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveSettingsPages(navigator, *state, out, tag);
      // The role and marketplace forms, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark")) {
        failures += saveSettingsListForm<RolesScreen>(
            navigator, *state, out, QStringLiteral("settings-role-form-%1").arg(tag));
        failures += saveSettingsListForm<MarketplacesScreen>(
            navigator, *state, out, QStringLiteral("settings-marketplace-form-%1").arg(tag));
      }
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveSettingsPayments(navigator, *state, out, tag);
      // The storefront page's other looks and its template preview, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveWebsiteSettings(navigator, *state, out, tag);
      // The custom domains page, once per language.
      if ((tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark")) &&
          !savePage(navigator, new DomainsScreen(*state), out,
                    QStringLiteral("settings-domains-%1").arg(tag)))
        ++failures;
      // The API access page and a new key, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveApiAccess(navigator, *state, out, tag);
      failures += saveReports(navigator, *state, out, tag);
      failures += saveReportViews(navigator, *state, out, tag);
      failures += saveSupport(navigator, *state, connectivity, out, tag,
                              tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"));
      failures += saveFeedback(navigator, *state, server, out, tag,
                               tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"));
      failures += saveStaff(navigator, *state, out, tag);
      // Their sheets and states in two of the four looks: each picture costs the run time.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveWaiterScreens(navigator, *state, connectivity, out, tag);
      failures += saveDeliveries(navigator, *state, out, tag);
      // The expense categories page's narrow look and its form, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveExpenseCategories(navigator, *state, out, tag);
      // The outlet cash card, the settlement report and the payout sheet, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveOutletCash(navigator, *state, server, out, tag);
      // The expenses page's narrow look and its locked form, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveExpenses(navigator, *state, out, tag);
      // The leave tabs and sheets, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveLeave(navigator, *state, out, tag);
      // The attendance correction sheet.
      failures += saveAttendance(navigator, *state, out, tag);
      // The kitchen stations, their form and the outlet settings, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveKitchensOutlets(navigator, *state, server, out, tag);
      // The salary form, new and edited, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveSalaries(navigator, *state, out, tag);
      // The detail dialog of the approved requisition, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveRequisitionDetail(navigator, *state, out, tag);
      // The empty playbook and the six channel guides, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveBranding(navigator, *state, server, out, tag);
      // The stored-copy notice and the till's total difference, once per language.
      if (tag == QLatin1String("en-light") || tag == QLatin1String("bn-dark"))
        failures += saveCurrentFigures(navigator, *state, server, out, tag);
      // The order detail page of the demo's part-paid delivery.
      if (QWidget *detail = buildOrderDetailPage(*state, 1003)) {
        // Order 1003's detail page, when it can be built, is pushed, pictured and popped in every
        // wanted look.
        bool closed = false;
        QCoro::Task<> pushed = [](Navigator *n, QWidget *p, bool *c) -> QCoro::Task<> {
          co_await n->push(p);
          *c = true;
        }(&navigator, detail, &closed);
        settle(300);
        if (!save(&navigator, out, QStringLiteral("order-detail-%1").arg(tag))) ++failures;
        navigator.pop();
        while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      }
    }
  }
  // The authoring page refused: the cashier has no menu permission.
  if (run(state->signIn(QString::fromLatin1(fake::kCashierEmail),
                        QString::fromLatin1(fake::kDemoPassword)),
          false)) {
    // The cashier pictures the refused authoring page and the locked category and add-on forms in
    // each wanted look; a failed sign-in counts one failure.
    for (const QString &locale : {QStringLiteral("en"), QStringLiteral("bn")}) {
      if (state->locale() != locale) run(state->toggleLocale());
      for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        if (state->themeMode() != mode) run(state->toggleTheme());
        const QString tag =
            locale + (mode == ThemeMode::Dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
        if (!wanted(tag)) continue;
        failures += saveMenuAuthoringRefused(&navigator, *state, out, tag);
        failures += saveMenuListForms<CategoriesScreen>(
            navigator, *state, out, QStringLiteral("menu-categories"), tag, true);
        failures += saveMenuListForms<AddonsScreen>(navigator, *state, out,
                                                    QStringLiteral("addons"), tag, true);
      }
    }
  } else {
    std::printf("FAILED cashier sign-in for the refused menu page\n");
    ++failures;
  }
  // The cashier is logged out before the public demo starts.
  run(state->logout());
  settle(100);
  // The pictures that belong to no look go with en-light: the public demo's locked settings pages
  // and the rider views.
  if (wanted(QStringLiteral("en-light"))) {
    // Cost of goods for the public demo: locked.
    if (run(state->tryDemo(), false)) {
      // The demo pictures are always taken in English with the light theme.
      if (state->locale() != QLatin1String("en")) run(state->toggleLocale());
      if (state->themeMode() != ThemeMode::Light) run(state->toggleTheme());
      resizeWindow(&navigator, {1360, 860});
      if (!savePage(navigator, new CogsSettingsScreen(*state), out,
                    QStringLiteral("settings-cogs-demo-en-light")))
        ++failures;
      if (!savePage(navigator, new VatSettingsScreen(*state), out,
                    QStringLiteral("settings-vat-demo-en-light")))
        ++failures;
      if (!savePage(navigator, new WebsiteSettingsScreen(*state), out,
                    QStringLiteral("settings-website-demo-en-light")))
        ++failures;
      if (!savePage(navigator, new DomainsScreen(*state), out,
                    QStringLiteral("settings-domains-demo-en-light")))
        ++failures;
      if (!savePage(navigator, new ApiAccessScreen(*state), out,
                    QStringLiteral("settings-api-access-demo-en-light")))
        ++failures;
      run(state->logout());
      settle(100);
    } else {
      std::printf("FAILED settings-cogs-demo: the demo could not start\n");
      ++failures;
    }
    failures += saveRiderViews(navigator, *state, connectivity, out);
  }
  // The kitchen board of a user who may not see orders: the rider without "orders.view".
  server.withStore([](Json &store) {
    // The rider's permissions are emptied in the store, so after signing in the rider has no right
    // to view orders when the kitchen board is pictured.
    for (Json &user : store["users"])
      if (user.value("email", "") == fake::kRiderEmail) user["permissions"] = Json::array();
  });
  if (run(state->signIn(QString::fromLatin1(fake::kRiderEmail),
                        QString::fromLatin1(fake::kDemoPassword)),
          false)) {
    for (const QString &locale : {QStringLiteral("en"), QStringLiteral("bn")}) {
      if (state->locale() != locale) run(state->toggleLocale());
      for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        if (state->themeMode() != mode) run(state->toggleTheme());
        const QString tag =
            locale + (mode == ThemeMode::Dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
        if (!wanted(tag)) continue;
        if (!savePage(navigator, new KdsScreen(*state), out,
                      QStringLiteral("kds-locked-%1").arg(tag)))
          ++failures;
      }
    }
    run(state->logout());
    settle(100);
  } else {
    std::printf("FAILED kds-locked: the rider could not sign in\n");
    ++failures;
  }
  // Any failure at all makes the exit code 1.
  return failures == 0 ? 0 : 1;
}
