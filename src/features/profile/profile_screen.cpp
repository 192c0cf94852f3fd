/*
 * Builds the screen where the signed-in user edits their own name, e-mail, phone and address and
 * changes the password, laid out as two cards inside a settings scaffold. The constructor creates
 * the widgets, wires the buttons to coroutines started with fireAndForget, and re-runs _update on
 * every AppState change. _update is the one place that copies the flags (_loading, _savingProfile,
 * _savingPassword, _showPasswords, _error and the demo lock) into the widgets. The first show
 * starts _load, which fills the fields. _saveProfile and _savePassword check the input locally,
 * send a mutation, and report through a snack. Each coroutine holds a QPointer to the screen,
 * because the screen may be destroyed while a request is pending.
 */
#include "features/profile/profile_screen.h"

#include "core/async.h"
#include "features/orders/model/orders_model.h"
#include "features/profile/profile_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// One path serves as the read path in _load, the PUT target in _saveProfile, and the path the demo
// rule is asked about.
const QString kProfilePath = QStringLiteral("/api/tenant/profile");
const QString kPasswordPath = QStringLiteral("/api/tenant/profile/password");

// Gives each field a stable object name: the key "email", for example, yields "profile-email".
QLineEdit *lineEdit(const QString &key) {
  auto *edit = new QLineEdit;
  edit->setObjectName(QStringLiteral("profile-") + key);
  return edit;
}

} // namespace

// Both save coroutines and _update ask this. The same refusal text therefore disables the fields,
// becomes the buttons' tooltip, and is shown by the scaffold as the lock reason.
std::optional<QString> profileWriteBlock(const AppState &appState, const QString &method,
                                         const QString &path) {
  if (appState.demoMayWrite(method, path)) return std::nullopt;
  return appState.bilingual(ProfileText::thePublicDemoCannot);
}

