/*
 * Runs a report page: a filter card of date chips, date buttons and a row filter, a body of
 * figures and sheet tables, and Export, Print and Refresh actions. `_load` reads the report and
 * its extras from the state's cache, keeps the dates the copy answers, and applies the result only
 * if no newer load started meanwhile. Content is built lazily per locale. Filtered rows come from
 * a small cache of matches and a search index extended between events by a zero-interval timer.
 * `_update` first tries to refresh the existing tables in place and rebuilds the whole body only
 * when the key it was built for no longer holds. Export and print share `canExport` and the
 * `_busy` flag.
 */
#include "features/reports/report_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "data/export_files.h"
#include "features/reports/report_figures.h"
#include "features/reports/report_print.h"
#include "features/reports/report_table.h"
#include "features/reports/reports.h"
#include "features/reports/reports_texts.h"
#include "ui/max_content_width.h"
#include "ui/ui_button_text.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_error_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_pickers.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace kordal {

namespace {

namespace T = ReportsText;

// The button gets no text, so the tooltip also serves as its accessible name; the key becomes the
// object name.
QToolButton *reportBarButton(const QString &key, KitIcon icon, const QString &tooltip) {
  auto *button = new QToolButton;
  button->setObjectName(key);
  button->setIcon(kitIcon(icon, ColorRole::onSurface));
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  return button;
}

// A 48 px grey icon above a wrapped plain-text label; the label's object name is the key plus
// "-text".
QWidget *reportCentredMessage(KitIcon icon, const QString &text, const QString &key) {
  auto *block = new QWidget;
  block->setObjectName(key);
  auto *column = new QVBoxLayout(block);
  auto *picture = new QLabel;
  picture->setPixmap(kitIconPixmap(icon, QColor(kSecondaryTextGrey), 48));
  picture->setAlignment(Qt::AlignCenter);
  column->addWidget(picture);
  auto *label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  label->setObjectName(key + QStringLiteral("-text"));
  setInk(label, ColorRole::secondaryText);
  column->addWidget(label);
  return block;
}

// The suffix under which the note of a copy's dates is kept beside the cached copy.
const QString kReportPeriodSuffix = QStringLiteral("#period");

// The note kept beside a fresh copy: the query it answers, its dates and its save time.
Json reportPeriodNote(const ReportDates &dates, const QDateTime &savedAt) {
  // The save time is stored as milliseconds since the epoch, so reportNoteDates can compare it
  // exactly with the copy's save time.
  return Json{{"query", reportQuery(dates).toStdString()},
              {"from", sqlDate(dates.range.from).toStdString()},
              {"to", sqlDate(dates.range.to).toStdString()},
              {"day", sqlDate(dates.day).toStdString()},
              {"savedAt", savedAt.toMSecsSinceEpoch()}};
}

// The dates of a note that belongs to the copy saved at savedAt; none for another copy's note.
std::optional<ReportDates> reportNoteDates(const Json &note, ReportDateMode mode,
                                           const QDateTime &savedAt) {
  // A note written for an earlier save has a different savedAt and is rejected, since the current
  // copy may answer other dates. The mode is not stored; it comes from the caller.
  if (!note.is_object() || jsonInt(jsonAt(note, "savedAt")) != savedAt.toMSecsSinceEpoch())
    return std::nullopt;
  auto dateOf = [&note](const char *key) {
    return QDate::fromString(jsonText(jsonAt(note, key)), QStringLiteral("yyyy-MM-dd"));
  };
  ReportDates dates{mode, {dateOf("from"), dateOf("to")}, dateOf("day")};
  // A date that fails to parse as "yyyy-MM-dd" rejects the whole note rather than giving a partial
  // period.
  if (!dates.range.from.isValid() || !dates.range.to.isValid() || !dates.day.isValid())
    return std::nullopt;
  return dates;
}

} // namespace

// Lays out the page as header, optional banner, then a scroll area with stretch 1 that takes the
// remaining height; the content is wrapped in MaxContentWidth. The scroll is returned so the
// caller can name it.
QScrollArea *reportPageFrame(QWidget *page, QWidget *header, QWidget *content, QWidget *banner) {
  auto *scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(new MaxContentWidth(content));
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header);
  if (banner) layout->addWidget(banner);
  layout->addWidget(scroll, 1);
  return scroll;
}

