#pragma once
// The requisition form page: a new requisition (pending, requested by the signed-in user) or an
// existing one by its id; an edit changes neither the requester nor the status.

#include "features/inventory/purchasing_form_kit.h"

class QPlainTextEdit;

namespace kordal {

class RequisitionFormScreen : public detail::PurchasingFormPage {
  Q_OBJECT
public:
  RequisitionFormScreen(AppState &state, std::optional<qint64> requisitionId = std::nullopt,
                        QWidget *parent = nullptr);
  ~RequisitionFormScreen() override;

  // Why Save is off: the write check, else an incomplete load; none when it may save.
  std::optional<QString> blockedReason() const override;
  const std::vector<detail::ReqLineFields> &lines() const { return _lines; }
  QString date() const { return _date; }
  QString notes() const;

  void _addLine(std::optional<qint64> id = std::nullopt, const QString &inventoryItemId = {},
                const QString &quantity = QStringLiteral("1"), const QString &notes = {});
  void _removeLine(int index);
  void _pickItem(int index, const QString &itemId);
  QCoro::Task<> _load();
  QCoro::Task<> _save();

private:
  void _build();
  void _fillSide() override;
  QWidget *_detailsPanel();
  void _rebuildLines() override;
  void _repaint();
  QCoro::Task<> _loadRequisition();

  std::optional<qint64> _requisitionId;
  QLineEdit *_number = nullptr;
  QPlainTextEdit *_notes = nullptr;
  QString _date;
  std::vector<detail::ReqLineFields> _lines;
  std::vector<Lookup> _items;
};

} // namespace kordal
