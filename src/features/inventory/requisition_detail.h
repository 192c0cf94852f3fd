#pragma once
// The dialog of one requisition: requester, date, status, its lines with quantities and units,
// its notes; Print (the dialog stays open), Close, and, as the requisition allows, "Create
// purchase order" or "View purchase order", which close it and tell the opener which.

#include "features/purchasing/model/purchasing_model.h"
#include "ui/ui_completion.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace kordal {

class AppState;
class Overlay;

enum class RequisitionDetailChoice { close, createPurchaseOrder, viewPurchaseOrder };

struct RequisitionDetail {
  Requisition requisition;
  QList<RequisitionItem> lines;
  QHash<qint64, Lookup> items;
  QString requesterName;
  bool mayCreatePurchaseOrder = false;
  // The dialog's Print; the dialog stays open.
  std::function<void()> onPrint;
};

class RequisitionDetailDialog : public QWidget {
  Q_OBJECT
public:
  RequisitionDetailDialog(AppState &state, RequisitionDetail detail, QWidget *parent = nullptr);

  const RequisitionDetail &detail() const { return _detail; }
  // Settles the opener's answer and removes the dialog's layer.
  void finish(RequisitionDetailChoice choice);

private:
  friend QCoro::Task<RequisitionDetailChoice> showRequisitionDetail(QWidget *, AppState &,
                                                                    RequisitionDetail);
  QWidget *_linesBox();

  AppState &_state;
  RequisitionDetail _detail;
  QPointer<Overlay> _overlay;
  Completion<RequisitionDetailChoice> _closed;
};

// Shows the dialog over the context's window; completes with how it was closed (a press outside
// or Escape is close).
QCoro::Task<RequisitionDetailChoice> showRequisitionDetail(QWidget *context, AppState &state,
                                                           RequisitionDetail detail);

} // namespace kordal
