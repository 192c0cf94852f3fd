#pragma once
// The printer editor: a bottom sheet that edits a copy of one printer of this PC (role,
// kitchen, connection, paper, print mode, cut, drawer, label options) and closes with Save or
// Cancel. Nothing is stored here; the Printers screen takes the copy after Save.

#include "features/printing/printing_printers.h"
#include "features/printing/printing_system_printers.h"
#include "features/printing_ui/printing_setup_logic.h"
#include "ui/ui_completion.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kordal {

class AppState;
class Overlay;

// What the editor is opened with and what it hands back.
struct PrinterEditorValues {
  ConfiguredPrinter edited;
  bool rolesShown = false;
  bool onThisComputer = true;
  std::optional<bool> autoChoice;
};

struct PrinterEditorContext {
  QList<detail::Station> stations;
  QList<SystemPrinter> windowsPrinters;
  QList<qint64> kitchenIds; // the kitchens of this sign-in
  bool canEditSettings = false;
};

class PrinterEditorSheet : public QWidget {
  Q_OBJECT
public:
  PrinterEditorSheet(AppState &state, std::shared_ptr<PrinterEditorValues> values,
                     PrinterEditorContext context, QWidget *parent = nullptr);

  const PrinterEditorValues &values() const { return *_values; }
  QPushButton *saveButton() const { return _save; }
  QPushButton *cancelButton() const { return _cancel; }
  QLabel *titleLabel() const { return _title; }
  QLabel *messageLabel() const { return _message; }

  // Closes with false (Cancel, a press outside, Escape).
  void dismiss() { _close(false); }

private:
  friend QCoro::Task<bool> showPrinterEditor(QWidget *, AppState &,
                                             std::shared_ptr<PrinterEditorValues>,
                                             PrinterEditorContext);
  void _rebuild();
  void _close(bool saved);
  void _pickStation(qint64 id);
  bool _autoFor(const detail::Station &station) const;

  AppState &_state;
  std::shared_ptr<PrinterEditorValues> _values;
  PrinterEditorContext _context;
  Completion<bool> _result;
  QPointer<Overlay> _overlay;
  bool _closed = false;
  QLabel *_title = nullptr;
  QVBoxLayout *_fields = nullptr;
  QLabel *_message = nullptr;
  QPushButton *_cancel = nullptr;
  QPushButton *_save = nullptr;
};

// Opens the editor on the values (changed in place) above the context's window; true after
// Save, false otherwise.
QCoro::Task<bool> showPrinterEditor(QWidget *context, AppState &state,
                                    std::shared_ptr<PrinterEditorValues> values,
                                    PrinterEditorContext editorContext);

// The Windows printers offered to add, one row each, in a bottom sheet; the tapped printer, or
// none when the sheet is dismissed.
QCoro::Task<std::optional<SystemPrinter>>
showWindowsPrinterPicker(QWidget *context, AppState &state, QList<SystemPrinter> candidates);

} // namespace kordal