ProfileScreen::ProfileScreen(AppState &appState, QWidget *parent)
    : QWidget(parent), _state(appState) {
  AppState &s = _state;
  // Children.
  _name = lineEdit(QStringLiteral("name"));
  _email = lineEdit(QStringLiteral("email"));
  _phone = lineEdit(QStringLiteral("phone"));
  // The address is the only multi-line field, so it is a QPlainTextEdit rather than a lineEdit.
  _address = new QPlainTextEdit;
  _address->setObjectName(QStringLiteral("profile-address"));
  // Makes Tab move to the next field instead of inserting a tab character into the address.
  _address->setTabChangesFocus(true);
  // Three text lines plus 16 px of frame: a line spacing of 18 gives 18 × 3 + 16 = 70 px.
  _address->setFixedHeight(_address->fontMetrics().lineSpacing() * 3 + 16);
  _currentPassword = lineEdit(QStringLiteral("current-password"));
  _newPassword = lineEdit(QStringLiteral("new-password"));
  _confirmPassword = lineEdit(QStringLiteral("confirm-password"));
  _save = new QPushButton;
  _save->setObjectName(QStringLiteral("profile-save"));
  setButtonKind(_save, ButtonKind::primary);
  _showPasswordsButton = new QPushButton;
  _showPasswordsButton->setObjectName(QStringLiteral("profile-show-passwords"));
  setButtonKind(_showPasswordsButton, ButtonKind::text);
  _updatePassword = new QPushButton;
  _updatePassword->setObjectName(QStringLiteral("profile-update-password"));
  setButtonKind(_updatePassword, ButtonKind::primary);

  SettingsScaffold::Fields frame;
  frame.appState = &s;
  frame.icon = KitIcon::people;
  frame.title = s.bilingual(ProfileText::myProfile);
  frame.subtitle = s.bilingual(ProfileText::manageYourAccountDetails);
  // The retry lambda is stored by the scaffold, so it checks that the screen still exists before
  // it reloads.
  QPointer<ProfileScreen> self(this);
  frame.onRetry = [self] {
    if (self) fireAndForget(self->_load(), QStringLiteral("Profile"));
  };
  _scaffold = new SettingsScaffold(std::move(frame));

  // The badge row starts with only a stretch. _setBadge inserts the badge at index 0, ahead of the
  // stretch, so the badge sits at the left.
  auto *badgeHolder = new QWidget;
  _badgeRow = new QHBoxLayout(badgeHolder);
  _badgeRow->setContentsMargins(0, 0, 0, 0);
  _badgeRow->addStretch(1);
  auto *saveRow = new QWidget;
  auto *saveLayout = new QHBoxLayout(saveRow);
  saveLayout->setContentsMargins(0, 0, 0, 0);
  saveLayout->addStretch(1);
  saveLayout->addWidget(_save);
  auto *profileCard =
      new SettingsCard(s.bilingual(ProfileText::profileInformation),
                       s.bilingual(ProfileText::updateYourNameAnd), KitIcon::people,
                       {badgeHolder,
                        new SettingsField(s.bilingual(ProfileText::name), _name, true, std::nullopt,
                                          s.bilingual(ProfileText::yourFullName)),
                        new SettingsField(s.bilingual(ProfileText::email), _email),
                        new SettingsField(s.bilingual(ProfileText::phone), _phone),
                        new SettingsField(s.bilingual(ProfileText::address), _address, false,
                                          std::nullopt, s.bilingual(ProfileText::streetAreaCity)),
                        saveRow});

  auto *passwordButtons = new QWidget;
  auto *passwordLayout = new QHBoxLayout(passwordButtons);
  passwordLayout->setContentsMargins(0, 0, 0, 0);
  passwordLayout->addWidget(_showPasswordsButton);
  passwordLayout->addStretch(1);
  passwordLayout->addWidget(_updatePassword);
  auto *passwordCard = new SettingsCard(
      s.bilingual(ProfileText::changePassword), s.bilingual(ProfileText::useALongUnique),
      KitIcon::lock,
      {new SettingsField(s.bilingual(ProfileText::currentPassword), _currentPassword),
       new SettingsField(s.bilingual(ProfileText::newPassword), _newPassword, false, std::nullopt,
                         s.bilingual(ProfileText::atLeast8Characters)),
       new SettingsField(s.bilingual(ProfileText::confirmNewPassword), _confirmPassword),
       passwordButtons});

  // A two-card placeholder shown while loading. _update shows either it or the real cards, never
  // both.
  _skeleton = settingsFormSkeleton(2);
  _cards = twoColumnCards(this, {profileCard, passwordCard});
  _scaffold->addBody(_skeleton);
  _scaffold->addBody(_cards);

  // Layout.
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_scaffold);

  // Connections.
  connect(_save, &QPushButton::clicked, this,
          [this] { fireAndForget(_saveProfile(), QStringLiteral("Profile")); });
  // Each press starts its own coroutine. A second press while saving is prevented only because
  // _update disables the button.
  connect(_updatePassword, &QPushButton::clicked, this,
          [this] { fireAndForget(_savePassword(), QStringLiteral("Profile")); });
  // Only the flag changes here; _update applies the matching echo mode and button text.
  connect(_showPasswordsButton, &QPushButton::clicked, this, [this] {
    _showPasswords = !_showPasswords;
    _update();
  });
  // Re-running _update on any app change refreshes the demo lock and the texts _update sets from
  // the current language.
  connect(&_state, &AppState::changed, this, [this] { _update(); });

  // No profile has been read yet, so the badge starts as "staff". _loading starts true, so the
  // skeleton shows until _load finishes.
  _setBadge();
  _update();
}

// The read is put off until the screen is first shown, and _started makes it happen once. Later
// loads come only from the scaffold's retry.
void ProfileScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!_started) {
    _started = true;
    fireAndForget(_load(), QStringLiteral("Profile"));
  }
}

