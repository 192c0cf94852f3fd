/*
 * The two sheets the menu page opens to make many drafts at once: a generator that turns a chosen
 * restaurant type's preset into drafts, and a CSV import that parses pasted, sampled or picked
 * text into drafts. Each keeps its drafts in a shared list that a DraftReview shows and whose
 * ticks it edits. Each rebuilds its SheetFrame, banner and enabled states from its own state in
 * `_refresh`. Both create through createTickedDrafts, which runs the page's CreateDrafts and then
 * its AfterWrite. The CSV sheet bumps a generation counter on every text change or parse, so a
 * file read that finishes after newer text is dropped.
 */
#include "features/menu/menu_authoring_sheets.h"

#include "app_state/app_state.h"
#include "core/import_text.h"
#include "core/responsive.h"
#include "data/error_text.h"
#include "data/export_files.h"
#include "features/menu/menu_shared.h"
#include "features/menu/menu_texts.h"
#include "features/menu/model/menu_csv.h"
#include "ui/ui_button_text.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_messages.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kordal {
namespace {

// Pixel gaps of the type grid. kGridPadding is also the side margin of the review and CSV columns,
// and it is taken off the width twice when columns are counted.
constexpr int kTileGap = 10;
constexpr int kGridPadding = 12;
// Fixed height of the CSV preview list, so a long import scrolls inside the list and does not grow
// the sheet.
constexpr int kPreviewHeight = 260;

// A restaurant type's tile: the emoji, the name in the app's language, the other name.
class GeneratorTile : public QPushButton {
public:
  // The object name is built from the English name, so each type's tile can be found by it
  // whatever the locale. With the bn locale the Bengali name is shown first and the English name
  // second; any other locale shows them the other way round.
  GeneratorTile(const AppState &state, const PresetTypeOption &option, QWidget *parent)
      : QPushButton(parent) {
    setObjectName(QStringLiteral("generator-type-") + option.english);
    const bool bn = state.locale() == QStringLiteral("bn");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(Spacing::sm);
    auto *emoji = new QLabel(option.emoji, this);
    setKitFont(emoji, 24);
    row->addWidget(emoji);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    auto *name = new KitLabel(bn ? option.bengali : option.english, TextRole::body, this);
    setKitFont(name, TextSize::bodyMedium, 700);
    auto *other = new KitLabel(bn ? option.english : option.bengali, TextRole::caption, this);
    setKitFont(other, TextSize::labelSmall);
    setInk(other, ColorRole::secondaryText);
    names->addWidget(name);
    names->addWidget(other);
    row->addLayout(names, 1);
    column->addLayout(row);
    // Makes the labels ignore the mouse, so a press anywhere on the tile reaches the button and
    // emits clicked.
    for (QWidget *child : findChildren<QWidget *>())
      child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
};

// Maps any locale other than "bn" to "en", so the draft language is always one of the two values
// the picker checks.
QString languageOf(const AppState &state) {
  return state.locale() == QStringLiteral("bn") ? QStringLiteral("bn") : QStringLiteral("en");
}

// Rows already made lose their tick, so a second create does not send them again. Rows with any
// other status keep their tick, so they can be tried again.
void untickDone(QList<MenuDraft> &drafts) {
  for (MenuDraft &draft : drafts)
    if (draft.status == DraftStatus::done) draft.selected = false;
}

// A count of zero makes createTickedDrafts return without doing anything.
int selectedCount(const QList<MenuDraft> &drafts) {
  int n = 0;
  for (const MenuDraft &draft : drafts) n += draft.selected ? 1 : 0;
  return n;
}

// Deletes the old banner and nulls the reference first, so callers can test it against null. A new
// banner is inserted at the top of the column only when there is a result.
void replaceBanner(QWidget *&banner, QVBoxLayout *column, const AppState &state,
                   const std::optional<BulkResult> &result, QWidget *parent) {
  delete banner;
  banner = nullptr;
  if (!result) return;
  banner = authoringBanner(KitIcon::infoOutline, bulkSummary(state, *result),
                           QStringLiteral("sheet-result"), parent);
  column->insertWidget(0, banner);
}

} // namespace

// Creates the ticked drafts of a sheet: busy while it runs, the failure as a message, the done
// rows unticked, the page told of the result, and the sheet closed when everything was made.
template <typename Sheet> QCoro::Task<> createTickedDrafts(Sheet *sheet) {
  // Ignores a second press while a create runs, and a press with nothing ticked.
  if (sheet->_busy || selectedCount(*sheet->_drafts) == 0) co_return;
  sheet->_busy = true;
  sheet->_refresh();
  // The sheet can be destroyed during the awaits. What is needed after them is therefore copied to
  // locals first, and `self` tells whether the sheet still exists. The SharedDrafts copy keeps the
  // list alive while the create uses it.
  QPointer<Sheet> self(sheet);
  const SharedDrafts drafts = sheet->_drafts;
  const CreateDrafts createDrafts = sheet->_create;
  const AfterWrite afterWrite = sheet->_afterWrite;
  AppState &state = sheet->_state;
  const Messenger messenger = messengerOf(sheet);
  // Lets the review redraw row statuses while the create runs, but only while the sheet exists.
  std::function<void()> progress = [self] {
    if (self) self->_review->refresh();
  };
  BulkResult result;
  try {
    result = co_await createDrafts(*drafts, progress);
  } catch (...) {
    const QString text = errorText(std::current_exception());
    showSnackOn(messenger, errorSnackText(state, text));
    if (self) {
      sheet->_busy = false;
      sheet->_refresh();
    }
    co_return;
  }
  // On success the result is kept, so `_refresh` shows its summary banner, and the rows now done
  // are unticked.
  if (self) {
    sheet->_busy = false;
    sheet->_lastResult = result;
    untickDone(*drafts);
    sheet->_refresh();
  }
  // The page is told even when the sheet has closed meanwhile. The sheet closes only when nothing
  // failed and there is no stop message. Example: 5 ticked, 4 made, 1 failed: the sheet stays
  // open, the failed row stays ticked and the banner gives the summary.
  if (afterWrite) co_await afterWrite(result);
  if (self && result.failed == 0 && !result.stopMessage) sheet->closeSheet();
}

// Two checkable segments used as a pair. setValue checks the segment that matches the value; a
// value other than "en" or "bn" checks neither.
NameLanguagePicker::NameLanguagePicker(AppState &state, const QString &value,
                                       std::function<void(const QString &)> onChanged,
                                       QWidget *parent)
    : QWidget(parent), _value(value), _onChanged(std::move(onChanged)) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::sm);
  auto *label = new KitLabel(state.bilingual(MenuText::nameLanguage), TextRole::caption, this);
  setInk(label, ColorRole::secondaryText);
  row->addWidget(label);
  _english = new QPushButton(QStringLiteral("English"), this);
  _english->setObjectName(QStringLiteral("name-language-en"));
  _bengali = new QPushButton(QStringLiteral("বাংলা"), this);
  _bengali->setObjectName(QStringLiteral("name-language-bn"));
  for (QPushButton *segment : {_english, _bengali}) {
    segment->setCheckable(true);
    setKitFont(segment, TextSize::bodySmall);
    row->addWidget(segment);
  }
  row->addStretch(1);
  connect(_english, &QPushButton::clicked, this, [this] { choose(QStringLiteral("en")); });
  connect(_bengali, &QPushButton::clicked, this, [this] { choose(QStringLiteral("bn")); });
  setValue(value);
}

