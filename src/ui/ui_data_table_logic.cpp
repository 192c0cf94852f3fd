/*
 * Holds the table's rows and columns and derives, on demand, the searched records, their sorted
 * order and the current page. Each derived result sits in a mutable cache slot that is filled on
 * first read: per-column lowered search texts, per-column sort keys, the searched list and the
 * sorted list. invalidate() clears every slot and bumps the generation, so search texts built on
 * worker threads for older rows or columns are refused. Search texts can also be built piecemeal
 * through prepareSearch/lowerSome, letting the GUI spread the work over idle turns. Static helpers
 * cover paging arithmetic, column widths, tick-box selection sets and bilingual labels.
 */
#include "ui/ui_data_table_logic.h"

#include "app_state/app_state.h"
#include "core/iso_date.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// The cells whose texts tell how much room a column's search texts need.
constexpr std::size_t kSearchSample = 256;

// The value's string form; values that are nothing never get here.
QString valueString(const Json &value) { return jsonText(value); }

// Appends the record's lowered cell to texts, which will hold `rows` records.
void dataTableLowerCell(DataTableLogic::SearchTexts &texts, const AdminColumn &column,
                        const Json &record, std::size_t rows) {
  const Json v = column.value(record);
  // A null value adds no characters, but its end offset is still pushed, so cell i always spans
  // ends[i-1]..ends[i]. After 256 cells the whole column is reserved up front: 2,000 characters
  // over 1,024 rows reserves 2000 × 5 × 5/4 = 12,500.
  if (!v.is_null()) texts.chars.append(valueString(v).toLower());
  texts.ends.push_back(static_cast<quint32>(texts.chars.size()));
  // Room for the whole column by its first cells, so the texts are not moved as they grow.
  if (texts.ends.size() == kSearchSample && rows > kSearchSample)
    texts.chars.reserve(qsizetype(texts.chars.size() * (rows / kSearchSample + 1) * 5 / 4));
}

} // namespace

// Returns "-" both when the column has no value function and when the value is null.
QString AdminColumn::text(const Json &record) const {
  if (!value) return QStringLiteral("-");
  const Json v = value(record);
  if (v.is_null()) return QStringLiteral("-");
  return valueString(v);
}

// A filter counts as active only when it has a value other than "all".
bool DataTableFilter::active() const { return !value.isEmpty() && value != u"all"; }

// Bumping the generation makes adoptSearchTexts refuse texts started before this point. The
// per-column slots are resized to the new column count, and any half-built column is dropped.
void DataTableLogic::invalidate() {
  ++_generation;
  _lower.assign(static_cast<size_t>(_columns.size()), std::nullopt);
  _lowering = -1;
  _lowered = {};
  _keys.assign(static_cast<size_t>(_columns.size()), std::nullopt);
  _searched.reset();
  _sorted.reset();
}

void DataTableLogic::setColumns(QList<AdminColumn> columns) {
  _columns = std::move(columns);
  invalidate();
}

// A non-array is replaced by an empty array, so every later read may index _rows as an array.
void DataTableLogic::setRows(Json rows) {
  setRows(std::make_shared<const Json>(rows.is_array() ? std::move(rows) : Json::array()));
}

// Covers both a null pointer and a non-array.
void DataTableLogic::setRows(std::shared_ptr<const Json> rows) {
  if (!rows || !rows->is_array()) rows = std::make_shared<const Json>(Json::array());
  _rows = std::move(rows);
  invalidate();
}

// Keeps the page size at 1 or more, so pageOf never divides by zero.
void DataTableLogic::setPageSize(int pageSize) { _pageSize = std::max(1, pageSize); }

// Only a changed query drops the searched and sorted caches; the page goes back to 1 either way.
void DataTableLogic::setQuery(const QString &text) {
  if (text != _query) {
    _query = text;
    _searched.reset();
    _sorted.reset();
  }
  _page = 1;
}

// Tapping cycles the sort: a new key sorts ascending, the same key then sorts descending, and a
// third tap clears the sort.
void DataTableLogic::tapHeader(const QString &key) {
  if (_sort && _sort->key == key)
    _sort =
        _sort->ascending ? std::optional<DataTableSort>(DataTableSort{key, false}) : std::nullopt;
  else
    _sort = DataTableSort{key, true};
  _sorted.reset();
  _page = 1;
}