void ProfileScreen::_setBadge() {
  // The badge text comes from the profile's "type" field. A missing profile or a blank type falls
  // back to "staff", and humanize formats whichever text is chosen.
  const QString type = _profile ? jsonText(jsonAt(*_profile, "type")).trimmed() : QString();
  const QString label = humanize(type.isEmpty() ? QStringLiteral("staff") : type);
  // The badge is rebuilt only when its label changes. The new badge goes back to index 0 so it
  // keeps its place before the stretch.
  if (_badge && _badge->label() == label) return;
  delete _badge;
  _badge = new StatusBadge(label, StatusTone::primary, BadgeSize::sm);
  _badge->setObjectName(QStringLiteral("profile-type-badge"));
  _badgeRow->insertWidget(0, _badge);
}

void ProfileScreen::_update() {
  AppState &s = _state;
  // The lock is decided by the PUT rule for the profile path. It governs every field and both
  // buttons, including the password ones.
  const std::optional<QString> lock = profileWriteBlock(s, QStringLiteral("PUT"), kProfilePath);
  _scaffold->setLoading(_loading);
  _scaffold->setError(_error);
  _scaffold->setLockReason(lock);
  _skeleton->setVisible(_loading);
  _cards->setVisible(!_loading);

  for (QWidget *field : std::initializer_list<QWidget *>{
           _name, _email, _phone, _address, _currentPassword, _newPassword, _confirmPassword})
    field->setEnabled(!lock);
  // All three password fields share one echo mode, so the toggle shows or hides them together.
  const QLineEdit::EchoMode echo = _showPasswords ? QLineEdit::Normal : QLineEdit::Password;
  for (QLineEdit *edit : {_currentPassword, _newPassword, _confirmPassword})
    edit->setEchoMode(echo);

  const QString saving = s.bilingual(UiText::saving);
  _save->setText(_savingProfile ? saving : s.bilingual(UiText::save));
  // Each button is disabled only by the lock or by its own save, so the profile and password saves
  // can run at the same time.
  _save->setEnabled(!lock && !_savingProfile);
  _save->setToolTip(lock.value_or(QString()));
  _updatePassword->setText(_savingPassword ? saving : s.bilingual(ProfileText::updatePassword));
  _updatePassword->setEnabled(!lock && !_savingPassword);
  _updatePassword->setToolTip(lock.value_or(QString()));
  _showPasswordsButton->setText(_showPasswords ? s.bilingual(ProfileText::hidePasswords)
                                               : s.bilingual(ProfileText::showPasswords));
}

// Sets _loading and redraws first, so the skeleton shows while the cached read is pending.
// Failures are caught into error so that the self check and the _loading reset run in one place.
QCoro::Task<> ProfileScreen::_load() {
  QPointer<ProfileScreen> self(this);
  _loading = true;
  _update();
  std::exception_ptr error;
  try {
    const Json read = co_await _state.cachedRead(QStringLiteral("profile"), kProfilePath);
    // The screen was destroyed during the read. No member may be touched.
    if (!self) co_return;
    const Json profile = jsonMap(read);
    _profile = profile;
    _name->setText(jsonText(jsonAt(profile, "name")));
    _email->setText(jsonText(jsonAt(profile, "email")));
    _phone->setText(jsonText(jsonAt(profile, "phone")));
    _address->setPlainText(jsonText(jsonAt(profile, "address")));
    // A successful read clears an error left by an earlier failed attempt.
    _error.reset();
    _setBadge();
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) co_return;
  // On failure the fields keep whatever text they already had, and the scaffold shows the error.
  if (error) _error = errorText(error);
  _loading = false;
  _update();
}

