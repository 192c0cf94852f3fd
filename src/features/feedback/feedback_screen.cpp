/*
 * Builds the read-only feedback list page: the column set that both the table and the CSV use, the
 * CSV texts, and FeedbackScreen on top of ListScreen. The constructor lays out an empty figures
 * slot above the table and hands the body to `_start`. `_read` fetches the list through the
 * state's cached read, and `_take` splits the answer into the server's count, the average and the
 * rows. `_updateParts` rebuilds the two stat cards only when what they show has changed. `_export`
 * resolves every text up front so the CSV can be written on a worker. Create, edit and delete are
 * all refused.
 */
#include "features/feedback/feedback_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/number_format.h"
#include "core/report_export.h"
#include "data/export_files.h"
#include "features/feedback/feedback_stars.h"
#include "features/feedback/feedback_texts.h"
#include "features/feedback/model/feedback_model.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_data_table.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Table cell for a rating: 16 px stars in a zero-margin row, with a trailing stretch so the stars
// sit at the left instead of spreading over the column width.
QWidget *feedbackStarsCell(const Json &row) {
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(new FeedbackStars(feedbackRating(row), 16, box), 0, Qt::AlignVCenter);
  line->addStretch(1);
  return box;
}

// Lets the order and date values show "-" for a review with no order number or no stamp, in the
// table and in the CSV alike.
QString feedbackNoneToDash(const QString &text) {
  return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

// The order here is rating, comment, customer, order, date, and `feedbackCsvTexts` depends on it
// because it replaces index 0. The anonymous text is resolved once in the current language and
// captured by value, so the columns must be rebuilt after a language change. `_setTableFields`
// does that on each call.
QList<AdminColumn> feedbackColumns(AppState &state) {
  const QString anonymous = state.bilingual(FeedbackText::anonymous);
  QList<AdminColumn> columns;

  AdminColumn rating;
  rating.key = QStringLiteral("rating");
  rating.label = state.bilingual(FeedbackText::rating);
  rating.cell = [](const Json &row) -> QWidget * { return feedbackStarsCell(row); };
  // A number, not text, so sorting is numeric: 4.5 sorts above 4.
  rating.value = [](const Json &row) { return Json(feedbackRating(row)); };
  rating.sortable = true;
  rating.flex = 1;
  columns << rating;

  AdminColumn comment;
  comment.key = QStringLiteral("comment");
  comment.label = state.bilingual(FeedbackText::comment);
  // An empty comment shows a grey em dash, while its value below is null. A missing comment
  // therefore sorts and exports as empty, not as a dash.
  comment.cell = [](const Json &row) -> QWidget * {
    const QString text = feedbackComment(row);
    if (text.isEmpty()) {
      auto *dash = new KitLabel(QStringLiteral("—"), TextRole::body);
      setInk(dash, ColorRole::secondaryText);
      return dash;
    }
    auto *label = new KitLabel(text, TextRole::body);
    label->setObjectName(QStringLiteral("feedback-comment"));
    return label;
  };
  comment.value = [](const Json &row) {
    const QString text = feedbackComment(row);
    return text.isEmpty() ? Json() : Json(text.toStdString());
  };
  comment.flex = 3;
  columns << comment;

  AdminColumn customer;
  customer.key = QStringLiteral("customer");
  customer.label = state.bilingual(FeedbackText::customer);
  // There is no cell, so this one text is what the table shows and what it sorts on. With a phone
  // it reads "name · phone", so rows sort by name first.
  customer.value = [anonymous](const Json &row) {
    return Json(feedbackCustomerText(row, anonymous).toStdString());
  };
  customer.sortable = true;
  customer.flex = 2;
  columns << customer;

  AdminColumn order;
  order.key = QStringLiteral("order");
  order.label = state.bilingual(FeedbackText::order);
  order.value = [](const Json &row) {
    return Json(feedbackNoneToDash(feedbackOrderText(row)).toStdString());
  };
  // Search on this column needs the exact digits: "42" finds order #42, but "#42" and "4" do not.
  order.match = [](const Json &row, const QString &query) {
    return feedbackOrderMatches(row, query);
  };
  order.flex = 1;
  columns << order;

  AdminColumn date;
  // The key matches the JSON field. The sort uses the raw ISO stamp, so the order is by time, not
  // by the formatted text shown.
  date.key = QStringLiteral("createdAt");
  date.label = state.bilingual(FeedbackText::date);
  date.value = [](const Json &row) {
    return Json(feedbackNoneToDash(feedbackDateText(row)).toStdString());
  };
  date.sortValue = [](const Json &row) { return isoSortValue(jsonAt(row, "createdAt")); };
  date.sortable = true;
  date.flex = 2;
  columns << date;
  return columns;
}

// Reads every text from the state on the calling thread, so `feedbackCsv` afterwards needs no
// AppState. Example subtitle: "Average rating: 4.3 / 5 · Total reviews: " followed by the count in
// plainNumberText.
FeedbackCsvTexts feedbackCsvTexts(AppState &state, qint64 count, double avgRating) {
  FeedbackCsvTexts texts;
  texts.title = state.bilingual(FeedbackText::feedback);
  texts.subtitle = state.bilingual(FeedbackText::averageRating) + QStringLiteral(": ") +
                   feedbackRatingText(avgRating) + QStringLiteral(" · ") +
                   state.bilingual(FeedbackText::totalReviews) + QStringLiteral(": ") +
                   plainNumberText(static_cast<double>(count));
  texts.summary = state.bilingual(FeedbackText::summary);
  texts.columns = feedbackColumns(state);
  // The rating as a decimal with at least one place: 4 is "4.0".
  texts.columns[0].value = [](const Json &row) {
    return Json(dartDoubleText(feedbackRating(row)).toStdString());
  };
  return texts;
}

// One sheet, built from the columns over all the given rows. The filter text is empty, so no
// search filter goes into the report.
QString feedbackCsv(const FeedbackCsvTexts &texts, const Json &rows) {
  ReportContent content;
  content.sheets.push_back(columnsSheet(texts.title, texts.columns, rows));
  ReportCsvOptions options;
  options.filter = QString();
  return reportCsv(content, texts.subtitle, texts.summary, texts.title, options);
}

// The same CSV for callers that hold the state: it resolves the texts, then formats.
QString feedbackCsv(AppState &state, const Json &rows, qint64 count, double avgRating) {
  return feedbackCsv(feedbackCsvTexts(state, count, avgRating), rows);
}

namespace {

// The row id is the text of `feedbackId`. That one text serves as the row's name and id and ends
// its path, for example kFeedbackPath + "/7". Exporting asks for the rows.
ListScreen::Fields feedbackListFields() {
  // Reviews are only read: no add, edit or delete.
  const auto id = [](const Json &row) { return QString::number(feedbackId(row)); };
  return ListScreen::Fields{
      .itemKey = QStringLiteral("feedback"),
      .listKey = QStringLiteral("feedback"),
      .listName = QStringLiteral("Feedback"),
      .itemName = QStringLiteral("Feedback"),
      .exportText = FeedbackText::exportCsv,
      .exportNeedsRows = true,
      .rowPath = [id](const Json &row) -> QString { return kFeedbackPath + u'/' + id(row); },
      .rowName = id,
      .rowId = id,
  };
}

} // namespace

// Builds a column with the figures slot first and the table below, spaced large. The slot starts
// empty and `_updateParts` fills it. The slot is created before `_start`, because `_updateParts`
// writes into `_figuresSlot` with no null check.
FeedbackScreen::FeedbackScreen(AppState &state, QWidget *parent)
    : ListScreen(state, feedbackListFields(), parent) {
  setObjectName(QStringLiteral("feedback-screen"));
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  _figuresSlot = new QVBoxLayout;
  _figuresSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_figuresSlot);
  column->addWidget(_makeTable(body));
  _start(body);
}