// `_dataDates` starts equal to `_dates`; it later holds the dates of the shown data, so a failed
// load can restore them.
ReportScreen::ReportScreen(AppState &state, const ReportDefinition &report, QWidget *parent)
    : QWidget(parent), _state(state), _report(report),
      _dates(initialReportDates(report.id, Clock::now())), _dataDates(_dates) {
  setObjectName(QStringLiteral("report-screen"));
  // Each handler checks self before starting a coroutine on the page.
  QPointer<ReportScreen> self(this);
  // A zero-interval timer fires on each turn of the event loop; `_warmIndex` extends the search
  // index by one chunk per tick until it is whole.
  _indexWarm = new QTimer(this);
  _indexWarm->setInterval(0);
  connect(_indexWarm, &QTimer::timeout, this, [this] { _warmIndex(); });

  _exportButton = reportBarButton(QStringLiteral("report-export"), KitIcon::download,
                                  _state.bilingual(T::exportCsv));
  _printButton = reportBarButton(QStringLiteral("report-print"), KitIcon::printer,
                                 _state.bilingual(UiText::print));
  connect(_printButton, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->_print(), QStringLiteral("Report print"));
  });
  _refreshButton = reportBarButton(QStringLiteral("report-refresh"), KitIcon::refresh,
                                   _state.bilingual(UiText::refresh));
  connect(_exportButton, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->_export(), QStringLiteral("Report export"));
  });
  connect(_refreshButton, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Report load"));
  });
  PageHeader::Fields fields;
  fields.title = reportTitle(_state, _report);
  fields.actions = {_exportButton, _printButton, _refreshButton};
  // Only the day-close report gets the opening cash action.
  if (_report.id == QLatin1String("day-close")) {
    _openingButton = new QPushButton(kitIcon(KitIcon::payments, ColorRole::onPrimary),
                                     buttonText(_state.bilingual(T::openingCash)));
    _openingButton->setObjectName(QStringLiteral("opening-cash"));
    setButtonKind(_openingButton, ButtonKind::primary);
    connect(_openingButton, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->_setOpeningCash(), QStringLiteral("Opening cash"));
    });
    fields.actions.push_back(_openingButton);
  }
  // Back pops this page from its navigator, if it has one.
  fields.onBack = [self] {
    if (!self) return;
    if (Navigator *n = Navigator::of(self)) n->popPage(self);
  };
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("report-header"));

  _offlineBanner = noticeStrip(kitIcon(KitIcon::wifiOff, ReportTone::offline),
                               _state.bilingual(T::offlineBanner));
  _offlineBanner->setObjectName(QStringLiteral("report-offline"));

  auto *column = new QWidget;
  auto *columnLayout = new QVBoxLayout(column);
  const int pad = int(pagePadding(this));
  columnLayout->setContentsMargins(pad, Spacing::md, pad, Spacing::md);
  columnLayout->setSpacing(Spacing::md);
  columnLayout->addWidget(_buildFilterCard());
  _body = new QWidget;
  _body->setObjectName(QStringLiteral("report-body"));
  _bodyLayout = new QVBoxLayout(_body);
  _bodyLayout->setContentsMargins(0, 0, 0, 0);
  _bodyLayout->setSpacing(14);
  columnLayout->addWidget(_body);
  columnLayout->addStretch(1);
  reportPageFrame(this, header, column, _offlineBanner)
      ->setObjectName(QStringLiteral("report-scroll"));
  // The tables are laid out by the window's size class.
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  // Before any data the body shows the connect message; showEvent starts the first load.
  _update();
}

ReportScreen::~ReportScreen() = default;

