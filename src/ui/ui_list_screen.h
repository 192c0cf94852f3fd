#pragma once
// The shape of a back-office list screen, owned once: the ListPage frame with the table, the
// state slice of language, connection and session, the size class, the load in which only the
// newest answer counts, the header's Export and Add buttons, the lock strip, the floating add
// button, the row's Edit and Delete with the confirmation and the reload, the export step and
// the form sheet's outcome. A screen derives from ListScreen and gives only what differs: the
// read, the columns and texts of its table, its card, its keys and its form sheet.
//
//   class CouponsScreen : public ListScreen {
//     QCoro::Task<ListRead> _read() override;        // the GET, its cache key
//     PageHeader::Fields _headerTexts() override;    // title, subtitle, icon
//     void _setTableFields() override;               // columns, search, empty texts
//     QCoro::Task<> _export() override;              // the CSV of what is shown
//     QCoro::Task<> _openForm(std::optional<Json>) override;
//     …
//   };
//
// The subclass makes its table (_makeTable), builds its parts and calls _start(body) at the end
// of its constructor.

#include "app_state/state_slice.h"
#include "core/bilingual_text.h"
#include "core/json.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_screen_action.h"
#include "ui/ui_theme.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace kordal {

class AdminDataTable;
struct AdminDataTableFields;
class AppState;
struct AuthSession;
class KitLabel;

// A table cell holding one widget, at its start or (numbers) at its end.
QWidget *listCell(QWidget *content, bool end = false);
// A line of outside text in the role and ink, only as tall as its text (cells, cards).
KitLabel *listTextLine(const QString &text, TextRole role, ColorRole ink,
                       QWidget *parent = nullptr);

// A row's card on narrow windows: the surface with a rounded divider-coloured border.
class ListRowCard : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *event) override;
};

// A row's card, its column (padded, small gaps) and its top line (medium gaps), which the
// caller fills and adds to the column.
struct RowCardParts {
  ListRowCard *card;
  QVBoxLayout *column;
  QHBoxLayout *top;
};
RowCardParts rowCardParts();

// The card's foot: a divider, then the row's actions at the end; nothing without actions.
void addCardActions(QVBoxLayout *column, QWidget *card, const QList<QWidget *> &actions);

// What a list screen's read gave: the answer, or the failure's text (null on success).
struct ListRead {
  Json reply;
  QString failure;
  // Taken even with a failure, which is shown too (a page whose other reads still count).
  bool takeOnFailure = false;
};