FeedbackScreen::~FeedbackScreen() = default;

// Gives no block message for any method. Writes are kept out by the `_may*` methods below, not by
// this one.
std::optional<QString> FeedbackScreen::writeBlock(const QString &method) const {
  Q_UNUSED(method);
  return std::nullopt;
}

// All three are false, so the list offers no add, edit or delete.
bool FeedbackScreen::_mayCreate() const { return false; }
bool FeedbackScreen::_mayEdit() const { return false; }
bool FeedbackScreen::_mayDelete() const { return false; }

// Any exception from the read becomes failure text. The task itself then does not throw, and
// `reply` stays default. "feedback" is the cache key.
QCoro::Task<ListRead> FeedbackScreen::_read() {
  ListRead read;
  try {
    read.reply = co_await _state.cachedRead(QStringLiteral("feedback"), kFeedbackPath);
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}

// Count and average come from the server's answer, not from the rows. They are stored before
// `_setRows` so the figures are current when the rows change.
void FeedbackScreen::_take(Json reply) {
  FeedbackAnswer answer = feedbackAnswer(reply);
  _count = answer.count;
  _avgRating = answer.avgRating;
  _setRows(std::move(answer.items));
}

PageHeader::Fields FeedbackScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(FeedbackText::feedback);
  fields.subtitle = _state.bilingual(FeedbackText::subtitle);
  fields.icon = KitIcon::infoOutline;
  return fields;
}

