/*
 * Keeps a stack of pushed pages above a root widget in one QStackedLayout that fills the
 * navigator, with only the pushed pages recorded in _pages. Each entry pairs a page with a
 * Completion that the push coroutine awaits. pop, popPage, replace and the page's destroyed
 * handler each settle that completion and take the entry out of the stack. _show then switches the
 * visible widget and emits currentPageChanged. Transitions grab pixmaps before the stack changes
 * and hand them to PageFade.
 */
#include "ui/ui_navigator.h"

#include "ui/ui_motion.h"

#include <QStackedLayout>

namespace kordal {

Navigator::Navigator(QWidget *root, QWidget *parent) : QWidget(parent), _root(root) {
  setObjectName(QStringLiteral("navigator"));
  _stack = new QStackedLayout(this);
  _stack->setContentsMargins(0, 0, 0, 0);
  // The root sits at stack index 0 but never enters _pages, so currentPage() falls back to it once
  // _pages is empty.
  if (root) _stack->addWidget(root);
}

Navigator::~Navigator() {
  // Awaiters resume from the event loop, after the pages are gone.
  for (Entry &entry : _pages) {
    entry.result.settle(std::nullopt);
    // The stack layout makes the pages children of this widget, so the base destructor deletes
    // them after _pages is gone; dropping the connection keeps the destroyed handler from reaching
    // the cleared list then.
    if (entry.page) disconnect(entry.page, nullptr, this, nullptr);
  }
  _pages.clear();
}

Navigator *Navigator::of(const QWidget *widget) {
  // The search starts at the parent, so a navigator passed in finds the navigator enclosing it,
  // not itself.
  for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto *navigator = qobject_cast<Navigator *>(w)) return navigator;
  return nullptr;
}

QWidget *Navigator::currentPage() const {
  return _pages.isEmpty() ? _root.data() : _pages.last().page.data();
}

QList<QWidget *> Navigator::pages() const {
  QList<QWidget *> out;
  for (const Entry &entry : _pages) out.append(entry.page.data());
  return out;
}

int Navigator::_indexOf(const QWidget *page) const {
  for (int i = 0; i < _pages.size(); ++i)
    if (_pages[i].page == page) return i;
  return -1;
}

QCoro::Task<Navigator::Result> Navigator::push(QWidget *page) {
  if (!page) co_return std::nullopt;
  Entry entry{page, {}};
  const Completion<Result> result = entry.result;
  // The page below is grabbed before the append, while currentPage() still names it.
  const QPixmap below = _snapshot(currentPage());
  _pages.append(entry);
  _track(page);
  _stack->addWidget(page);
  _show(page);
  _fade(below, page, false);
  co_return co_await result.wait();
}

bool Navigator::pop(Result result) {
  if (_pages.isEmpty()) return false;
  // The outgoing page is grabbed before _drop hides it; after _show the incoming page is already
  // laid out in the stack, so it is grabbed directly and faded in reverse under the leaving image.
  Entry entry = _pages.takeLast();
  const QPixmap leaving = _snapshot(entry.page);
  _drop(entry, result);
  _show(currentPage());
  if (!leaving.isNull()) PageFade::start(this, _snapshot(currentPage()), leaving, true);
  return true;
}

bool Navigator::popPage(QWidget *page, Result result) {
  const int i = _indexOf(page);
  if (i < 0) return false;
  // Pages above the target resolve to none and only the target gets result; with pages A, B, C,
  // popPage(A, r) drops C and B with none, then pop settles A with r and shows the root.
  while (_pages.size() > i + 1) {
    Entry above = _pages.takeLast();
    _drop(above, std::nullopt);
  }
  return pop(std::move(result));
}

bool Navigator::replace(QWidget *page, QWidget *replacement, Result result) {
  const int i = _indexOf(page);
  if (i < 0 || !replacement) {
    delete replacement;
    return false;
  }
  // A copy is taken because the slot is overwritten next, and _drop still needs the old page and
  // its completion.
  Entry old = _pages[i];
  _pages[i] = Entry{replacement, {}};
  _track(replacement);
  // Only a replaced top page is on screen, so only then is there a snapshot and a fade; a page
  // lower in the stack is swapped without showing anything.
  const bool top = i == _pages.size() - 1;
  const QPixmap below = top ? _snapshot(old.page) : QPixmap();
  // The replacement goes in at the old page's stack index, which must be read before _drop removes
  // the old page from the layout.
  _stack->insertWidget(_stack->indexOf(old.page), replacement);
  _drop(old, result);
  if (top) {
    _show(replacement);
    _fade(below, replacement, false);
  }
  return true;
}

void Navigator::_track(QWidget *page) {
  // A page deleted by someone else leaves the stack and resolves to none.
  connect(page, &QObject::destroyed, this, [this, page] {
    const int i = _indexOf(page);
    if (i < 0) return;
    const bool top = i == _pages.size() - 1;
    // A page deleted elsewhere resolves to none; the view changes only when it was the top page,
    // because lower pages are not shown.
    _pages[i].result.settle(std::nullopt);
    _pages.removeAt(i);
    if (top) _show(currentPage());
  });
}

void Navigator::_drop(Entry &entry, const Result &result) {
  entry.result.settle(result);
  if (QWidget *page = entry.page) {
    // The navigator is removing this page itself, so the destroyed handler must not look for it
    // again.
    disconnect(page, &QObject::destroyed, this, nullptr);
    _stack->removeWidget(page);
    // Deletion waits for the event loop, so the page is hidden now to leave the screen at once.
    page->hide();
    page->deleteLater();
  }
}

void Navigator::_show(QWidget *page) {
  if (!page) return;
  _stack->setCurrentWidget(page);
  Q_EMIT currentPageChanged(page);
}

QPixmap Navigator::_snapshot(QWidget *page) const {
  // Nothing to animate while the navigator is not on screen, or without motion.
  if (!page || !isVisible() || motionDuration(kPageFadeMs) == 0) return {};
  return page->grab();
}

void Navigator::_fade(const QPixmap &below, QWidget *page, bool reverse) {
  if (below.isNull() || !page) return;
  // The stack shows its pages over the whole navigator (no margins). QStackedLayout never
  // stores the rectangle it is given, so its geometry() is empty and must not size the page.
  page->setGeometry(rect());
  PageFade::start(this, below, page->grab(), reverse);
}

} // namespace kordal

#include "moc_ui_navigator.cpp"