// Stored as given; pageOf clamps it into 1..pages when the page is read.
void DataTableLogic::setPage(int page) { _page = page; }

// True for digits with an optional leading '#': "#12" and "12" pass, while "#", "" and "12a" do
// not.
bool DataTableLogic::isNumberQuery(const QString &q) {
  qsizetype i = q.startsWith(u'#') ? 1 : 0;
  if (i >= q.size()) return false;
  for (; i < q.size(); ++i)
    if (q[i] < u'0' || q[i] > u'9') return false;
  return true;
}

// Finishes the column in one pass by using the row count as the budget, carrying on from a partial
// build of that column if one exists.
const DataTableLogic::SearchTexts &DataTableLogic::lowerTexts(int column) const {
  auto &slot = _lower[static_cast<size_t>(column)];
  if (!slot) lowerSome(column, _rows->size());
  return *slot;
}

// Only one column is built at a time, in _lowered. Switching to another column throws away that
// partial work. When the last row is done, the texts move into the column's slot. Returns how many
// cells this call added.
std::size_t DataTableLogic::lowerSome(int column, std::size_t budget) const {
  if (_lowering != column) {
    _lowering = column;
    _lowered = {};
    _lowered.ends.reserve(_rows->size());
  }
  const AdminColumn &c = _columns[column];
  std::size_t done = 0;
  for (; done < budget && _lowered.ends.size() < _rows->size(); ++done)
    dataTableLowerCell(_lowered, c, (*_rows)[_lowered.ends.size()], _rows->size());
  if (_lowered.ends.size() == _rows->size()) {
    _lower[static_cast<size_t>(column)] = std::move(_lowered);
    _lowered = {};
    _lowering = -1;
  }
  return done;
}

// Touches no members, so a worker can run it on shared rows. The stop flag is checked every 256
// records, and a stopped or impossible build returns nothing.
std::optional<DataTableLogic::SearchTexts>
DataTableLogic::searchTextsOf(const AdminColumn &column, const Json &rows,
                              const std::atomic_bool *stop) {
  SearchTexts texts;
  if (!column.value || !rows.is_array()) return std::nullopt;
  texts.ends.reserve(rows.size());
  for (const Json &record : rows) {
    if (stop && texts.ends.size() % 256 == 0 && stop->load(std::memory_order_relaxed))
      return std::nullopt;
    dataTableLowerCell(texts, column, record, rows.size());
  }
  return texts;
}

// True only for an in-range column that has a value function and no texts yet.
bool DataTableLogic::needsSearchTexts(int column) const {
  return column >= 0 && column < _columns.size() && _columns[column].value &&
         !_lower[static_cast<size_t>(column)];
}

// Accepted only from the current generation, for a column still lacking texts, and with one end
// per row. A partial build of that column is dropped because it is now redundant.
void DataTableLogic::adoptSearchTexts(quint64 generation, int column, SearchTexts texts) {
  if (generation != _generation || !needsSearchTexts(column) || texts.ends.size() != _rows->size())
    return;
  if (_lowering == column) {
    _lowering = -1;
    _lowered = {};
  }
  _lower[static_cast<size_t>(column)] = std::move(texts);
}

// Spends a budget of cells across the columns in order and returns true while any column still
// lacks texts. With 500 cells and 300 rows per column, column 0 finishes, column 1 gets 200 cells,
// and the call returns true.
bool DataTableLogic::prepareSearch(int cells) {
  std::size_t budget = static_cast<std::size_t>(std::max(cells, 1));
  bool more = false;
  for (int c = 0; c < _columns.size(); ++c) {
    if (!_columns[c].value || _lower[static_cast<size_t>(c)]) continue;
    if (budget > 0) budget -= lowerSome(c, budget);
    if (!_lower[static_cast<size_t>(c)]) more = true;
  }
  return more;
}