class ListScreen : public QWidget {
  Q_OBJECT
public:
  struct Fields {
    // Singular and plural key stems: "coupon-edit-<id>", "coupon-delete-<id>", "coupon-add",
    // "coupon-fab", "coupon-export", "coupon-empty-add"; "coupons-header", "coupons-lock-notice".
    QString itemKey;
    QString listKey;
    // Names for the log of an uncaught failure ("Coupons load", "Coupon form").
    QString listName;
    QString itemName;
    // The add button's text (header, floating button, empty table).
    BilingualText addText{"", ""};
    // The header's Export button text; enabled only with rows when exportNeedsRows.
    BilingualText exportText{"", ""};
    bool exportNeedsRows = false;
    // The row's Edit button tooltip.
    BilingualText editText{"", ""};
    // The delete confirmation.
    BilingualText deleteTitle{"", ""};
    BilingualText deleteMessage{"", ""};
    // The record's path for its DELETE, its name for "Delete · <name>", its id for keys.
    std::function<QString(const Json &)> rowPath;
    std::function<QString(const Json &)> rowName;
    std::function<QString(const Json &)> rowId;
    // Keys: the add buttons are "<addStem>-<addWord>", "<addStem>-empty-<addWord>" and
    // "<addStem>-fab" (addStem blank: itemKey); a whole key set here wins over them. The lock
    // strip is "<listKey>-lock-notice" and Export "<itemKey>-export" unless set.
    QString addStem;
    QString addWord = QStringLiteral("add");
    QString addKey;
    QString emptyAddKey;
    QString fabKey;
    QString lockKey;
    QString exportKey;
    // While the create is refused: the header's Add carries the refusal as its tooltip, and
    // the floating button is hidden instead of disabled.
    bool addShowsBlock = false;
    // The form sheet's submit shows its own message: after a save the page only reloads.
    bool sheetReports = false;
    // The sheet's Delete asks first (_confirmDelete); a refused delete leaves it out, unless
    // formDeleteWhenRefused keeps it there, disabled.
    bool formDeleteAsks = false;
    bool formDeleteWhenRefused = false;
    // The stem of the permissions ("<stem>.create", …); blank: listKey.
    QString permissionKey;
    // Whether the header has an Export button.
    bool exports = true;
    // The header's Add button from this window size up.
    WindowSize addFrom = WindowSize::expanded;
    // The first load waits for the first show (else it starts with the page).
    bool loadOnShow = false;
    // What a refused create does: disables the Add buttons under the lock strip (the
    // default); or keeps them enabled, without the strip, and says why in a message bar when
    // pressed (explained) or opens the form, which shows the refusal (lockedForm).
    enum class BlockedAdd { disabled, explained, lockedForm };
    BlockedAdd blockedAdd = BlockedAdd::disabled;
    // A refused edit disables the row's Edit (the refusal as its tooltip) and drops the row tap.
    bool blockedEditDisabled = false;
    // The header's Add (_addPlaces); without it a screen puts its own among _headerActions.
    bool headerAdd = true;
    // A failed read shows the frame's error panel; off, the screen shows error() in a part of
    // its own (_updateParts).
    bool errorPanel = true;
  };

  // The bulk delete of the table's selected rows (see _bulkDelete).
  struct BulkDelete {
    // The bar's delete button: its key and its text for a count.
    QString key;
    std::function<QString(int count)> buttonText;
    // The confirmation; "%1" in the message is the count.
    BilingualText title{"", ""};
    BilingualText message{"", ""};
    // The one request for the rows; the count the server deleted. Throws on a failure.
    std::function<QCoro::Task<qint64>(QList<Json> rows)> send;
    // The message after a success; "%1" is the count.
    BilingualText doneText{"", ""};
    // The write's refusal (the button is disabled with it as its tooltip); none lets it through.
    std::optional<QString> block;
  };

  ~ListScreen() override;

  const Json &rows() const { return *_rows; }
  // The rows as the table shares them (never null).
  const std::shared_ptr<const Json> &sharedRows() const { return _rows; }
  bool loading() const { return _loading; }
  // Loads that ended (with rows or with a failure), for waiting on a reload.
  int loads() const { return _loads; }
  bool exporting() const { return _exportAction.busy(); }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  // The table's selected rows, kept across reloads until a bulk delete succeeds.
  const QSet<RowId> &selected() const { return _selected; }
  void setSelected(QSet<RowId> selected);
  bool bulkDeleting() const { return _bulkDeleting; }

  // The settings guard of a write ("POST", "PUT" or "DELETE"); none lets it through.
  virtual std::optional<QString> writeBlock(const QString &method) const = 0;

