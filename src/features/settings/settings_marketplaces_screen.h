#pragma once
// "Marketplaces": the delivery and logistics partners that send orders, listed with their
// discount and status, added from a form or with one tap from four ready-made partners,
// edited, switched on and off, and deleted. Credentials are write-only: the list knows only
// whether they are set, and the form starts with both fields empty.

#include "features/settings/model/settings_marketplaces_model.h"
#include "ui/ui_list_screen.h"

#include <QSet>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kordal {

class SettingsNumberField;
class SettingsField;
class SwitchRow;

namespace detail {

// The marketplace form's body. The slug follows the name until it is typed in or a preset is
// chosen; an edit starts with it typed.
class MarketplaceFormBody : public QWidget {
  Q_OBJECT
public:
  MarketplaceFormBody(AppState &state, const std::optional<Json> &editing,
                      QWidget *parent = nullptr);

  MarketplaceFormValues values() const;
  // Every error judged at once; true when nothing is wrong.
  bool validate(MarketplaceFormCheck &check);
  void choosePreset(const MarketplacePreset &preset);
  QLineEdit *nameField() const { return _name; }
  bool slugEdited() const { return _slugEdited; }

private:
  void _changed();

  AppState &_state;
  bool _isNew = true;
  bool _slugEdited = false;
  bool _active = true;
  bool _keySet = false;
  bool _secretSet = false;
  bool _keyRemoved = false;
  bool _secretRemoved = false;
  std::optional<QString> _nameError;
  std::optional<QString> _slugError;
  std::optional<QString> _discountError;
  std::optional<QString> _settingsError;
  QLineEdit *_name = nullptr;
  QLineEdit *_slug = nullptr;
  QLineEdit *_apiKey = nullptr;
  QLineEdit *_apiSecret = nullptr;
  SettingsNumberField *_discount = nullptr;
  QPlainTextEdit *_settings = nullptr;
  SettingsField *_nameRow = nullptr;
  SettingsField *_slugRow = nullptr;
  SettingsField *_keyRow = nullptr;
  SettingsField *_secretRow = nullptr;
  SettingsField *_discountRow = nullptr;
  SettingsField *_settingsRow = nullptr;
  QPushButton *_keyRemove = nullptr;
  QPushButton *_secretRemove = nullptr;
  SwitchRow *_activeRow = nullptr;
};

} // namespace detail

class MarketplacesScreen : public ListScreen {
  Q_OBJECT
public:
  explicit MarketplacesScreen(AppState &state, QWidget *parent = nullptr);
  ~MarketplacesScreen() override;
  static QWidget *route(AppState &state);

  // settingsWriteBlock on "/api/tenant/marketplaces": "settings.delete" for a DELETE, else
  // "settings.edit".
  std::optional<QString> writeBlock(const QString &method) const override;

  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;
  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;

  // The form for a new marketplace (none) or the row; true when it saved.
  QCoro::Task<bool> openForm(std::optional<Json> editing);
  QCoro::Task<> _toggle(Json row);
  QCoro::Task<> _quickAdd(MarketplacePreset preset);

private:
  QCoro::Task<ListRead> _read() override;
  void _take(Json reply) override;
  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  PageHeader::Fields _headerTexts() override;
  void _setTableFields() override;
  std::optional<QString> _lockText() const override;
  QList<QWidget *> _strips(ListPage::StripPlace place) override;
  Json _stripInputs() const override;
  bool _quickShown() const;

  QSet<QString> _quickAdding;
};

} // namespace kordal
