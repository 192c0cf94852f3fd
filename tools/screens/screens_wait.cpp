#include "screens_wait.h"

#include "ui/ui_skeleton.h"
#include "ui/ui_spinner.h"
#include "ui/ui_texts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace kordal {

namespace {

// The widget's object name (else its class) after up to three named ancestors, outermost
// first, so the page's own name leads.
QString loadingPath(const QWidget *widget) {
  QStringList path;
  for (const QWidget *w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
      path.prepend(w->objectName());
  while (path.size() > 3) path.removeAt(1);
  path << (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName());
  return path.join(QStringLiteral(" > "));
}

template <typename T>
std::optional<StillLoading> firstShown(const QWidget *window, const char *what) {
  for (const T *w : window->findChildren<T *>())
    if (w->isVisible()) return StillLoading{loadingPath(w), QString::fromLatin1(what)};
  return std::nullopt;
}

} // namespace

std::optional<StillLoading>
stillLoading(const QWidget *window, const std::function<std::optional<StillLoading>()> &extra) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (auto block = firstShown<Skeleton>(window, "a loading placeholder")) return block;
  if (auto spinner = firstShown<Spinner>(window, "a turning spinner")) return spinner;
  // A list that says it is loading instead of drawing placeholders.
  for (const QLabel *label : window->findChildren<QLabel *>())
    if (label->isVisible() &&
        (label->text() == UiText::loading.english() || label->text() == UiText::loading.bengali()))
      return StillLoading{loadingPath(label), label->text()};
  if (extra) return extra();
  return std::nullopt;
}

std::optional<StillLoading>
waitUntilLoaded(const QWidget *window, int limitMs,
                const std::function<std::optional<StillLoading>()> &extra) {
  QElapsedTimer timer;
  timer.start();
  std::optional<StillLoading> loading = stillLoading(window, extra);
  while (loading && timer.elapsed() < limitMs) {
    // A short nap in the event loop rather than a spin: the answers come from another thread.
    QEventLoop nap;
    QTimer::singleShot(10, &nap, &QEventLoop::quit);
    nap.exec();
    loading = stillLoading(window, extra);
  }
  return loading;
}

} // namespace kordal