  // Reads the list and shows it; an answer older than the newest load is dropped.
  QCoro::Task<> _load();
  virtual QCoro::Task<> _export() = 0;
  // The form for a new record (none) or the row; after a save the message and a reload.
  virtual QCoro::Task<> _openForm(std::optional<Json> editing) = 0;
  // Deletes the record, reports and reloads; true on success.
  virtual QCoro::Task<bool> _delete(Json row);
  // A PUT of the change to the row's record outside a form (a switch, a status), under that
  // record's pending key; a failure's text goes to the message area. On success the list is
  // read again and the answer is true.
  QCoro::Task<bool> _putRowChange(Json row, Json change);
  // Asks first; true when the record was deleted.
  virtual QCoro::Task<bool> _confirmDelete(Json row);
  // The row's buttons: Edit and Delete as allowed (a subclass adds its own).
  virtual QList<QWidget *> _rowActions(const Json &row);
  // Asks, sends the one request, clears the selection and reloads; a failure's message keeps
  // the selection. The button is off from the request to the end of the reload.
  QCoro::Task<> _deleteSelected(QList<Json> rows);
  // The confirmed bulk delete: the busy flag, the request and its message; true on success.
  QCoro::Task<bool> _runBulkDelete(QList<Json> rows);
  // The selection bar's buttons: the bulk delete when allowed (a subclass adds its own).
  virtual QList<QWidget *> _selectionActions(const QList<Json> &rows);
  virtual QWidget *_card(const Json &row, const QList<QWidget *> &actions) = 0;
  // The delete confirmation's message for the row; the default is deleteMessage.
  virtual QString _deleteMessage(const Json &row) const;
  // The row's Edit tooltip; the default is editText.
  virtual QString _editTip(const Json &row) const;

protected:
  ListScreen(AppState &state, Fields fields, QWidget *parent = nullptr);
  void showEvent(QShowEvent *event) override;

  // Makes the table under the parent (none: the body places it), keyed "<listKey>-table".
  AdminDataTable *_makeTable(QWidget *parent = nullptr);
  // Puts the body (the table, or a block holding it) into the frame, starts watching the state
  // and the window size, shows the page and starts the first load.
  void _start(QWidget *body);

  virtual QCoro::Task<ListRead> _read() = 0;
  // Keeps a successful read's answer; the default keeps its rows.
  virtual void _take(Json reply);
  // Keeping an answer in two steps: the returned job runs on the DecodeWorker, and what it
  // returns runs on the GUI thread when the load is still the newest. None (the default) keeps
  // the answer through _take.
  using Keep = std::function<void()>;
  virtual std::function<Keep()> _takeOnWorker(Json &reply);
  // Replaces the rows; the old ones are freed off the GUI thread.
  void _setRows(Json rows);
  void _setRows(std::shared_ptr<const Json> rows);
  // The table's selection and its bulk delete; none (the default) selects nothing.
  virtual std::optional<BulkDelete> _bulkDelete() const { return std::nullopt; }

  // What may be done; the defaults ask the session for "<listKey>.create" and so on.
  virtual bool _mayCreate() const;
  virtual bool _mayEdit() const;
  virtual bool _mayDelete() const;
  bool _may(const QString &permission) const;

  // Where the add is offered and whether it may be pressed. The default: the header's button
  // from addFrom up, the floating button and the empty table's button while _mayCreate; the
  // header's and floating buttons disabled (the floating one hidden with addShowsBlock) while
  // _addBlock refuses, the empty table's button then gone; the lock strip of _lockText.
  struct AddPlaces {
    bool header = false;
    bool headerEnabled = false;
    bool fab = false;
    bool fabEnabled = false;
    bool emptyTable = false;
    std::optional<QString> lock;
  };
  virtual AddPlaces _addPlaces() const;
  // Whether the header has Export; the default is exports.
  virtual bool _offersExport() const { return _f.exports; }
  // Whether the header's Export may be pressed; the default asks for rows when exportNeedsRows.
  virtual bool _mayExport() const;
  // "<stem>.create", "<stem>.edit" or "<stem>.delete" for a POST, a PUT or a DELETE.
  static QString _writePermission(const QString &stem, const QString &method);
  // The demo's refusal of the write (demoText), else the refusal of a missing permission
  // (noPermission, "%1" the permission), else none.
  std::optional<QString> _demoOrPermissionBlock(const QString &method, const QString &path,
                                                const std::optional<QString> &permission,
                                                const BilingualText &demoText,
                                                const BilingualText &noPermission) const;
  // "<permissionKey or listKey>".
  QString _permissionStem() const;

