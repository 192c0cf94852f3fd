#pragma once
// The Printers screen: this PC's receipt, label and kitchen printers as cards with their
// actions, the kitchen print status, the "Print KOT on this PC" switch and, for those who may
// view settings, four of the branch's receipt settings.

#include "features/printing/printing_printers.h"
#include "features/printing/printing_receipt.h"
#include "features/printing/printing_system_printers.h"
#include "features/printing_ui/printing_setup_logic.h"
#include "ui/ui_tile_grid.h"

#include <QCoroTask>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kordal {

class AppState;
class KitchenStatusCard;
class SettingsSummary;

// The printer cards and the add cards: gridColumns of the width with tiles of 360, at most 3,
// 12 between cards both ways.
class PrinterGridLayout : public TileGridLayout {
public:
  static constexpr int gap = 12;
  explicit PrinterGridLayout(QWidget *parent = nullptr)
      : TileGridLayout(&PrinterGridLayout::columnsFor, gap, 360, parent) {}
  static int columnsFor(int width);
  int cardWidth() const { return tileWidth(); }
};

class PrinterSetupScreen : public QWidget {
  Q_OBJECT
public:
  explicit PrinterSetupScreen(AppState &state, QWidget *parent = nullptr);
  ~PrinterSetupScreen() override;

  // The full page of the screen for the catalogue's "printer-settings" (a new widget; the
  // Navigator takes it over).
  static QWidget *route(AppState &state);

  // Loads everything again: the printer area shows its placeholder until the end.
  QCoro::Task<> load();

  std::optional<QList<ConfiguredPrinter>> printers() const;
  const std::optional<QList<SystemPrinter>> &windowsPrinters() const { return _windowsPrinters; }
  const std::optional<PrinterSettings> &settings() const { return _settings; }
  const QList<detail::Station> &stations() const { return _stations; }
  const std::optional<QString> &testing() const { return _testing; }
  const std::optional<bool> &printKot() const { return _printKot; }
  bool saving() const { return _saving; }
  // The grid of cards; null while the printers load.
  QWidget *grid() const { return _grid; }
  KitchenStatusCard *statusCard() const { return _statusCard; }
  SettingsSummary *settingsSummary() const { return _summary; }

private:
  void _rebuild();
  void _rebuildPrinters();
  void _rebuildSettings();
  QCoro::Task<QList<detail::Station>> _loadStations();
  QCoro::Task<> _add();
  QCoro::Task<> _addKitchenPrinter();
  QCoro::Task<> _edit(std::optional<quint64> id, ConfiguredPrinter printer);
  void _toggle(quint64 id);
  void _remove(quint64 id);
  QCoro::Task<> _test(quint64 id);
  bool _savePrinters();
  QCoro::Task<bool> _setKitchenAutoPrint(detail::Station station, bool value);
  void _setPrintKot(bool value);
  QCoro::Task<> _saveSettings(Json change);
  std::optional<ConfiguredPrinter> _printerById(quint64 id) const;
  void _run(QCoro::Task<> task, const char *tag);

  AppState &_state;
  std::optional<QList<SystemPrinter>> _windowsPrinters;
  std::optional<QList<ListedPrinter>> _printers;
  std::optional<PrinterSettings> _settings;
  std::optional<QString> _testing;
  QList<detail::Station> _stations;
  std::optional<bool> _printKot;
  bool _saving = false;
  quint64 _nextId = 1;
  int _loadGeneration = 0;

  KitchenStatusCard *_statusCard = nullptr;
  QVBoxLayout *_kotSlot = nullptr;
  QVBoxLayout *_printerSlot = nullptr;
  QWidget *_grid = nullptr;
  QWidget *_settingsSection = nullptr;
  QVBoxLayout *_settingsSlot = nullptr;
  QWidget *_settingsSkeleton = nullptr;
  SettingsSummary *_summary = nullptr;
};

} // namespace kordal