// Only columns with a match function take part. A record is listed once, at its first matching
// column, in record order.
std::vector<int> DataTableLogic::numberMatches(const QString &q) const {
  std::vector<int> out;
  QList<const AdminColumn *> matching;
  for (const auto &c : _columns)
    if (c.match) matching.append(&c);
  if (matching.isEmpty()) return out;
  const int n = static_cast<int>(_rows->size());
  for (int i = 0; i < n; ++i) {
    const Json &record = (*_rows)[static_cast<size_t>(i)];
    for (const auto *c : matching)
      if (c->match(record, q)) {
        out.push_back(i);
        break;
      }
  }
  return out;
}

// Answers whether searched() can run without building texts. When texts are missing, a number
// query that matches something is computed and cached at once; otherwise the caller must wait.
bool DataTableLogic::searchReady() const {
  if (_searched) return true;
  const QString q = _query.trimmed().toLower();
  if (q.isEmpty()) return true;
  bool built = true;
  for (int c = 0; c < _columns.size(); ++c)
    if (_columns[c].value && !_lower[static_cast<size_t>(c)]) built = false;
  if (built) return true;
  if (!isNumberQuery(q)) return false;
  // Decided over the whole set: only when no record matched does the text search apply.
  std::vector<int> out = numberMatches(q);
  if (out.empty()) return false;
  _searched = std::move(out);
  return true;
}

// A blank query keeps every record in its given order. A number query with matches skips the text
// search entirely.
const std::vector<int> &DataTableLogic::searched() const {
  if (_searched) return *_searched;
  const QString q = _query.trimmed().toLower();
  const int n = static_cast<int>(_rows->size());
  std::vector<int> out;
  if (q.isEmpty()) {
    out.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = i;
    _searched = std::move(out);
    return *_searched;
  }
  if (isNumberQuery(q)) {
    // Decided over the whole set: only when no record matched does the text search apply.
    out = numberMatches(q);
    if (!out.empty()) {
      _searched = std::move(out);
      return *_searched;
    }
  }
  // Each column's texts are searched end to end, by the query's first character and then the
  // rest; a find counts when it lies inside one cell.
  std::vector<char> hit(static_cast<size_t>(n), 0);
  // The query has already been trimmed and lowered, so it matches the lowered cell texts.
  const QChar first = q.front();
  const QStringView rest = QStringView(q).mid(1);
  for (int c = 0; c < _columns.size(); ++c) {
    if (!_columns[c].value) continue;
    const SearchTexts &t = lowerTexts(c);
    const QStringView all(t.chars);
    auto cell = t.ends.begin();
    // Finds the first character, then compares the rest. upper_bound then finds the cell holding
    // the find. With cells "ab","cd" (chars "abcd", ends [2,4]) and query "bc", the find at 1
    // would end at 3, past end 2, so it is skipped.
    for (qsizetype from = 0, at; (at = all.indexOf(first, from)) >= 0;) {
      // Fewer characters remain than the query has, so no later find is possible.
      if (all.size() - at < q.size()) break;
      if (all.mid(at + 1, rest.size()) != rest) {
        from = at + 1;
        continue;
      }
      // Finds only move forward, so the search for the cell resumes from the previous cell.
      cell = std::upper_bound(cell, t.ends.end(), static_cast<quint32>(at));
      if (cell == t.ends.end()) break;
      if (at + q.size() <= qsizetype(*cell)) {
        hit[static_cast<size_t>(cell - t.ends.begin())] = 1;
        // Once a cell is hit, the rest of it is skipped.
        from = *cell;
      } else {
        from = at + 1;
      }
    }
  }
  // Hits come out in ascending record order, whichever columns matched.
  for (int i = 0; i < n; ++i)
    if (hit[static_cast<size_t>(i)]) out.push_back(i);
  _searched = std::move(out);
  return *_searched;
}

// JSON numbers are taken directly. Other values are parsed in the C locale with group separators
// rejected, so "3.5" is a number and "1,200" is not. Null and blank give nothing.
std::optional<double> DataTableLogic::sortNumber(const Json &value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_null()) return std::nullopt;
  const QString s = valueString(value).trimmed();
  if (s.isEmpty()) return std::nullopt;
  // A thousands separator makes it no number.
  static const QLocale c = [] {
    QLocale l = QLocale::c();
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    return l;
  }();
  bool ok = false;
  const double d = c.toDouble(s, &ok);
  if (!ok) return std::nullopt;
  return d;
}

