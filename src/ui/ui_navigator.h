#pragma once
// The page stack over the shell: module, report and settings screens are pushed as full pages
// above it and the shell stays underneath with its state. A push can be awaited for the page's
// result; a page is closed with pop(result). Replacing a page completes the replaced page's
// awaiter at once (with the given result), so its opener can reload, and puts the new page in
// its place; going back from the new page leads to the page that opened the replaced one.

#include "ui/ui_completion.h"

#include <QCoroTask>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class QStackedLayout;

namespace kordal {

class Navigator : public QWidget {
  Q_OBJECT
public:
  using Result = std::optional<QVariant>;

  // The root page (the shell) stays at the bottom of the stack for the navigator's life.
  explicit Navigator(QWidget *root, QWidget *parent = nullptr);
  ~Navigator() override;

  // The navigator that encloses the widget; null when none does.
  static Navigator *of(const QWidget *widget);

  // Pushes the page (taking ownership) above the current one, with the page fade, and resolves
  // to the result it is popped with: none for a pop without a result, and for a page that is
  // removed in any other way.
  QCoro::Task<Result> push(QWidget *page);
  // Whether there is a page above the root.
  bool canPop() const { return !_pages.isEmpty(); }
  // Closes the top page with the result; false when only the root is left.
  bool pop(Result result = std::nullopt);
  // Closes the given page (and every page above it) when it is in the stack.
  bool popPage(QWidget *page, Result result = std::nullopt);
  // Puts replacement (taking ownership) in the place of page; the awaiter of page resolves at
  // once to result. False (and replacement deleted) when page is not in the stack.
  bool replace(QWidget *page, QWidget *replacement, Result result = std::nullopt);

  QWidget *root() const { return _root; }
  QWidget *currentPage() const;
  // Pages above the root, bottom first.
  QList<QWidget *> pages() const;

Q_SIGNALS:
  void currentPageChanged(QWidget *page);

private:
  struct Entry {
    QPointer<QWidget> page;
    Completion<Result> result;
  };

  void _track(QWidget *page);
  void _show(QWidget *page);
  QPixmap _snapshot(QWidget *page) const;
  void _fade(const QPixmap &below, QWidget *page, bool reverse);
  void _drop(Entry &entry, const Result &result);
  int _indexOf(const QWidget *page) const;

  QPointer<QWidget> _root;
  QStackedLayout *_stack = nullptr;
  QList<Entry> _pages;
};

} // namespace kordal