void NameLanguagePicker::setValue(const QString &value) {
  _value = value;
  _english->setChecked(value == QStringLiteral("en"));
  _bengali->setChecked(value == QStringLiteral("bn"));
}

// A checkable button toggles itself when clicked. Re-applying `_value` undoes that toggle when the
// picker is disabled or the value is already chosen; without it, clicking the checked segment
// would uncheck it. onChanged is called only for a real change.
void NameLanguagePicker::choose(const QString &value) {
  if (!isEnabled() || value == _value) {
    setValue(_value);
    return;
  }
  setValue(value);
  if (_onChanged) _onChanged(value);
}

void NameLanguagePicker::setPickerEnabled(bool enabled) { setEnabled(enabled); }

// The stack's page 0 is the scrolling grid of type tiles, and page 1 is the language picker over
// the draft review. `_drafts` starts as an empty list, so counts and `_refresh` work before any
// type is chosen.
GeneratorSheet::GeneratorSheet(AppState &state, QString title, QList<PresetTypeOption> options,
                               CreateDrafts create, AfterWrite afterWrite, QWidget *parent)
    : AuthoringSheet(parent), _state(state), _title(std::move(title)), _options(std::move(options)),
      _create(std::move(create)), _afterWrite(std::move(afterWrite)), _language(languageOf(state)),
      _drafts(std::make_shared<QList<MenuDraft>>()) {
  setObjectName(QStringLiteral("generator-sheet"));
  _pages = new QStackedWidget(this);
  auto *scroll = new QScrollArea(_pages);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  _grid = new QWidget(scroll);
  _grid->setObjectName(QStringLiteral("generator-grid"));
  _gridLayout = new QGridLayout(_grid);
  _gridLayout->setContentsMargins(kGridPadding, kGridPadding, kGridPadding, kGridPadding);
  _gridLayout->setSpacing(kTileGap);
  for (int i = 0; i < _options.size(); ++i) {
    auto *tile = new GeneratorTile(state, _options[i], _grid);
    tile->setFixedHeight(int(scaledSize(this, 74)));
    // Each tile's click carries its own index into chooseOption.
    connect(tile, &QPushButton::clicked, this, [this, i] { chooseOption(i); });
    _tiles << tile;
  }
  scroll->setWidget(_grid);
  _pages->addWidget(scroll);

  auto *reviewPage = new QWidget(_pages);
  _reviewColumn = new QVBoxLayout(reviewPage);
  _reviewColumn->setContentsMargins(kGridPadding, 0, kGridPadding, 0);
  _reviewColumn->setSpacing(Spacing::sm);
  _picker = new NameLanguagePicker(
      state, _language, [this](const QString &language) { relabel(language); }, reviewPage);
  _reviewColumn->addWidget(_picker);
  // A tick in the review is written into the shared list by row, and `_refresh` then recounts the
  // selection.
  _review = new DraftReview(
      [this](int row, bool selected) {
        (*_drafts)[row].selected = selected;
        _refresh();
      },
      reviewPage);
  _reviewColumn->addWidget(_review, 1);
  _pages->addWidget(reviewPage);

  _frame = new SheetFrame(state, _pages, this);
  _frame->onClose = [this] { requestClose(); };
  _frame->onBack = [this] { goBack(); };
  _frame->onSelectAll = [this](bool on) {
    for (MenuDraft &draft : *_drafts) draft.selected = on;
    _refresh();
  };
  // The create is started without waiting for it; the busy guard in createTickedDrafts stops a
  // second run.
  _frame->onCreate = [this] {
    fireAndForget(this->create(), QStringLiteral("Menu generator create"));
  };
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_frame);
  // Lays out the grid and fills the frame once before the first resize, so the sheet is complete
  // when first shown.
  _layoutGrid();
  _refresh();
}

