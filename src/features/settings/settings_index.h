#pragma once
// The settings home page: the fixed table of settings screens, the ones the session may open,
// the routes that open them, and the grid of entry cards.

#include "app_state/app_state.h"
#include "core/bilingual_text.h"
#include "ui/ui_icons.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;

namespace kordal {

class SizeClassWatch;

using SettingsRouteBuilder = std::function<QWidget *(AppState &)>;

struct SettingsEntry {
  QString id;
  KitIcon icon = KitIcon::settings;
  BilingualText title;
  BilingualText description;
  QString permission;
  // The page of the entry: the registered screen, else none.
  SettingsRouteBuilder route;
};

// Every entry, in table order.
const QList<SettingsEntry> &settingsEntries();
// The entries whose permission the signed-in session has (none when signed out).
QList<SettingsEntry> visibleSettingsEntries(const AppState &state);
// Makes id's entry open the builder's page (one call per settings screen).
void registerSettingsRoute(const QString &id, SettingsRouteBuilder builder);
// Forgets every registered route (tests).
void clearSettingsRoutes();
// Columns of the entry grid for the available width: gridColumns(width, 340, 1, 3).
int settingsIndexColumns(double width);

// One entry: icon, title, description (three lines at most), chevron; opens the entry's page.
class SettingsEntryCard : public QAbstractButton {
  Q_OBJECT
public:
  SettingsEntryCard(AppState &state, const SettingsEntry &entry, QWidget *parent = nullptr);
  QString title() const;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QLabel *_title;
};

class SettingsIndexScreen : public QWidget {
  Q_OBJECT
public:
  explicit SettingsIndexScreen(AppState &state, QWidget *parent = nullptr);
  int columns() const { return _columns; }
  // The ids of the cards shown, in order.
  QStringList shownIds() const;

protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void _build();
  void _arrange();
  QCoro::Task<> _open(QString id);

  AppState &_state;
  QWidget *_content = nullptr;
  QWidget *_gridHost = nullptr;
  QGridLayout *_grid = nullptr;
  QLabel *_empty = nullptr;
  QList<SettingsEntryCard *> _cards;
  QStringList _ids;
  int _columns = 0;
  bool _headerBuilt = false;
};

} // namespace kordal
