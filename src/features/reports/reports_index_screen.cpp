/*
 * Builds the reports list page and opens a report's page on the enclosing navigator. The
 * constructor adds a page header whose back action pops this page, then a caption, then one tile
 * per entry from visibleReports. A tile's click calls openReport, which builds the ReportScreen
 * first and then hands it to a coroutine that pushes it. If no navigator is left when that
 * coroutine runs, the built page is deleted instead, so it never stays without an owner.
 */
#include "features/reports/reports_index_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "features/reports/report_icons.h"
#include "features/reports/report_screen.h"
#include "features/reports/reports.h"
#include "features/reports/reports_texts.h"
#include "ui/max_content_width.h"
#include "ui/ui_icons.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Takes ownership of page. When Navigator::of found none, or the navigator has been destroyed and
// the QPointer is cleared, the page would have no parent, so it is deleted here.
QCoro::Task<> reportsPushRoute(QPointer<Navigator> navigator, QWidget *page) {
  if (!navigator) {
    delete page;
    co_return;
  }
  co_await navigator->push(page);
}

// The tile is a QPushButton, so the whole row is one click target. The icon, title and chevron
// ignore mouse events so their clicks reach the button. The object name carries the report id: an
// id x gives report-tile-x.
QWidget *reportTile(AppState &state, const ReportDefinition &report) {
  auto *tile = new QPushButton;
  tile->setObjectName(QStringLiteral("report-tile-") + report.id);
  tile->setAccessibleName(reportTitle(state, report));
  auto *row = new QHBoxLayout(tile);
  row->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
  auto *icon = new QLabel;
  icon->setObjectName(QStringLiteral("report-tile-icon"));
  icon->setPixmap(reportIcon(report.icon, ColorRole::primary).pixmap(24, 24));
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(icon);
  auto *title = new KitLabel(reportTitle(state, report), TextRole::section);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(title, 1);
  auto *chevron = new QLabel;
  chevron->setPixmap(kitIconPixmap(KitIcon::chevronRight, themeColor(ColorRole::onSurface), 20));
  chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(chevron);
  // Adds Spacing::md on top of the laid-out height, so the row gets more room than its content's
  // size hint.
  tile->setMinimumHeight(tile->sizeHint().height() + Spacing::md);
  return tile;
}

} // namespace

QWidget *reportRoute(AppState &state, const ReportDefinition &report) {
  return new ReportScreen(state, report);
}

void openReport(QWidget *context, AppState &state, const ReportDefinition &report) {
  // reportRoute runs before the coroutine is called, so the page is built even when no navigator
  // encloses context. reportsPushRoute then deletes it.
  fireAndForget(reportsPushRoute(Navigator::of(context), reportRoute(state, report)),
                QStringLiteral("Report page"));
}

ReportsIndexScreen::ReportsIndexScreen(AppState &state, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("reports-index"));
  // The lambdas capture a QPointer rather than this, so a back press or tile click that arrives
  // after the screen is destroyed does nothing.
  QPointer<ReportsIndexScreen> self(this);
  PageHeader::Fields fields;
  fields.title = state.bilingual(ReportsText::reports);
  fields.onBack = [self] {
    if (!self) return;
    if (Navigator *n = Navigator::of(self)) n->popPage(self);
  };
  auto *header = new PageHeader(std::move(fields));
  header->setObjectName(QStringLiteral("reports-header"));

  auto *column = new QWidget;
  auto *list = new QVBoxLayout(column);
  const int pad = int(pagePadding(this));
  list->setContentsMargins(pad, Spacing::md, pad, Spacing::md);
  list->setSpacing(8);
  auto *caption = new KitLabel(state.bilingual(ReportsText::cachesOnItsOwn), TextRole::caption);
  caption->setObjectName(QStringLiteral("reports-caption"));
  setInk(caption, ColorRole::secondaryText);
  list->addWidget(caption);
  // Each click lambda keeps state by reference and the report pointer, so both the AppState and
  // the catalogue entry must outlive the tile.
  for (const ReportDefinition *report : visibleReports(state)) {
    QWidget *tile = reportTile(state, *report);
    // reportTile always builds a QPushButton, which is what makes this static_cast valid.
    connect(static_cast<QPushButton *>(tile), &QPushButton::clicked, this, [self, &state, report] {
      if (self) openReport(self, state, *report);
    });
    list->addWidget(tile);
  }
  // The stretch keeps the tiles packed at the top when the list is shorter than the page.
  list->addStretch(1);
  reportPageFrame(this, header, column);
}

} // namespace kordal

#include "moc_reports_index_screen.cpp"
