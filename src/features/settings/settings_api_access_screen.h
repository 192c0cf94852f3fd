#pragma once
// "API access": how to call the restaurant's public REST API, its keys (prefix, last use,
// state), creating a key and revoking one. The server shows a new key's full text once, in the
// create answer; the app holds it only inside the create dialog, which drops it on close.

#include "app_state/app_state.h"
#include "core/json.h"
#include "features/settings/model/settings_domains_model.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kordal {

class Overlay;

inline const QString kApiKeysPath = QStringLiteral("/api/tenant/api-keys");
inline const QString kApiKeysCacheKey = QStringLiteral("api-keys");

// The public API's base address and its documentation, on the API origin.
QString publicApiBaseUrl();
QString publicApiDocsUrl();

// The create dialog: a name form, then, once the server has made the key, the key itself with
// its copy button. Only Cancel and Done close it; closing deletes it and with it the key.
class ApiKeyDialog : public QWidget {
  Q_OBJECT
public:
  // name → the full key; raises on failure. Return the task of a free function.
  using Create = std::function<QCoro::Task<QString>(QString)>;
  using Copy = std::function<void(const QString &)>;
  static constexpr int maxNameLength = 100;

  ApiKeyDialog(AppState &state, Create create, Copy copy, QWidget *parent = nullptr);
  ~ApiKeyDialog() override;

  bool busy() const { return _busy; }
  bool keyShown() const { return _key.has_value(); }
  bool isOpen() const { return !_closed; }
  QLineEdit *nameField() const { return _name; }
  void close();

  // Shows the dialog over the context's window; ends when it has closed.
  static QCoro::Task<> show(QWidget *context, ApiKeyDialog *dialog);

Q_SIGNALS:
  void closed();

private:
  QCoro::Task<> _create();
  void _refresh();
  void _showKey();

  AppState &_state;
  Create _onCreate;
  Copy _onCopy;
  std::optional<QString> _key;
  bool _busy = false;
  bool _closed = false;
  QPointer<Overlay> _overlay;
  QLabel *_title = nullptr;
  QWidget *_form = nullptr;
  QLineEdit *_name = nullptr;
  QPushButton *_generate = nullptr;
  QWidget *_made = nullptr;
};

class ApiAccessScreen : public ListScreen {
  Q_OBJECT
public:
  explicit ApiAccessScreen(AppState &state, QWidget *parent = nullptr);
  ~ApiAccessScreen() override;
  static QWidget *route(AppState &state);

  QCoro::Task<> load() { return _load(); }
  // The create dialog when the guard allows; reloads once it has closed, however it closed.
  QCoro::Task<> openCreate();
  QCoro::Task<> revoke(ApiKeyRow row);

  // The keys shown (the list's rows, read as keys).
  QList<ApiKeyRow> rows() const { return readApiKeys(Json{{"data", ListScreen::rows()}}); }
  // The open create dialog; null when none.
  ApiKeyDialog *dialog() const { return _dialog && _dialog->isOpen() ? _dialog.data() : nullptr; }

  // Both key writes (create, revoke) are POSTs under "settings.edit".
  std::optional<QString> writeBlock(const QString &method) const override;

  QCoro::Task<> _export() override;
  QCoro::Task<> _openForm(std::optional<Json> editing) override;
  // Revoke, for a key not yet revoked.
  QList<QWidget *> _rowActions(const Json &row) override;
  QWidget *_card(const Json &row, const QList<QWidget *> &actions) override;

private:
  bool _mayCreate() const override;
  bool _mayEdit() const override;
  bool _mayDelete() const override;
  QCoro::Task<ListRead> _read() override;
  PageHeader::Fields _headerTexts() override;
  void _setTableFields() override;
  // The lock strip shows the refusal to everyone, also to a user who may not edit.
  std::optional<QString> _lockText() const override;
  // The header's Create at every size and the empty table's; no floating button.
  AddPlaces _addPlaces() const override;
  // The getting-started card and the keys card, which holds the table or the failed read.
  void _updateParts() override;
  QWidget *_gettingStarted();
  void _copy(const QString &text);

  QVBoxLayout *_keysSlot = nullptr;
  QPointer<QWidget> _keysCard;
  QPointer<ApiKeyDialog> _dialog;
  QVBoxLayout *_startSlot = nullptr;
  QPointer<QWidget> _gettingStartedCard;
  Json _cardShown;
};

} // namespace kordal
