// Samples of the theme (colour roles, tones, type, buttons, inputs) and of the motion parts.

#include "gallery_samples.h"

#include "ui/ui_flow_layout.h"
#include "ui/ui_motion.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// A fixed 56 × 32 chip with a 1-px border in the divider colour. The fill comes from the callback
// at every paint, so a repaint after the theme or tone colours change shows the new colour without
// rebuilding the chip.
class Swatch : public QWidget {
public:
  Swatch(std::function<QColor()> color, QWidget *parent) : QWidget(parent), _color(color) {
    setFixedSize(56, 32);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeColor(ColorRole::divider), 1));
    p.setBrush(_color());
    // Insetting the rectangle by half a pixel centres the 1-px pen on whole pixels inside the
    // widget, so the border is neither clipped at the edges nor smeared across two pixels; the
    // corner radius is 8.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }

private:
  std::function<QColor()> _color;
};

// Makes a label in the kit's font at the given size and weight, inked with a colour role that is
// onSurface unless another one is passed.
QLabel *text(const QString &s, double size, int weight, QWidget *parent,
             ColorRole ink = ColorRole::onSurface) {
  auto *label = new QLabel(s, parent);
  // PlainText stops Qt from reading a string that looks like markup as rich text, so each sample
  // shows exactly the characters it was given.
  label->setTextFormat(Qt::PlainText);
  setKitFont(label, size, weight);
  setInk(label, ink);
  return label;
}

// Builds one column, from top to bottom: a grid of colour roles, a grid of status tones, three
// sizes of text, a row of buttons and two fields. The returned page has no parent, so the caller
// owns it.
QWidget *themeSample(AppState &state) {
  auto *page = new QWidget;
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(
      text(state.bilingual(QStringLiteral("Colour roles"), QStringLiteral("রঙের ভূমিকা")),
           TextSize::titleMedium, 700, page));
  const struct {
    const char *name;
    ColorRole role;
  } roles[] = {{"page", ColorRole::pageBackground},  {"surface", ColorRole::surface},
               {"on-surface", ColorRole::onSurface}, {"primary", ColorRole::primary},
               {"secondary", ColorRole::secondary},  {"error", ColorRole::error},
               {"divider", ColorRole::divider},      {"indicator", ColorRole::navigationIndicator},
               {"grey", ColorRole::secondaryText}};
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  int col = 0;
  for (const auto &r : roles) {
    // The role is copied out of the table entry so that the lambda captures a value. The swatch
    // calls the lambda at paint time, after this function has returned and the local table no
    // longer exists.
    const ColorRole role = r.role;
    grid->addWidget(new Swatch([role] { return themeColor(role); }, page), 0, col);
    // col advances only after the name is placed, so each swatch and its name share a column: the
    // swatch in row 0 and the name in row 1.
    grid->addWidget(text(QString::fromLatin1(r.name), 11, 500, page, ColorRole::secondaryText), 1,
                    col++);
  }
  column->addLayout(grid);
  auto *tones = new QGridLayout;
  tones->setHorizontalSpacing(16);
  col = 0;
  for (StatusTone tone :
       {StatusTone::neutral, StatusTone::primary, StatusTone::success, StatusTone::warning,
        StatusTone::danger, StatusTone::info, StatusTone::muted}) {
    tones->addWidget(new Swatch([tone] { return toneColor(tone); }, page), 0, col);
    auto *name = text(toneName(tone), 11, 600, page);
    // The tone's name is inked in the tone itself, which replaces the onSurface ink that text()
    // gave it.
    setInk(name, tone);
    tones->addWidget(name, 1, col++);
  }
  column->addLayout(tones);

  column->addWidget(text(
      state.bilingual(QStringLiteral("Headline at weight 900"), QStringLiteral("শিরোনাম, ওজন ৯০০")),
      TextSize::headlineSmall, 900, page));
  column->addWidget(
      text(state.bilingual(QStringLiteral("Body text in the default size, as every page uses it."),
                           QStringLiteral("সাধারণ আকারের লেখা, যেমন প্রতিটি পাতায় থাকে।")),
           TextSize::bodyMedium, 400, page));
  column->addWidget(text(state.bilingual(QStringLiteral("Secondary text and captions"),
                                         QStringLiteral("গৌণ লেখা ও ক্যাপশন")),
                         12, 500, page, ColorRole::secondaryText));

  auto *buttons = new QWidget(page);
  auto *flow = new FlowLayout(buttons, 8, 8);
  auto *primary =
      new QPushButton(state.bilingual(QStringLiteral("Save"), QStringLiteral("সংরক্ষণ")), buttons);
  setButtonKind(primary, ButtonKind::primary);
  flow->addWidget(primary);
  flow->addWidget(
      new QPushButton(state.bilingual(QStringLiteral("Cancel"), QStringLiteral("বাতিল")), buttons));
  auto *flat = new QPushButton(
      state.bilingual(QStringLiteral("Details"), QStringLiteral("বিস্তারিত")), buttons);
  setButtonKind(flat, ButtonKind::text);
  flow->addWidget(flat);
  auto *disabled = new QPushButton(
      state.bilingual(QStringLiteral("Disabled"), QStringLiteral("নিষ্ক্রিয়")), buttons);
  setButtonKind(disabled, ButtonKind::primary);
  disabled->setEnabled(false);
  flow->addWidget(disabled);
  column->addWidget(buttons);

  auto *field = new QLineEdit(page);
  field->setPlaceholderText(
      state.bilingual(QStringLiteral("Customer name"), QStringLiteral("গ্রাহকের নাম")));
  field->setMaximumWidth(360);
  column->addWidget(field);
  // A second field created with text already in it, shown under the empty field and its
  // placeholder, so both states appear together.
  auto *filled = new QLineEdit(
      state.bilingual(QStringLiteral("Rahim Uddin"), QStringLiteral("রহিম উদ্দিন")), page);
  filled->setMaximumWidth(360);
  column->addWidget(filled);
  return page;
}

