/*
 * Runs the customer import dialog. A source, either pasted text or a picked file, is parsed on a
 * worker thread into rows and skipped lines. _apply stores the result and redraws the preview, and
 * _refresh derives the enabled states and the count from the flags _busy, _reading, _fileName and
 * _parsedValid. A generation counter discards parses that end after the source has changed. _run
 * sends every parsed row in one POST with a key that is kept across presses. _close settles the
 * result once and deletes the overlay, unless a request is still running, in which case _run
 * deletes it when the request ends.
 */
#include "features/customers/customers_import_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/import_text.h"
#include "data/export_files.h"
#include "features/customers/customers_texts.h"
#include "features/customers/model/customers_model.h"
#include "ui/ui_button_text.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_error_text.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_form_changes.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kordal {

namespace {

QLabel *importNote(const QString &text, TextRole role, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  setTextRole(label, role);
  setInk(label, ColorRole::secondaryText);
  return label;
}

// The preview lists at most this many rows, and the left-out note names at most this many reasons.
constexpr int kPreviewRows = 5;
constexpr int kLeftOutShown = 5;

// Text made only of whitespace does not count as a source.
bool customersImportHasText(const QPlainTextEdit *text) {
  return !text->toPlainText().trimmed().isEmpty();
}

// Decodes the file bytes and then parses them. It runs on a worker thread so that both steps stay
// off the GUI thread.
CustomerImportParse parseCustomerFile(const QByteArray &bytes) {
  return parseCustomerImport(decodeImportText(bytes));
}

} // namespace

