/*
 * Builds ListPage's scrolling column from five stacked slot layouts and swaps the widget in each
 * slot on request. QPointers hold the widgets, so a widget deleted elsewhere is simply forgotten.
 * The error panel is rebuilt only when a small JSON key of its message and language changes. When
 * the floating button exists, the bottom padding grows below the expanded size class, and it is
 * recomputed on each size-class change. runListExport wraps the CSV export in a ScreenAction: the
 * work waits one event-loop turn, makes the text on the GUI thread or on a shared worker thread,
 * saves it, and posts the saved-to message on the screen's messenger.
 */
#include "ui/ui_list_page.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/decode_worker.h"
#include "data/export_files.h"
#include "ui/max_content_width.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_theme.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <chrono>

namespace kordal {

namespace {

// Each slot is a nested layout without margins, so one part can be swapped without moving the
// others. The slots appear in the column in the order the constructor creates them.
QVBoxLayout *listPageSlot(QVBoxLayout *column) {
  auto *slot = new QVBoxLayout;
  slot->setContentsMargins(0, 0, 0, 0);
  slot->setSpacing(Spacing::md);
  column->addLayout(slot);
  return slot;
}

// The widget is hidden at once, and deleteLater frees it only when control returns to the event
// loop, so a swap started inside the widget's own handler does not delete it under that handler.
void dropWidget(QPointer<QWidget> &held) {
  if (held) {
    held->hide();
    held->deleteLater();
  }
  held.clear();
}

void putWidget(QVBoxLayout *slot, QPointer<QWidget> &held, QWidget *widget) {
  dropWidget(held);
  // A null widget leaves the slot empty, because the old widget has already been dropped.
  if (!widget) return;
  held = widget;
  slot->addWidget(widget);
  widget->show();
}

void putStrips(QVBoxLayout *slot, QList<QPointer<QWidget>> &held, const QList<QWidget *> &strips) {
  for (QPointer<QWidget> &old : held) dropWidget(old);
  held.clear();
  for (QWidget *strip : strips) {
    // Null entries in the list are skipped.
    if (!strip) continue;
    held << QPointer<QWidget>(strip);
    slot->addWidget(strip);
    strip->show();
  }
}

// Saves the text and shows where; the screen's message area was taken before the first wait.
// The thread of exports' texts: a long CSV must not wait behind, nor delay, the answers' decoding.
DecodeWorker &exportWorker() {
  // One worker serves every export. It is created on first use and parented to the application,
  // and the QPointer lets it be created again if it was deleted.
  static QPointer<DecodeWorker> worker;
  if (!worker) worker = new DecodeWorker(QCoreApplication::instance());
  return *worker;
}

QCoro::Task<> listExportWork(AppState *state, Messenger messenger, QString fileName,
                             std::function<QString()> make, ExportTextOn textOn) {
  // One turn of the event loop, so the disabled button is drawn before the file is written.
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  QString path;
  if (textOn == ExportTextOn::worker) {
    // Encoded there too: a long text's UTF-8 alone is a stall.
    auto encoded = [make = std::move(make)] { return make ? make().toUtf8() : QByteArray(); };
    // The lambda owns make, so make and the UTF-8 encoding both run on the worker; only the bytes
    // come back.
    QByteArray bytes = co_await exportWorker().run(std::move(encoded));
    path = co_await saveExportBytes(fileName, std::move(bytes));
  } else {
    // A named local: g++ 12 destroys a conditional's temporary inside a co_await twice.
    QString text = make ? make() : QString();
    path = co_await saveExport(fileName, std::move(text));
  }
  // The messenger was taken from the host before the first wait, so the message goes to that
  // screen's message area even though the coroutine resumes later.
  showSnackOn(messenger, savedToText(*state, path));
}

// What the error panel shows: the message, in the language.
Json errorPanelKey(const AppState &state, const std::optional<QString> &message) {
  // The key holds the locale and the message, with null when there is no message. The same message
  // after a change of language differs in its locale, so the panel is rebuilt in the new language.
  return Json{{"locale", state.locale().toStdString()},
              {"error", message ? Json(message->toStdString()) : Json()}};
}

} // namespace

ListPage::ListPage(AppState &state, std::function<void()> load, QWidget *parent)
    : QWidget(parent), _state(state), _load(std::move(load)) {
  _scroll = new QScrollArea(this);
  _scroll->setWidgetResizable(true);
  _scroll->setFrameShape(QFrame::NoFrame);
  auto *content = new QWidget;
  _column = new QVBoxLayout(content);
  _column->setSpacing(Spacing::md);
  _headerSlot = listPageSlot(_column);
  _leadSlot = listPageSlot(_column);
  _errorSlot = listPageSlot(_column);
  _stripSlot = listPageSlot(_column);
  _bodySlot = listPageSlot(_column);
  // The trailing stretch keeps short content at the top rather than spreading the slots over the
  // height.
  _column->addStretch(1);
  _scroll->setWidget(new MaxContentWidth(content));

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_scroll);