void GeneratorSheet::resizeEvent(QResizeEvent *event) {
  AuthoringSheet::resizeEvent(event);
  _layoutGrid();
}

void GeneratorSheet::_layoutGrid() {
  // The width, less both paddings and never below 1, is passed to gridColumns with a scaled 260
  // and the bounds 1 and 3.
  const int columns =
      gridColumns(std::max(1, width() - 2 * kGridPadding), scaledSize(this, 260), 1, 3);
  // Tiles are moved only when the column count changes, not on every resize.
  if (columns == _columns) return;
  _columns = columns;
  for (QWidget *tile : _tiles) _gridLayout->removeWidget(tile);
  for (int i = 0; i < _tiles.size(); ++i)
    _gridLayout->addWidget(_tiles[i], i / columns, i % columns);
  // Stretches the first empty row so tiles stay at the top. Example: 7 tiles in 3 columns fill
  // rows 0 to 2, and row (7+2)/3 = 3 takes the stretch.
  _gridLayout->setRowStretch(int(_tiles.size() + columns - 1) / columns, 1);
}

// Ignored while busy or for an index outside the options. The drafts are built in the current
// draft language as a new list, and the review is given the new pointer.
void GeneratorSheet::chooseOption(int index) {
  if (_busy || index < 0 || index >= _options.size()) return;
  _chosen = index;
  _drafts = std::make_shared<QList<MenuDraft>>(_options[index].drafts(_language));
  _review->setDrafts(_drafts);
  _refresh();
}

// Clearing the choice makes `_refresh` show the grid again. Choosing a type later rebuilds its
// drafts.
void GeneratorSheet::goBack() {
  if (_busy) return;
  _chosen.reset();
  _refresh();
}