// Nulls come first. When both values read as numbers they compare numerically ("9" before "10");
// otherwise their strings compare.
int DataTableLogic::compareValues(const Json &a, const Json &b) {
  if (a.is_null() && b.is_null()) return 0;
  if (a.is_null()) return -1;
  if (b.is_null()) return 1;
  const auto x = sortNumber(a);
  const auto y = sortNumber(b);
  if (x && y) return *x < *y ? -1 : (*y < *x ? 1 : 0);
  return valueString(a).compare(valueString(b));
}

// Turns an ISO time stamp into milliseconds since the epoch, so sortNumber treats it as a number.
// A non-string or unparsable stamp becomes null.
Json isoSortValue(const Json &stamp) {
  if (!stamp.is_string()) return Json();
  const auto time = parseIsoDateTime(QString::fromStdString(stamp.get<std::string>()));
  if (!time) return Json();
  return Json(static_cast<double>(time->toMSecsSinceEpoch()));
}

// Built once per column until invalidate. The column's sortValue is used if present, else its
// value. A null value leaves the record's key default-constructed.
const std::vector<DataTableLogic::SortKey> &DataTableLogic::sortKeys(int column) const {
  auto &slot = _keys[static_cast<size_t>(column)];
  if (!slot) {
    const AdminColumn &c = _columns[column];
    std::vector<SortKey> keys(_rows->size());
    const auto &by = c.sortValue ? c.sortValue : c.value;
    if (by) {
      for (size_t i = 0; i < _rows->size(); ++i) {
        const Json v = by((*_rows)[i]);
        SortKey &k = keys[i];
        if (v.is_null()) continue;
        k.text = valueString(v);
        if (const auto d = sortNumber(v)) {
          k.kind = SortKey::Kind::number;
          k.number = *d;
        } else {
          k.kind = SortKey::Kind::text;
        }
      }
    }
    slot = std::move(keys);
  }
  return *slot;
}

// Starts from the searched order. A sort key naming no column leaves that order unchanged.
const std::vector<int> &DataTableLogic::sorted() const {
  if (_sorted) return *_sorted;
  std::vector<int> out = searched();
  int column = -1;
  if (_sort)
    for (int c = 0; c < _columns.size(); ++c)
      if (_columns[c].key == _sort->key) {
        column = c;
        break;
      }
  if (column >= 0) {
    const auto &keys = sortKeys(column);
    // Mixed numbers and texts need not be transitive: a merge sort stays in bounds anyway,
    // and equal records keep their given order.
    std::stable_sort(out.begin(), out.end(), [&keys](int i, int j) {
      const SortKey &a = keys[static_cast<size_t>(i)];
      const SortKey &b = keys[static_cast<size_t>(j)];
      if (a.kind == SortKey::Kind::nothing || b.kind == SortKey::Kind::nothing)
        return a.kind == SortKey::Kind::nothing && b.kind != SortKey::Kind::nothing;
      if (a.kind == SortKey::Kind::number && b.kind == SortKey::Kind::number)
        return a.number < b.number;
      return a.text.compare(b.text) < 0;
    });
    // Reversing the whole list also puts empty values last and flips the order of equal records.
    if (!_sort->ascending) std::reverse(out.begin(), out.end());
  }
  _sorted = std::move(out);
  return *_sorted;
}

// For 45 records at 20 a page: 3 pages, and a request for page 5 clamps to page 3, covering 41–45.
// With 0 records: 1 page, first 1, last 0.
DataTablePage DataTableLogic::pageOf(int n, int requestedPage, int pageSize) {
  DataTablePage page;
  page.n = n;
  page.pages = std::max(1, (n + pageSize - 1) / pageSize);
  page.page = std::max(1, std::min(requestedPage, page.pages));
  page.first = (page.page - 1) * pageSize + 1;
  page.last = std::min(n, (page.page - 1) * pageSize + pageSize);
  return page;
}

DataTablePage DataTableLogic::currentPage() const {
  const auto &all = sorted();
  DataTablePage page = pageOf(static_cast<int>(all.size()), _page, _pageSize);
  // last < first only for an empty list, which leaves records empty.
  if (page.last >= page.first)
    page.records.assign(all.begin() + (page.first - 1), all.begin() + page.last);
  return page;
}

