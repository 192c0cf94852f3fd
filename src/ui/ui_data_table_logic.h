#pragma once
// What the admin data table computes without a window: the columns, filters and selection
// handed in by a screen, and the table's own state (query, page, sort) with the searched,
// sorted and paged records that follow from it. Records are JSON maps; the results are
// indices into the records handed in, so nothing is copied.

#include "core/json.h"

#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace kordal {

class AppState;

// Identity of a record for the selection.
using RowId = QString;

struct AdminColumn {
  QString key = {};
  QString label = {};
  // What the cell shows; when absent the value's text.
  std::function<QWidget *(const Json &record)> cell = {};
  // The value for search, sort, the default cell text and export; null means nothing. Where
  // the table's fields say valuesOffGuiThread, it is also called on worker threads.
  std::function<Json(const Json &record)> value = {};
  // What the column sorts by when it is not the value (a date shown as text sorts by its
  // time: isoSortValue); absent: the value.
  std::function<Json(const Json &record)> sortValue = {};
  // Accepts a record for a number query (trimmed, lower-cased, "#" kept).
  std::function<bool(const Json &record, const QString &query)> match = {};
  bool sortable = false;
  bool numeric = false;
  int flex = 1;
  // The least width of the column's cells (0: none): a column whose share of the flex is
  // narrower gets this width, and the others share what is left.
  int minWidth = 0;

  // The value's text, "-" without a getter or when it gives nothing.
  QString text(const Json &record) const;
};

// The number an ISO date or date-time text sorts by (its milliseconds since the epoch); null
// when it is not such a text.
Json isoSortValue(const Json &stamp);

struct DataTableFilterOption {
  QString label = {};
  QString value = {};
};

struct DataTableFilter {
  QString key = {};
  QString label = {};
  QString value = {};
  std::function<void(const QString &value)> onChanged = {};
  QList<DataTableFilterOption> options = {};

  // Neither empty nor "all".
  bool active() const;
};

struct DataTableSelection {
  QSet<RowId> selected = {};
  std::function<void(const QSet<RowId> &selected)> onChanged = {};
  // The bar's components for the selected records among the searched ones, in display order.
  std::function<QList<QWidget *>(const QList<Json> &selected)> actions = {};
};

struct DataTableSort {
  QString key = {};
  bool ascending = true;
  bool operator==(const DataTableSort &) const = default;
};

// The shown page: p of pages, records first … last (1-based) of n, and their indices.
struct DataTablePage {
  int n = 0;
  int pages = 1;
  int page = 1;
  int first = 0;
  int last = 0;
  std::vector<int> records = {};
};

class DataTableLogic {
public:
  static constexpr int kDefaultPageSize = 15;

  // ---- what the screen hands in (the table's own state survives these)
  void setColumns(QList<AdminColumn> columns);
  void setRows(Json rows);
  // The screen's own rows, held and read in place (no copy); null counts as no rows.
  void setRows(std::shared_ptr<const Json> rows);
  void setPageSize(int pageSize);
  const QList<AdminColumn> &columns() const { return _columns; }
  const Json &rows() const { return *_rows; }
  const Json &row(int index) const { return (*_rows)[static_cast<size_t>(index)]; }
  int pageSize() const { return _pageSize; }

  // ---- the table's state
  QString query() const { return _query; }
  int page() const { return _page; }
  const std::optional<DataTableSort> &sort() const { return _sort; }
  // The search text as typed; back to page 1.
  void setQuery(const QString &text);
  // A header tap: ascending, then descending, then unsorted; another column starts ascending.
  void tapHeader(const QString &key);
  // The pager (and a filter pick, with 1).
  void setPage(int page);

  // ---- derived
  // Searched records in the given order.
  const std::vector<int> &searched() const;
  // Searched records in display order.
  const std::vector<int> &sorted() const;
  DataTablePage currentPage() const;
  // Builds at most `cells` more of the search's lowered texts ahead of the first keystroke;
  // false once every searched column is built.
  bool prepareSearch(int cells);
  // Whether searched() has the query's records without building more search texts (an empty
  // query, texts built, or a number query some match column accepts).
  bool searchReady() const;

