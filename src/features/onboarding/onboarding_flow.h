#pragma once
// The three steps of the first-run introduction, laid over the whole window: the language, the
// look, and the download of the restaurant's data for offline billing.

#include <QAbstractButton>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace kordal {

class AppState;

namespace detail {

enum class ChoiceIcon { language, translate, lightMode, darkMode };

// One selectable tile: an icon over its label.
class OnboardingChoice : public QAbstractButton {
  Q_OBJECT
public:
  OnboardingChoice(ChoiceIcon icon, QWidget *parent = nullptr);
  void setSelected(bool selected);
  bool selected() const { return _selected; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  ChoiceIcon _icon;
  bool _selected = false;
};

// The card of the flow: the surface with corners rounded by 24.
class OnboardingCard : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *event) override;
};

// The three step marks of the footer.
class OnboardingStepMarks : public QWidget {
  Q_OBJECT
public:
  explicit OnboardingStepMarks(QWidget *parent = nullptr);
  void setStep(int step);
  int step() const { return _step; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  int _step = 0;
};

} // namespace detail

class OnboardingFlow : public QWidget {
  Q_OBJECT
public:
  OnboardingFlow(AppState &state, std::function<void()> onDone, QWidget *parent = nullptr);

  int step() const { return _step; }
  bool busy() const { return _busy; }
  bool done() const { return _done; }

  void _next();
  QCoro::Task<> _sync();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

private:
  void _update();
  void _chooseLocale(const QString &locale);
  void _chooseDark(bool dark);

  AppState &_state;
  std::function<void()> _onDone;
  int _step = 0;
  bool _busy = false;
  bool _done = false;

  QWidget *_card = nullptr;
  QLabel *_logo = nullptr;
  QLabel *_title = nullptr;
  QLabel *_text = nullptr;
  QStackedWidget *_content = nullptr;
  detail::OnboardingChoice *_english = nullptr;
  detail::OnboardingChoice *_bangla = nullptr;
  detail::OnboardingChoice *_light = nullptr;
  detail::OnboardingChoice *_dark = nullptr;
  QWidget *_offlineNote = nullptr;
  QLabel *_offlineText = nullptr;
  QWidget *_doneNote = nullptr;
  QLabel *_doneText = nullptr;
  QPushButton *_download = nullptr;
  detail::OnboardingStepMarks *_marks = nullptr;
  QPushButton *_skip = nullptr;
  QPushButton *_primary = nullptr;
};

} // namespace kordal
