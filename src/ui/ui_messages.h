#pragma once
// Message bars and the small building blocks of cards and forms: the window's message area
// (queued bars that hide by themselves), the helpers that show a bar, the amber notice boxes,
// the muted meta line, the compact row action button and the two-field form row.

#include <QIcon>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QTimer;
class QToolButton;

namespace kordal {

class AppState;

// The message-bar host of one window: a bar at the bottom centre of the window, above its
// pages and layers; over an open dialog or sheet it stands above the buttons it would cover. Bars
// are plain text without actions; they queue and each one hides by itself after the display time.
class MessageArea : public QWidget {
  Q_OBJECT
public:
  static constexpr int defaultDisplayMs = 4000;

  // The area of the window; the window owns it.
  explicit MessageArea(QWidget *window);

  // The area of the widget's window, made on first use.
  static MessageArea *of(QWidget *widget);
  // The area of the widget's window when there is one.
  static MessageArea *find(const QWidget *widget);

  // Queues a bar; displayMs is its own display time, the area's when none is given.
  void showMessage(const QString &text, std::optional<int> displayMs = std::nullopt);

  // The text of the bar being shown; empty when none is.
  QString currentText() const;
  // Texts waiting behind the current bar, oldest first.
  QStringList queuedTexts() const;
  // The display time of bars shown without their own.
  void setDisplayTime(int ms);
  // The display time of the bar being shown.
  int currentDisplayTime() const;

Q_SIGNALS:
  void messageShown(const QString &text);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  void _showNext();
  void _place();

  QPointer<QWidget> _window;
  QLabel *_label = nullptr;
  QTimer *_timer = nullptr;
  QQueue<QPair<QString, std::optional<int>>> _queue;
  QString _current;
  int _displayMs = defaultDisplayMs;
  bool _currentOwnTime = false;
};

// A message-bar host captured before an asynchronous step.
using Messenger = QPointer<MessageArea>;

// The host of the screen's window.
Messenger messengerOf(QWidget *screen);

// Shows a bar through the screen's window.
void showSnack(QWidget *screen, const QString &text);
// Shows a bar on a host captured earlier; nothing when that window has gone. displayMs: the
// bar's own display time instead of the area's.
void showSnackOn(const Messenger &messenger, const QString &text,
                 std::optional<int> displayMs = std::nullopt);
// "Something went wrong" in the state's language.
QString genericErrorText(const AppState &appState);
// The head, " · " and the detail (also when the detail is empty).
QString errorSnackText(const AppState &appState, const QString &detail);
// Shows errorSnackText through the screen's window.
void showErrorSnack(QWidget *screen, const AppState &appState, const QString &detail);

// An amber notice box with the icon and the text (plain text, wrapped).
QWidget *noticeStrip(const QIcon &icon, const QString &text, QWidget *parent = nullptr);
// The amber notice box with the lock icon.
QWidget *lockNotice(const QString &text, QWidget *parent = nullptr);
// A small muted icon-and-text line, as wide as its content.
QWidget *metaLine(const QIcon &icon, const QString &text, QWidget *parent = nullptr);
// A compact icon button: icon 20 px, the label as tooltip and accessible name, the element key
// as object name, tinted with the colour when given. Disabled when the action is empty.
QToolButton *rowActionButton(const QIcon &icon, const QString &key, const QString &label,
                             std::function<void()> action,
                             std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);
// A list row's Edit (pencil) and Delete (bin, in the error colour) buttons. A refusal, when
// given, is the label and leaves the button disabled; otherwise the label is Edit or Delete.
QToolButton *rowEditButton(const AppState &state, const QString &key,
                           const std::optional<QString> &refusal, std::function<void()> action);
QToolButton *rowDeleteButton(const AppState &state, const QString &key,
                             const std::optional<QString> &refusal, std::function<void()> action);

// Two form fields: side by side with equal widths on medium and wider windows, stacked
// otherwise; 14 px apart, aligned at their tops. Follows the window as it is resized.
class FieldPair : public QWidget {
  Q_OBJECT
public:
  static constexpr int gap = 14;

  // context: a widget of the window the pair is made for (it decides until the pair is placed).
  FieldPair(QWidget *first, QWidget *second, QWidget *context = nullptr, QWidget *parent = nullptr);
  bool sideBySide() const;

protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void _watchWindow();

  QPointer<QWidget> _context;
  QPointer<QWidget> _window;
  bool _wasSideBySide = false;
};

// The fields paired for the context's window (the context gives the window before the pair
// is placed in it).
FieldPair *fieldPair(QWidget *context, QWidget *first, QWidget *second);

} // namespace kordal