  auto *refresh = new QShortcut(QKeySequence::Refresh, this);
  connect(refresh, &QShortcut::activated, this, [this] { runLoad(); });
  // The watch is parented to the page. Each change of size class recomputes the padding, because
  // the room kept for the floating button depends on it.
  new SizeClassWatch(this, [this](WindowSize) { _applyPadding(); });
  _applyPadding();
}

void ListPage::runLoad() const {
  if (_load) _load();
}

int ListPage::sideMargin() const { return int(pagePadding(this)); }

void ListPage::_applyPadding() {
  const int pad = sideMargin();
  // Room under the last row for the floating button, where it shows.
  const int under = _fab && !isAtLeast(this, WindowSize::expanded) ? Fab::kSide + Fab::kMargin : 0;
  _column->setContentsMargins(pad, Spacing::lg, pad, pad + under);
}

void ListPage::setHeader(QWidget *header) { putWidget(_headerSlot, _header, header); }

void ListPage::setStrips(const QList<QWidget *> &strips, StripPlace place) {
  if (place == StripPlace::beforeError)
    putStrips(_leadSlot, _lead, strips);
  else
    putStrips(_stripSlot, _strips, strips);
}

QList<QWidget *> ListPage::strips(StripPlace place) const {
  QList<QWidget *> shown;
  for (const QPointer<QWidget> &strip : place == StripPlace::beforeError ? _lead : _strips)
    if (strip) shown << strip.data();
  return shown;
}

void ListPage::setBody(QWidget *body) {
  // Setting the same body again does nothing. Without this check, putWidget would drop (hide and
  // delete later) the very widget it is about to show.
  if (body == _body) return;
  putWidget(_bodySlot, _body, body);
}

void ListPage::showError(const std::optional<QString> &message) {
  if (errorPanelKey(_state, message) != _errorShown) setError(message);
}

void ListPage::setError(const std::optional<QString> &message) {
  _errorShown = errorPanelKey(_state, message);
  // A QPointer<QWidget> copy of _error acts as putWidget's holder, because _error is typed as
  // DataError.
  QPointer<QWidget> held(_error.data());
  DataError *panel = nullptr;
  if (message) {
    QPointer<ListPage> self(this);
    // The retry captures a QPointer, so pressing retry after the page is gone does nothing.
    panel = new DataError(_state, message, [self] {
      if (self) self->runLoad();
    });
    panel->setObjectName(QStringLiteral("list-page-error"));
  }
  putWidget(_errorSlot, held, panel);
  // _error is null when there is no message, so errorPanel() always reports the panel that is
  // shown.
  _error = panel;
}

void ListPage::setFab(const QString &label, const QString &key, std::function<void()> onPressed) {
  // The old button is removed first. The padding is then recomputed twice: once without a button
  // and, after the new one exists, once with it.
  clearFab();
  // The button is parented to the page itself rather than placed in the column, so it floats over
  // the scroll area.
  _fab = new Fab(label, KitIcon::add, std::move(onPressed), this);
  _fab->setObjectName(key);
  _applyPadding();
}

void ListPage::clearFab() {
  if (_fab) {
    _fab->hide();
    _fab->deleteLater();
  }
  _fab.clear();
  _applyPadding();
}

ReportSheet columnsSheet(const QString &title, const QList<AdminColumn> &columns,
                         const Json &rows) {
  ReportSheet sheet;
  sheet.title = title;
  for (const AdminColumn &column : columns) {
    // Each cell function captures its own copy of the column, so it does not depend on the
    // caller's list.
    const AdminColumn copy = column;
    sheet.columns.push_back(
        ReportColumn{column.label, [copy](const Json &row) { return copy.text(row); }, false});
  }
  // The rows are copied into the sheet one by one.
  for (const Json &row : jsonListRef(rows)) sheet.rows.push_back(row);
  return sheet;
}

QString savedToText(const AppState &state, const QString &path) {
  return state.bilingual(QStringLiteral("Saved to ") + path,
                         path + QStringLiteral("-এ সংরক্ষণ হয়েছে"));
}

QCoro::Task<ScreenActionOutcome> runListExport(ScreenAction &action, QWidget *screen,
                                               AppState &state, QString fileName,
                                               std::function<QString()> text,
                                               std::function<void(bool busy)> busyChanged,
                                               ExportTextOn textOn) {
  AppState *s = &state;
  QPointer<QWidget> host(screen);
  ScreenActionSteps steps;
  steps.busyChanged = std::move(busyChanged);
  // The work captures only the host's QPointer, and messengerOf is called when the action starts
  // the work. That is before listExportWork's first wait, as the header requires.
  std::function<QCoro::Task<>()> work = [s, host, fileName, text, textOn] {
    return listExportWork(s, messengerOf(host), fileName, text, textOn);
  };
  const ScreenActionOutcome outcome =
      co_await action.run(screen, std::move(work), std::move(steps));
  co_return outcome;
}

} // namespace kordal

#include "moc_ui_list_page.cpp"
