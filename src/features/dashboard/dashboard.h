#pragma once
// Page 0 of the shell: the day at a glance from the app state's dashboard snapshot (metric
// cards, bills per user, the 14-day trend, orders by status and type, top items, quick actions
// and the latest orders). The page never calls the API; F5 starts AppState::refreshAll.
//
// It follows locale, snapshot (by pointer), refreshing and session; any other change of the
// state leaves it alone. The top items' colour slots live as long as the page.

#include "app_state/state_slice.h"
#include "features/dashboard/model/dashboard_data.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

class QScrollArea;

namespace kordal {

class AppState;
class Spinner;

class DashboardScreen : public QWidget {
  Q_OBJECT
public:
  explicit DashboardScreen(AppState &state, QWidget *parent = nullptr);
  ~DashboardScreen() override;

  // How many times the cards were built (once per change of the four values or of the layout).
  int builds() const { return _builds; }
  // Loading: the snapshot is empty while a refresh runs.
  bool loading() const;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  using Watched = std::tuple<QString, JsonPtr, bool, std::optional<AuthSession>>;
  struct Layout {
    int metricColumns = 0;
    int cardColumns = 0;
    bool trendBeside = false;
    bool byUserWide = false;
    bool newOrderShown = false;
    bool operator==(const Layout &) const = default;
  };
  Layout _layoutFor(int width) const;
  void _build();
  void _refresh();

  AppState &_state;
  std::unique_ptr<StateSlice<Watched>> _slice;
  QScrollArea *_scroll = nullptr;
  Spinner *_spinner = nullptr;
  SlotAssigner _slots;
  Layout _layout;
  int _builds = 0;
  bool _entered = false; // the cards' entrance has run
};

} // namespace kordal
