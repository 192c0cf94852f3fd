#pragma once
// "Custom Domain": the free store address, adding a domain the restaurant owns, the DNS record
// to point at the server, and each connected domain with its verify and remove actions.

#include "app_state/app_state.h"
#include "features/settings/model/settings_domains_model.h"
#include "features/settings/settings_page_status.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QLabel;
class QVBoxLayout;

namespace kordal {

class SettingsCard;

class DomainsScreen : public SettingsPage {
  Q_OBJECT
public:
  explicit DomainsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  QCoro::Task<> load() override;
  QCoro::Task<> add();
  QCoro::Task<> verifyDomain(DomainRow row);
  QCoro::Task<> removeDomain(DomainRow row);

  bool adding() const { return _adding; }
  const QList<DomainRow> &rows() const { return _rows; }
  std::optional<QStringList> serverSteps() const { return _serverSteps; }
  // True when the DNS card shows: server steps are set or a row still waits for its DNS.
  bool dnsCardVisible() const;

private:
  std::optional<QString> _lock() const;
  void _update() override;
  void _drawCards();
  QWidget *_storeCard();
  QWidget *_dnsCard();
  QWidget *_listCard(bool locked);
  QWidget *_domainTile(const DomainRow &row, bool locked);
  void _copy(const QString &text, const QString &done);

  QVBoxLayout *_topCards = nullptr; // redrawn on each change: the store card
  QVBoxLayout *_cards = nullptr;    // and the DNS and list cards under the add card
  QWidget *_addCard = nullptr;
  QLineEdit *_input = nullptr;
  QPushButton *_addButton = nullptr;
  QLabel *_editNote = nullptr;
  QString _address;
  QString _serverIp;
  QList<DomainRow> _rows;
  std::optional<QStringList> _serverSteps;
  std::optional<Json> _verifyingId;
  bool _adding = false;
};

} // namespace kordal
