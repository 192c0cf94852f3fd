#pragma once
// The import dialog of the customers page: CSV text pasted or loaded from a .csv/.txt file,
// the count of rows with a phone, and one request that adds or updates them all (the server
// matches existing customers by phone). It answers true when an import request succeeded.

#include "core/json.h"
#include "core/operation_key.h"
#include "ui/ui_completion.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kordal {

class AppState;
class KitLabel;
class Overlay;

class CustomerImportSheet : public QWidget {
  Q_OBJECT
public:
  // onLateSuccess runs when an import ends well after the dialog was dismissed.
  CustomerImportSheet(AppState &state, std::function<void()> onLateSuccess,
                      QWidget *parent = nullptr);
  ~CustomerImportSheet() override;

  bool busy() const { return _busy; }
  QPlainTextEdit *textArea() const { return _text; }
  // The count line; empty when hidden.
  QString countText() const;

  QCoro::Task<> _pickFile();
  QCoro::Task<> _run();
  // Closes with false (Cancel, a tap outside, Escape).
  void dismiss();

private:
  friend QCoro::Task<bool> showCustomerImport(QWidget *context, AppState &state,
                                              std::function<void()> onLateSuccess);

  void _refresh();
  void _close(bool imported);

  AppState &_state;
  std::function<void()> _onLateSuccess;
  bool _busy = false;
  OperationKey _key; // every press of Import until one succeeds
  bool _closed = false;
  Completion<bool> _result;
  QPointer<Overlay> _overlay;
  QPushButton *_pick = nullptr;
  QPlainTextEdit *_text = nullptr;
  QLabel *_count = nullptr;
  QPushButton *_cancel = nullptr;
  QPushButton *_import = nullptr;
};

// Opens the dialog over the context's window, 460 wide.
QCoro::Task<bool> showCustomerImport(QWidget *context, AppState &state,
                                     std::function<void()> onLateSuccess = {});

} // namespace kordal