// Chips and date buttons depend on `_dates.mode`. In range mode chip i stands for
// kReportPresets[i], and `_updateControls` relies on that order. In day mode there is a single
// chip for today.
QWidget *ReportScreen::_buildFilterCard() {
  QPointer<ReportScreen> self(this);
  auto *card = new QWidget;
  card->setObjectName(QStringLiteral("report-filter-card"));
  auto *layout = new QVBoxLayout(card);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(Spacing::sm);
  // The date shortcuts wrap onto a second line on a narrow window.
  auto *chipRow = new QWidget;
  chipRow->setObjectName(QStringLiteral("report-chips"));
  auto *chips = new FlowLayout(chipRow, 8, 8);
  chips->setContentsMargins(0, 0, 0, 0);
  auto *dates = new QHBoxLayout;
  dates->setSpacing(10);
  // Clicking toggles the checkable chip, but `_updateControls` then sets its checked state from
  // the dates, so it reflects the period and not the click.
  auto addChip = [&](const QString &key, const QString &label, std::function<void()> onTap) {
    auto *chip = new QPushButton(buttonText(label));
    chip->setObjectName(key);
    chip->setCheckable(true);
    connect(chip, &QPushButton::clicked, this, [self, onTap] {
      if (self) onTap();
    });
    chips->addWidget(chip);
    _chips << chip;
  };
  // which is 0 for the from date, 1 for the to date and 2 for the day, as `_pickDate` expects.
  auto addDateButton = [&](const QString &key, int which) {
    auto *button = new QPushButton;
    button->setObjectName(key);
    button->setIcon(kitIcon(KitIcon::dateRange, ColorRole::onSurface));
    connect(button, &QPushButton::clicked, this, [self, which] {
      if (self) fireAndForget(self->_pickDate(which), QStringLiteral("Report date"));
    });
    dates->addWidget(button, 1);
    _dateButtons << button;
  };
  const BilingualText *presetTexts[] = {&T::today,     &T::yesterday, &T::thisWeek,
                                        &T::thisMonth, &T::lastMonth, &T::thisYear};
  const char *presetKeys[] = {"today",      "yesterday",  "this-week",
                              "this-month", "last-month", "this-year"};
  switch (_dates.mode) {
  case ReportDateMode::range:
    // The six presets; index i matches presetTexts, presetKeys and kReportPresets.
    for (int i = 0; i < 6; ++i) {
      const ReportPreset preset = kReportPresets[i];
      addChip(QStringLiteral("report-chip-") + QLatin1String(presetKeys[i]),
              _state.bilingual(*presetTexts[i]), [this, preset] { selectPreset(preset); });
    }
    addDateButton(QStringLiteral("report-from"), 0);
    addDateButton(QStringLiteral("report-to"), 1);
    break;
  case ReportDateMode::day:
    addChip(QStringLiteral("report-chip-today"), _state.bilingual(T::today),
            [this] { pickDay(Clock::now().date()); });
    addDateButton(QStringLiteral("report-date"), 2);
    break;
  case ReportDateMode::none: break;
  }
  if (_dates.mode != ReportDateMode::none) {
    layout->addWidget(chipRow);
    layout->addLayout(dates);
  } else {
    // Without dates the chip row never entered a layout and has no parent, so it is deleted here.
    delete chipRow;
  }
  _filter = new QLineEdit;
  _filter->setObjectName(QStringLiteral("report-filter"));
  _filter->setPlaceholderText(_state.bilingual(T::filterRows));
  _filter->setClearButtonEnabled(true);
  _filter->addAction(kitIcon(KitIcon::search, ColorRole::secondaryText),
                     QLineEdit::LeadingPosition);
  // Every keystroke re-runs `_update`; repeated and narrowing queries reuse the cached matches.
  connect(_filter, &QLineEdit::textChanged, this, [self] {
    if (self) self->_update();
  });
  layout->addWidget(_filter);
  auto *note = new KitLabel(_state.bilingual(T::filteringRows), TextRole::caption);
  note->setObjectName(QStringLiteral("report-filter-note"));
  setInk(note, ColorRole::secondaryText);
  _filterNote = note;
  layout->addWidget(note);
  return card;
}

// Only the first show starts a load. showReportData also sets `_started`, so data given before the
// page is shown are not replaced by a load.
void ReportScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (_started) return;
  _started = true;
  fireAndForget(_load(), QStringLiteral("Report load"));
}

// Raising the generation makes a load still running drop its result when it finishes. The given
// data are taken to answer the current `_dates`, and the period is treated as known.
void ReportScreen::showReportData(Json data, std::optional<QDateTime> savedAt) {
  _started = true;
  ++_loadGeneration;
  _data = jsonMap(std::move(data));
  _forgetContent();
  _savedAt = savedAt;
  _error.reset();
  _unknownPeriod = false;
  _dataDates = _dates;
  _loading = false;
  _update();
}

ReportContent ReportScreen::content() const { return _shownContent(); }