// Ticks are read before the list is replaced, and they are carried over by position. Rows beyond
// the old count start ticked. Only ticks are copied; nothing else on the old drafts carries over.
// The language is stored even with no type chosen, so the next chooseOption uses it.
void GeneratorSheet::relabel(const QString &language) {
  if (_busy) return;
  QList<bool> ticks;
  for (const MenuDraft &draft : *_drafts) ticks << draft.selected;
  _language = language;
  if (!_chosen) return;
  QList<MenuDraft> fresh = _options[*_chosen].drafts(language);
  for (int i = 0; i < fresh.size(); ++i) fresh[i].selected = i < ticks.size() ? ticks[i] : true;
  _drafts = std::make_shared<QList<MenuDraft>>(std::move(fresh));
  _review->setDrafts(_drafts);
  _refresh();
}

QCoro::Task<> GeneratorSheet::create() { return createTickedDrafts(this); }

QString GeneratorSheet::resultBannerText() const { return authoringBannerText(_banner); }

// Everything is derived from `_chosen`, `_drafts`, `_busy` and `_lastResult`. The title follows
// the app locale, not the draft language.
void GeneratorSheet::_refresh() {
  SheetFrame::Fields fields;
  fields.busy = _busy;
  if (_chosen) {
    const PresetTypeOption &option = _options[*_chosen];
    fields.title = _state.locale() == QStringLiteral("bn") ? option.bengali : option.english;
    fields.drafts = int(_drafts->size());
    fields.selected = selectedCount(*_drafts);
    fields.hasBack = true;
    fields.canSelectAll = true;
    _pages->setCurrentIndex(1);
  } else {
    fields.title = _title;
    _pages->setCurrentIndex(0);
  }
  const bool bannerShown = _banner != nullptr;
  // The banner is rebuilt only when its presence no longer matches having a result, or when its
  // text differs from the current summary. A tick change therefore leaves it alone.
  if (bannerShown != _lastResult.has_value() ||
      (_lastResult && authoringBannerText(_banner) != bulkSummary(_state, *_lastResult)))
    replaceBanner(_banner, _reviewColumn, _state, _lastResult, _reviewColumn->parentWidget());
  _picker->setValue(_language);
  _picker->setPickerEnabled(!_busy);
  _review->setReviewEnabled(!_busy);
  _review->refresh();
  _frame->update(fields);
}

namespace {

// Runs on a worker thread: the bytes are decoded, then parsed. With no parse function the result
// is empty.
CsvParsedDrafts menuCsvParseFile(const CsvDraftParse &parse, const QByteArray &bytes) {
  return parse ? parse(decodeImportText(bytes)) : CsvParsedDrafts{};
}

} // namespace

// Each CSV row becomes one draft. A row with a price problem is imported but left unticked.
// priceProblems stays parallel to drafts, index by index.
CsvParsedDrafts parseItemCsvDrafts(const QString &text) {
  const CsvParseResult<MenuItemCsvRow> parsed = parseMenuItemCsv(text);
  CsvParsedDrafts out;
  out.skipped = parsed.skipped;
  out.notText = parsed.notText;
  out.headerDetected = parsed.headerDetected;
  out.drafts.reserve(parsed.rows.size());
  for (const MenuItemCsvRow &row : parsed.rows) {
    MenuDraft draft;
    draft.name = row.name;
    draft.description = row.description;
    draft.price = row.price;
    draft.category = row.category;
    draft.code = row.code;
    draft.selected = row.priceProblem == CsvPriceProblem::none;
    out.drafts << draft;
    out.priceProblems << row.priceProblem;
  }
  return out;
}

// Categories have no price, so every entry is none. This keeps priceProblems the same length as
// drafts for `_apply` and the status count.
CsvParsedDrafts parseCategoryCsvDrafts(const QString &text) {
  const CsvParseResult<CategoryCsvRow> parsed = parseCategoryCsv(text);
  CsvParsedDrafts out;
  out.skipped = parsed.skipped;
  out.notText = parsed.notText;
  out.headerDetected = parsed.headerDetected;
  out.drafts.reserve(parsed.rows.size());
  for (const CategoryCsvRow &row : parsed.rows) {
    MenuDraft draft;
    draft.name = row.name;
    draft.description = row.description;
    out.drafts << draft;
    out.priceProblems << CsvPriceProblem::none;
  }
  return out;
}

