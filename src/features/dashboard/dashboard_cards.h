#pragma once
// The cards of the dashboard page, built from one snapshot. Each builder gives a new widget;
// the page places them.

#include "features/dashboard/model/dashboard_data.h"

#include <QFrame>
#include <QString>

class QLabel;

namespace kordal {

class AppState;

struct DashboardInputs {
  AppState &state;
  const Json &snapshot;
  bool loading = false;
  // The metric cards and order rows enter with StaggerIn (the page's first shown content).
  bool animate = true;
};

// The frame of every card: a rounded bordered card with a title line (title, subtitle under
// it, the trailing element at the right) and 16 below it the body.
class DashboardPanel : public QFrame {
  Q_OBJECT
public:
  DashboardPanel(const QString &title, const QString &subtitle, QWidget *body,
                 QWidget *trailing = nullptr, QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;
};

// The message centred and muted with 24 around ("dashboard-empty").
QWidget *dashboardEmpty(const QString &message);

QWidget *dashboardHeader(AppState &state, bool newOrderShown);
QWidget *dashboardMetricGrid(const DashboardInputs &in, const QList<DaySales> &days, int columns);
QWidget *todayByUserCard(const DashboardInputs &in, const QList<UserDayRow> &rows, bool wide);
QWidget *byUserTable(AppState &state, const QList<UserDayRow> &rows, bool wide);
QWidget *salesTrendCard(const DashboardInputs &in, const QList<DaySales> &days);
QWidget *orderStatusCard(const DashboardInputs &in);
QWidget *orderTypeCard(const DashboardInputs &in);
QWidget *topItemsCard(const DashboardInputs &in, SlotAssigner &slots);
QWidget *quickActionsCard(AppState &state);
QWidget *recentOrdersCard(const DashboardInputs &in);

} // namespace kordal