CustomerImportSheet::CustomerImportSheet(AppState &state, std::function<void()> onLateSuccess,
                                         QWidget *parent)
    : QWidget(parent), _state(state), _onLateSuccess(std::move(onLateSuccess)) {
  setObjectName(QStringLiteral("customers-import"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::lg);
  column->setSpacing(Spacing::md);

  auto *title = new QLabel(state.bilingual(CustomersText::importCustomers), this);
  title->setTextFormat(Qt::PlainText);
  setTextRole(title, TextRole::title);
  column->addWidget(title);
  column->addWidget(
      importNote(state.bilingual(CustomersText::importHelp), TextRole::caption, this));

  auto *pickRow = new QHBoxLayout;
  pickRow->setSpacing(Spacing::sm);
  _pick = new QPushButton(kitIcon(KitIcon::cloudUpload, ColorRole::onSurface),
                          buttonText(state.bilingual(CustomersText::uploadCsv)), this);
  _pick->setObjectName(QStringLiteral("customers-import-pick"));
  setButtonKind(_pick, ButtonKind::outlined);
  pickRow->addWidget(_pick);
  pickRow->addWidget(
      importNote(state.bilingual(CustomersText::orPasteBelow), TextRole::caption, this), 1);
  column->addLayout(pickRow);

  _fileRow = new QWidget(this);
  auto *fileLine = new QHBoxLayout(_fileRow);
  fileLine->setContentsMargins(0, 0, 0, 0);
  fileLine->setSpacing(Spacing::sm);
  _file = new KitLabel(QString(), TextRole::body, _fileRow);
  _file->setObjectName(QStringLiteral("customers-import-file"));
  _clearFile = new QPushButton(buttonText(state.bilingual(UiText::clear)), _fileRow);
  _clearFile->setObjectName(QStringLiteral("customers-import-clear-file"));
  setButtonKind(_clearFile, ButtonKind::text);
  fileLine->addWidget(_file, 1);
  fileLine->addWidget(_clearFile);
  _fileRow->hide();
  column->addWidget(_fileRow);

  _text = new QPlainTextEdit(this);
  _text->setObjectName(QStringLiteral("customers-import-text"));
  _text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  _text->setPlaceholderText(
      QStringLiteral("name,phone,email\nRahim Uddin,01711000000,rahim@example.com"));
  _text->setTabChangesFocus(true);
  const int line = QFontMetrics(_text->font()).lineSpacing();
  _text->setMinimumHeight(line * 5 + Spacing::md);
  _text->setMaximumHeight(line * 8 + Spacing::md);
  column->addWidget(_text);

  _count = importNote(QString(), TextRole::caption, this);
  _count->setObjectName(QStringLiteral("customers-import-count"));
  column->addWidget(_count);
  _refusal = importNote(QString(), TextRole::caption, this);
  _refusal->setObjectName(QStringLiteral("customers-import-refusal"));
  setInk(_refusal, ColorRole::error);
  _refusal->hide();
  column->addWidget(_refusal);

  _preview = new QWidget(this);
  _preview->setObjectName(QStringLiteral("customers-import-preview"));
  _previewRows = new QVBoxLayout(_preview);
  _previewRows->setContentsMargins(0, 0, 0, 0);
  _previewRows->setSpacing(Spacing::xs);
  _preview->hide();
  column->addWidget(_preview);
  _leftOut = importNote(QString(), TextRole::caption, this);
  _leftOut->setObjectName(QStringLiteral("customers-import-left-out"));
  _leftOut->hide();
  column->addWidget(_leftOut);

  // Single-shot timer: each restart during typing pushes the parse back by kTypingPauseMs.
  _pause = new QTimer(this);
  _pause->setSingleShot(true);
  _pause->setInterval(kTypingPauseMs);

  auto *actions = new QHBoxLayout;
  actions->setSpacing(Spacing::sm);
  actions->addStretch(1);
  _cancel = new QPushButton(buttonText(state.bilingual(UiText::cancel)), this);
  _cancel->setObjectName(QStringLiteral("customers-import-cancel"));
  setButtonKind(_cancel, ButtonKind::text);
  _import = new QPushButton(kitIcon(KitIcon::cloudUpload, ColorRole::onPrimary), QString(), this);
  _import->setObjectName(QStringLiteral("customers-import-run"));
  setButtonKind(_import, ButtonKind::primary);
  actions->addWidget(_cancel);
  actions->addWidget(_import);
  column->addLayout(actions);

  connect(_pick, &QPushButton::clicked, this,
          [this] { fireAndForget(_pickFile(), QStringLiteral("Customer import pick")); });
  connect(_cancel, &QPushButton::clicked, this, &CustomerImportSheet::_onCancel);
  connect(_import, &QPushButton::clicked, this,
          [this] { fireAndForget(_run(), QStringLiteral("Customer import")); });
  connect(_text, &QPlainTextEdit::textChanged, this, &CustomerImportSheet::_onTextChanged);
  // The filter marks key and input method events on the text area, so that _onTextChanged can tell
  // typing from text that was set all at once.
  _text->installEventFilter(this);
  connect(_pause, &QTimer::timeout, this,
          [this] { fireAndForget(_parseText(), QStringLiteral("Customer import parse")); });
  connect(_clearFile, &QPushButton::clicked, this, &CustomerImportSheet::clearFile);
  _changes = new FormChangeWatch(this);
  // Sets the first state: no source, Import disabled, and the count hidden.
  _refresh();
}

CustomerImportSheet::~CustomerImportSheet() = default;

QString CustomerImportSheet::countText() const {
  return _count->isHidden() ? QString() : _count->text();
}

void CustomerImportSheet::_refresh() {
  // A source is a picked file name or text that is not blank.
  const bool hasSource = _fileName || customersImportHasText(_text);
  _fileRow->setVisible(_fileName.has_value());
  if (_fileName) _file->setText(*_fileName);
  // While a file is the source, the text area is hidden but keeps its text, so clearFile can
  // return to it.
  _text->setVisible(!_fileName);
  // The text is read-only while a file is being read, so it cannot change under the file's parse.
  _text->setReadOnly(_reading);
  if (_reading)
    _count->setText(_state.bilingual(CustomersText::readingFile));
  else if (hasSource && _parsedValid)
    _count->setText(_state.bilingual(CustomersText::validRowsDetected).arg(_parsed.rows.size()));
  else if (!hasSource)
    _count->clear();
  // While a pause in typing is awaited the last count stays.
  _count->setVisible(!_count->text().isEmpty());
  _pick->setEnabled(!_busy && !_reading);
  _clearFile->setEnabled(!_busy && !_reading);
  _cancel->setEnabled(!_busy);
  // Import needs a source and neither a request nor a file read in progress.
  _import->setEnabled(!_busy && !_reading && hasSource);
  // The label reads Saving while a request runs.
  _import->setText(buttonText(_state.bilingual(_busy ? UiText::saving : CustomersText::import)));
}

bool CustomerImportSheet::eventFilter(QObject *watched, QEvent *event) {
  if (watched == _text &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)) {
    // The change this event makes, if any, comes before the next turn.
    _typing = true;
    // The flag drops on the event loop's next turn, so it is set only while the event is being
    // handled.
    QTimer::singleShot(0, this, [this] { _typing = false; });
  }
  return QWidget::eventFilter(watched, event);
}

