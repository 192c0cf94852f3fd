// Samples of the admin data table: the table layout with a selection and the card layout.

#include "gallery_samples.h"

#include "ui/ui_data_table.h"

namespace kordal {

namespace {

// Twenty rows. Names repeat every eight, so ids 1 and 9 share a name. Phone suffixes run 10 to 29.
// Orders are (i * 7) % 23, so i = 4 gives 5. Spent is null when i % 5 == 0 (ids 1, 6, 11 and 16);
// otherwise it is (i * 431) % 9000 + 0.5, so i = 1 gives 431.5.
Json sampleRows() {
  Json rows = Json::array();
  const char *names[] = {"Rahim Uddin",  "Karim Ahmed", "Nusrat Jahan",  "Farhana Akter",
                         "Tanvir Hasan", "Sadia Islam", "Imran Hossain", "Mitu Rahman"};
  for (int i = 0; i < 20; ++i)
    rows.push_back({{"id", i + 1},
                    {"name", names[i % 8]},
                    {"phone", "+88017110000" + std::to_string(10 + i)},
                    {"orders", (i * 7) % 23},
                    {"spent", i % 5 == 0 ? Json() : Json((i * 431) % 9000 + 0.5)}});
  return rows;
}

QList<AdminColumn> sampleColumns(AppState &state) {
  // The key is copied into a std::string captured by value, so each value lambda holds its own key
  // text. Every column is sortable.
  auto column = [](QString label, const char *key, bool numeric, int flex) {
    const std::string k = key;
    return AdminColumn{.key = QString::fromLatin1(key),
                       .label = std::move(label),
                       .value = [k](const Json &r) { return jsonAt(r, k); },
                       .sortable = true,
                       .numeric = numeric,
                       .flex = flex};
  };
  return {
      column(state.bilingual(QStringLiteral("Name"), QStringLiteral("নাম")), "name", false, 3),
      column(state.bilingual(QStringLiteral("Phone"), QStringLiteral("ফোন")), "phone", false, 2),
      column(state.bilingual(QStringLiteral("Orders"), QStringLiteral("অর্ডার")), "orders", true, 1),
      column(state.bilingual(QStringLiteral("Spent"), QStringLiteral("খরচ")), "spent", true, 1)};
}

AdminDataTableFields sampleFields(AppState &state) {
  AdminDataTableFields fields;
  fields.columns = sampleColumns(state);
  fields.rows = sampleRows();
  // rowId is the text form of the id field. That text is what the selection set is made of.
  fields.rowId = [](const Json &r) { return jsonText(jsonAt(r, "id")); };
  fields.searchHint = state.bilingual(QStringLiteral("Search by name, phone or email…"),
                                      QStringLiteral("নাম, ফোন বা ইমেইল দিয়ে খুঁজুন…"));
  // One status filter with a no-op onChanged handler. Its value "all" is the second field of the
  // first option.
  fields.filters = {
      {.key = QStringLiteral("status"),
       .label = state.bilingual(QStringLiteral("All statuses"), QStringLiteral("সব স্ট্যাটাস")),
       .value = QStringLiteral("all"),
       .onChanged = [](const QString &) {},
       .options = {{state.bilingual(QStringLiteral("All statuses"), QStringLiteral("সব স্ট্যাটাস")),
                    QStringLiteral("all")},
                   {state.bilingual(QStringLiteral("Active"), QStringLiteral("সক্রিয়")),
                    QStringLiteral("active")}}}};
  fields.emptyTitle =
      state.bilingual(QStringLiteral("No customers yet"), QStringLiteral("এখনও কোনো কাস্টমার নেই"));
  fields.emptyMessage =
      state.bilingual(QStringLiteral("Add your first customer to start building a directory."),
                      QStringLiteral("তালিকা তৈরি শুরু করতে আপনার প্রথম কাস্টমার যোগ করুন।"));
  return fields;
}

// Rows "1" and "3" start selected, and the actions callback returns no widgets. The header tap is
// on the "spent" key, the column whose values include nulls.
QWidget *tableWithSelection(AppState &state) {
  AdminDataTableFields fields = sampleFields(state);
  fields.selection =
      DataTableSelection{.selected = {QStringLiteral("1"), QStringLiteral("3")},
                         .onChanged = [](const QSet<RowId> &) {},
                         .actions = [](const QList<Json> &) { return QList<QWidget *>{}; }};
  auto *table = new AdminDataTable(state, fields);
  table->tapHeader(QStringLiteral("spent"));
  return table;
}

// The same fields with no selection, shown in a 480 px window.
QWidget *cards(AppState &state) { return new AdminDataTable(state, sampleFields(state)); }

// Only the rows are replaced, with an empty array, so the sample shows the table with its empty
// title and message set.
QWidget *empty(AppState &state) {
  AdminDataTableFields fields = sampleFields(state);
  fields.rows = Json::array();
  return new AdminDataTable(state, fields);
}

// The && chain is short-circuited, so a call that returns false stops the registrations after it.
const bool registered =
    registerGallerySample({.name = QStringLiteral("data-table"), .build = tableWithSelection}) &&
    registerGallerySample(
        {.name = QStringLiteral("data-table-cards"), .build = cards, .windowWidth = 480}) &&
    registerGallerySample({.name = QStringLiteral("data-table-empty"), .build = empty});

} // namespace

} // namespace kordal
