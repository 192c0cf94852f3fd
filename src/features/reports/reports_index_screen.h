#pragma once
// The reports list: a caption, then one tile per report the user may open; a tile opens the
// report's page.

#include <QWidget>

namespace kordal {

class AppState;
struct ReportDefinition;

class ReportsIndexScreen : public QWidget {
  Q_OBJECT
public:
  explicit ReportsIndexScreen(AppState &state, QWidget *parent = nullptr);
};

// The report's page, pushed on the navigator that encloses context.
QWidget *reportRoute(AppState &state, const ReportDefinition &report);
void openReport(QWidget *context, AppState &state, const ReportDefinition &report);

} // namespace kordal
