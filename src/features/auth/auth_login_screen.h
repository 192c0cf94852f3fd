#pragma once
// The screen shown without a session: Google, password and demo sign-in, with the restaurant
// follow-ups. On expanded and wider windows the story panel stands beside the form.

#include "app_state/app_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kordal {

class SizeClassWatch;

class LoginScreen : public QWidget {
  Q_OBJECT
public:
  LoginScreen(AppState &appState, QWidget *parent = nullptr);

  bool obscure() const { return _obscure; }
  QWidget *story() const { return _story; }

  QCoro::Task<> _submit();
  QCoro::Task<> _tryDemo();
  QCoro::Task<> _googleLogin();
  void _openRegister();

private:
  void _chooseRestaurant(bool google);
  void _askRestaurantName();
  QCoro::Task<> _pickRestaurant(bool google, QString tenantId);
  void _update();
  void _arrange();

  AppState &_state;
  QWidget *_story = nullptr;
  QLineEdit *_identifier = nullptr;
  QLineEdit *_password = nullptr;
  QLineEdit *_restaurantId = nullptr;
  QLabel *_identifierError = nullptr;
  QLabel *_passwordError = nullptr;
  QLabel *_error = nullptr;
  QPushButton *_google = nullptr;
  QLabel *_googleMark = nullptr;
  QLabel *_googleText = nullptr;
  QPushButton *_signIn = nullptr;
  QPushButton *_demo = nullptr;
  QPushButton *_restaurantToggle = nullptr;
  QWidget *_restaurantSection = nullptr;
  QAction *_eye = nullptr;
  SizeClassWatch *_watch = nullptr;
  bool _obscure = true;
  // The button whose sign-in runs: only it shows the busy text.
  enum class Pressed { signIn, google, demo };
  Pressed _pressed = Pressed::signIn;
};

} // namespace kordal