void CustomerImportSheet::_onTextChanged() {
  // Text changes are ignored while a file is the source.
  if (_fileName) return;
  _showRefusal(QString());
  // A new text invalidates the last parse and bumps the generation, so a parse still running for
  // the old text is dropped.
  _parsedValid = false;
  ++_generation;
  // Typing is parsed again once it pauses, not on every key; a text set at once, now.
  if (_typing)
    _pause->start();
  else
    fireAndForget(_parseText(), QStringLiteral("Customer import parse"));
  _refresh();
}

// Each call takes its own generation. A result is applied only if no text change, later parse or
// file pick happened meanwhile.
QCoro::Task<> CustomerImportSheet::_parseText() {
  // Stops a pending pause, so its timeout cannot start a second parse of the same text.
  _pause->stop();
  QPointer<CustomerImportSheet> self(this);
  const quint64 generation = ++_generation;
  // QtConcurrent::run copies its arguments, so the worker thread parses a snapshot of the text.
  QFuture<CustomerImportParse> parsing =
      QtConcurrent::run(parseCustomerImport, _text->toPlainText());
  CustomerImportParse parsed = co_await parsing;
  // The result is discarded if the sheet is gone, the source changed, or a file replaced the text.
  if (!self || generation != _generation || _fileName) co_return;
  _apply(std::move(parsed));
}

void CustomerImportSheet::_apply(CustomerImportParse parsed) {
  _parsed = std::move(parsed);
  _parsedValid = true;
  // Counts the parses that reached this point; parseCount reports this number.
  ++_parses;
  _showPreview();
  _refresh();
}