  // ---- search texts built elsewhere (a worker thread)
  // A column's lowered cell texts end to end, and where each record's text ends (a cell
  // without a value is empty): one buffer instead of a string per cell.
  struct SearchTexts {
    QString chars;
    std::vector<quint32> ends;
  };
  // The search texts of the column over rows (an array), as a search builds them; safe on any
  // thread when the column's value is. Nothing once stop is set (checked every few cells).
  static std::optional<SearchTexts> searchTextsOf(const AdminColumn &column, const Json &rows,
                                                  const std::atomic_bool *stop = nullptr);
  // Counts every setColumns and setRows: texts built for one generation fit only it.
  quint64 generation() const { return _generation; }
  // Whether the column's search texts are still to be built.
  bool needsSearchTexts(int column) const;
  // Takes the column's texts built by searchTextsOf for this generation's columns and rows;
  // ignored for another generation, a column that has its texts, or texts of another length.
  void adoptSearchTexts(quint64 generation, int column, SearchTexts texts);

  // ---- rules
  // "^#?\d+$" with ASCII digits.
  static bool isNumberQuery(const QString &q);
  // < 0, 0, > 0: nothing first, numbers as numbers, else text by code units.
  static int compareValues(const Json &a, const Json &b);
  // A number as it is; a text parsed as a decimal number (blanks around allowed).
  static std::optional<double> sortNumber(const Json &value);
  static DataTablePage pageOf(int n, int requestedPage, int pageSize);
  static int activeFilterCount(const QList<DataTableFilter> &filters);
  // 40 × the most actions of a record on the page (at least 1) + 12.
  static int actionsColumnWidth(int mostActions);
  // The widths of columns sharing the available width by their flex (at least 1 each), where a
  // column is never narrower than its least width; the last column shared takes what rounding
  // leaves. Columns whose least widths together exceed the room keep them (the table scrolls).
  static QList<int> columnWidths(const QList<std::pair<int, int>> &flexAndMinimum, int available);

  // ---- selection rules (each gives a new set)
  static QSet<RowId> toggled(const QSet<RowId> &selected, const RowId &id);
  // Ticked when the page has records and all of them are selected.
  static bool headerTicked(const QSet<RowId> &selected, const QList<RowId> &pageIds);
  static QSet<RowId> withPage(const QSet<RowId> &selected, const QList<RowId> &pageIds,
                              bool ticked);
  // "Select all ": every searched record, on every page.
  static QSet<RowId> allOf(const QList<RowId> &searchedIds);

  // ---- texts
  static QString rangeText(const AppState &appState, const DataTablePage &page);
  static QString selectedText(const AppState &appState, int count);
  static QString selectAllText(const AppState &appState, int count);

private:
  struct SortKey {
    enum class Kind : unsigned char { nothing, number, text };
    Kind kind = Kind::nothing;
    double number = 0;
    QString text;
  };
  void invalidate();
  const SearchTexts &lowerTexts(int column) const;
  // Lowers at most `budget` more cells of the column; the count lowered.
  std::size_t lowerSome(int column, std::size_t budget) const;
  // The records a number query's match columns accept, in order.
  std::vector<int> numberMatches(const QString &q) const;
  const std::vector<SortKey> &sortKeys(int column) const;

  QList<AdminColumn> _columns;
  std::shared_ptr<const Json> _rows = std::make_shared<const Json>(Json::array());
  int _pageSize = kDefaultPageSize;
  QString _query;
  int _page = 1;
  std::optional<DataTableSort> _sort;
  quint64 _generation = 0;

  // Per column, built on first use for the records handed in.
  mutable std::vector<std::optional<SearchTexts>> _lower;
  // The column being lowered a part at a time, and its cells so far.
  mutable int _lowering = -1;
  mutable SearchTexts _lowered;
  mutable std::vector<std::optional<std::vector<SortKey>>> _keys;
  mutable std::optional<std::vector<int>> _searched;
  mutable std::optional<std::vector<int>> _sorted;
};

} // namespace kordal
