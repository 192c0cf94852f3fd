/*
 * Builds the two row widgets that the playbook and the guides share. BrandingProgressRow pairs a
 * label and a bold percentage with a thin bar, and setPercent moves both together.
 * BrandingTickRow's own done flag is the only truth: every press on the box or the row is undone
 * at once and handed to the owner's callback. Only the owner's setDone changes the tick,
 * strike-through, weight and ink.
 */
#include "features/settings/settings_branding_rows.h"

#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kordal {

BrandingProgressRow::BrandingProgressRow(const QString &label, int percent, const QString &key,
                                         QWidget *parent)
    : QWidget(parent) {
  setObjectName(key);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xs);
  auto *line = new QHBoxLayout;
  auto *text = new QLabel(label);
  setTextRole(text, TextRole::body);
  line->addWidget(text, 1);
  _percent = new QLabel;
  _percent->setObjectName(key + QStringLiteral("-percent"));
  setTextRole(_percent, TextRole::body);
  QFont bold = _percent->font();
  bold.setBold(true);
  _percent->setFont(bold);
  line->addWidget(_percent);
  column->addLayout(line);
  _bar = new QProgressBar;
  _bar->setObjectName(key + QStringLiteral("-bar"));
  // With a 0–100 range the value is the percentage itself, so setPercent(40) fills two fifths of
  // the bar.
  _bar->setRange(0, 100);
  _bar->setTextVisible(false);
  _bar->setFixedHeight(Spacing::sm);
  column->addWidget(_bar);
  setPercent(percent);
}

void BrandingProgressRow::setPercent(int percent) {
  _percent->setText(QString::number(percent) + QLatin1Char('%'));
  _bar->setValue(percent);
}

BrandingTickRow::BrandingTickRow(const QString &key, const QString &title, const QString &text,
                                 bool done, std::function<void()> onToggle, QWidget *parent)
    : QWidget(parent), _onToggle(std::move(onToggle)) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, Spacing::xs, 0, Spacing::xs);
  row->setSpacing(Spacing::md);
  _box = new QCheckBox;
  _box->setObjectName(key);
  _box->setAccessibleName(title);
  row->addWidget(_box, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  _title = new QLabel(title);
  _title->setTextFormat(Qt::PlainText);
  _title->setWordWrap(true);
  setTextRole(_title, TextRole::body);
  texts->addWidget(_title);
  auto *line = new QLabel(text);
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  setTextRole(line, TextRole::caption);
  setInk(line, ColorRole::secondaryText);
  texts->addWidget(line);
  row->addLayout(texts, 1);
  // The box shows the owner's state: a press asks, setDone answers.
  connect(_box, &QCheckBox::clicked, this, [this] {
    // Qt has already flipped the box when clicked fires. Putting it back to _done means a press
    // that the owner ignores leaves the row unchanged.
    _box->setChecked(_done);
    if (_onToggle) _onToggle();
  });
  // Seeding _done with the opposite value gets past the early return in setDone, so the first call
  // always applies fonts and ink. For example, done=false sets _done to true, then setDone(false)
  // unticks the box, bolds the title and inks it.
  _done = !done;
  setDone(done);
}

void BrandingTickRow::setDone(bool done) {
  if (done == _done) return;
  _done = done;
  _box->setChecked(done);
  QFont font = _title->font();
  font.setStrikeOut(done);
  QFont bold = font;
  bold.setBold(!done);
  _title->setFont(bold);
  setInk(_title, done ? ColorRole::secondaryText : ColorRole::onSurface);
}

void BrandingTickRow::mouseReleaseEvent(QMouseEvent *event) {
  QWidget::mouseReleaseEvent(event);
  // click() emits clicked, so a press on the row takes the same path through the lambda as a press
  // on the box.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    _box->click();
}

} // namespace kordal

#include "moc_settings_branding_rows.cpp"
