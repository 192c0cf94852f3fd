/*
 * Requisition list page built on PurchasingListScreen. _read fetches the requisitions together
 * with soft reads of requisition items, inventory items and employees. _take caches all four, and
 * the columns, cards, stats and row actions are all derived from those caches. Row actions launch
 * status PUTs, printing, the detail dialog, the edit form, purchase order pages and delete
 * confirmation, each through a QPointer so a destroyed screen is never touched. The _printing flag
 * is shared by every row: while one slip's dialog is open, all print buttons are disabled.
 */
#include "features/inventory/requisitions_screen.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "core/iso_date.h"
#include "features/inventory/purchase_order_detail.h"
#include "features/inventory/purchase_order_form.h"
#include "features/inventory/requisition_form.h"
#include "features/inventory/requisition_print.h"
#include "features/inventory/requisition_texts.h"
#include "features/purchasing/purchasing_reads.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_data_table.h"
#include "ui/ui_divider.h"
#include "ui/ui_error_text.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Base path for the list read, the row writes and requisitionPath.
constexpr const char *kRequisitionsPath = "/api/tenant/requisitions";
// Print buttons are named with this prefix plus the id, which is how _applyPrinting tells them
// apart from the other row buttons.
const QString kPrintKeyPrefix = QStringLiteral("req-print-");

// requisitionPath(42) gives "/api/tenant/requisitions/42", the target of status PUTs and of the
// PUT and DELETE write checks.
QString requisitionPath(qint64 id) {
  return QString::fromLatin1(kRequisitionsPath) + u'/' + QString::number(id);
}

// The same badge builder serves the status column and the card.
QWidget *reqStatusBadge(AppState &state, const QString &status) {
  const OrderLabel label = requisitionStatusLabel(status);
  auto *shown = new StatusBadge(state.bilingual(label.en, label.bn), purchasingTone(label.tone),
                                BadgeSize::sm, true);
  shown->setObjectName(QStringLiteral("req-status-badge"));
  return shown;
}

// Parses the whole row only to take its number; handed to the list fields as a function pointer.
QString reqNumberOf(const Json &row) { return Requisition::fromJson(row).requisitionNumber; }

ListScreen::Fields reqListFields() {
  return purchasingListFields(QStringLiteral("req"), QStringLiteral("requisitions"),
                              QStringLiteral("Requisitions"), QStringLiteral("Requisition"),
                              QString::fromLatin1(kRequisitionsPath),
                              RequisitionText::newRequisition, RequisitionText::areYouSure,
                              RequisitionText::deleteMessage, &reqNumberOf);
}

} // namespace

RequisitionsScreen::RequisitionsScreen(AppState &state, QWidget *parent)
    : PurchasingListScreen(state, reqListFields(), QString::fromLatin1(kRequisitionsPath), parent) {
  setObjectName(QStringLiteral("req-list-screen"));
  _start(_makeTable());
}

RequisitionsScreen::~RequisitionsScreen() = default;

// Three outcomes: "-" with no requester, the employee's name when the employees read has that id,
// else "#" and the id, such as "#17".
QString RequisitionsScreen::_requesterName(const Requisition &requisition) const {
  if (!requisition.requestedBy) return QStringLiteral("-");
  const auto found = _employees.constFind(*requisition.requestedBy);
  if (found != _employees.constEnd()) return found->name;
  return u'#' + QString::number(*requisition.requestedBy);
}

// Linear scan over every cached line. It is called per row for counts, cards, the detail and
// printing, so its cost grows with rows times lines.
QList<RequisitionItem> RequisitionsScreen::linesOf(qint64 requisitionId) const {
  QList<RequisitionItem> lines;
  for (const RequisitionItem &line : _lines)
    if (line.requisitionId == requisitionId) lines << line;
  return lines;
}

QCoro::Task<ListRead> RequisitionsScreen::_read() {
  // The order here fixes the slots _take reads: requisition items, inventory items and employees
  // at 1 to 3.
  QStringList soft{QStringLiteral("/api/tenant/requisition-items"),
                   QStringLiteral("/api/tenant/inventory-items"),
                   QStringLiteral("/api/tenant/employees")};
  ListRead read = co_await _readAll(std::move(soft));
  co_return read;
}

