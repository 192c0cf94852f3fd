#pragma once
// "Marketplaces": the delivery and logistics partners that send orders, listed with their
// discount and status, added from a form or with one tap from four ready-made partners,
// edited, switched on and off, and deleted. Credentials are write-only: the list knows only
// whether they are set, and the form starts with both fields empty.

#include "app_state/app_state.h"
#include "core/json.h"
#include "features/settings/model/settings_marketplaces_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kordal {

class AdminDataTable;
class ListPage;
class SettingsField;
class SettingsNumberField;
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

class MarketplacesScreen : public QWidget {
  Q_OBJECT
public:
  explicit MarketplacesScreen(AppState &state, QWidget *parent = nullptr);
  ~MarketplacesScreen() override;
  static QWidget *route(AppState &state);

  const Json &rows() const { return _rows; }
  bool loading() const { return _loading; }
  const std::optional<QString> &error() const { return _error; }
  ListPage *frame() const { return _frame; }
  AdminDataTable *table() const { return _table; }

  // settingsWriteBlock on "/api/tenant/marketplaces" for every method.
  std::optional<QString>
  marketplaceWriteBlock(const QString &method,
                        const QString &permission = QStringLiteral("settings.edit")) const;

  QList<QWidget *> _rowActions(const Json &row);
  QWidget *_marketplaceCard(const Json &row, const QList<QWidget *> &actions);

  QCoro::Task<> _load();
  // The form for a new marketplace (none) or the row; true when it saved.
  QCoro::Task<bool> _openForm(std::optional<Json> editing);
  void addMarketplace();
  QCoro::Task<> _toggle(Json row);
  QCoro::Task<bool> _confirmDelete(Json row);
  QCoro::Task<bool> _delete(Json row);
  QCoro::Task<> _quickAdd(MarketplacePreset preset);

protected:
  void showEvent(QShowEvent *event) override;

private:
  void _update();
  QWidget *_buildHeader();
  QWidget *_buildQuickAdd();
  void _setTableFields();

  AppState &_state;
  Json _rows = Json::array();
  bool _loading = true;
  quint64 _loadGeneration = 0;
  std::optional<QString> _error;
  QSet<QString> _quickAdding;
  ListPage *_frame = nullptr;
  AdminDataTable *_table = nullptr;
  Json _headerShown;
  Json _stripShown;
  Json _tableShown;
  Json _fabShown;
};

} // namespace kordal
