#pragma once
// The import dialog of the customers page: CSV text pasted, or a .csv/.txt file of at most 5 MB
// read and parsed off the GUI thread and shown as its first rows (never as a whole text); the
// count of rows with a phone, the rows left out and why, and one request that adds or updates
// them all (the server matches existing customers by phone). Pasted text is parsed once typing
// pauses. It answers true when an import request succeeded.
//
// It keeps to the rules of a form sheet: typed text or a picked file is a change, and a changed
// dialog is not dismissed by a tap outside (it says the changes are still here) while Escape and
// Cancel ask first; an unchanged one closes at once. Its refusals (a file over the limit or
// unreadable, no rows with a phone) show inside the dialog, under the count.

#include "core/json.h"
#include "core/operation_key.h"
#include "features/customers/model/customers_model.h"
#include "ui/ui_completion.h"
#include "ui/ui_overlay.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace kordal {

class AppState;
class FormChangeWatch;
class KitLabel;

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
  // A picked file is being read or parsed.
  bool reading() const { return _reading; }
  // The picked file's name; none while pasted text is the source.
  std::optional<QString> fileName() const { return _fileName; }
  // How many parses have ended, and what the last one found.
  int parseCount() const { return _parses; }
  const CustomerImportParse &parsed() const { return _parsed; }
  // The preview's rows as shown, and the left-out line (empty when hidden).
  QStringList previewTexts() const;
  QString leftOutText() const;
  // The refusal shown in the dialog; empty when none.
  QString refusalText() const;
  // Text typed or a file picked since the dialog opened.
  bool hasChanges() const;
  // Back to pasting: the picked file is forgotten.
  void clearFile();
  // How long typing must pause before the text is parsed again.
  static constexpr int kTypingPauseMs = 300;

  QCoro::Task<> _pickFile();
  QCoro::Task<> _run();
  // Closes with false at once, changed or not (the system's back action).
  void dismiss();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  friend QCoro::Task<bool> showCustomerImport(QWidget *context, AppState &state,
                                              std::function<void()> onLateSuccess);

  void _refresh();
  void _close(bool imported);
  void _onTextChanged();
  QCoro::Task<> _parseText();
  void _apply(CustomerImportParse parsed);
  void _showPreview();
  void _showRefusal(const QString &text);
  void _onDismissRequest(Overlay::DismissCause cause);
  void _onCancel();
  QCoro::Task<> _askDiscard();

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
  QWidget *_fileRow = nullptr;
  KitLabel *_file = nullptr;
  QPushButton *_clearFile = nullptr;
  QWidget *_preview = nullptr;
  QVBoxLayout *_previewRows = nullptr;
  QLabel *_leftOut = nullptr;
  QLabel *_refusal = nullptr;
  FormChangeWatch *_changes = nullptr;
  QTimer *_pause = nullptr;
  std::optional<QString> _fileName;
  CustomerImportParse _parsed;
  bool _parsedValid = false;
  bool _reading = false;
  quint64 _generation = 0;
  int _parses = 0;
  bool _typing = false; // a key or an input method event of the text is being handled
  QPushButton *_cancel = nullptr;
  QPushButton *_import = nullptr;
};

// Opens the dialog over the context's window, 460 wide.
QCoro::Task<bool> showCustomerImport(QWidget *context, AppState &state,
                                     std::function<void()> onLateSuccess = {});

} // namespace kordal
