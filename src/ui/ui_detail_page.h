#pragma once
// The frame of a record's page (a customer, an order, a ticket): the ListPage filling the
// widget, whose F5 and error-panel retry run the page's _load(), a watch of the language (and,
// as asked, the connection and the session) and of the window's size class, the back action
// and the header's buttons.
//
//   CustomerDetailScreen::CustomerDetailScreen(AppState &state, qint64 id, QWidget *parent)
//       : DetailPage(state, QStringLiteral("Customer load"), FirstLoad::onShow, parent) {
//     _watch({}, [this] { _update(); });
//     _update();
//   }

#include "core/async.h"
#include "ui/ui_icons.h"
#include "ui/ui_theme.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace kordal {

class AppState;
class ListPage;

// What runs task on the page while it lives, its failure logged under name.
template <class Page>
std::function<void()> pageTask(Page *page, QCoro::Task<> (Page::*task)(), QString name) {
  QPointer<Page> self(page);
  return [self, task, name] {
    if (self) fireAndForget((self.data()->*task)(), name);
  };
}

// A header button: the icon in its ink, the text, the key as its object name, the kind's look;
// pressing it runs onPress.
QPushButton *headerButton(KitIcon icon, ColorRole ink, const QString &text, const QString &key,
                          ButtonKind kind, std::function<void()> onPress);

class DetailPage : public QWidget {
  Q_OBJECT
public:
  ~DetailPage() override;

  ListPage *frame() const { return _frame; }
  // Reads the record and shows it; run by F5 and by the error panel's retry.
  virtual QCoro::Task<> _load() = 0;

protected:
  // What the page follows besides the language.
  struct Watch {
    bool online = true;
    bool session = true;
  };

  // When the first load starts: at the first show, or when the page starts it.
  enum class FirstLoad { onShow, byPage };

  // loadName: the log's name of an uncaught failure of the load.
  DetailPage(AppState &state, QString loadName, FirstLoad firstLoad, QWidget *parent = nullptr);
  void showEvent(QShowEvent *event) override;

  // Starts watching: onState after a change of what the watch names, onSize (onState when
  // none) after a change of the size class.
  void _watch(Watch watch, std::function<void()> onState, std::function<void()> onSize = {});
  // Whether the navigator holds the page (the header then has a back action).
  bool _onNavigator() const;
  // Pops the page off its navigator while it lives.
  std::function<void()> _popAction();
  bool _can(const char *permission) const;

  AppState &_state;
  ListPage *_frame = nullptr;

private:
  QString _loadName;
  bool _loadOnShow;
};

} // namespace kordal
