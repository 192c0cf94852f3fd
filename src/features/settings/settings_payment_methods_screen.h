#pragma once
// "Payment Methods": the methods checkout offers with their balances, added one by one in the
// method form or with one press from the Bangladeshi presets, switched on and off, edited and
// deleted; it opens a method's transactions and the transfer between two methods.

#include "features/settings/model/payment_methods_model.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QIcon>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace kordal {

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

class PaymentMethodsScreen : public ListScreen {
  Q_OBJECT
public:
  explicit PaymentMethodsScreen(AppState &state, QWidget *parent = nullptr);
  ~PaymentMethodsScreen() override;
  static QWidget *route(AppState &state);

  // The presets whose create is being sent.
  const QSet<QString> &seeding() const { return _seeding; }

  // settingsWriteBlock on "/api/tenant/payment-methods": "settings.delete" for a DELETE, else
  // "settings.edit".
  std::optional<QString> writeBlock(const QString &method) const override;

  // The form for a new method (none) or the row; true when it saved.
  QCoro::Task<bool> openForm(std::optional<Json> editing);
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  // View transactions and the switch, then Edit and Delete.
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  // No export: the method's transactions have their own.
  QCoro::Task<> _export() override;
  QCoro::Task<> _toggle(Json row);
  QCoro::Task<> _seedPreset(MethodPreset preset);
  // The transfer sheet over the loaded rows; a recorded transfer reloads.
  QCoro::Task<> _openTransfer();

private:
  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  // The balances, else the plain list with every balance 0.
  QCoro::Task<ListRead> _read() override;
  PageHeader::Fields _headerTexts() override;
  // The transfer button, on wide windows.
  QList<QWidget *> _headerActions() override;
  void _setTableFields() override;
  // The offline notice and the quick add of the presets not added yet.
  QList<QWidget *> _strips(ListPage::StripPlace place) override;
  Json _stripInputs() const override;
  // The transfer button follows the rows and the guard.
  void _updateParts() override;
  QWidget *_quickAdd();
  void _openTransactions(const Json &row);

  QSet<QString> _seeding;
  QPointer<QPushButton> _transferButton;
};

} // namespace kordal