// A blocked write returns without a message, because _update has already disabled the button and
// shows the lock reason.
QCoro::Task<> ProfileScreen::_saveProfile() {
  if (profileWriteBlock(_state, QStringLiteral("PUT"), kProfilePath)) co_return;
  // The messenger is taken before any await. Snacks can then still be shown after the screen
  // itself is gone.
  const Messenger messenger = messengerOf(this);
  AppState &s = _state;
  const QString name = _name->text().trimmed();
  // The name is trimmed before the check, so a name of only spaces counts as empty and no request
  // is sent.
  if (name.isEmpty()) {
    showSnackOn(messenger, s.bilingual(ProfileText::nameIsRequired));
    co_return;
  }
  QPointer<ProfileScreen> self(this);
  _savingProfile = true;
  _update();
  Json body = Json::object();
  body["name"] = name.toStdString();
  body["email"] = _email->text().trimmed().toStdString();
  const QString phone = _phone->text().trimmed();
  const QString address = _address->toPlainText().trimmed();
  // A blank phone or address is sent as JSON null. A blank e-mail is sent as an empty string.
  body["phone"] = phone.isEmpty() ? Json() : Json(phone.toStdString());
  body["address"] = address.isEmpty() ? Json() : Json(address.toStdString());
  // The state and key are copied into locals because the code after the await runs even when the
  // screen, and so its members, no longer exist.
  AppState *state = &s;
  OperationKey key = _profileKey;
  std::exception_ptr error;
  try {
    const Json answer =
        co_await state->sendMutation(kProfilePath, body, QStringLiteral("PUT"), key);
    key.settle();
    const Json reply = jsonMap(answer);
    // Copies the reply's name and e-mail into the in-memory session so other screens see them. A
    // field absent from the reply is left unchanged.
    if (std::optional<AuthSession> session = state->session()) {
      if (reply.contains("name")) session->user.name = jsonText(reply["name"]);
      if (reply.contains("email")) session->user.email = jsonText(reply["email"]);
      state->replaceSessionInMemory(*session);
    }
    if (self) {
      _profile = reply;
      // Only name and e-mail are written back from the reply. The phone and address fields keep
      // what the user typed.
      if (reply.contains("name")) _name->setText(jsonText(reply["name"]));
      if (reply.contains("email")) _email->setText(jsonText(reply["email"]));
      _setBadge();
    }
    showSnackOn(messenger, state->bilingual(ProfileText::profileUpdated));
  } catch (...) {
    error = std::current_exception();
  }
  // The error is shown through the messenger even if the screen was destroyed.
  if (error) showSettingsError(messenger, *state, errorText(error));
  if (!self) co_return;
  _savingProfile = false;
  _update();
}

// The checks run in order and only the first failure is shown: an empty current password beats a
// short new one, and a short new one beats a mismatch. For example, current "" and new "abc" gives
// only the current-password message.
QCoro::Task<> ProfileScreen::_savePassword() {
  if (profileWriteBlock(_state, QStringLiteral("POST"), kPasswordPath)) co_return;
  const Messenger messenger = messengerOf(this);
  AppState *state = &_state;
  const QString current = _currentPassword->text();
  // Passwords are not trimmed, so leading or trailing spaces count toward the 8-character minimum
  // and toward the match.
  const QString next = _newPassword->text();
  const QString confirm = _confirmPassword->text();
  std::optional<QString> refusal;
  if (current.isEmpty())
    refusal = state->bilingual(ProfileText::currentPasswordIsRequired);
  else if (next.size() < 8)
    refusal = state->bilingual(ProfileText::newPasswordMustBe);
  else if (next != confirm)
    refusal = state->bilingual(ProfileText::passwordsDoNotMatch);
  if (refusal) {
    showSnackOn(messenger, *refusal);
    co_return;
  }
  QPointer<ProfileScreen> self(this);
  _savingPassword = true;
  _update();
  Json body = Json::object();
  body["currentPassword"] = current.toStdString();
  body["newPassword"] = next.toStdString();
  OperationKey key = _passwordKey;
  std::exception_ptr error;
  try {
    co_await state->sendMutation(kPasswordPath, body, QStringLiteral("POST"), key);
    key.settle();
    if (self) {
      // The fields are cleared only after the server accepted the change and only while the screen
      // exists. After a failure the typed values stay for another try.
      _currentPassword->clear();
      _newPassword->clear();
      _confirmPassword->clear();
    }
    showSnackOn(messenger, state->bilingual(ProfileText::passwordUpdatedSuccessfully));
  } catch (...) {
    error = std::current_exception();
  }
  if (error) showSettingsError(messenger, *state, errorText(error));
  if (!self) co_return;
  _savingPassword = false;
  _update();
}

} // namespace kordal

#include "moc_profile_screen.cpp"
