#pragma once
// The day's cash per outlet on screen: one block per outlet (drawer, figures, who owes whom and
// the "Set" entry of a missing opening amount), the settlement report's lead card, the
// dashboard's cash card, and the two opening-cash writes (an outlet's, from its block, and the
// day-close page's) behind one guard.

#include "features/reports/model/reports_outlet_cash.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QVBoxLayout;

namespace kordal {

class AppState;

// The refusal of an opening-cash write: the demo's lock text when the demo may not PUT it, else
// the permission text of "reports.view" without it (or without a session), else none.
std::optional<QString> openingCashWriteBlock(const AppState &state);
// "settings.edit" and the demo's consent to DELETE a payout.
bool canDeletePayouts(const AppState &state);

// The "Set" flow of an outlet block: the opening dialog over the context's window, the check of
// the amount and the PUT; true when the server took it. Messages go to the host taken first.
QCoro::Task<bool> setOutletOpening(QWidget *context, OutletCash cash, OutletCashEntry entry,
                                   AppState &state);
// The day-close page's opening cash: the dialog prefilled from data["cash"], then the PUT with
// the day and the note (null when empty); true when the server took it.
QCoro::Task<bool> setDayCloseOpening(QWidget *context, AppState &state, QDate day, Json data);

// One block per outlet: one column for a single outlet, else as many as 320-wide tiles fit
// (1 to 3), the last row filled with empty cells; the expenses note when not single-outlet.
// onChanged runs after an opening amount was saved.
class OutletCashBlocks : public QWidget {
  Q_OBJECT
public:
  // widthHint: the width the blocks are about to get (the one they had before a rebuild), so
  // they are arranged once; 0 arranges for a wide window.
  OutletCashBlocks(AppState &state, OutletCash cash, std::function<void()> onChanged,
                   QWidget *parent = nullptr, int widthHint = 0);

  int columns() const { return _columns; }
  // How many times the blocks were placed in the grid (1 when the hint was right).
  int arrangements() const { return _arrangements; }
  // The column count the blocks take at a width.
  int columnsFor(int width) const;
  QGridLayout *grid() const { return _grid; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void _arrange(int columns);

  AppState &_state;
  OutletCash _cash;
  std::function<void()> _onChanged;
  QList<QWidget *> _blocks;
  QWidget *_gridHost = nullptr;
  QGridLayout *_grid = nullptr;
  int _arrangements = 0;
  int _columns = 0;
};

// The settlement report's lead: title, subtitle and the blocks; onChanged is the page's reload.
QWidget *outletCashSummaryCard(AppState &state, const OutletCash &cash,
                               std::function<void()> onChanged);
// The dashboard's cash card (a DashboardPanel's parts are given by the caller): title and
// subtitle by the snapshot's settlement, the "Settlement" button, and the blocks or, while
// loading or without a snapshot, a two-row placeholder.
struct OutletCashCardParts {
  QString title;
  QString subtitle;
  QWidget *body = nullptr;
  QWidget *trailing = nullptr; // the "Settlement" button, or null
};
// bodyWidth: the width of the blocks the card replaces (see OutletCashBlocks), or 0.
OutletCashCardParts outletCashCardParts(AppState &state, const std::optional<OutletCash> &cash,
                                        bool loading, int bodyWidth = 0);

} // namespace kordal