// Content is built on first use and rebuilt when the locale changes. The filtered content, matches
// and index refer to the old build and are dropped first. `_builtCount` rises with each build, so
// `_bodyKey` can tell a body built from older content.
const ReportContent &ReportScreen::_builtContent() const {
  if (!_built || _builtLocale != _state.locale()) {
    static const Json empty = Json::object();
    _filtered.reset();
    _matches.clear();
    _searchIndex.reset();
    _searchIndexWhole = false;
    _built = buildReportContent(_state, _report.id, _data ? *_data : empty);
    ++_builtCount;
    _builtLocale = _state.locale();
  }
  return *_built;
}

// A blank filter shows the whole content; a filtered copy is kept and rebuilt only when the
// trimmed filter text changes.
const ReportContent &ReportScreen::_shownContent() const {
  const ReportContent &built = _builtContent();
  const QString filter = _filter ? _filter->text().trimmed() : QString();
  if (filter.isEmpty()) return built;
  if (!_filtered || _filteredBy != filter) {
    _filtered = reportContentOfMatches(built, _matchesOf(filter));
    _filteredBy = filter;
  }
  return *_filtered;
}

// `_matches` holds lower-cased queries, most recent last. An exact hit moves to the back and is
// returned. Otherwise the longest cached query contained in q is passed as within; for example,
// with "ric" cached, typing "rice" passes the rows of "ric". The index is completed before
// matching, and the oldest entry is evicted at kKeptMatches.
const ReportRowMatches &ReportScreen::_matchesOf(const QString &filter) const {
  const ReportContent &built = _builtContent();
  const QString q = filter.trimmed().toLower();
  const ReportRowMatches *within = nullptr;
  qsizetype longest = -1;
  for (auto it = _matches.begin(); it != _matches.end(); ++it) {
    if (it->first == q) {
      // The newest last, so the filters typed around it stay.
      std::rotate(it, it + 1, _matches.end());
      // The returned reference stays valid only until `_matches` next changes.
      return _matches.back().second;
    }
    if (q.contains(it->first) && it->first.size() > longest) {
      within = &it->second;
      longest = it->first.size();
    }
  }
  if (!_searchIndex) _searchIndex.emplace();
  if (!_searchIndexWhole)
    _searchIndexWhole =
        extendReportSearchIndex(*_searchIndex, built, std::numeric_limits<int>::max());
  ReportRowMatches matches = reportRowMatches(built, q, *_searchIndex, within);
  if (_matches.size() >= kKeptMatches) _matches.erase(_matches.begin());
  _matches.emplace_back(q, std::move(matches));
  return _matches.back().second;
}

// Called whenever `_data` changes, so no cache built from the old data survives.
void ReportScreen::_forgetContent() {
  _built.reset();
  _searchIndex.reset();
  _searchIndexWhole = false;
  _filtered.reset();
  _matches.clear();
}

// Export and print need loaded data with a known period, no load or job in progress, and shown
// content that is not empty.
bool ReportScreen::canExport() const {
  return !_loading && !_busy && _data && !_unknownPeriod && !_shownEmpty;
}

// Each date change below updates `_dates` and reloads; `_load` snapshots the dates it asks for.
void ReportScreen::selectPreset(ReportPreset preset) {
  _dates.range = presetRange(preset, Clock::now());
  fireAndForget(_load(), QStringLiteral("Report load"));
}

void ReportScreen::pickFrom(const QDate &date) {
  _dates.range = withFrom(_dates.range, date);
  fireAndForget(_load(), QStringLiteral("Report load"));
}

void ReportScreen::pickTo(const QDate &date) {
  _dates.range = withTo(_dates.range, date);
  fireAndForget(_load(), QStringLiteral("Report load"));
}

void ReportScreen::pickDay(const QDate &date) {
  _dates.day = date;
  fireAndForget(_load(), QStringLiteral("Report load"));
}

// The picker allows dates from 2020-01-01 to 366 days ahead; self is checked after the await
// because the page may have gone while the picker was open.
QCoro::Task<> ReportScreen::_pickDate(int which) {
  QPointer<ReportScreen> self(this);
  const QDate initial = which == 0 ? _dates.range.from : which == 1 ? _dates.range.to : _dates.day;
  const std::optional<QDate> picked =
      co_await showDayPicker(this, QDate(2020, 1, 1), initial, Clock::now().date().addDays(366));
  if (!self || !picked) co_return;
  if (which == 0)
    self->pickFrom(*picked);
  else if (which == 1)
    self->pickTo(*picked);
  else
    self->pickDay(*picked);
}

