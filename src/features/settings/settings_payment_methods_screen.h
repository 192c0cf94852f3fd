#pragma once
// "Payment Methods": the methods checkout offers with their balances, added one by one in the
// method form or with one press from the Bangladeshi presets, switched on and off, edited and
// deleted; it opens a method's transactions and the transfer between two methods.

#include "app_state/app_state.h"
#include "features/settings/model/payment_methods_model.h"
#include "ui/ui_form_fields.h"

#include <QCoroTask>
#include <QIcon>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace kordal {

class AdminDataTable;
class SettingsScaffold;

// The icon of a type's style in its tone colour.
QIcon paymentTypeIcon(const QString &type);
// The kit's tone of a type's style.
StatusTone paymentTypeTone(const QString &type);

namespace detail {

// What the method form holds besides its two text fields.
struct MethodDraft {
  QString type;
  bool isActive = true;
  std::optional<QString> nameError;
};

class MethodFormBody : public QWidget {
  Q_OBJECT
public:
  MethodFormBody(AppState &state, const std::optional<Json> &editing, QWidget *parent = nullptr);

  const MethodDraft &draft() const { return _draft; }
  QLineEdit *nameField() const { return _name; }
  Json payload() const;
  QString trimmedName() const;
  void setNameError(const std::optional<QString> &error);
  // A chip's press: its name and type, the error cleared.
  void pickPreset(const MethodPreset &preset);

private:
  void _changed();

  AppState &_state;
  MethodDraft _draft;
  QLineEdit *_name = nullptr;
  QLineEdit *_account = nullptr;
  FieldRow *_nameRow = nullptr;
  FormSelect *_type = nullptr;
  SwitchRow *_active = nullptr;
  QList<QPushButton *> _chips;
};

} // namespace detail

class PaymentMethodsScreen : public QWidget {
  Q_OBJECT
public:
  explicit PaymentMethodsScreen(AppState &state, QWidget *parent = nullptr);
  ~PaymentMethodsScreen() override;
  static QWidget *route(AppState &state);

  const std::vector<Json> &rows() const { return _rows; }
  bool loading() const { return _loading; }
  const std::optional<QString> &error() const { return _error; }
  SettingsScaffold *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }
  // The presets whose create is being sent.
  const QSet<QString> &seeding() const { return _seeding; }

  QCoro::Task<> _load();
  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_methodCard(const Json &row, const QList<QWidget *> &actions);
  // The form for a new method (none) or the row; true when it saved.
  QCoro::Task<bool> _openForm(std::optional<Json> editing);
  // Confirms and deletes; true when the method was deleted.
  QCoro::Task<bool> _confirmDelete(Json row);
  QCoro::Task<> _toggle(Json row);
  QCoro::Task<> _seedPreset(MethodPreset preset);
  // The transfer sheet over the loaded rows; a recorded transfer reloads.
  QCoro::Task<> _openTransfer();
  // Every "Add payment method" control: the refusal in a message bar, else the form.
  void addMethod();

protected:
  void showEvent(QShowEvent *event) override;

private:
  std::optional<QString> _block(const QString &method, const QString &path,
                                const char *permission) const;
  void _update();
  void _setTableFields();
  void _buildQuickAdd();
  void _openTransactions(const Json &row);

  AppState &_state;
  std::vector<Json> _rows;
  bool _loading = true;
  std::optional<QString> _error;
  quint64 _loadGeneration = 0;
  QSet<QString> _seeding;
  SettingsScaffold *_frame = nullptr;
  QPointer<QPushButton> _transferButton;
  QPointer<QPushButton> _createButton;
  QWidget *_quickHost = nullptr;
  QPointer<QWidget> _quick;
  AdminDataTable *_table = nullptr;
  Json _quickShown;
  Json _tableShown;
};

} // namespace kordal
