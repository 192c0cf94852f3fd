#pragma once
// "Payment Gateways": one card per online payment provider of the catalogue, with its switches,
// write-only secret fields, base address and checkout texts; each card saves its provider.

#include "app_state/app_state.h"
#include "features/settings/model/settings_model.h"
#include "features/settings/settings_page_status.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kordal {

class SettingsScaffold;
class SwitchRow;

// One provider's card. Its fields start from the row each time it is made; secrets start empty.
class GatewayCard : public QWidget {
  Q_OBJECT
public:
  using SaveAction = std::function<QCoro::Task<bool>(const GatewaySpec &, Json)>;
  struct Fields {
    AppState *appState = nullptr;
    GatewaySpec gateway = {};
    Json row = {};
    bool mayEdit = false;
    std::optional<QString> refusal = {};
    bool loaded = false; // a load has read an answer
    bool fresh = true;   // that answer came from the server, not the stored copy
    SaveAction onSave = {};
  };
  explicit GatewayCard(Fields fields, QWidget *parent = nullptr);

  // Sets saving, awaits the screen's save action with the body, clears saving.
  QCoro::Task<> save();
  Json body() const;
  bool saving() const { return _saving; }
  // The fields differ from what the card was made with.
  bool changed() const { return body() != _startBody; }

private:
  void _update();

  Fields _f;
  Json _startBody;
  QMap<QString, QLineEdit *> _credentials;
  QLineEdit *_label = nullptr;
  QPlainTextEdit *_instructions = nullptr;
  SwitchRow *_active = nullptr;
  SwitchRow *_live = nullptr;
  QWidget *_dot = nullptr;
  QWidget *_footerText = nullptr;
  QPushButton *_saveButton = nullptr;
  bool _activeOn = false;
  bool _liveOn = false;
  bool _saving = false;
};

class PaymentGatewaysScreen : public SettingsPage {
  Q_OBJECT
public:
  explicit PaymentGatewaysScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  QCoro::Task<> load() override;
  // The PUT of one provider, then a full reload; true when the write succeeded.
  QCoro::Task<bool> saveGateway(GatewaySpec gateway, Json body);

  // The cards were made from the server's answer, not the stored copy; their Save waits for it.
  bool fromServer() const { return _status.fromServer; }
  int revision() const { return _revision; }

private:
  std::optional<QString> _lockReason() const;
  void _buildCards();
  void _update() override;
  bool _hasChanges() const override;

  QWidget *_cardsHost = nullptr;
  QPointer<QWidget> _cards;
  std::optional<Json> _response;
  std::optional<QString> _builtWith; // the rights the cards were made with
  int _revision = 0;
};

} // namespace kordal