int DataTableLogic::activeFilterCount(const QList<DataTableFilter> &filters) {
  return static_cast<int>(
      std::count_if(filters.begin(), filters.end(), [](const auto &f) { return f.active(); }));
}

// 40 per action, at least one, plus 12: three actions give 132.
int DataTableLogic::actionsColumnWidth(int mostActions) {
  return 40 * std::max(1, mostActions) + 12;
}

// For (flex 1, least 100) and (flex 1, least 0) in 150: shares are 75 each. The first column is
// pinned at 100, leaving 50 for the second. Pinned least widths may add up to more than available.
QList<int> DataTableLogic::columnWidths(const QList<std::pair<int, int>> &flexAndMinimum,
                                        int available) {
  const qsizetype n = flexAndMinimum.size();
  QList<int> widths(n, 0);
  QList<bool> pinned(n, false);
  int rest = std::max(0, available);
  int restFlex = 0;
  for (const auto &[flex, minimum] : flexAndMinimum) restFlex += std::max(1, flex);
  // A column whose share is below its least width takes that width; then the shares change.
  for (bool changed = true; changed && restFlex > 0;) {
    changed = false;
    for (qsizetype c = 0; c < n; ++c) {
      if (pinned[c]) continue;
      const int flex = std::max(1, flexAndMinimum[c].first);
      const int share = int(qint64(rest) * flex / restFlex);
      if (share < flexAndMinimum[c].second) {
        pinned[c] = true;
        widths[c] = flexAndMinimum[c].second;
        rest = std::max(0, rest - widths[c]);
        restFlex -= flex;
        changed = true;
      }
    }
  }
  qsizetype last = -1;
  for (qsizetype c = 0; c < n; ++c)
    if (!pinned[c]) last = c;
  int used = 0;
  for (qsizetype c = 0; c < n; ++c) {
    if (pinned[c]) continue;
    const int flex = std::max(1, flexAndMinimum[c].first);
    // The last unpinned column takes what remains, so rounding loses no pixels.
    widths[c] = c == last ? rest - used : int(qint64(rest) * flex / std::max(1, restFlex));
    used += widths[c];
  }
  return widths;
}

// Removes the id if present, otherwise adds it.
QSet<RowId> DataTableLogic::toggled(const QSet<RowId> &selected, const RowId &id) {
  QSet<RowId> next = selected;
  if (!next.remove(id)) next.insert(id);
  return next;
}

// An empty page never shows the header box as ticked.
bool DataTableLogic::headerTicked(const QSet<RowId> &selected, const QList<RowId> &pageIds) {
  if (pageIds.isEmpty()) return false;
  return std::all_of(pageIds.begin(), pageIds.end(),
                     [&selected](const RowId &id) { return selected.contains(id); });
}

// Only the page's ids change; selections on other pages stay.
QSet<RowId> DataTableLogic::withPage(const QSet<RowId> &selected, const QList<RowId> &pageIds,
                                     bool ticked) {
  QSet<RowId> next = selected;
  for (const auto &id : pageIds) {
    if (ticked)
      next.insert(id);
    else
      next.remove(id);
  }
  return next;
}

QSet<RowId> DataTableLogic::allOf(const QList<RowId> &searchedIds) {
  return QSet<RowId>(searchedIds.begin(), searchedIds.end());
}

// Gives "41–45 of 45" in English; the Bengali text puts the total first.
QString DataTableLogic::rangeText(const AppState &appState, const DataTablePage &page) {
  const QString first = QString::number(page.first);
  const QString last = QString::number(page.last);
  const QString n = QString::number(page.n);
  return appState.bilingual(first + u'\u2013' + last + QStringLiteral(" of ") + n,
                            n + QStringLiteral("টির মধ্যে ") + first + u'\u2013' + last);
}

QString DataTableLogic::selectedText(const AppState &appState, int count) {
  const QString c = QString::number(count);
  return appState.bilingual(c + QStringLiteral(" selected"), c + QStringLiteral("টি নির্বাচিত"));
}

QString DataTableLogic::selectAllText(const AppState &appState, int count) {
  const QString c = QString::number(count);
  return appState.bilingual(QStringLiteral("Select all ") + c,
                            QStringLiteral("সব ") + c + QStringLiteral("টি নির্বাচন করুন"));
}

} // namespace kordal