void RequisitionsScreen::_take(Json reply) {
  // Slot 0 is parsed as requisitions and also handed unparsed to _setRows. Each cache is cleared
  // first, so a reload never mixes old and new rows. A duplicate id among items or employees keeps
  // the last one, since QHash::insert replaces.
  _requisitions.clear();
  for (const Json &row : reply[0]) _requisitions.push_back(Requisition::fromJson(row));
  _lines.clear();
  for (const Json &row : reply[1]) _lines.push_back(RequisitionItem::fromJson(row));
  _items.clear();
  for (const Json &row : reply[2]) {
    Lookup item = Lookup::fromJson(row);
    _items.insert(item.id, item);
  }
  _employees.clear();
  for (const Json &row : reply[3]) {
    Lookup employee = Lookup::fromJson(row);
    _employees.insert(employee.id, employee);
  }
  _setRows(std::move(reply[0]));
}

QString RequisitionsScreen::_statusOf(const Json &row) const {
  return Requisition::fromJson(row).status;
}

// Parameters are taken by value, so the coroutine holds its own copies while suspended.
QCoro::Task<> RequisitionsScreen::_setStatus(Requisition requisition, QString status) {
  // Messenger and state are taken before any await, so the final snack does not read through this
  // if the screen is destroyed meanwhile.
  const Messenger messenger = messengerOf(this);
  QPointer<RequisitionsScreen> self(this);
  AppState &state = _state;
  QString failure;
  try {
    Json body = Json::object();
    body["status"] = status.toStdString();
    // Sends only the status field. The reload runs only while the screen is alive, and a reload
    // failure is reported the same way as a write failure.
    co_await sendRowWrite(state, requisitionPath(requisition.id), std::move(body),
                          QStringLiteral("PUT"));
    if (self) co_await self->_load();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // A null failure means the write, and the reload if it ran, went through. Then the snack shows
  // the new status label and the number, joined by " · ".
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  const OrderLabel label = requisitionStatusLabel(status);
  showSnackOn(messenger, state.bilingual(label.en, label.bn) + QStringLiteral(" · ") +
                             requisition.requisitionNumber);
}

// The list's delete confirmation takes a held row. The held row with the same id is used (the last
// match wins), else a minimal object with only id and requisitionNumber.
QCoro::Task<> RequisitionsScreen::_confirmDelete(Requisition requisition) {
  Json row = Json::object();
  for (const Json &held : rows())
    if (Requisition::fromJson(held).id == requisition.id) row = held;
  if (row.empty())
    row = Json{{"id", requisition.id},
               {"requisitionNumber", requisition.requisitionNumber.toStdString()}};
  // The confirmation's result is ignored here.
  const bool deleted = co_await ListScreen::_confirmDelete(std::move(row));
  Q_UNUSED(deleted);
}

QCoro::Task<> RequisitionsScreen::_print(Requisition requisition) {
  // A second print while one is open returns at once, because _printing is shared by every row's
  // print button.
  if (_printing) co_return;
  const Messenger messenger = messengerOf(this);
  QPointer<RequisitionsScreen> self(this);
  AppState &state = _state;
  _printing = true;
  _applyPrinting();
  QString failure;
  try {
    // Items go in as the whole cached map. The lines and the requester name are computed now,
    // before the dialog opens.
    co_await printRequisition(state, this, _items, linesOf(requisition.id),
                              _requesterName(requisition), requisition);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull())
    showSnackOn(messenger,
                state.bilingual(RequisitionText::couldNotPrint) + QStringLiteral(" · ") + failure);
  // If the screen died while the dialog was open, _printing is left alone.
  if (!self) co_return;
  _printing = false;
  _applyPrinting();
}

void RequisitionsScreen::_applyPrinting() {
  // Scans every tool button in the table for the print prefix. Rows built later take the same
  // state from _rowActions.
  for (QToolButton *button : table()->findChildren<QToolButton *>())
    if (button->objectName().startsWith(kPrintKeyPrefix)) button->setEnabled(!_printing);
}

// The detail gets a snapshot of this requisition's lines, the items and the requester name. Its
// print hook calls back through the guarded pointer.
QCoro::Task<> RequisitionsScreen::_openDetail(Requisition requisition) {
  QPointer<RequisitionsScreen> self(this);
  RequisitionDetail detail;
  detail.requisition = requisition;
  detail.lines = linesOf(requisition.id);
  detail.items = _items;
  detail.requesterName = _requesterName(requisition);
  detail.mayCreatePurchaseOrder = _may(QStringLiteral("purchase-orders.create"));
  detail.onPrint = [self, requisition] {
    if (self) fireAndForget(self->_print(requisition), QStringLiteral("Requisition print"));
  };
  const RequisitionDetailChoice choice =
      co_await showRequisitionDetail(this, _state, std::move(detail));
  if (!self) co_return;
  // Only two choices act. Viewing an order also needs the requisition to carry a purchase order
  // id; otherwise nothing happens.
  if (choice == RequisitionDetailChoice::createPurchaseOrder)
    co_await self->_openPurchaseOrderForm(requisition.id);
  else if (choice == RequisitionDetailChoice::viewPurchaseOrder && requisition.purchaseOrderId)
    co_await self->_openPurchaseOrder(*requisition.purchaseOrderId);
}

QCoro::Task<> RequisitionsScreen::_openForm(std::optional<Json> editing) {
  std::optional<qint64> id;
  // No editing row means a new requisition; a row opens the form on its id.
  if (editing) id = Requisition::fromJson(*editing).id;
  co_await _pushPage(new RequisitionFormScreen(_state, id));
}

QCoro::Task<> RequisitionsScreen::_openPurchaseOrderForm(qint64 requisitionId) {
  // The form replaces itself with the new order's page once saved; the list reloads then.
  co_await _pushPage(new PurchaseOrderFormScreen(_state, std::nullopt, requisitionId));
}

QCoro::Task<> RequisitionsScreen::_openPurchaseOrder(qint64 orderId) {
  Navigator *navigator = Navigator::of(this);
  // Without a navigator above this widget, nothing is opened.
  if (!navigator) co_return;
  co_await navigator->push(new PurchaseOrderDetailScreen(_state, orderId));
}

QList<QWidget *> RequisitionsScreen::_rowActions(const Json &row) {
  return _rowActions(Requisition::fromJson(row));
}

QList<QWidget *> RequisitionsScreen::_rowActions(const Requisition &requisition) {
  QPointer<RequisitionsScreen> self(this);
  const qint64 id = requisition.id;
  // n is the id as text. Each button name is a prefix plus n, such as "req-view-42" or
  // "req-print-42".
  const QString n = QString::number(id);
  const QString &status = requisition.status;
  QList<QWidget *> actions;
  actions << rowActionButton(
      kitIcon(KitIcon::eye, ColorRole::onSurface), QStringLiteral("req-view-") + n,
      _state.bilingual(RequisitionText::view), [self, requisition] {
        if (self)
          fireAndForget(self->_openDetail(requisition), QStringLiteral("Requisition detail"));
      });
  QToolButton *print = rowActionButton(
      kitIcon(KitIcon::printer, ColorRole::onSurface), kPrintKeyPrefix + n,
      _state.bilingual(UiText::print), [self, requisition] {
        if (self) fireAndForget(self->_print(requisition), QStringLiteral("Requisition print"));
      });
  // A row built mid-print starts disabled, matching _applyPrinting.
  print->setEnabled(!_printing);
  actions << print;
  const bool mayEdit = _mayEdit();
  // Approve and reject appear only on pending requisitions, and only with edit rights.
  if (mayEdit && status == u"pending") {
    // One PUT check covers both buttons. When it refuses, the refusal text takes the place of the
    // label and the button gets an empty callback.
    const auto refusal = purchasingWriteBlock(_state, QStringLiteral("PUT"), requisitionPath(id));
    const auto decide = [&](const char *key, KitIcon icon, QColor color, const BilingualText &text,
                            const char *value) {
      const QString next = QString::fromLatin1(value);
      QToolButton *button = rowActionButton(
          kitIcon(icon, color), QString::fromLatin1(key) + n,
          refusal.value_or(_state.bilingual(text)),
          refusal ? std::function<void()>{} : std::function<void()>([self, requisition, next] {
            if (self)
              fireAndForget(self->_setStatus(requisition, next),
                            QStringLiteral("Requisition status"));
          }),
          color);
      actions << button;
    };
    // Approve sends "approved" with the success colour; reject sends "rejected" with the error
    // colour.
    decide("req-approve-", KitIcon::check, toneColor(StatusTone::success), RequisitionText::approve,
           "approved");
    decide("req-reject-", KitIcon::close, themeColor(ColorRole::error), RequisitionText::reject,
           "rejected");
  }
  // Create purchase order is offered only on approved requisitions, and only with the
  // purchase-orders.create permission.
  if (_may(QStringLiteral("purchase-orders.create")) && status == u"approved")
    actions << rowActionButton(
        kitIcon(KitIcon::inventory, ColorRole::onSurface), QStringLiteral("req-po-") + n,
        _state.bilingual(RequisitionText::createPurchaseOrder), [self, id] {
          if (self)
            fireAndForget(self->_openPurchaseOrderForm(id), QStringLiteral("Purchase order form"));
        });
  // Edit follows the same pending-and-edit-rights rule as approve and reject.
  if (mayEdit && status == u"pending")
    actions << rowEditButton(_state, QStringLiteral("req-edit-") + n, std::nullopt, [self, id] {
      if (self)
        fireAndForget(self->_pushPage(new RequisitionFormScreen(self->_state, id)),
                      QStringLiteral("Requisition form"));
    });
  // Delete is offered for every status except converted; its write check uses DELETE on the same
  // path.
  if (_mayDelete() && status != u"converted")
    actions << rowDeleteButton(
        _state, QStringLiteral("req-delete-") + n,
        purchasingWriteBlock(_state, QStringLiteral("DELETE"), requisitionPath(id)),
        [self, requisition] {
          if (self)
            fireAndForget(self->_confirmDelete(requisition), QStringLiteral("Requisition delete"));
        });
  return actions;
}

QList<AdminColumn> RequisitionsScreen::_columns() {
  AppState *state = &_state;
  QPointer<RequisitionsScreen> self(this);
  // The column lambdas hold a guarded pointer, so once the screen is gone the requester cell is
  // empty and the count is 0.
  const auto requesterOf = [self](const Json &row) {
    return self ? self->_requesterName(Requisition::fromJson(row)) : QString();
  };
  const auto countOf = [self](const Json &row) {
    return self ? self->linesOf(Requisition::fromJson(row).id).size() : 0;
  };
  QList<AdminColumn> columns;
  AdminColumn number;
  number.key = QStringLiteral("number");
  number.label = state->bilingual(RequisitionText::numberLabel);
  number.cell = [](const Json &row) -> QWidget * {
    return purchasingCell(purchasingLine(Requisition::fromJson(row).requisitionNumber, 13, 700,
                                         ColorRole::onSurface));
  };
  // Sorting uses the raw number text. The date column likewise uses the stored date string, not
  // the formatted one.
  number.value = [](const Json &row) {
    return Json(Requisition::fromJson(row).requisitionNumber.toStdString());
  };
  number.sortable = true;
  columns << number;
  AdminColumn requester;
  requester.key = QStringLiteral("requestedBy");
  requester.label = state->bilingual(RequisitionText::requestedBy);
  requester.cell = [requesterOf](const Json &row) -> QWidget * {
    return purchasingCell(purchasingLine(requesterOf(row), 13, 400, ColorRole::onSurface));
  };
  requester.value = [requesterOf](const Json &row) { return Json(requesterOf(row).toStdString()); };
  columns << requester;
  AdminColumn date;
  date.key = QStringLiteral("date");
  date.label = state->bilingual(RequisitionText::date);
  date.cell = [](const Json &row) -> QWidget * {
    return purchasingCell(
        purchasingLine(formatDocumentDate(Requisition::fromJson(row).requisitionDate), 13, 400,
                       ColorRole::secondaryText));
  };
  date.value = [](const Json &row) {
    return Json(Requisition::fromJson(row).requisitionDate.toStdString());
  };
  date.sortable = true;
  columns << date;
  AdminColumn count;
  count.key = QStringLiteral("items");
  count.label = state->bilingual(RequisitionText::items);
  // Only the count column is numeric, and only its cell is passed true.
  count.cell = [countOf](const Json &row) -> QWidget * {
    return purchasingCell(
        purchasingLine(QString::number(countOf(row)), 13, 400, ColorRole::onSurface), true);
  };
  count.value = [countOf](const Json &row) { return Json(countOf(row)); };
  count.numeric = true;
  columns << count;
  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state->bilingual(RequisitionText::status);
  status.cell = [state](const Json &row) -> QWidget * {
    return purchasingCell(reqStatusBadge(*state, Requisition::fromJson(row).status));
  };
  // The column's value is the translated status label, not the raw status text.
  status.value = [state](const Json &row) {
    const OrderLabel label = requisitionStatusLabel(Requisition::fromJson(row).status);
    return Json(state->bilingual(label.en, label.bn).toStdString());
  };
  columns << status;
  return columns;
}

QWidget *RequisitionsScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  const Requisition requisition = Requisition::fromJson(row);
  QVBoxLayout *column = nullptr;
  QWidget *card = purchasingCard(QStringLiteral("req-card"), &column);
  auto *top = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(purchasingLine(requisition.requisitionNumber, 14, 800, ColorRole::onSurface));
  // The meta line reads like "#17 · <date> · 3 items": the requester, the formatted date, the line
  // count and the lowercase items word.
  KitLabel *meta =
      purchasingLine(_requesterName(requisition) + QStringLiteral(" · ") +
                         formatDocumentDate(requisition.requisitionDate) + QStringLiteral(" · ") +
                         QString::number(linesOf(requisition.id).size()) + u' ' +
                         _state.bilingual(RequisitionText::itemsWord),
                     12, 400, ColorRole::secondaryText);
  meta->setObjectName(QStringLiteral("req-card-meta"));
  texts->addWidget(meta);
  top->addLayout(texts, 1);
  top->addWidget(reqStatusBadge(_state, requisition.status), 0, Qt::AlignTop);
  column->addLayout(top);
  addCardActions(column, card, actions);
  return card;
}

