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

class FeedbackCard : public QWidget {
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

QWidget *feedbackStarsCell(const Json &row) {
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(new FeedbackStars(feedbackRating(row), 16, box), 0, Qt::AlignVCenter);
  line->addStretch(1);
  return box;
}

QString feedbackNoneToDash(const QString &text) {
  return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

QList<AdminColumn> feedbackColumns(AppState &state) {
  const QString anonymous = state.bilingual(FeedbackText::anonymous);
  QList<AdminColumn> columns;

  AdminColumn rating;
  rating.key = QStringLiteral("rating");
  rating.label = state.bilingual(FeedbackText::rating);
  rating.cell = [](const Json &row) -> QWidget * { return feedbackStarsCell(row); };
  rating.value = [](const Json &row) { return Json(feedbackRating(row)); };
  rating.sortable = true;
  rating.flex = 1;
  columns << rating;

  AdminColumn comment;
  comment.key = QStringLiteral("comment");
  comment.label = state.bilingual(FeedbackText::comment);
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
  order.match = [](const Json &row, const QString &query) {
    return feedbackOrderMatches(row, query);
  };
  order.flex = 1;
  columns << order;

  AdminColumn date;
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

QString feedbackCsv(AppState &state, const Json &rows, qint64 count, double avgRating) {
  const QString title = state.bilingual(FeedbackText::feedback);
  QList<AdminColumn> columns = feedbackColumns(state);
  // The rating as a decimal with at least one place: 4 is "4.0".
  columns[0].value = [](const Json &row) {
    return Json(dartDoubleText(feedbackRating(row)).toStdString());
  };
  ReportContent content;
  content.sheets.push_back(columnsSheet(title, columns, rows));
  const QString subtitle = state.bilingual(FeedbackText::averageRating) + QStringLiteral(": ") +
                           feedbackRatingText(avgRating) + QStringLiteral(" · ") +
                           state.bilingual(FeedbackText::totalReviews) + QStringLiteral(": ") +
                           plainNumberText(static_cast<double>(count));
  ReportCsvOptions options;
  options.filter = QString();
  return reportCsv(content, subtitle, state.bilingual(FeedbackText::summary), title, options);
}

FeedbackScreen::FeedbackScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("feedback-screen"));
  QPointer<FeedbackScreen> self(this);
  _frame = new ListPage(
      state,
      [self] {
        if (self) fireAndForget(self->_load(), QStringLiteral("Feedback load"));
      },
      this);
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  _figuresSlot = new QVBoxLayout;
  _figuresSlot->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_figuresSlot);
  _table = new AdminDataTable(state, AdminDataTableFields{}, body);
  _table->setObjectName(QStringLiteral("feedback-table"));
  column->addWidget(_table);
  _frame->setBody(body);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);

  _slice = std::make_unique<StateSlice<Watched>>(
      this, state,
      [](const AppState &s) {
        return Watched{s.locale(), s.isOnline()};
      },
      [this](const Watched &) { _update(); });
  new SizeClassWatch(this, [this](WindowSize) { _update(); });
  _update();
  fireAndForget(_load(), QStringLiteral("Feedback load"));
}

FeedbackScreen::~FeedbackScreen() = default;

void FeedbackScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  _update();
}

QWidget *FeedbackScreen::_buildHeader() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(FeedbackText::feedback);
  fields.subtitle = _state.bilingual(FeedbackText::subtitle);
  fields.icon = KitIcon::infoOutline;
  QPointer<FeedbackScreen> self(this);
  auto *exportButton = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                       _state.bilingual(FeedbackText::exportCsv));
  exportButton->setObjectName(QStringLiteral("feedback-export"));
  setButtonKind(exportButton, ButtonKind::outlined);
  exportButton->setEnabled(!_rows.empty() && !exporting());
  connect(exportButton, &QPushButton::clicked, this, [self] {
    if (self && !self->exporting() && !self->_rows.empty())
      fireAndForget(self->_export(), QStringLiteral("Feedback export"));
  });
  fields.actions << exportButton;
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->pages().contains(this)) {
    fields.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  }
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("feedback-header"));
  return header;
}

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

void FeedbackScreen::_update() {
  const std::string locale = _state.locale().toStdString();
  Navigator *navigator = Navigator::of(this);
  const Json header{{"locale", locale},
                    {"count", _rows.size()},
                    {"exporting", exporting()},
                    {"back", navigator && navigator->pages().contains(this)}};
  if (header != _headerShown) {
    _headerShown = header;
    _frame->setHeader(_buildHeader());
  }

  _frame->showError(_error);

  const Json figures{{"locale", locale},
                     {"first", _firstLoading()},
                     {"count", _count},
                     {"avg", _avgRating},
                     {"wide", isAtLeast(this, WindowSize::medium)}};
  if (figures != _figuresShown) {
    _figuresShown = figures;
    clearLayout(_figuresSlot);
    _figuresSlot->addWidget(_buildFigures());
  }

  const Json table{{"locale", locale}, {"rows", _rows}, {"loading", _firstLoading()}};
  if (table != _tableShown) {
    _tableShown = table;
    _setTableFields();
  }
}

void FeedbackScreen::_setTableFields() {
  QPointer<FeedbackScreen> self(this);
  AdminDataTableFields fields;
  fields.columns = feedbackColumns(_state);
  fields.rows = _rows;
  fields.loading = _firstLoading();
  fields.rowId = [](const Json &row) { return QString::number(feedbackId(row)); };
  fields.searchable = true;
  fields.searchHint = _state.bilingual(FeedbackText::searchReviews);
  fields.pageSize = 15;
  fields.cardBuilder = [self](const Json &row, const QList<QWidget *> &) -> QWidget * {
    return self ? self->_card(row) : nullptr;
  };
  fields.emptyTitle = _state.bilingual(FeedbackText::noFeedbackYet);
  fields.emptyMessage = _state.bilingual(FeedbackText::shareLink);
  fields.maxTableHeight = 560;
  _table->setFields(std::move(fields));
}

QWidget *FeedbackScreen::_card(const Json &row) {
  auto *card = new FeedbackCard;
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
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
  }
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

QCoro::Task<> FeedbackScreen::_load() {
  QPointer<FeedbackScreen> self(this);
  AppState &state = _state;
  const quint64 generation = ++_loadGeneration;
  _loading = true;
  _update();
  QString failure;
  Json reply;
  try {
    reply = co_await state.cachedRead(QStringLiteral("feedback"), kFeedbackPath);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!self || generation != self->_loadGeneration) co_return;
  if (failure.isNull()) {
    FeedbackAnswer answer = feedbackAnswer(reply);
    _rows = std::move(answer.items);
    _count = answer.count;
    _avgRating = answer.avgRating;
    _error.reset();
  } else {
    _error = failure;
  }
  _loading = false;
  _update();
}

QCoro::Task<> FeedbackScreen::_export() {
  QPointer<FeedbackScreen> self(this);
  AppState &state = _state;
  const Json rows = _rows;
  const qint64 count = _count;
  const double average = _avgRating;
  std::function<QString()> text = [&state, rows, count, average] {
    return feedbackCsv(state, rows, count, average);
  };
  std::function<void(bool)> busyChanged = [self](bool) {
    if (self) self->_update();
  };
  const QString fileName = exportFileName(QStringLiteral("feedback"), Clock::now().date());
  const ScreenActionOutcome outcome = co_await runListExport(
      _exportAction, this, state, fileName, std::move(text), std::move(busyChanged));
  Q_UNUSED(outcome);
}

} // namespace kordal
