#pragma once
// "Kitchens": the restaurant's kitchen stations as a table on wide windows and cards on narrow
// ones, with how each one prints (a screen only, a network printer, or the desktop app's
// printer) and the print status the server reports; stations are added and edited in a form,
// switched on and off, deleted, and sent a test slip.

#include "features/settings/model/settings_kitchens_model.h"
#include "ui/ui_list_screen.h"

#include <optional>

class QTimer;

namespace kordal {

// The five columns: name, description, printer, status, created.
QList<AdminColumn> kitchenColumns(AppState &state, const KitchenPrintStatusMap &printStatus);
// How the station prints, its badge, the status time, the live devices and the last error: in
// two lines for a table row, stacked one per line for a card.
QWidget *kitchenPrinterCell(AppState &state, const Json &row,
                            const std::optional<KitchenPrintStatus> &status, bool stacked = false);

class KitchensScreen : public ListScreen {
  Q_OBJECT
public:
  explicit KitchensScreen(AppState &state, QWidget *parent = nullptr);
  ~KitchensScreen() override;
  static QWidget *route(AppState &state);

  const KitchenPrintStatusMap &printStatus() const { return _printStatus; }
  // How many print-status reads were applied.
  int printStatusRevision() const { return _statusRevision; }
  // The wait between a sent test slip and the next status read (4 s).
  void setPrintStatusDelay(int ms) { _printStatusDelayMs = ms; }

  // settingsWriteBlock on "/api/tenant/kitchens": "settings.delete" for a DELETE, else
  // "settings.edit".
  std::optional<QString> writeBlock(const QString &method) const override;

  QCoro::Task<> _loadPrintStatus();
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  // The form for a new station (none) or the row; true when it saved.
  QCoro::Task<bool> openForm(std::optional<Json> editing);
  // The switch and the test slip, then Edit and Delete.
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _export() override;
  QCoro::Task<> _toggleActive(Json row);
  QCoro::Task<> _testPrint(Json row);

private:
  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  // The stations; every read, answered or failed, is followed by the print status.
  QCoro::Task<ListRead> _read() override;
  PageHeader::Fields _headerTexts() override;
  void _setTableFields() override;
  Json _tableInputs() const override;
  // No lock strip: the header's Add says the refusal.
  std::optional<QString> _lockText() const override;
  // The offline notice.
  QList<QWidget *> _strips(ListPage::StripPlace place) override;
  Json _stripInputs() const override;

  KitchenPrintStatusMap _printStatus;
  quint64 _statusGeneration = 0;
  int _statusRevision = 0;
  int _printStatusDelayMs = 4000;
  QTimer *_statusTimer = nullptr;
};

} // namespace kordal
