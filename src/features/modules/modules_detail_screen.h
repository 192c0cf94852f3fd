#pragma once
// The generic module screen: a module without a screen of its own, read through the cached
// read (so it works offline with the last saved copy) and shown by the module's kind: record
// cards, the user's check-in card, or the rider's deliveries with the next step.

#include "features/modules/modules_catalogue.h"

#include "core/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kordal {

class AppState;

namespace detail {

class ModuleDetailScreen : public QWidget {
  Q_OBJECT
public:
  ModuleDetailScreen(AppState &state, KordalModule module, QWidget *parent = nullptr);
  ~ModuleDetailScreen() override;

  const KordalModule &module() const { return _module; }
  const std::optional<Json> &data() const { return _data; }
  const std::optional<QString> &error() const { return _error; }
  bool loading() const { return _loading; }
  bool busy() const { return _busy; }
  // Loads ran to their end (tests wait on it).
  int loadsFinished() const { return _loadsFinished; }

  QCoro::Task<> _load();
  QCoro::Task<> _openMenuAuthoring();
  QCoro::Task<> _markAttendance(QString action);
  QCoro::Task<> _advanceDelivery(qint64 orderId, QString nextStatus);

Q_SIGNALS:
  // After every state change that rebuilt the content.
  void rebuilt();

protected:
  void showEvent(QShowEvent *event) override;

private:
  void _rebuild();
  void _updateChrome();
  QWidget *_buildContent();
  QWidget *_buildList();
  QWidget *_buildSummary();
  QWidget *_buildAttendance();
  QWidget *_buildRider();
  QCoro::Task<> _write(QString path, Json body);

  AppState &_state;
  KordalModule _module;
  std::optional<Json> _data;
  std::optional<QString> _error;
  bool _loading = true;
  bool _busy = false;
  bool _started = false;
  int _loadsFinished = 0;

  QLabel *_title = nullptr;
  QToolButton *_refresh = nullptr;
  QWidget *_offlineBanner = nullptr;
  QProgressBar *_progress = nullptr;
  QVBoxLayout *_contentLayout = nullptr;
  QWidget *_content = nullptr;
  QPushButton *_buildMenu = nullptr;
};

} // namespace detail
} // namespace kordal
