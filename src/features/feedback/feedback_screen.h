#pragma once
// The feedback page: the customers' ratings and comments left at the end of their orders, with
// the server's average and count, a searchable table (cards on narrow windows) and a CSV export.
// It only reads.

#include "app_state/state_slice.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <tuple>

class QVBoxLayout;

namespace kordal {

class AdminDataTable;
class AppState;
class ListPage;

// Rating, Comment, Customer, Order and Date.
QList<AdminColumn> feedbackColumns(AppState &state);
// All the reviews under the title, with the average and count in the subtitle.
QString feedbackCsv(AppState &state, const Json &rows, qint64 count, double avgRating);

class FeedbackScreen : public QWidget {
  Q_OBJECT
public:
  explicit FeedbackScreen(AppState &state, QWidget *parent = nullptr);
  ~FeedbackScreen() override;

  const Json &rows() const { return _rows; }
  qint64 count() const { return _count; }
  double avgRating() const { return _avgRating; }
  bool loading() const { return _loading; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }

  QWidget *_card(const Json &row);

  QCoro::Task<> _load();
  QCoro::Task<> _export();

protected:
  void showEvent(QShowEvent *event) override;

private:
  using Watched = std::tuple<QString, bool>;

  bool _firstLoading() const { return _loading && _rows.empty(); }
  void _update();
  QWidget *_buildHeader();
  QWidget *_buildFigures();
  void _setTableFields();

  AppState &_state;
  Json _rows = Json::array();
  qint64 _count = 0;
  double _avgRating = 0;
  bool _loading = true;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  QVBoxLayout *_figuresSlot = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _figuresShown;
  Json _tableShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
