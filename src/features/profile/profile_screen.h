#pragma once
// The signed-in user's own account: name, e-mail, phone and address, and the password. The
// public demo account may look but not change anything.

#include "app_state/app_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QHBoxLayout;

namespace kordal {

class SettingsScaffold;
class StatusBadge;

// None when the demo rule allows the write; otherwise the demo's refusal text.
std::optional<QString> profileWriteBlock(const AppState &appState, const QString &method,
                                         const QString &path);

class ProfileScreen : public QWidget {
  Q_OBJECT
public:
  ProfileScreen(AppState &appState, QWidget *parent = nullptr);

  bool loading() const { return _loading; }
  bool savingProfile() const { return _savingProfile; }
  bool savingPassword() const { return _savingPassword; }
  const std::optional<QString> &error() const { return _error; }
  const std::optional<Json> &profile() const { return _profile; }

  QCoro::Task<> _load();
  QCoro::Task<> _saveProfile();
  QCoro::Task<> _savePassword();

protected:
  void showEvent(QShowEvent *event) override;

private:
  void _update();
  void _setBadge();

  AppState &_state;
  QLineEdit *_name;
  QLineEdit *_email;
  QLineEdit *_phone;
  QPlainTextEdit *_address;
  QLineEdit *_currentPassword;
  QLineEdit *_newPassword;
  QLineEdit *_confirmPassword;
  QPushButton *_save = nullptr;
  QPushButton *_showPasswordsButton = nullptr;
  QPushButton *_updatePassword = nullptr;
  SettingsScaffold *_scaffold = nullptr;
  QWidget *_skeleton = nullptr;
  QWidget *_cards = nullptr;
  QHBoxLayout *_badgeRow = nullptr;
  StatusBadge *_badge = nullptr;

  std::optional<Json> _profile;
  bool _loading = true;
  bool _savingProfile = false;
  bool _savingPassword = false;
  OperationKey _profileKey; // every press of Save until one succeeds
  OperationKey _passwordKey;
  bool _showPasswords = false;
  bool _started = false;
  std::optional<QString> _error;
};

} // namespace kordal
