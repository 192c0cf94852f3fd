#pragma once
// The About page: the app's identity and version, this PC's state (restaurant, user,
// connection, queue, server), the website and web-panel links, and "Share Kordal", which
// copies the recommendation to the clipboard where the platform has no share sheet.

#include "data/app_config.h"

#include <QWidget>

class QVBoxLayout;

namespace kordal {

class AppState;

class AboutScreen : public QWidget {
  Q_OBJECT
public:
  explicit AboutScreen(AppState &state, QWidget *parent = nullptr);
  // With the deployment settings whose addresses it shows (the website, the web panel and the
  // API origin).
  AboutScreen(AppState &state, AppConfig config, QWidget *parent = nullptr);
  // The recommendation, a space and the website's address.
  QString shareText() const;
  // Label and value of each "This device" row, in order.
  QList<QPair<QString, QString>> deviceRows() const { return _rows; }
  void share();

private:
  void _build();

  AppState &_state;
  AppConfig _config;
  QVBoxLayout *_column = nullptr;
  QList<QPair<QString, QString>> _rows;
};

// The running OS as the version chip's platform label.
QString aboutPlatformLabel();

} // namespace kordal
