/*
 * Base of a record's page plus the header button factory. The constructor fills the widget with a
 * ListPage whose reload runs _load through pageTask, so a reload after the page is gone does
 * nothing. showEvent starts the first load once, when asked. _watch ties refresh callbacks to the
 * language, optionally the connection and session, and the size class, and the remaining helpers
 * answer navigation and permission questions.
 */
#include "ui/ui_detail_page.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "ui/ui_list_page.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_size_class_watch.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <tuple>

namespace kordal {

QPushButton *headerButton(KitIcon icon, ColorRole ink, const QString &text, const QString &key,
                          ButtonKind kind, std::function<void()> onPress) {
  auto *button = new QPushButton(kitIcon(icon, ink), text);
  button->setObjectName(key);
  setButtonKind(button, kind);
  // The button is the connection's context, so the handler goes with the button.
  QObject::connect(button, &QPushButton::clicked, button, std::move(onPress));
  return button;
}

DetailPage::DetailPage(AppState &state, QString loadName, FirstLoad firstLoad, QWidget *parent)
    : QWidget(parent), _state(state),
      _frame(new ListPage(state, pageTask(this, &DetailPage::_load, loadName), this)),
      _loadName(loadName), _loadOnShow(firstLoad == FirstLoad::onShow) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(_frame);
}

DetailPage::~DetailPage() = default;

void DetailPage::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The first show starts one load; later shows start none.
  if (!_loadOnShow) return;
  _loadOnShow = false;
  fireAndForget(_load(), _loadName);
}

void DetailPage::_watch(Watch watch, std::function<void()> onState, std::function<void()> onSize) {
  using Watched = std::tuple<QString, bool, std::shared_ptr<const AuthSession>>;
  followState(
      this, _state,
      [watch](const AppState &s) {
        // Parts not watched stay constant in the tuple (false or null), so their changes trigger
        // nothing.
        return Watched{s.locale(), watch.online && s.isOnline(),
                       watch.session ? s.sessionHandle() : nullptr};
      },
      onState);
  // With no size handler, a size class change reruns onState.
  if (!onSize) onSize = onState;
  // The watch is parented to the page, which owns it.
  new SizeClassWatch(this, [onSize = std::move(onSize)](WindowSize) { onSize(); });
}

bool DetailPage::_onNavigator() const {
  Navigator *navigator = Navigator::of(this);
  // contains takes a non-const page pointer, hence the cast.
  return navigator && navigator->pages().contains(const_cast<DetailPage *>(this));
}

std::function<void()> DetailPage::_popAction() {
  QPointer<DetailPage> self(this);
  return [self] {
    // The page may be gone when the action runs; a page off any navigator pops nothing.
    if (!self) return;
    if (Navigator *n = Navigator::of(self)) n->popPage(self);
  };
}

bool DetailPage::_can(const char *permission) const {
  const auto &session = _state.sessionHandle();
  // Without a session every permission is refused.
  return session && session->can(QString::fromLatin1(permission));
}

} // namespace kordal

#include "moc_ui_detail_page.cpp"