  // The header's title, subtitle and icon; the base adds Export, Add and Back.
  virtual PageHeader::Fields _headerTexts() = 0;
  // What else the header shows, so that it is rebuilt when that changes.
  virtual Json _headerInputs() const { return Json(); }
  // Buttons of the screen's own in the header, between Export and Add.
  virtual QList<QWidget *> _headerActions() { return {}; }
  // The header's back action: pops the page when the navigator holds it, else none.
  std::function<void()> _backAction();
  // Strips of the screen's own (a quick-add row, a notice): before the error panel (after the
  // lock notice) or after it; both places are rebuilt when _stripInputs changes.
  virtual Json _stripInputs() const { return Json(); }
  virtual QList<QWidget *> _strips(ListPage::StripPlace place) {
    Q_UNUSED(place);
    return {};
  }
  // Fills the table through _tableBasics and setFields.
  virtual void _setTableFields() = 0;
  virtual Json _tableInputs() const { return Json(); }
  // The lock strip's text; the default is the create's refusal when the user may create.
  virtual std::optional<QString> _lockText() const;
  // Rows, loading, row id, row actions, row tap (edit), card, search, 15 a page, the empty
  // table's Add button. Without rows the table shares the screen's rows; with rows (a filtered
  // subset) it keeps its own copy.
  AdminDataTableFields _tableBasics();
  AdminDataTableFields _tableBasics(const Json &rows);

  // Shows the parts whose inputs changed.
  void _update();
  // Every Add control; a refused create opens nothing, says why (explained) or opens the
  // locked form (lockedForm).
  virtual void _add();
  // The refusal the Add controls show up front (disabled, the lock strip); the default is
  // writeBlock("POST") with BlockedAdd::disabled, else none: the controls stay enabled and the
  // form or _add shows the refusal on a press.
  virtual std::optional<QString> _addBlock() const;
  // The subclass's own parts, at the end of each _update (compare their inputs first).
  virtual void _updateParts() {}
  // The header's add; the default is _add.
  virtual void _headerAdd() { _add(); }
  // The message, then a reload.
  void _saved(const QString &message);
  // The export step of the page: the CSV under "<stem>-<date>.csv". With ExportTextOn::worker
  // text() runs on a thread of its own and may read only what it captured (no widget, no
  // AppState): take the texts first, then share the rows.
  QCoro::Task<> _exportCsv(QString stem, std::function<QString()> text,
                           ExportTextOn textOn = ExportTextOn::guiThread);
  // The same under a file name of the screen's own.
  QCoro::Task<> _exportCsvAs(QString fileName, std::function<QString()> text,
                             ExportTextOn textOn = ExportTextOn::guiThread);

  // The form sheet's frame: the lock of its write, its Delete, the late success.
  struct FormParts {
    std::optional<QString> locked;
    FormDeleteButton::OnDelete onDelete;
    bool deleteEnabled = false;
    QString done;
    std::function<void(const QString &)> onLateSuccess;
  };
  FormParts _formParts(const std::optional<Json> &editing, const BilingualText &created,
                       const BilingualText &updated);
  // After the sheet: "<done> · <name>" and a reload when it saved.
  void _formClosed(const FormParts &parts, const std::optional<QString> &name);
  // The same, awaiting the reload; true when it saved.
  QCoro::Task<bool> _formSaved(FormParts parts, std::optional<QString> name);
  // The same, ending when the reload has ended.
  QCoro::Task<> _formClosedReload(FormParts parts, std::optional<QString> name);

  AppState &_state;

private:
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;

  QWidget *_buildHeader();
  QPushButton *_addButton(const QString &key, bool header = false);
  // The whole key when set, else "<addStem or itemKey><suffix>".
  QString _addKeyOf(const QString &whole, const QString &suffix) const;

  Fields _f;
  std::shared_ptr<const Json> _rows = std::make_shared<const Json>(Json::array());
  bool _loading = true;
  quint64 _loadGeneration = 0;
  bool _loadStarted = false;
  int _loads = 0;
  std::optional<QString> _error;
  QSet<RowId> _selected;
  quint64 _selectionGeneration = 0;
  bool _bulkDeleting = false;
  ScreenAction _exportAction;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _stripShown;
  Json _tableShown;
  Json _fabShown;
  std::unique_ptr<StateSlice<Watched>> _slice;
};

} // namespace kordal