void CustomerImportSheet::_showPreview() {
  // The old preview rows are deleted before the new ones are built, so every parse starts from an
  // empty list.
  while (QLayoutItem *item = _previewRows->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const bool hasSource = _fileName || customersImportHasText(_text);
  const bool rows = hasSource && _parsedValid && !_parsed.rows.isEmpty();
  _preview->setVisible(rows);
  if (rows) {
    auto *heading = new KitLabel(_state.bilingual(CustomersText::firstRows), TextRole::section);
    _previewRows->addWidget(heading);
    for (qsizetype i = 0; i < std::min<qsizetype>(kPreviewRows, _parsed.rows.size()); ++i) {
      const CustomerImportRow &row = _parsed.rows[i];
      QStringList parts;
      // Empty fields are left out. A row with only a name and a phone shows as those two joined by
      // " · ".
      for (const QString &part : {row.name, row.phone, row.email})
        if (!part.isEmpty()) parts << part;
      auto *line = new KitLabel(parts.join(QStringLiteral(" · ")), TextRole::caption);
      line->setObjectName(QStringLiteral("customers-import-preview-row"));
      _previewRows->addWidget(line);
    }
  }
  const QList<CustomerImportSkip> &skipped = _parsed.skipped;
  const bool leftOut = hasSource && _parsedValid && !skipped.isEmpty();
  _leftOut->setVisible(leftOut);
  if (!leftOut) {
    _leftOut->clear();
    return;
  }
  QStringList reasons;
  for (qsizetype i = 0; i < std::min<qsizetype>(kLeftOutShown, skipped.size()); ++i) {
    const BilingualText &why = skipped[i].problem == CustomerImportProblem::noPhone
                                   ? CustomersText::lineNoPhone
                                   : CustomersText::lineControlCharacter;
    reasons << _state.bilingual(why).arg(skipped[i].line);
  }
  // With 8 skipped lines, 5 reasons are listed, followed by an and-more note with 3.
  if (skipped.size() > kLeftOutShown)
    reasons << _state.bilingual(CustomersText::andMoreLines).arg(skipped.size() - kLeftOutShown);
  _leftOut->setText(_state.bilingual(CustomersText::rowsLeftOut).arg(skipped.size()) +
                    QStringLiteral(" ") + reasons.join(QStringLiteral("; ")));
}

QStringList CustomerImportSheet::previewTexts() const {
  QStringList texts;
  if (_preview->isHidden()) return texts;
  for (KitLabel *line :
       _preview->findChildren<KitLabel *>(QStringLiteral("customers-import-preview-row")))
    texts << line->text();
  return texts;
}

QString CustomerImportSheet::leftOutText() const {
  return _leftOut->isHidden() ? QString() : _leftOut->text();
}

QString CustomerImportSheet::refusalText() const {
  return _refusal->isHidden() ? QString() : _refusal->text();
}

void CustomerImportSheet::_showRefusal(const QString &text) {
  _refusal->setText(text);
  _refusal->setVisible(!text.isEmpty());
}

bool CustomerImportSheet::hasChanges() const { return _changes->hasChanges(); }

void CustomerImportSheet::clearFile() {
  // Does nothing when no file is picked or a read or request is running.
  if (!_fileName || _busy || _reading) return;
  _fileName.reset();
  _parsed = {};
  _parsedValid = false;
  _showPreview();
  // Because _fileName is already cleared, the kept pasted text counts as a text set at once and is
  // parsed immediately.
  _onTextChanged();
  _text->setFocus();
}

QCoro::Task<> CustomerImportSheet::_pickFile() {
  if (_busy || _reading) co_return;
  QPointer<CustomerImportSheet> self(this);
  AppState &state = _state;
  const QStringList extensions{QStringLiteral("csv"), QStringLiteral("txt")};
  const std::optional<QString> path =
      co_await pickFileToOpen(this, state.bilingual(CustomersText::uploadCsv), extensions);
  // The picker is modal and awaited, so the sheet's state is checked again after it closes.
  if (!self || !path || _busy || _reading || _closed) co_return;
  // Picking a file counts as a change even if reading it later fails.
  _changes->noteChange();
  _showRefusal(QString());
  _reading = true;
  _refresh();
  QString failure;
  std::optional<CustomerImportParse> parsed;
  try {
    // Read, decoded and parsed off the GUI thread: the till keeps answering.
    const QByteArray bytes = co_await readPickedFileBytes(*path, kImportFileMaxBytes);
    QFuture<CustomerImportParse> parsing = QtConcurrent::run(parseCustomerFile, bytes);
    parsed = co_await parsing;
  } catch (const PickedFileTooLarge &) {
    failure = state.bilingual(UiText::fileTooLarge);
  } catch (...) {
    failure = errorSnackText(state, errorText(std::current_exception()));
  }
  // The sheet can be deleted while the file is read or parsed.
  if (!self) co_return;
  _reading = false;
  if (!failure.isNull()) _showRefusal(failure);
  // A failed read leaves the previous source, text or file, in place.
  if (parsed && !_closed) {
    // Bumping the generation discards a text parse that is still in flight, so it cannot overwrite
    // the file's result.
    ++_generation;
    _pause->stop();
    _fileName = QFileInfo(*path).fileName();
    _apply(std::move(*parsed));
  } else {
    _refresh();
  }
}

QCoro::Task<> CustomerImportSheet::_run() {
  if (_busy) co_return;
  QPointer<CustomerImportSheet> self(this);
  AppState &state = _state;
  // Taken now: the result shows after the dialog has gone.
  const Messenger messenger = messengerOf(this);
  // _busy is tested before the messenger is taken and _reading after it. A press during a file
  // read does nothing.
  if (_reading) co_return;
  _busy = true;
  _refresh();
  // Text whose parse has not ended yet is parsed now; the press already counts.
  if (!_fileName && !_parsedValid) co_await _parseText();
  if (!self) co_return;
  // The rows are copied, so a later parse cannot change what this request sends.
  const QList<CustomerImportRow> rows = _parsed.rows;
  if (rows.isEmpty()) {
    _showRefusal(state.bilingual(CustomersText::noRowsWithPhone));
    _busy = false;
    // A sheet closed while the parse ran skipped deleting its overlay in _close, because _busy was
    // set, so the overlay is deleted here.
    if (_closed) {
      if (_overlay) _overlay->deleteLater();
    } else {
      _refresh();
    }
    co_return;
  }
  Json reply;
  QString failure;
  // A copy of the kept key is sent and settled only when the request succeeds.
  OperationKey key = _key;
  try {
    reply = co_await state.sendMutation(QStringLiteral("/api/tenant/customers/import"),
                                        customerImportPayload(rows), QStringLiteral("POST"), key);
    key.settle();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure.isNull()) {
    // The snack reports the server's imported, updated and skipped counts, each read with jsonInt.
    const Json &answer = jsonMapRef(reply);
    showSnackOn(messenger, state.bilingual(CustomersText::importComplete) + QStringLiteral(" · ") +
                               state.bilingual(CustomersText::importCounts)
                                   .arg(jsonInt(jsonAt(answer, "imported")))
                                   .arg(jsonInt(jsonAt(answer, "updated")))
                                   .arg(jsonInt(jsonAt(answer, "skipped"))));
  } else {
    showSnackOn(messenger, errorSnackText(state, failure));
  }
  // The snack is shown before this check, so the outcome is still reported if the sheet was
  // deleted meanwhile.
  if (!self) co_return;
  _busy = false;
  if (_closed) {
    // Dismissed while the request ran: the page still reads its list again.
    if (failure.isNull() && _onLateSuccess) _onLateSuccess();
    if (_overlay) _overlay->deleteLater();
    co_return;
  }
  _refresh();
  // Only a success closes with true. A failure keeps the dialog and its source, so Import can be
  // pressed again.
  if (failure.isNull()) _close(true);
}

void CustomerImportSheet::dismiss() { _close(false); }

// An unchanged dialog closes at once, whatever the cause of the request.
void CustomerImportSheet::_onDismissRequest(Overlay::DismissCause cause) {
  if (_closed) return;
  if (!hasChanges()) {
    _close(false);
    return;
  }
  // A click outside only shows a snack. Any other cause asks whether to discard.
  if (cause == Overlay::DismissCause::OutsideClick)
    showSnack(this, _state.bilingual(CustomersText::importChangesStillHere));
  else
    fireAndForget(_askDiscard(), QStringLiteral("Customer import"));
}

// Cancel does nothing while a request runs.
void CustomerImportSheet::_onCancel() {
  if (_busy) return;
  if (hasChanges())
    fireAndForget(_askDiscard(), QStringLiteral("Customer import"));
  else
    _close(false);
}

namespace {

// The confirm dialog needs an action task; this one does nothing, so confirming only closes the
// sheet.
QCoro::Task<> customersImportNothingToRun() { co_return; }

} // namespace

QCoro::Task<> CustomerImportSheet::_askDiscard() {
  // Asked once at a time: the question's layer covers the dialog until it is answered.
  if (_closed || !_overlay || Overlay::topmostOf(_overlay->window()) != _overlay) co_return;
  QPointer<CustomerImportSheet> self(this);
  AppState &state = _state;
  ConfirmOptions options;
  options.cancelLabel = state.bilingual(UiText::back);
  options.confirmKey = QStringLiteral("customers-import-discard");
  const bool discard = co_await showConfirmDialog(
      this, state, state.bilingual(UiText::discardChangesTitle),
      state.bilingual(CustomersText::importChangesStillHere), state.bilingual(UiText::discard),
      [] { return customersImportNothingToRun(); }, options);
  // Closes only if the sheet still exists and the answer was to discard.
  if (self && discard) _close(false);
}

void CustomerImportSheet::_close(bool imported) {
  // Closing happens only once, so the result is settled with the first outcome only.
  if (_closed) return;
  _closed = true;
  _result.settle(imported);
  if (!_overlay) return;
  _overlay->hideLayer();
  // While a request runs, the layer is only hidden. _run deletes the overlay when the request
  // ends.
  if (!_busy) _overlay->deleteLater();
}

QCoro::Task<bool> showCustomerImport(QWidget *context, AppState &state,
                                     std::function<void()> onLateSuccess) {
  // A null context opens nothing and answers false.
  if (!context) co_return false;
  auto *sheet = new CustomerImportSheet(state, std::move(onLateSuccess));
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("customers-import-layer"));
  overlay->setMaximumPanelWidth(460);
  overlay->setEdgeMargin(24);
  overlay->panel()->setRadius(20);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  // The layout reparents the sheet into the panel.
  frame->addWidget(sheet);
  sheet->_overlay = overlay;
  QObject::connect(overlay, &Overlay::dismissRequestedBy, sheet,
                   &CustomerImportSheet::_onDismissRequest);
  // The result is taken before the dialog opens, and the function waits on it until _close settles
  // it.
  const Completion<bool> result = sheet->_result;
  overlay->open(sheet->_text);
  co_return co_await result.wait();
}

} // namespace kordal

#include "moc_customers_import_sheet.cpp"