// Each load takes a new generation. For example, if load 5 is still reading when load 6 starts,
// load 5 finds 5 != 6 and discards its result. Extras are read only when the main read gave a
// copy, and a failed extra is stored as its key plus "Error" instead of failing the load.
QCoro::Task<> ReportScreen::_load() {
  QPointer<ReportScreen> self(this);
  AppState &state = _state;
  const ReportDefinition &report = _report;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  const ReportDates asked = _dates;
  const QDateTime started = Clock::now();
  const QString key = QStringLiteral("report-") + report.id;
  const QString path = report.endpoint + reportQuery(asked);
  std::optional<QString> failure;
  Json result;
  Json extras = Json::object();
  std::optional<QDateTime> savedAt;
  std::optional<ReportDates> copyDates;
  try {
    result = co_await state.cachedRead(key, path);
    if (!result.is_null()) {
      for (const auto &[extraKey, extraPath] : report.extra) {
        try {
          extras[extraKey.toStdString()] =
              co_await state.cachedRead(key + QLatin1Char('-') + extraKey, extraPath);
        } catch (...) {
          extras[QString(extraKey + QStringLiteral("Error")).toStdString()] =
              errorText(std::current_exception()).toStdString();
        }
      }
    }
    savedAt = co_await state.moduleCachedAt(key);
    if (!result.is_null() && savedAt) {
      // A save time at or after the start means this load wrote the copy, so it answers the asked
      // dates. An older copy's dates come from its note, and only when that note matches its save
      // time.
      if (savedAt->toMSecsSinceEpoch() >= started.toMSecsSinceEpoch()) {
        // A fresh read: remember which dates the copy answers.
        copyDates = asked;
        co_await state.writeModuleCacheNote(key, kReportPeriodSuffix,
                                            reportPeriodNote(asked, *savedAt));
      } else {
        copyDates = reportNoteDates(co_await state.moduleCacheNote(key, kReportPeriodSuffix),
                                    asked.mode, *savedAt);
      }
    }
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // The page may have gone, or a newer load may own the screen.
  if (!self || generation != self->_loadGeneration) co_return;
  if (failure) {
    _error = failure;
    // With data on screen the failure becomes a snack, and the dates go back to those of the shown
    // figures. Without data the body shows the error.
    if (_data) {
      // The shown figures keep their own dates.
      _dates = _dataDates;
      showSnack(this, *failure);
    }
  } else {
    // A null result clears the shown data, so the body shows the connect message.
    if (result.is_null()) {
      _data.reset();
      _forgetContent();
      _unknownPeriod = false;
    } else {
      Json data = jsonMap(std::move(result));
      // Each extra becomes a top-level key of the data and replaces any key of the same name.
      for (const auto &[k, v] : extras.items()) data[k] = v;
      _data = std::move(data);
      _forgetContent();
      // A dated report whose copy has no known dates is flagged; the body then shows the
      // other-dates notice and export is disabled.
      _unknownPeriod = asked.mode != ReportDateMode::none && !copyDates;
      // The chips and date buttons then show the period the copy answers, not the one asked for.
      if (copyDates) _dates = *copyDates;
      _dataDates = _dates;
    }
    _savedAt = savedAt;
    _error.reset();
  }
  _loading = false;
  _update();
}

// The messenger is taken before the await so the save message can still be shown if the page has
// gone. The CSV carries the period text, the summary title, the report title and the filter line.
QCoro::Task<> ReportScreen::_export() {
  if (!canExport()) co_return;
  QPointer<ReportScreen> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  _busy = true;
  _updateControls();
  const ReportContent shown = content();
  const QString filter = _filter->text();
  const auto bounds = reportPeriodBounds(_dates, Clock::now().date());
  const QString fileName = reportExportFileName(_report.id, bounds);
  const QString text = reportCsv(shown, reportPeriodText(_dates, state.bilingual(T::liveSnapshot)),
                                 state.bilingual(T::summary), reportTitle(state, _report),
                                 {reportFilterLine(filter, state.bilingual(T::filterLine)), true});
  QString message;
  try {
    const QString saved = co_await saveExport(fileName, text);
    message = state.bilingual(T::savedTo).replace(QStringLiteral("%1"), saved);
  } catch (...) {
    message = errorText(std::current_exception());
  }
  showSnackOn(messenger, message);
  if (!self) co_return;
  _busy = false;
  _updateControls();
}

// After a saved opening amount the report reloads, so the figures include it.
QCoro::Task<> ReportScreen::_setOpeningCash() {
  if (!_data || _loading) co_return;
  QPointer<ReportScreen> self(this);
  const bool saved = co_await setDayCloseOpening(this, _state, _dates.day, *_data);
  if (!saved || !self) co_return;
  co_await self->_load();
}

// The job name is the report id, "_" and the first bound of the period; printReport shows its
// dialog over this page.
QCoro::Task<> ReportScreen::_print() {
  if (!canExport()) co_return;
  QPointer<ReportScreen> self(this);
  const Messenger messenger = messengerOf(this);
  _busy = true;
  _updateControls();
  const QStringList lines =
      reportPrintLines(_state, reportTitle(_state, _report), _dates, _filter->text());
  const QString jobName =
      _report.id + QLatin1Char('_') + reportPeriodBounds(_dates, Clock::now().date()).first;
  try {
    co_await printReport(_state, this, content(), lines, jobName);
  } catch (...) {
    showSnackOn(messenger, errorText(std::current_exception()));
  }
  if (!self) co_return;
  _busy = false;
  _updateControls();
}

void ReportScreen::_updateControls() {
  const QDateTime now = Clock::now();
  // In range mode chip i is checked when its preset gives the current range; in day mode the
  // single chip is checked when the day is today.
  for (int i = 0; i < _chips.size(); ++i) {
    _chips[i]->setEnabled(!_loading);
    const bool selected = _dates.mode == ReportDateMode::day
                              ? _dates.day == now.date()
                              : presetSelected(kReportPresets[i], _dates.range, now);
    _chips[i]->setChecked(selected);
  }
  const QString dateFormat = QStringLiteral("%1: %2");
  for (int i = 0; i < _dateButtons.size(); ++i) {
    QPushButton *button = _dateButtons[i];
    button->setEnabled(!_loading);
    // Day mode has one date button; range mode has the from and to buttons in that order.
    if (_dates.mode == ReportDateMode::day) {
      button->setText(dateFormat.arg(_state.bilingual(T::date), humanDate(_dates.day)));
    } else {
      button->setText(i == 0
                          ? dateFormat.arg(_state.bilingual(T::from), humanDate(_dates.range.from))
                          : dateFormat.arg(_state.bilingual(T::to), humanDate(_dates.range.to)));
    }
  }
  _filter->setEnabled(!_loading);
  _filterNote->setVisible(!_filter->text().trimmed().isEmpty());
  _refreshButton->setEnabled(!_loading);
  _exportButton->setEnabled(canExport());
  if (_openingButton) {
    // A refusal text both disables the button and replaces its tooltip.
    const std::optional<QString> refusal = openingCashWriteBlock(_state);
    _openingButton->setVisible(_data.has_value());
    _openingButton->setEnabled(!_loading && !refusal);
    _openingButton->setToolTip(refusal.value_or(_state.bilingual(T::openingCash)));
  }
  _printButton->setEnabled(canExport());
  _offlineBanner->setVisible(!_state.isOnline());
}

// The unfiltered path shows each sheet's first rows with its full count; the filtered path shows
// the matches with their counts. Both first try `_showRowsInPlace` and rebuild the body only when
// it refuses.
void ReportScreen::_update() {
  // The content is built once per update: the body and the Export button share it. A filtered
  // body gets only the rows its tables show; the whole filtered content waits for an export.
  const QString filter = _filter ? _filter->text().trimmed() : QString();
  if (filter.isEmpty()) {
    const ReportContent &shown = _shownContent();
    _shownEmpty = reportContentIsEmpty(shown);
    _updateControls();
    // The rows a table shows at most, of every sheet, when a filter is cleared; the footer
    // still counts all of them.
    ReportRowMatches first(shown.sheets.size());
    std::vector<int> totals;
    totals.reserve(shown.sheets.size());
    for (std::size_t s = 0; s < shown.sheets.size(); ++s) {
      first[s].resize(std::min<std::size_t>(shown.sheets[s].rows.size(), ReportTable::maxRows));
      for (std::size_t r = 0; r < first[s].size(); ++r) first[s][r] = int(r);
      totals.push_back(int(shown.sheets[s].rows.size()));
    }
    // The tables cannot be reused, so the whole body is rebuilt from the content.
    if (!_showRowsInPlace(first, totals)) _buildBody(shown);
  } else {
    const ReportRowMatches &matches = _matchesOf(filter);
    std::vector<int> counts;
    counts.reserve(matches.size());
    for (const std::vector<int> &rows : matches) counts.push_back(int(rows.size()));
    if (_showRowsInPlace(matches, counts)) {
      // Only the sheets' matches count here; stats and notices do not make a filtered view
      // non-empty.
      _shownEmpty = std::all_of(matches.begin(), matches.end(),
                                [](const std::vector<int> &rows) { return rows.empty(); });
      _updateControls();
      // The early return skips the warm-up start at the end, so it is repeated here.
      if (_filter && _built && !_searchIndexWhole && !_indexWarm->isActive()) _indexWarm->start();
      return;
    }
    // The rebuilt body gets at most maxRows rows per sheet, while counts carry the full number of
    // matches for the table footers.
    const ReportContent shown =
        reportContentOfMatches(_builtContent(), matches, std::size_t(ReportTable::maxRows));
    _shownEmpty = reportContentIsEmpty(shown);
    _updateControls();
    _buildBody(shown, counts);
  }
  // The row filter's index is built between events, so the first keystroke finds it ready.
  if (_filter && _built && !_searchIndexWhole && !_indexWarm->isActive()) _indexWarm->start();
}

// Warming stops when there is no content, when the content is from another locale and will be
// rebuilt, or when the index is whole; otherwise each tick adds kIndexRowsPerTurn rows.
void ReportScreen::_warmIndex() {
  if (!_built || _builtLocale != _state.locale() || _searchIndexWhole) {
    _indexWarm->stop();
    return;
  }
  if (!_searchIndex) _searchIndex.emplace();
  _searchIndexWhole = extendReportSearchIndex(*_searchIndex, *_built, kIndexRowsPerTurn);
  if (_searchIndexWhole) _indexWarm->stop();
}

// The body is reused only while the content build, the loading state, the presence of data, the
// unknown-period flag and the expanded window class are all the same; a count of 0 stands for no
// build.
ReportScreen::BodyKey ReportScreen::_bodyKey() const {
  return BodyKey{_built ? _builtCount : 0, _loading, _data.has_value(), _unknownPeriod,
                 isAtLeast(_body, WindowSize::expanded)};
}

// The saved-snapshot text with "%1" replaced by the copy's age, measured from `_savedAt` to now.
QString ReportScreen::_ageText() const {
  return _state.bilingual(T::savedSnapshot)
      .replace(QStringLiteral("%1"),
               reportAgeText([this](const BilingualText &text) { return _state.bilingual(text); },
                             *_savedAt, Clock::now()));
}

// Refuses when the body's key differs, when the age line's presence no longer matches, when the
// content has a notice, or when the sheet counts differ or an on-screen sheet lacks its table. A
// table that cannot show its new rows is replaced alone.
bool ReportScreen::_showRowsInPlace(const ReportRowMatches &rows, const std::vector<int> &totals) {
  if (!_built || !_bodyBuiltFor || !(*_bodyBuiltFor == _bodyKey())) return false;
  if (bool(_ageLine) != (!_loading && _savedAt.has_value())) return false;
  const ReportContent &built = *_built;
  if (built.notice || _sheetTables.size() != built.sheets.size() ||
      rows.size() != built.sheets.size() || totals.size() != built.sheets.size())
    return false;
  for (std::size_t s = 0; s < built.sheets.size(); ++s)
    if (built.sheets[s].onScreen && !_sheetTables[s]) return false;
  for (std::size_t s = 0; s < built.sheets.size(); ++s) {
    const ReportSheet &sheet = built.sheets[s];
    if (!sheet.onScreen) continue;
    ReportTable *old = _sheetTables[s];
    if (old->showRows(sheet, rows[s], totals[s])) continue;
    // This sheet alone gets a new table, of its first rows.
    const ReportSheet cut = sheetOfMatches(sheet, rows[s], std::size_t(ReportTable::maxRows));
    ReportTable *table = _sheetTable(cut, int(s), totals[s]);
    // replaceWidget returns the layout item, which is deleted. The old table is hidden at once and
    // freed later by the event loop.
    delete _bodyLayout->replaceWidget(old, table);
    old->hide();
    old->deleteLater();
    _sheetTables[s] = table;
  }
  // The age line is kept in place, but its text is refreshed, since the age grows over time.
  if (auto *age = static_cast<KitLabel *>(_ageLine.data())) age->setText(_ageText());
  return true;
}

// The table's retry action reloads the report. Object names use the sheet's index among all
// sheets, including sheets not on screen.
ReportTable *ReportScreen::_sheetTable(const ReportSheet &sheet, int index, int rowCount) {
  QPointer<ReportScreen> self(this);
  auto *table = new ReportTable(
      _state, sheet,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Report load"));
      },
      _body, rowCount);
  table->setObjectName(QStringLiteral("report-sheet-%1").arg(index));
  if (table->table()) table->table()->setObjectName(QStringLiteral("report-table-%1").arg(index));
  return table;
}