PageHeader::Fields RequisitionsScreen::_headerTexts() {
  PageHeader::Fields fields;
  fields.title = _state.bilingual(RequisitionText::requisitions);
  fields.subtitle = _state.bilingual(RequisitionText::listSubtitle);
  fields.icon = KitIcon::receiptLong;
  return fields;
}

// Builds the total, pending and converted cards; the pending card turns to warning only when its
// count is above 0.
QWidget *RequisitionsScreen::_buildStats() {
  int pending = 0;
  int converted = 0;
  for (const Requisition &r : _requisitions) {
    if (r.status == u"pending") ++pending;
    if (r.status == u"converted") ++converted;
  }
  const bool wide = isAtLeast(this, WindowSize::medium);
  auto *box = new QWidget;
  box->setObjectName(QStringLiteral("req-stats"));
  // Cards sit in a row from medium width up and are stacked below it.
  auto *layout = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  const auto card = [&](const BilingualText &label, int value, KitIcon icon, StatusTone tone,
                        const char *key) {
    StatCard::Fields f;
    f.label = _state.bilingual(label);
    // A dash while loading, plain digits after.
    f.value = loading() ? QStringLiteral("—") : QString::number(value);
    f.icon = icon;
    f.tone = tone;
    auto *widget = new StatCard(f, box);
    widget->setObjectName(QString::fromLatin1(key));
    layout->addWidget(widget, 1);
  };
  card(RequisitionText::totalRequisitions, int(_requisitions.size()), KitIcon::receiptLong,
       StatusTone::primary, "req-stat-total");
  card(RequisitionText::pending, pending, KitIcon::hourglass,
       pending > 0 ? StatusTone::warning : StatusTone::neutral, "req-stat-pending");
  card(RequisitionText::convertedToPo, converted, KitIcon::checkCircle, StatusTone::success,
       "req-stat-converted");
  return box;
}

