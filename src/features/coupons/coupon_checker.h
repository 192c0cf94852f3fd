#pragma once
// The panel under the coupon list that checks a code against a bill amount on the server and
// shows whether it is valid and the discount the server works out.

#include "core/json.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace kordal {

class AppState;

class CouponChecker : public QWidget {
  Q_OBJECT
public:
  explicit CouponChecker(AppState &state, QWidget *parent = nullptr);

  bool busy() const { return _busy; }
  const std::optional<Json> &result() const { return _result; }

  // Sends the code and amount; the reply (or the failure as an invalid one) becomes the result.
  QCoro::Task<> _check();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  void _update();

  AppState &_state;
  QLineEdit *_code = nullptr;
  QLineEdit *_amount = nullptr;
  QPushButton *_button = nullptr;
  QWidget *_resultLine = nullptr;
  QHBoxLayout *_resultLayout = nullptr;
  bool _busy = false;
  std::optional<Json> _result;
};

} // namespace kordal