// Builds the status line as parts joined with " · ": header found or not, rows ready, skipped
// lines, and rows with a price problem.
QString csvImportStatus(const AppState &state, const CsvParsedDrafts &parsed) {
  QStringList parts;
  parts << state.bilingual(parsed.headerDetected ? MenuText::headerDetected : MenuText::noHeader);
  parts << state.bilingual(MenuText::rowsReady).arg(parsed.drafts.size());
  QStringList ignored;
  QStringList notText;
  // Skipped line numbers are split in two. Example: skipped {3, 7} with notText {7} gives the
  // single-line ignored text for 3 and the not-text text for 7. The plural text is used when more
  // than one line is ignored.
  for (int line : parsed.skipped)
    (parsed.notText.contains(line) ? notText : ignored) << QString::number(line);
  if (!ignored.isEmpty()) {
    const BilingualText &text = ignored.size() > 1 ? MenuText::ignoredLines : MenuText::ignoredLine;
    parts << state.bilingual(text).arg(ignored.join(QStringLiteral(", ")));
  }
  if (!notText.isEmpty())
    parts << state.bilingual(MenuText::notTextLines).arg(notText.join(QStringLiteral(", ")));
  // Counts rows with any price problem. For categories the count is 0, so this part is left out.
  const qsizetype unpriced =
      std::count_if(parsed.priceProblems.cbegin(), parsed.priceProblems.cend(),
                    [](CsvPriceProblem p) { return p != CsvPriceProblem::none; });
  if (unpriced > 0) parts << state.bilingual(MenuText::unpricedRows).arg(unpriced);
  return parts.join(QStringLiteral(" · "));
}

// The paste box uses the system fixed font and does not wrap lines. Its height stays between 4 and
// 8 text lines plus padding.
CsvImportSheet::CsvImportSheet(AppState &state, QString title, Template csvTemplate,
                               CsvDraftParse parse, CreateDrafts create, AfterWrite afterWrite,
                               QWidget *parent)
    : AuthoringSheet(parent), _state(state), _title(std::move(title)),
      _template(std::move(csvTemplate)), _parse(std::move(parse)), _create(std::move(create)),
      _afterWrite(std::move(afterWrite)), _drafts(std::make_shared<QList<MenuDraft>>()) {
  setObjectName(QStringLiteral("csv-import-sheet"));
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto *body = new QWidget(scroll);
  _column = new QVBoxLayout(body);
  _column->setContentsMargins(kGridPadding, 0, kGridPadding, kGridPadding);
  _column->setSpacing(Spacing::sm);
  _box = new QPlainTextEdit(body);
  _box->setObjectName(QStringLiteral("csv-paste"));
  _box->setPlaceholderText(state.bilingual(MenuText::pasteCsv));
  _box->setAccessibleName(_box->placeholderText());
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(scaledFontPixels(TextSize::bodySmall));
  _box->setFont(mono);
  const int line = QFontMetrics(mono).lineSpacing();
  _box->setMinimumHeight(4 * line + 2 * Spacing::md);
  _box->setMaximumHeight(8 * line + 2 * Spacing::md);
  _box->setLineWrapMode(QPlainTextEdit::NoWrap);
  _column->addWidget(_box);
  // Single-shot and restarted on each typed change, so a parse runs once after kTypingPauseMs
  // without typing.
  _pause = new QTimer(this);
  _pause->setSingleShot(true);
  _pause->setInterval(kTypingPauseMs);
  connect(_pause, &QTimer::timeout, this, &CsvImportSheet::_reparse);
  connect(_box, &QPlainTextEdit::textChanged, this, &CsvImportSheet::_onTextChanged);
  _box->installEventFilter(this);
  auto *buttons = new QHBoxLayout;
  _choose = new QPushButton(kitIcon(KitIcon::folder, ColorRole::primary),
                            buttonText(state.bilingual(MenuText::chooseCsvFile)), body);
  _choose->setObjectName(QStringLiteral("csv-choose-file"));
  _sample = new QPushButton(kitIcon(KitIcon::receipt, ColorRole::primary),
                            buttonText(state.bilingual(MenuText::fillSample)), body);
  _sample->setObjectName(QStringLiteral("csv-fill-sample"));
  for (QPushButton *button : {_choose, _sample}) {
    setButtonKind(button, ButtonKind::text);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  _column->addLayout(buttons);
  connect(_choose, &QPushButton::clicked, this,
          [this] { fireAndForget(pickFile(), QStringLiteral("Menu CSV pick")); });
  connect(_sample, &QPushButton::clicked, this, [this] { fillSample(); });
  _status = new KitLabel(QString(), TextRole::caption, body);
  _status->setObjectName(QStringLiteral("csv-status"));
  setInk(_status, ColorRole::secondaryText);
  _column->addWidget(_status);
  _noRows = authoringBanner(KitIcon::errorOutline, state.bilingual(MenuText::noUsableRows),
                            QStringLiteral("csv-no-rows"), body);
  _column->addWidget(_noRows);
  _previewHeading = new KitLabel(state.bilingual(MenuText::preview), TextRole::section, body);
  _previewHeading->setObjectName(QStringLiteral("csv-preview-heading"));
  _column->addWidget(_previewHeading);
  _review = new DraftReview(
      [this](int row, bool selected) {
        (*_drafts)[row].selected = selected;
        _refresh();
      },
      body);
  _review->setFixedHeight(kPreviewHeight);
  _column->addWidget(_review);
  _column->addStretch(1);
  scroll->setWidget(body);

  _frame = new SheetFrame(state, scroll, this);
  _frame->onClose = [this] { requestClose(); };
  _frame->onSelectAll = [this](bool on) {
    for (MenuDraft &draft : *_drafts) draft.selected = on;
    _refresh();
  };
  _frame->onCreate = [this] { fireAndForget(this->create(), QStringLiteral("Menu CSV create")); };
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);
  _refresh();
}