// Recounts the same figures as _buildStats and rebuilds the strip only when the locale, the
// loading state, the counts or the width class changed since the last build.
void RequisitionsScreen::_updateParts() {
  int pending = 0;
  int converted = 0;
  for (const Requisition &r : _requisitions) {
    if (r.status == u"pending") ++pending;
    if (r.status == u"converted") ++converted;
  }
  const Json stats{{"locale", _state.locale().toStdString()},
                   {"loading", loading()},
                   {"counts", {_requisitions.size(), pending, converted}},
                   {"wide", isAtLeast(this, WindowSize::medium)}};
  // An equal snapshot, such as a repeated call with nothing changed, keeps the existing cards.
  if (stats == _statsShown) return;
  _statsShown = stats;
  frame()->setStrips({_buildStats()});
}

void RequisitionsScreen::_setTableFields() {
  QPointer<RequisitionsScreen> self(this);
  // Tapping a row opens the same detail dialog as the view button.
  std::function<void(const Json &)> onTap = [self](const Json &row) {
    if (self)
      fireAndForget(self->_openDetail(Requisition::fromJson(row)),
                    QStringLiteral("Requisition detail"));
  };
  AdminDataTableFields fields = _purchasingTable(
      std::move(onTap), RequisitionText::status, RequisitionText::allStatuses,
      requisitionStatuses(), [](const QString &value) { return requisitionStatusLabel(value); },
      RequisitionText::searchRequisitions, RequisitionText::noRequisitionsYet,
      RequisitionText::emptyMessage);
  // Columns are rebuilt, with the current language, each time the table fields are set.
  fields.columns = _columns();
  table()->setFields(std::move(fields));
}

} // namespace kordal

#include "moc_requisitions_screen.cpp"