// A tile that paints itself through its HoverTap.
class Tile : public QWidget {
public:
  // Each tile gives its HoverTap the value 1.02 and its own pressScale; the tile's size is fixed
  // at 180 × 110.
  Tile(const QString &label, double pressScale, QWidget *parent)
      : QWidget(parent), _label(label), _tap(new HoverTap(this, 1.02, pressScale)) {
    setFixedSize(180, 110);
    setKitFont(this, 14, 700);
  }
  HoverTap *tap() const { return _tap; }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The box is inset 6 px on every side, which leaves a 168 × 98 card inside the fixed widget.
    const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
    // The transform is applied before the card and the label are drawn, so both of them take it.
    _tap->paintTransform(p, box);
    p.setPen(QPen(themeColor(ColorRole::divider), 1));
    p.setBrush(themeColor(ColorRole::surface));
    p.drawRoundedRect(box, 18, 18);
    p.setPen(themeColor(ColorRole::onSurface));
    p.setFont(font());
    p.drawText(box, Qt::AlignCenter, _label);
  }

private:
  QString _label;
  HoverTap *_tap;
};

// Three tiles with the same press scale. Only the second and third get object names, and
// pressTiles uses those names to find them once the page is shown.
QWidget *hoverTapSample(AppState &state) {
  auto *page = new QWidget;
  auto *row = new QHBoxLayout(page);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(
      new Tile(state.bilingual(QStringLiteral("At rest"), QStringLiteral("স্থির")), 0.95, page));
  auto *hovered = new Tile(
      state.bilingual(QStringLiteral("Hovered 1.02"), QStringLiteral("হোভার ১.০২")), 0.95, page);
  hovered->setObjectName(QStringLiteral("tile-hovered"));
  row->addWidget(hovered);
  auto *pressed = new Tile(
      state.bilingual(QStringLiteral("Pressed 0.95"), QStringLiteral("চাপা ০.৯৫")), 0.95, page);
  pressed->setObjectName(QStringLiteral("tile-pressed"));
  row->addWidget(pressed);
  row->addStretch(1);
  return page;
}

// Runs after the sample is shown. The named tiles receive synthetic events through sendEvent,
// which delivers them at once. The hovered tile gets an Enter; the pressed tile gets an Enter and
// then a left-button press at (20, 20), which lies inside its 180 × 110 area. A tile that is not
// found is skipped.
void pressTiles(QWidget *page) {
  if (auto *tile = page->findChild<QWidget *>(QStringLiteral("tile-hovered"))) {
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tile, &enter);
  }
  if (auto *tile = page->findChild<QWidget *>(QStringLiteral("tile-pressed"))) {
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tile, &enter);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &press);
  }
}

QWidget *staggerSample(AppState &state) {
  auto *page = new QWidget;
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 5; ++i) {
    auto *item = text(state.bilingual(QStringLiteral("List item %1").arg(i + 1),
                                      QStringLiteral("তালিকার আইটেম %1").arg(i + 1)),
                      TextSize::bodyMedium, 500, nullptr);
    column->addWidget(new StaggerIn(i, item, page));
  }
  return page;
}

// The lambda runs once, during static initialisation, and registers four samples.
// theme-roles-large-text reuses themeSample with a text scale of 1.15, and motion-hover-tap runs
// pressTiles after it is shown. The bool exists only to make the call happen.
const bool registered = [] {
  registerGallerySample({.name = QStringLiteral("theme-roles"), .build = themeSample});
  registerGallerySample(
      {.name = QStringLiteral("theme-roles-large-text"), .build = themeSample, .textScale = 1.15});
  registerGallerySample({.name = QStringLiteral("motion-hover-tap"),
                         .build = hoverTapSample,
                         .afterShow = pressTiles});
  registerGallerySample({.name = QStringLiteral("motion-stagger-in"), .build = staggerSample});
  return true;
}();

} // namespace

} // namespace kordal
