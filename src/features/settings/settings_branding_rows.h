#pragma once
// The rows that the branding playbook and its channel guides share: a labelled percentage with
// its bar, and a ticked task with its title (struck through when done) and text.

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;

namespace kordal {

class BrandingProgressRow : public QWidget {
  Q_OBJECT
public:
  BrandingProgressRow(const QString &label, int percent, const QString &key,
                      QWidget *parent = nullptr);
  void setPercent(int percent);

  QLabel *percentLabel() const { return _percent; }
  QProgressBar *bar() const { return _bar; }

private:
  QLabel *_percent = nullptr;
  QProgressBar *_bar = nullptr;
};

// The tick box carries the key; pressing anywhere on the row ticks it too. onToggle runs on
// every press; the owner answers with setDone.
class BrandingTickRow : public QWidget {
  Q_OBJECT
public:
  BrandingTickRow(const QString &key, const QString &title, const QString &text, bool done,
                  std::function<void()> onToggle, QWidget *parent = nullptr);
  void setDone(bool done);
  bool done() const { return _done; }

  QCheckBox *box() const { return _box; }
  QLabel *titleLabel() const { return _title; }

protected:
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  QCheckBox *_box = nullptr;
  QLabel *_title = nullptr;
  std::function<void()> _onToggle;
  bool _done = false;
};

} // namespace kordal
