/*
 * Builds the small widgets of the modules screens. modulesPlainLabel makes word-wrapped plain-text
 * labels; given a line limit, it makes a LineLimitedLabel that recuts its full text to that many
 * lines on every resize. ModulesCardFrame paints a rounded box behind a vertical body layout.
 * DataCard and HeroStatus fill that body with labels from modulesPlainLabel, and MessageState
 * centres an icon above a text.
 */
#include "features/modules/modules_widgets.h"

#include "features/modules/modules_detail_logic.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kordal::detail {

namespace {

// Cuts the text so that it fits maxLines lines of the width, ending it with an ellipsis.
class LineLimitedLabel : public QLabel {
public:
  LineLimitedLabel(const QString &text, int maxLines, QWidget *parent)
      : QLabel(parent), _full(text), _maxLines(maxLines) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
  }

protected:
  // The cut is recomputed from the stored full text on every resize, so a wider label shows more
  // of it again.
  void resizeEvent(QResizeEvent *event) override {
    QLabel::resizeEvent(event);
    // A limit of zero or less means the text is never cut.
    if (_maxLines <= 0) return;
    const QFontMetrics metrics(font());
    const int w = qMax(1, width());
    auto heightOf = [&](const QString &t) {
      // The 100000-pixel height acts as unbounded, so the result is the full wrapped height of the
      // text at the current width.
      return metrics.boundingRect(QRect(0, 0, w, 100000), Qt::TextWordWrap, t).height();
    };
    // A line is as tall as the text's own script draws it: Bengali comes from a fallback font
    // whose lines are taller than the label font's, and a limit of the label font's lines
    // left room for nothing but "…".
    const int line = qMax(metrics.lineSpacing(),
                          metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, _full).height());
    // For example, a 20-pixel line with a limit of 2 gives 40, and the maximum height becomes 42.
    const int limit = line * _maxLines;
    setMaximumHeight(limit + 2);
    QString shown = _full;
    if (heightOf(shown) > limit) {
      // Binary search for the longest prefix that still fits with an ellipsis appended. mid rounds
      // up, so setting lo to mid always makes progress; lo ends at the largest fitting length, or
      // 0 if nothing fits.
      int lo = 0, hi = static_cast<int>(_full.size());
      while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (heightOf(_full.left(mid) + QStringLiteral("…")) <= limit)
          lo = mid;
        else
          hi = mid - 1;
      }
      // Whole words when a word fits; a single long word is cut where it must be.
      const qsizetype space = _full.left(lo + 1).lastIndexOf(QLatin1Char(' '));
      // The space is searched in lo + 1 characters, so a space right after the fitting prefix
      // keeps the whole prefix. A space at index 0, or no space at all, leaves the cut inside the
      // word.
      if (space > 0) lo = static_cast<int>(space);
      shown = _full.left(lo).trimmed() + QStringLiteral("…");
    }
    // The text is set only when it changes, so a resize that gives the same cut does not set it
    // again.
    if (shown != text()) setText(shown);
  }

private:
  QString _full;
  int _maxLines;
};

} // namespace

QLabel *modulesPlainLabel(const QString &text, int maxLines, QWidget *parent) {
  // A limit of zero or less gives an ordinary label with no cutting. Plain text format shows any
  // markup in outside text literally.
  if (maxLines > 0) return new LineLimitedLabel(text, maxLines, parent);
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

ModulesCardFrame::ModulesCardFrame(QWidget *parent, bool dark) : QWidget(parent), _dark(dark) {
  _body = new QVBoxLayout(this);
  _body->setContentsMargins(16, 14, 16, 14);
  _body->setSpacing(Spacing::sm);
}

void ModulesCardFrame::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The box is inset by half a pixel so the 1-pixel outline falls on pixel centres inside the
  // widget and is not clipped at the edges.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // A dark frame is filled without an outline.
  if (_dark) {
    p.setPen(Qt::NoPen);
    p.setBrush(themeColor(ColorRole::secondary));
  } else {
    p.setPen(QPen(themeColor(ColorRole::divider), 1.0));
    p.setBrush(themeColor(ColorRole::surface));
  }
  p.drawRoundedRect(box, 14, 14);
}

MessageState::MessageState(KitIcon icon, const QString &text, QWidget *parent) : QWidget(parent) {
  auto *iconLabel = new QLabel(this);
  iconLabel->setPixmap(
      kitIconPixmap(icon, themeColor(ColorRole::secondaryText), 48, devicePixelRatioF()));
  iconLabel->setAlignment(Qt::AlignCenter);
  // Limit 0 means the message is never cut.
  _text = modulesPlainLabel(text, 0, this);
  _text->setObjectName(QStringLiteral("module-message"));
  _text->setAlignment(Qt::AlignCenter);
  setInk(_text, ColorRole::secondaryText);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
  layout->addStretch(1);
  layout->addWidget(iconLabel);
  layout->addWidget(_text);
  layout->addStretch(1);
}

QString MessageState::text() const { return _text->text(); }

DataCard::DataCard(const Json &record, QWidget *action, QWidget *parent)
    : ModulesCardFrame(parent) {
  const DataCardContent content = dataCardContent(record);
  _titleText = content.title;
  auto *title = modulesPlainLabel(content.title, 2, this);
  title->setObjectName(QStringLiteral("module-card-title"));
  setKitFont(title, TextSize::titleMedium, 700);
  body()->addWidget(title);

  if (!content.fields.isEmpty()) {
    auto *fields = new QWidget(this);
    auto *flow = new FlowLayout(fields, 12, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, value] : content.fields) {
      const QString text = label + QStringLiteral(": ") + value;
      // The full "label: value" text is recorded before any cut, so fieldTexts returns it even
      // when the label shows an ellipsis.
      _fieldTexts << text;
      auto *item = modulesPlainLabel(text, 2, fields);
      // The fixed width makes the flow layout place fields in even columns, as many as fit the
      // card's width.
      item->setFixedWidth(190);
      setTextRole(item, TextRole::caption);
      setInk(item, ColorRole::secondaryText);
      flow->addWidget(item);
    }
    body()->addWidget(fields);
  }
  if (action) {
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(action);
    body()->addLayout(row);
  }
}

HeroStatus::HeroStatus(KitIcon icon, const QString &title, const QString &subtitle, QWidget *parent)
    : ModulesCardFrame(parent, true), _title(title), _subtitle(subtitle) {
  setObjectName(QStringLiteral("attendance-hero"));
  auto *row = new QHBoxLayout;
  row->setSpacing(14);
  auto *avatar = new QLabel(this);
  avatar->setPixmap(
      kitIconPixmap(icon, themeColor(ColorRole::onSecondary), 28, devicePixelRatioF()));
  avatar->setFixedSize(48, 48);
  avatar->setAlignment(Qt::AlignCenter);
  auto *texts = new QVBoxLayout;
  auto *titleLabel = modulesPlainLabel(title, 0, this);
  setKitFont(titleLabel, TextSize::titleLarge, 700);
  setInk(titleLabel, ColorRole::onSecondary);
  auto *subtitleLabel = modulesPlainLabel(subtitle, 0, this);
  setInk(subtitleLabel, ColorRole::onSecondary);
  texts->addWidget(titleLabel);
  texts->addWidget(subtitleLabel);
  row->addWidget(avatar);
  row->addLayout(texts, 1);
  body()->addLayout(row);
}

} // namespace kordal::detail

#include "moc_modules_widgets.cpp"