// The flag is set for key and input-method events and cleared on the next event-loop turn. A
// textChanged emitted while the event is handled therefore sees it as typing. The event is passed
// on, not consumed.
bool CsvImportSheet::eventFilter(QObject *watched, QEvent *event) {
  if (watched == _box &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)) {
    // The change this event makes, if any, comes before the next turn.
    _typing = true;
    QTimer::singleShot(0, this, [this] { _typing = false; });
  }
  return AuthoringSheet::eventFilter(watched, event);
}

void CsvImportSheet::_onTextChanged() {
  // The box is the source again once something is typed or set into it.
  if (_fileName && !_box->toPlainText().isEmpty()) _fileName.reset();
  if (_fileName) return;
  // Bumping the generation makes a file read still in progress drop its result.
  ++_generation;
  // Typing is parsed once it pauses; a text set at once (a sample, a paste by code) now.
  if (_typing) {
    _pause->start();
    return;
  }
  _reparse();
}

// Stops a pending pause, so a later timeout does not parse the same text twice.
void CsvImportSheet::_reparse() {
  _pause->stop();
  ++_generation;
  _apply(_parse ? _parse(_box->toPlainText()) : CsvParsedDrafts{});
}

void CsvImportSheet::_apply(CsvParsedDrafts parsed) {
  // Runs only over indices both lists have. Rows with a price problem get a note that tells a
  // missing price from one that is not an amount.
  for (qsizetype i = 0; i < parsed.drafts.size() && i < parsed.priceProblems.size(); ++i) {
    if (parsed.priceProblems[i] == CsvPriceProblem::none) continue;
    parsed.drafts[i].note = _state.bilingual(parsed.priceProblems[i] == CsvPriceProblem::missing
                                                 ? MenuText::noPrice
                                                 : MenuText::priceNotAnAmount);
  }
  _statusLine = csvImportStatus(_state, parsed);
  // For a file, the status line is prefixed with the file's name.
  if (_fileName)
    _statusLine =
        _state.bilingual(MenuText::fromFile).arg(*_fileName) + QStringLiteral(" · ") + _statusLine;
  _drafts = std::make_shared<QList<MenuDraft>>(std::move(parsed.drafts));
  _review->setDrafts(_drafts);
  // Counts applied parses, whether from the box or from a file.
  ++_parses;
  _refresh();
}

void CsvImportSheet::fillSample() {
  if (_busy || _reading || !_template) return;
  // Setting the text emits textChanged with `_typing` false, so the sample is parsed at once.
  // Nothing happens while busy or reading, or when there is no template.
  _box->setPlainText(_template(languageOf(_state)));
}

