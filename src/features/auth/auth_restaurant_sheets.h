#pragma once
// The two follow-ups of a sign-in: the bottom sheet that picks one of the account's
// restaurants, and the dialog that names a new restaurant for a Google account.

#include "app_state/app_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kordal {

class Overlay;

// The sheet over the context's window; a tap on a row closes it and runs onPick with the
// row's tenant id. Rows are keyed "restaurant-choice-" + tenant id.
class RestaurantChoiceSheet : public QWidget {
  Q_OBJECT
public:
  static RestaurantChoiceSheet *open(QWidget *context, AppState &appState,
                                     std::function<void(QString)> onPick);
  void close();

private:
  RestaurantChoiceSheet(AppState &appState, std::function<void(QString)> onPick);
  QPointer<Overlay> _overlay;
  std::function<void(QString)> _onPick;
};

// The dialog over the context's window. "Create restaurant" validates the trimmed name and
// runs onCreate with it; the dialog closes when that gives true while it is still open.
class RestaurantNameDialog : public QWidget {
  Q_OBJECT
public:
  using Create = std::function<QCoro::Task<bool>(QString)>;
  static RestaurantNameDialog *open(QWidget *context, AppState &appState, Create onCreate);

  static constexpr int maxLength = 120;
  QLineEdit *field() const { return _field; }
  QLabel *errorLabel() const { return _error; }
  void close();
  bool isOpen() const { return !_closed; }

private:
  RestaurantNameDialog(AppState &appState, Create onCreate);
  void _submit();
  QCoro::Task<> _create(QString name);
  void _updateCounter();

  AppState &_state;
  Create _onCreate;
  QPointer<Overlay> _overlay;
  QLineEdit *_field = nullptr;
  QLabel *_counter = nullptr;
  QLabel *_error = nullptr;
  bool _closed = false;
  bool _dismissible = true;
};

} // namespace kordal