// `_bodyBuiltFor` is cleared first and set only on the full path, so loading and message bodies
// are never reused in place. The order is age line, placeholders or message, other-dates notice,
// lead, notice card, stats and tables.
void ReportScreen::_buildBody(const ReportContent &shown, const std::vector<int> &rowCounts) {
  ++_bodyBuilds;
  clearLayout(_bodyLayout);
  _bodyBuiltFor.reset();
  _ageLine = nullptr;
  _sheetTables.assign(shown.sheets.size(), nullptr);
  if (!_loading && _savedAt) {
    auto *age = new KitLabel(_ageText(), TextRole::caption);
    age->setObjectName(QStringLiteral("report-age"));
    setInk(age, ColorRole::secondaryText);
    _bodyLayout->addWidget(age);
    _ageLine = age;
  }
  // Placeholders are laid out for at least 420 px, even before the body has its real width.
  const int width = std::max(420, _body->width());
  if (_loading) {
    // Content built from empty data gives the number of stat and table placeholders to draw.
    const ReportContent shape = buildReportContent(_state, _report.id, Json::object());
    const int tables = int(std::count_if(shape.sheets.begin(), shape.sheets.end(),
                                         [](const ReportSheet &sheet) { return sheet.onScreen; }));
    QWidget *placeholders = reportPlaceholders(this, int(shape.stats.size()), tables, width);
    _bodyLayout->addWidget(placeholders);
    return;
  }
  if (!_data) {
    _bodyLayout->addWidget(
        _error
            ? reportCentredMessage(KitIcon::errorOutline, *_error, QStringLiteral("report-error"))
            : reportCentredMessage(KitIcon::cloudUpload, _state.bilingual(T::connectOnce),
                                   QStringLiteral("report-connect")));
    return;
  }
  if (_unknownPeriod) {
    QWidget *other = noticeStrip(kitIcon(KitIcon::infoOutline, ColorRole::onSurface),
                                 _state.bilingual(T::savedForOtherDates));
    other->setObjectName(QStringLiteral("report-other-dates"));
    _bodyLayout->addWidget(other);
  }
  if (shown.lead) {
    QPointer<ReportScreen> self(this);
    if (QWidget *lead = shown.lead([self] {
          if (self) fireAndForget(self->_load(), QStringLiteral("Report load"));
        }))
      _bodyLayout->addWidget(lead);
  }
  if (shown.notice) {
    _bodyLayout->addWidget(new ReportNoticeCard(*shown.notice));
  }
  if (!shown.stats.empty()) _bodyLayout->addWidget(new ReportStatGrid(shown.stats, _body));
  int index = 0;
  for (const ReportSheet &sheet : shown.sheets) {
    if (sheet.onScreen) {
      ReportTable *table = _sheetTable(
          sheet, index, std::size_t(index) < rowCounts.size() ? rowCounts[std::size_t(index)] : -1);
      _bodyLayout->addWidget(table);
      _sheetTables[std::size_t(index)] = table;
    }
    ++index;
  }
  _bodyBuiltFor = _bodyKey();
  // The fallback label appears only when there is no notice, no stats and no sheets; a lead alone
  // does not prevent it.
  if (!shown.notice && shown.stats.empty() && shown.sheets.empty()) {
    auto *none = new KitLabel(_state.bilingual(T::noDataAvailable));
    none->setObjectName(QStringLiteral("report-no-data"));
    _bodyLayout->addWidget(none);
  }
}

} // namespace kordal

#include "moc_report_screen.cpp"