QCoro::Task<> CsvImportSheet::pickFile() {
  if (_busy) co_return;
  QPointer<CsvImportSheet> self(this);
  const QString title = _state.bilingual(MenuText::chooseCsvFile);
  const QStringList extensions{QStringLiteral("csv"), QStringLiteral("txt")};
  const std::optional<QString> path = co_await pickFileToOpen(this, title, extensions);
  // Checks again after the dialog, since the sheet may have closed or started work meanwhile.
  if (!self || !path || _busy || _reading) co_return;
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  // `_reading` disables the box and buttons until the read ends. The generation taken here must
  // still match at the end.
  _reading = true;
  _refresh();
  const quint64 generation = ++_generation;
  const CsvDraftParse parse = _parse;
  std::optional<CsvParsedDrafts> parsed;
  QString failure;
  try {
    // Read, decoded by its byte-order mark and parsed off the GUI thread; never put into the
    // box, whose layout of a large text would hold the till.
    const QByteArray bytes = co_await readPickedFileBytes(*path, kImportFileMaxBytes);
    QFuture<CsvParsedDrafts> parsing = QtConcurrent::run(menuCsvParseFile, parse, bytes);
    parsed = co_await parsing;
  } catch (const PickedFileTooLarge &) {
    failure = state.bilingual(UiText::fileTooLarge);
  } catch (...) {
    failure = errorSnackText(state, errorText(std::current_exception()));
  }
  if (!failure.isNull()) showSnackOn(messenger, failure);
  // `_reading` is cleared on every path that still has a sheet, failure included. A failed read
  // changes no drafts.
  if (!self) co_return;
  _reading = false;
  // The parse is applied only when no text change or parse happened during the read.
  if (parsed && generation == _generation) {
    // The file name is set before the box is cleared, so `_refresh` still counts the sheet as
    // having text. Signals are blocked, so the clear does not trigger `_onTextChanged`.
    _fileName = QFileInfo(*path).fileName();
    {
      const QSignalBlocker quiet(_box);
      _box->clear();
    }
    _apply(std::move(*parsed));
  } else {
    _refresh();
  }
}

QCoro::Task<> CsvImportSheet::create() {
  // Typing whose pause has not come yet counts as it stands.
  if (_pause->isActive()) _reparse();
  return createTickedDrafts(this);
}

QString CsvImportSheet::statusText() const {
  // Empty while the status label is hidden, that is, while there is no text.
  return _status->isHidden() ? QString() : _status->text();
}

bool CsvImportSheet::showsNoRowsBanner() const { return !_noRows->isHidden(); }

QString CsvImportSheet::resultBannerText() const { return authoringBannerText(_banner); }

void CsvImportSheet::_refresh() {
  // A picked file counts as text even though the box stays empty. A box with only blanks does not
  // count.
  const bool hasText = _fileName || !_box->toPlainText().trimmed().isEmpty();
  const bool hasDrafts = !_drafts->isEmpty();
  _status->setVisible(hasText);
  if (hasText) _status->setText(_statusLine);
  // The no-rows banner shows only when there is text that gave no drafts.
  _noRows->setVisible(hasText && !hasDrafts);
  _previewHeading->setVisible(hasDrafts);
  _review->setVisible(hasDrafts);
  _review->setReviewEnabled(!_busy);
  _review->refresh();
  // While busy or reading, the box is both read-only and disabled, and the file and sample buttons
  // are off.
  _box->setReadOnly(_busy || _reading);
  _box->setEnabled(!_busy && !_reading);
  _choose->setEnabled(!_busy && !_reading);
  _sample->setEnabled(!_busy && !_reading);
  if ((_banner != nullptr) != _lastResult.has_value() ||
      (_lastResult && authoringBannerText(_banner) != bulkSummary(_state, *_lastResult)))
    replaceBanner(_banner, _column, _state, _lastResult, _column->parentWidget());
  SheetFrame::Fields fields;
  fields.title = _title;
  fields.drafts = int(_drafts->size());
  fields.selected = selectedCount(*_drafts);
  fields.busy = _busy;
  fields.canSelectAll = true;
  _frame->update(fields);
}

} // namespace kordal

#include "moc_menu_authoring_sheets.cpp"
