#pragma once
// The feedback page: the customers' ratings and comments left at the end of their orders, with
// the server's average and count, a searchable table (cards on narrow windows) and a CSV export.
// It only reads.

#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kordal {

class AppState;

// Rating, Comment, Customer, Order and Date.
QList<AdminColumn> feedbackColumns(AppState &state);
// The texts and columns of the CSV in the language shown, taken where the state lives.
struct FeedbackCsvTexts {
  QString title;
  QString subtitle;
  QString summary;
  QList<AdminColumn> columns;
};
FeedbackCsvTexts feedbackCsvTexts(AppState &state, qint64 count, double avgRating);
// The CSV over the rows with those texts; safe on any thread.
QString feedbackCsv(const FeedbackCsvTexts &texts, const Json &rows);
// All the reviews under the title, with the average and count in the subtitle.
QString feedbackCsv(AppState &state, const Json &rows, qint64 count, double avgRating);

class FeedbackScreen : public ListScreen {
  Q_OBJECT
public:
  explicit FeedbackScreen(AppState &state, QWidget *parent = nullptr);
  ~FeedbackScreen() override;

  qint64 count() const { return _count; }
  double avgRating() const { return _avgRating; }

  std::optional<QString> writeBlock(const QString &method) const override;

  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _export() override;
  // Reviews are only read: no form.
  QCoro::Task<> _openForm(std::optional<Json> editing) override;

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  PageHeader::Fields _headerTexts() override;
  void _setTableFields() override;
  void _updateParts() override;

  bool _firstLoading() const { return loading() && rows().empty(); }
  QWidget *_buildFigures();

  qint64 _count = 0;
  double _avgRating = 0;
  QVBoxLayout *_figuresSlot = nullptr;
  Json _figuresShown;
};

} // namespace kordal
