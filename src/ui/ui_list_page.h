#pragma once
// The frame of a back-office list page and its CSV export step.
//
// ListPage is one scrolling column, at most MaxContentWidth wide, with side margins from
// pagePadding, holding from top to bottom: the header, the strips placed before the error
// panel, the load-error panel (DataError, retrying with the page's load), the strips placed
// after it, and the body. The floating add button (Fab) floats over the page; F5 runs the
// page's load. The page builds its parts and hands them in; each setter replaces what it set
// before (the old widget is deleted), so a page rebuilds only the part whose inputs changed.
//
//   _frame = new ListPage(state, [self] { if (self) self->startLoad(); }, this);
//   _frame->setHeader(new PageHeader(std::move(fields)));
//   _frame->showError(_error);                      // none hides the panel
//   _frame->setStrips({offlineStrip});              // after the error panel
//   _frame->setBody(_table);
//   _frame->setFab(label, QStringLiteral("branch-fab"), [self] { … });
//
// runListExport writes a page's CSV once at a time: the text is made when the step starts,
// saved with saveExport, then "Saved to <path>" is shown, or the failure's text alone.

#include "core/report_export.h"
#include "ui/ui_screen_action.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kordal {

class AppState;
struct AdminColumn;
class DataError;
class Fab;

class ListPage : public QWidget {
  Q_OBJECT
public:
  enum class StripPlace { beforeError, afterError };

  // load: the page's load; run by F5 and by the error panel's retry.
  ListPage(AppState &state, std::function<void()> load, QWidget *parent = nullptr);

  // Each takes the widget over; null removes the part.
  void setHeader(QWidget *header);
  void setStrips(const QList<QWidget *> &strips, StripPlace place = StripPlace::afterError);
  void setBody(QWidget *body);
  // The error panel with the message and the load as its retry; none hides it.
  void setError(const std::optional<QString> &message);
  // The same, but nothing is rebuilt while the message and the language stay as shown.
  void showError(const std::optional<QString> &message);
  // The floating add button with the label (tooltip and accessible name), the key as its object
  // name and the add icon; clearFab removes it.
  void setFab(const QString &label, const QString &key, std::function<void()> onPressed);
  void clearFab();

  QWidget *header() const { return _header; }
  QList<QWidget *> strips(StripPlace place = StripPlace::afterError) const;
  DataError *errorPanel() const { return _error; }
  QWidget *body() const { return _body; }
  Fab *fab() const { return _fab; }
  QScrollArea *scrollArea() const { return _scroll; }
  // The column's side margin in use.
  int sideMargin() const;

  // Runs the load as F5 does.
  void runLoad() const;

private:
  void _applyPadding();

  AppState &_state;
  std::function<void()> _load;
  QScrollArea *_scroll = nullptr;
  QVBoxLayout *_column = nullptr;
  QVBoxLayout *_headerSlot = nullptr;
  QVBoxLayout *_leadSlot = nullptr;
  QVBoxLayout *_errorSlot = nullptr;
  QVBoxLayout *_stripSlot = nullptr;
  QVBoxLayout *_bodySlot = nullptr;
  QPointer<QWidget> _header;
  QList<QPointer<QWidget>> _lead;
  QList<QPointer<QWidget>> _strips;
  QPointer<DataError> _error;
  Json _errorShown; // the message and language of the panel set last
  QPointer<QWidget> _body;
  QPointer<Fab> _fab;
};

// A report sheet of a table's columns over rows, each cell the column's text, for a page's CSV.
ReportSheet columnsSheet(const QString &title, const QList<AdminColumn> &columns, const Json &rows);

// "Saved to <path>" / "<path>-এ সংরক্ষণ হয়েছে".
QString savedToText(const AppState &state, const QString &path);

// The export of a list page through action (refused while it runs): text() makes the CSV when
// the step starts, saveExport writes it under fileName, and the screen's message area (taken
// before the first wait) shows savedToText or the failure's text alone. busyChanged follows the
// action (disable the Export button). Never throws.
// With ExportTextOn::worker, text() runs on a thread of its own, so it may read only what it
// captured (no widget, no AppState).
enum class ExportTextOn { guiThread, worker };
QCoro::Task<ScreenActionOutcome> runListExport(ScreenAction &action, QWidget *screen,
                                               AppState &state, QString fileName,
                                               std::function<QString()> text,
                                               std::function<void(bool busy)> busyChanged = {},
                                               ExportTextOn textOn = ExportTextOn::guiThread);

} // namespace kordal