// "First" means loading with no rows yet: both cards show "—" in their loading state. Once rows
// exist, a reload keeps showing the last values. From a medium window up the cards sit side by
// side; below that they stack. Each card has stretch 1.
QWidget *FeedbackScreen::_buildFigures() {
  const bool first = _firstLoading();
  auto *box = new QWidget;
  box->setObjectName(QStringLiteral("feedback-figures"));
  const bool wide = isAtLeast(this, WindowSize::medium);
  auto *line = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, box);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(Spacing::md);
  StatCard::Fields average;
  average.label = _state.bilingual(FeedbackText::averageRating);
  average.value = first ? QStringLiteral("—") : feedbackRatingText(_avgRating);
  average.icon = KitIcon::trendingUp;
  average.tone = StatusTone::warning;
  average.loading = first;
  StatCard::Fields total;
  total.label = _state.bilingual(FeedbackText::totalReviews);
  total.value = first ? QStringLiteral("—") : plainNumberText(static_cast<double>(_count));
  total.icon = KitIcon::people;
  total.tone = StatusTone::info;
  total.loading = first;
  auto *averageCard = new StatCard(average, box);
  averageCard->setObjectName(QStringLiteral("feedback-average"));
  auto *totalCard = new StatCard(total, box);
  totalCard->setObjectName(QStringLiteral("feedback-total"));
  line->addWidget(averageCard, 1);
  line->addWidget(totalCard, 1);
  return box;
}

void FeedbackScreen::_updateParts() {
  // A fingerprint of every input `_buildFigures` reads: locale, first-load flag, count, average
  // and width class.
  const Json figures{{"locale", _state.locale().toStdString()},
                     {"first", _firstLoading()},
                     {"count", _count},
                     {"avg", _avgRating},
                     {"wide", isAtLeast(this, WindowSize::medium)}};
  // Skips the rebuild when nothing shown would change. `_figuresShown` starts as null JSON, which
  // never equals this object, so the first call always builds.
  if (figures == _figuresShown) return;
  _figuresShown = figures;
  // Removes the old cards before the new box goes in, so the slot holds only one figures box.
  clearLayout(_figuresSlot);
  _figuresSlot->addWidget(_buildFigures());
}

// Columns and texts are rebuilt on each call, so labels follow the current language. The table is
// capped at 560 px high.
void FeedbackScreen::_setTableFields() {
  AdminDataTableFields fields = _tableBasics();
  fields.columns = feedbackColumns(_state);
  fields.searchHint = _state.bilingual(FeedbackText::searchReviews);
  fields.emptyTitle = _state.bilingual(FeedbackText::noFeedbackYet);
  fields.emptyMessage = _state.bilingual(FeedbackText::shareLink);
  fields.maxTableHeight = 560;
  table()->setFields(std::move(fields));
}

// Action buttons are ignored because reviews are read-only. The card has stars and date on top,
// the comment if there is one, then a caption such as "Anonymous · #42", with the phone between
// the two when present.
QWidget *FeedbackScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  Q_UNUSED(actions);
  auto *card = new ListRowCard;
  card->setObjectName(QStringLiteral("feedback-card"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *top = new QHBoxLayout;
  top->addWidget(new FeedbackStars(feedbackRating(row), 16, card), 0, Qt::AlignVCenter);
  top->addStretch(1);
  auto *date = new KitLabel(feedbackDateText(row), TextRole::caption, card);
  date->setObjectName(QStringLiteral("feedback-card-date"));
  setInk(date, ColorRole::secondaryText);
  top->addWidget(date, 0, Qt::AlignVCenter);
  column->addLayout(top);
  const QString comment = feedbackComment(row);
  if (!comment.isEmpty()) {
    auto *text = new QLabel(comment, card);
    text->setObjectName(QStringLiteral("feedback-card-comment"));
    // Plain text, so a comment containing markup is shown as typed and not rendered.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
  }
  // The caption always starts with the name, or the anonymous text. Phone and order follow only
  // when they are non-empty.
  QStringList parts{feedbackCustomerName(row, _state.bilingual(FeedbackText::anonymous))};
  const QString phone = feedbackCustomerPhone(row);
  if (!phone.isEmpty()) parts << phone;
  const QString order = feedbackOrderText(row);
  if (!order.isEmpty()) parts << order;
  auto *who = new KitLabel(parts.join(QStringLiteral(" · ")), TextRole::caption, card);
  who->setObjectName(QStringLiteral("feedback-card-who"));
  setInk(who, ColorRole::secondaryText);
  column->addWidget(who);
  return card;
}

QCoro::Task<> FeedbackScreen::_export() {
  // Named, not a temporary of the co_await.
  std::function<QString()> text = [texts = feedbackCsvTexts(_state, _count, _avgRating),
                                   rows = sharedRows()] { return feedbackCsv(texts, *rows); };
  co_await _exportCsv(QStringLiteral("feedback"), std::move(text), ExportTextOn::worker);
}

QCoro::Task<> FeedbackScreen::_openForm(std::optional<Json> editing) {
  Q_UNUSED(editing);
  co_return;
}

} // namespace kordal

#include "moc_feedback_screen.cpp"
