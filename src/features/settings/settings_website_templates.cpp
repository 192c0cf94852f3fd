/*
 * Provides the painted parts of the website settings screen: gradient swatches and strips,
 * template cards, selectable theme tiles, a column-adapting tile grid, and a miniature storefront
 * mock shown in the template preview dialog. showTemplatePreview finds a template by id, puts a
 * TemplatePreview inside an Overlay through a height-for-width scroll area, and awaits a
 * Completion that settles true only from the Apply button and false from Close or dismissal.
 * MiniStorefront computes every rectangle and font in one _geometry pass, which heightForWidth,
 * sizeHint and paintEvent all call, so the measured height and the painted layout always agree.
 * WebsiteTileGrid takes over the tiles it is given and rebuilds its layout whenever the column
 * count or tile height changes.
 */
#include "features/settings/settings_website_templates.h"

#include "core/responsive.h"
#include "features/settings/settings_website_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_card_surface.h"
#include "ui/ui_completion.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_overlay.h"
#include "ui/ui_responsive.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kordal {

namespace {

// The gradient runs diagonally from the rectangle's top-left to its bottom-right, so every swatch,
// strip, logo square, announcement and button painted with it shades in the same direction.
QLinearGradient websiteGradient(const QRectF &rect, const QColor &from, const QColor &to) {
  QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  return gradient;
}

// The alpha is replaced, not multiplied: websiteInk(0.4) gives the ink colour at 40% opacity
// whatever alpha the stored colour had.
QColor websiteInk(double opacity) {
  QColor ink = QColor::fromRgba(WebsitePreviewColor::ink);
  ink.setAlphaF(float(opacity));
  return ink;
}

// The widget's font at a share of its size and a weight.
QFont websiteFont(const QFont &base, double share, int weight) {
  QFont font = base;
  // QFontInfo reports the resolved pixel size even when the base font was set in points, so the
  // share scales real pixels: 15 px at 0.86 is 12.9 and rounds to 13. The max keeps very small
  // shares at one pixel or more.
  const int pixels = QFontInfo(base).pixelSize();
  font.setPixelSize(std::max(1, int(std::lround(pixels * share))));
  font.setWeight(QFont::Weight(weight));
  return font;
}

QLabel *websiteWrappedLabel(const QString &text, TextRole role, ColorRole ink) {
  auto *label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // The ignored horizontal policy stops the long unwrapped text width from widening the parent;
  // the label takes whatever width the layout gives and word wrap fits the text to it.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setTextRole(label, role);
  setInk(label, ink);
  return label;
}

} // namespace

// ---------------------------------------------------------------------------- swatches

WebsiteGradientBox::WebsiteGradientBox(QColor from, QColor to, int radius, QWidget *parent)
    : QWidget(parent), _from(from), _to(to), _radius(radius) {}

void WebsiteGradientBox::setColors(QColor from, QColor to) {
  // Unchanged colours skip the repaint.
  if (from == _from && to == _to) return;
  _from = from;
  _to = to;
  update();
}

void WebsiteGradientBox::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = rect();
  QPainterPath path;
  // Filled only, with no outline; the corner radius comes from the constructor.
  path.addRoundedRect(box, _radius, _radius);
  painter.fillPath(path, websiteGradient(box, _from, _to));
}

WebsiteGradientBox *websiteThemeSwatch(const WebsiteThemeMeta &theme, QWidget *parent) {
  // A fixed 44 by 44 square from the theme's first to its second colour, with 10 px corners.
  auto *swatch = new WebsiteGradientBox(QColor::fromRgba(theme.first),
                                        QColor::fromRgba(theme.second), 10, parent);
  swatch->setFixedSize(44, 44);
  return swatch;
}

WebsiteGradientBox *websiteTemplateStrip(const WebsiteTemplate &tmpl, QWidget *parent) {
  // The strip starts at the template's accent colour and ends at its theme's second colour, then
  // stretches to the card's width at a fixed 56 px height.
  auto *strip =
      new WebsiteGradientBox(tmpl.accentColor(), QColor::fromRgba(tmpl.theme().second), 10, parent);
  strip->setFixedHeight(56);
  strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return strip;
}

// ---------------------------------------------------------------------------- template card

WebsiteTemplateCard::WebsiteTemplateCard(AppState &state, const WebsiteTemplate &tmpl,
                                         bool editable, QWidget *parent)
    : QWidget(parent) {
  using namespace SettingsWebsiteText;
  // The card and both buttons carry the template id in their object names, so each template's
  // widgets have distinct names.
  setObjectName(QStringLiteral("website-template-") + tmpl.idText());
  _strip = websiteTemplateStrip(tmpl);
  auto *name = new KitLabel(QString::fromUtf8(tmpl.name), TextRole::section);
  auto *about = websiteWrappedLabel(QString::fromUtf8(tmpl.description), TextRole::caption,
                                    ColorRole::secondaryText);
  // The description is held to three lines of height; longer text is cut off instead of making the
  // card taller, and the stretch at 270 lets it take any spare height.
  about->setMaximumHeight(about->fontMetrics().lineSpacing() * 3);
  about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto *previewButton = new QPushButton(kitIcon(KitIcon::eye, ColorRole::primary),
                                        buttonText(state.bilingual(preview)));
  previewButton->setObjectName(QStringLiteral("website-preview-") + tmpl.idText());
  // The card only re-emits clicks as previewRequested and applyRequested; what happens next is up
  // to whoever connects to them.
  connect(previewButton, &QPushButton::clicked, this, &WebsiteTemplateCard::previewRequested);
  auto *buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(Spacing::sm);
  buttons->addWidget(previewButton);
  // In a read-only state the Apply button is never created, so only Preview is offered.
  if (editable) {
    auto *applyButton = new QPushButton(kitIcon(KitIcon::check, ColorRole::onPrimary),
                                        buttonText(state.bilingual(apply)));
    applyButton->setObjectName(QStringLiteral("website-apply-") + tmpl.idText());
    setButtonKind(applyButton, ButtonKind::primary);
    connect(applyButton, &QPushButton::clicked, this, &WebsiteTemplateCard::applyRequested);
    buttons->addWidget(applyButton);
  }
  // The trailing stretch keeps the buttons packed to the left.
  buttons->addStretch(1);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  column->setSpacing(Spacing::sm);
  column->addWidget(_strip);
  column->addWidget(name);
  column->addWidget(about, 1);
  column->addLayout(buttons);
}

void WebsiteTemplateCard::paintEvent(QPaintEvent *) { paintCardSurface(this, Radius::md); }

// ---------------------------------------------------------------------------- theme tile

WebsiteThemeTile::WebsiteThemeTile(AppState &state, const WebsiteThemeMeta &theme, QWidget *parent)
    : QAbstractButton(parent), _state(state), _theme(theme) {
  setObjectName(QStringLiteral("website-theme-") + theme.idText());
  setCursor(Qt::PointingHandCursor);
  setToolTip(theme.nameText());
  setAccessibleName(theme.nameText());
}

void WebsiteThemeTile::setSelected(bool selected) {
  // Repeated calls with the same value do not repaint.
  if (selected == _selected) return;
  _selected = selected;
  update();
}

void WebsiteThemeTile::setEditable(bool editable) { setEnabledOrDimmed(this, editable, 0.6); }

void WebsiteThemeTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The selected border is twice as thick, and the box is inset by half the pen width because the
  // stroke is centred on the path: a selected 100 by 60 tile gets a box from (1,1) to (99,59),
  // keeping the whole 2 px stroke inside the widget.
  const double border = _selected ? 2 : 1;
  const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  QPainterPath path;
  path.addRoundedRect(box, Radius::md, Radius::md);
  painter.fillPath(path, themeColor(ColorRole::surface));
  painter.setPen(QPen(themeColor(_selected ? ColorRole::primary : ColorRole::divider), border));
  painter.drawPath(path);

  const int pad = Spacing::md;
  // The 44 px swatch is centred vertically; a 72 px tall tile puts its top at 14.
  const QRectF swatch(pad, (height() - 44) / 2.0, 44, 44);
  QPainterPath swatchPath;
  swatchPath.addRoundedRect(swatch, 10, 10);
  painter.fillPath(swatchPath, websiteGradient(swatch, QColor::fromRgba(_theme.first),
                                               QColor::fromRgba(_theme.second)));
  const int checkSide = 20;
  const int textLeft = pad + 44 + Spacing::md;
  // While selected, the text area ends before the 20 px check icon and a small gap so the name
  // never runs under it; textWidth is clamped at zero for very narrow tiles.
  const int textRight = width() - pad - (_selected ? checkSide + Spacing::sm : 0);
  const int textWidth = std::max(0, textRight - textLeft);
  QFont nameFont = websiteFont(font(), 1.0, 700);
  QFont aboutFont = websiteFont(font(), 0.86, 400);
  const QFontMetrics nameMetrics(nameFont);
  const QFontMetrics aboutMetrics(aboutFont);
  // The name and description lines, with a small gap between them, are centred as one block in the
  // tile's height.
  const int textHeight = nameMetrics.height() + Spacing::xxs + aboutMetrics.height();
  const int top = (height() - textHeight) / 2;
  painter.setFont(nameFont);
  painter.setPen(themeColor(ColorRole::onSurface));
  painter.drawText(QRect(textLeft, top, textWidth, nameMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   nameMetrics.elidedText(_theme.nameText(), Qt::ElideRight, textWidth));
  painter.setFont(aboutFont);
  painter.setPen(themeColor(ColorRole::secondaryText));
  painter.drawText(
      QRect(textLeft, top + nameMetrics.height() + Spacing::xxs, textWidth, aboutMetrics.height()),
      Qt::AlignLeft | Qt::AlignVCenter,
      aboutMetrics.elidedText(_state.bilingual(_theme.description), Qt::ElideRight, textWidth));
  if (_selected) {
    const QRectF check(width() - pad - checkSide, (height() - checkSide) / 2.0, checkSide,
                       checkSide);
    paintKitIcon(painter, KitIcon::checkCircle, check, themeColor(ColorRole::primary));
  }
}

// ---------------------------------------------------------------------------- grid

WebsiteTileGrid::WebsiteTileGrid(double tileWidth, int minColumns, int maxColumns,
                                 double designHeight, QWidget *parent)
    : QWidget(parent), _tileWidth(tileWidth), _min(minColumns), _max(maxColumns),
      _designHeight(designHeight) {
  _grid = new QGridLayout(this);
  _grid->setContentsMargins(0, 0, 0, 0);
  _grid->setSpacing(Spacing::md);
}

void WebsiteTileGrid::setTiles(const QList<QWidget *> &tiles) {
  while (_grid->count() > 0) delete _grid->takeAt(0);
  for (QWidget *tile : std::as_const(_tiles))
    if (!tiles.contains(tile)) tile->deleteLater();
  _tiles = tiles;
  // Reparenting hides a widget, so the tiles stay hidden until _arrange shows them again.
  for (QWidget *tile : std::as_const(_tiles)) tile->setParent(this);
  // Forced because the tile list changed even if the column count and height did not.
  _arrange(true);
}

void WebsiteTileGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _arrange(false);
}

void WebsiteTileGrid::_arrange(bool force) {
  const int columns = gridColumns(std::max(0, width()), _tileWidth, _min, _max);
  const int gap = _grid->horizontalSpacing();
  // A positive design height gives every tile that height scaled for this widget; otherwise tiles
  // are square, each as tall as one column is wide. For example, width 400, gap 12 and 3 columns
  // give (400 - 24) / 3 = 125.
  const int height = _designHeight > 0
                         ? int(std::lround(scaledSize(this, _designHeight)))
                         : std::max(1, (width() - gap * (columns - 1)) / std::max(1, columns));
  // A resize that changes neither the column count nor the tile height keeps the current layout
  // untouched.
  if (!force && columns == _columns && height == _tileHeight) return;
  _columns = columns;
  _tileHeight = height;
  while (_grid->count() > 0) delete _grid->takeAt(0);
  // The loop runs over all _max columns so a stretch set by an earlier, wider layout drops back to
  // zero, and only the columns in use share the width evenly.
  for (int c = 0; c < _max; ++c) _grid->setColumnStretch(c, c < columns ? 1 : 0);
  for (int i = 0; i < _tiles.size(); ++i) {
    _tiles[i]->setFixedHeight(height);
    _tiles[i]->setMinimumWidth(0);
    // A minimum width of 0 and an ignored horizontal policy make each tile take exactly its
    // column's width, whatever its size hint.
    _tiles[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Tiles are placed row by row: with 3 columns, tile 4 lands in row 1, column 1.
    _grid->addWidget(_tiles[i], i / columns, i % columns);
    _tiles[i]->show();
  }
}

// ---------------------------------------------------------------------------- preview

namespace detail {

// One width's complete layout from top to bottom, together with the four fonts used; height is the
// total height of the mock.
struct MiniStorefront::Geometry {
  int height = 0;
  QRect bar;
  QRect announce;
  QRect hero;
  QRect square;
  QRect name;
  QRect chip;
  QRect title;
  QRect subtitle;
  QRect button;
  QList<QRect> features;
  QFont small;
  QFont smallBold;
  QFont titleFont;
  QFont body;
};

MiniStorefront::MiniStorefront(AppState &state, const WebsiteTemplate &tmpl, QWidget *parent)
    : QWidget(parent), _tmpl(tmpl) {
  setObjectName(QStringLiteral("website-preview-storefront"));
  const QString cta = QString::fromUtf8(tmpl.content.heroCtaText);
  // An empty call-to-action text falls back to the bilingual "order" and "order now" texts;
  // otherwise the same text labels both the chip and the button.
  _chip = cta.isEmpty() ? state.bilingual(SettingsWebsiteText::order) : cta;
  _button = cta.isEmpty() ? state.bilingual(SettingsWebsiteText::orderNow) : cta;
  // At most the first three feature titles are shown.
  for (int i = 0; i < std::min<qsizetype>(3, tmpl.content.features.size()); ++i)
    _features << tmpl.content.features[i].title;
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Height-for-width lets layouts ask _geometry how tall the mock is at the width they offer.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

MiniStorefront::Geometry MiniStorefront::_geometry(int width) const {
  Geometry g;
  g.small = websiteFont(font(), 0.8, 400);
  g.smallBold = websiteFont(font(), 0.8, 700);
  g.titleFont = websiteFont(font(), 1.6, 800);
  g.body = websiteFont(font(), 0.93, 400);
  const QFontMetrics small(g.small);
  const QFontMetrics bold(g.smallBold);
  const QFontMetrics title(g.titleFont);
  const QFontMetrics body(g.body);
  const int pad = Spacing::lg;
  const int inner = std::max(1, width - 2 * pad);
  int y = 0;
  // The browser bar is at least 28 px tall and fills the full width.
  g.bar = QRect(0, y, width, std::max(28, small.height() + Spacing::md));
  y = g.bar.bottom() + 1;
  const QString announcement = QString::fromUtf8(_tmpl.content.announcement);
  if (!announcement.isEmpty()) {
    // The announcement takes its wrapped height at the inner width, capped at two lines; 10000
    // only stands for an unbounded height while measuring. Without an announcement, g.announce
    // stays a null rectangle and paintEvent skips it.
    const int lines = std::min(
        small.boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap, announcement).height(),
        small.lineSpacing() * 2);
    g.announce = QRect(0, y, width, lines + Spacing::sm * 2);
    y = g.announce.bottom() + 1;
  }
  // The hero band starts below the bar, or below the announcement when there is one, and grows to
  // cover everything after it.
  const int heroTop = y;
  y += pad;
  const int rowHeight = std::max(16, bold.height() + Spacing::xs);
  // The chip sizes to its text plus padding, is never wider than half the inner width and sits
  // against the right padding; the name fills the space between the 16 px square and the chip,
  // never going negative.
  const int chipWidth = std::min(inner / 2, small.horizontalAdvance(_chip) + Spacing::md * 2);
  g.chip = QRect(width - pad - chipWidth, y, chipWidth, rowHeight);
  g.square = QRect(pad, y + (rowHeight - 16) / 2, 16, 16);
  g.name = QRect(pad + 16 + Spacing::sm, y,
                 std::max(0, g.chip.left() - Spacing::sm - (pad + 16 + Spacing::sm)), rowHeight);
  y += rowHeight + Spacing::lg;
  const QString heroTitle = QString::fromUtf8(_tmpl.content.heroTitle);
  // Title and subtitle heights are measured with the same wrap and alignment flags paintEvent
  // draws them with, so the wrapped text fits its rectangle.
  g.title = QRect(
      pad, y, inner,
      title.boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap | Qt::AlignHCenter, heroTitle)
          .height());
  y = g.title.bottom() + 1 + Spacing::sm;
  const QString heroSubtitle = QString::fromUtf8(_tmpl.content.heroSubtitle);
  g.subtitle = QRect(pad, y, inner,
                     body.boundingRect(QRect(0, 0, inner, 10000),
                                       Qt::TextWordWrap | Qt::AlignHCenter, heroSubtitle)
                         .height());
  y = g.subtitle.bottom() + 1 + Spacing::md;
  // The button sizes to its text, is capped at the inner width and is centred horizontally.
  const int buttonWidth = std::min(inner, bold.horizontalAdvance(_button) + Spacing::xl * 2);
  const int buttonHeight = bold.height() + Spacing::md;
  g.button = QRect((width - buttonWidth) / 2, y, buttonWidth, buttonHeight);
  y = g.button.bottom() + 1;
  if (!_features.isEmpty()) {
    y += Spacing::md;
    const int chipHeight = small.height() + Spacing::sm;
    QList<QRect> line;
    int lineWidth = 0;
    // flush centres the pending line of chips within the inner width, places them at the current y
    // with small gaps between them, then moves y down one chip row and empties the line.
    const auto flush = [&] {
      int x = pad + (inner - lineWidth) / 2;
      for (QRect r : line) {
        r.moveLeft(x);
        r.moveTop(y);
        g.features << r;
        x += r.width() + Spacing::xs;
      }
      y += chipHeight + Spacing::xs;
      line.clear();
      lineWidth = 0;
    };
    for (const QString &feature : _features) {
      const int w = std::min(inner, small.horizontalAdvance(feature) + Spacing::md * 2);
      // Chips wrap greedily: with an inner width of 300, a gap of 4 and three 120 px chips, the
      // first two make 244, and the third would make 368, so the first two are flushed and the
      // third starts a new line. A single chip is already capped at the inner width.
      const int grown = line.isEmpty() ? w : lineWidth + Spacing::xs + w;
      if (!line.isEmpty() && grown > inner) flush();
      lineWidth = line.isEmpty() ? w : lineWidth + Spacing::xs + w;
      line << QRect(0, 0, w, chipHeight);
    }
    flush();
    // Removes the row gap added by the last flush, so only the bottom padding follows the chips.
    y -= Spacing::xs;
  }
  y += pad + Spacing::xs;
  // The hero rectangle spans from heroTop to the final y, and that y is also the height of the
  // whole mock.
  g.hero = QRect(0, heroTop, width, y - heroTop);
  g.height = y;
  return g;
}

int MiniStorefront::heightForWidth(int width) const { return _geometry(width).height; }

// The preferred size is the layout at a width of 480.
QSize MiniStorefront::sizeHint() const { return QSize(480, heightForWidth(480)); }

void MiniStorefront::paintEvent(QPaintEvent *) {
  const Geometry g = _geometry(width());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  // Everything is clipped to a rounded rectangle of the computed height, so a widget taller than
  // g.height stays blank below it.
  clip.addRoundedRect(QRectF(0, 0, width(), g.height), 14, 14);
  painter.setClipPath(clip);
  const QColor accent = _tmpl.accentColor();
  const QColor second = QColor::fromRgba(_tmpl.theme().second);

  // Browser bar.
  painter.fillRect(g.bar, QColor::fromRgba(WebsitePreviewColor::browserBar));
  int x = Spacing::md;
  // Three dots at 70% alpha, 9 px wide, are drawn left to right; x ends past them, where the
  // address text begins.
  for (const QRgb dot :
       {WebsitePreviewColor::red, WebsitePreviewColor::amber, WebsitePreviewColor::green}) {
    QColor colour = QColor::fromRgba(dot);
    colour.setAlphaF(0.7f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(x, g.bar.center().y() - 4.0, 9, 9));
    x += 9 + Spacing::xs + 2;
  }
  painter.setFont(g.small);
  painter.setPen(websiteInk(0.4));
  const QFontMetrics small(g.small);
  // The address fills the rest of the bar minus a right margin and is elided to fit.
  const QRect address(x + Spacing::sm, g.bar.top(), std::max(0, width() - x - Spacing::xl),
                      g.bar.height());
  painter.drawText(address, Qt::AlignLeft | Qt::AlignVCenter,
                   small.elidedText(QString::fromLatin1(kWebsitePreviewAddress), Qt::ElideRight,
                                    address.width()));

  // Announcement strip.
  if (!g.announce.isNull()) {
    painter.fillRect(g.announce, websiteGradient(g.announce, accent, second));
    painter.setPen(websiteInk(1));
    painter.drawText(g.announce.adjusted(Spacing::lg, Spacing::sm, -Spacing::lg, -Spacing::sm),
                     Qt::TextWordWrap | Qt::AlignCenter,
                     QString::fromUtf8(_tmpl.content.announcement));
  }

  // Hero.
  painter.fillRect(g.hero, QColor::fromRgba(WebsitePreviewColor::hero));
  QPainterPath square;
  square.addRoundedRect(QRectF(g.square), 4, 4);
  painter.fillPath(square, websiteGradient(g.square, accent, second));
  painter.setFont(g.smallBold);
  painter.setPen(websiteInk(1));
  const QFontMetrics bold(g.smallBold);
  painter.drawText(g.name, Qt::AlignLeft | Qt::AlignVCenter,
                   bold.elidedText(QString::fromUtf8(_tmpl.name), Qt::ElideRight, g.name.width()));
  QColor tint = accent;
  // The chip behind the call-to-action text is the accent at 25% alpha.
  tint.setAlphaF(0.25f);
  QPainterPath chip;
  chip.addRoundedRect(QRectF(g.chip), g.chip.height() / 2.0, g.chip.height() / 2.0);
  painter.fillPath(chip, tint);
  painter.setFont(g.small);
  painter.drawText(g.chip, Qt::AlignCenter,
                   small.elidedText(_chip, Qt::ElideRight, g.chip.width() - Spacing::sm));
  painter.setFont(g.titleFont);
  painter.drawText(g.title, Qt::TextWordWrap | Qt::AlignHCenter,
                   QString::fromUtf8(_tmpl.content.heroTitle));
  painter.setFont(g.body);
  painter.setPen(websiteInk(0.6));
  painter.drawText(g.subtitle, Qt::TextWordWrap | Qt::AlignHCenter,
                   QString::fromUtf8(_tmpl.content.heroSubtitle));
  QPainterPath pill;
  pill.addRoundedRect(QRectF(g.button), g.button.height() / 2.0, g.button.height() / 2.0);
  painter.fillPath(pill, websiteGradient(g.button, accent, second));
  painter.setFont(g.smallBold);
  painter.setPen(websiteInk(1));
  painter.drawText(g.button, Qt::AlignCenter,
                   bold.elidedText(_button, Qt::ElideRight, g.button.width() - Spacing::md));
  painter.setFont(g.small);
  // _geometry adds one rectangle per entry of _features, in order, so g.features[i] is always the
  // chip for _features[i].
  for (int i = 0; i < g.features.size(); ++i) {
    const QRect r = g.features[i];
    QPainterPath path;
    path.addRoundedRect(QRectF(r), r.height() / 2.0, r.height() / 2.0);
    painter.fillPath(path, websiteInk(0.06));
    painter.setPen(websiteInk(0.7));
    painter.drawText(r, Qt::AlignCenter,
                     small.elidedText(_features[i], Qt::ElideRight, r.width() - Spacing::sm));
  }
}

namespace {

// Two round dots: the accent and the theme's second colour.
class TemplatePreviewDots : public QWidget {
public:
  TemplatePreviewDots(QColor first, QColor second) : _first(first), _second(second) {
    // Two 12 px dots with a small gap, in a fixed size.
    setFixedSize(12 * 2 + Spacing::xs, 12);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_first);
    painter.drawEllipse(QRectF(0, 0, 12, 12));
    painter.setBrush(_second);
    painter.drawEllipse(QRectF(12 + Spacing::xs, 0, 12, 12));
  }

private:
  QColor _first;
  QColor _second;
};

// A scroll area as tall as its content wants at a width (within the window's limits).
class TemplatePreviewScroll : public QScrollArea {
public:
  explicit TemplatePreviewScroll(QWidget *content) {
    setWidget(content);
    // The content follows the viewport's width and the horizontal bar is off, so the preview wraps
    // to the available width instead of scrolling sideways.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  bool hasHeightForWidth() const override { return true; }
  // Reports the content layout's full height at the given width, falling back to the content's
  // size hint, so a layout that honours height-for-width can make the scroll area exactly as tall
  // as the preview needs.
  int heightForWidth(int width) const override {
    QWidget *content = widget();
    return content->layout() ? content->layout()->totalHeightForWidth(width)
                             : content->sizeHint().height();
  }
};

} // namespace

TemplatePreview::TemplatePreview(AppState &state, const WebsiteTemplate &tmpl,
                                 std::function<void()> onClose, std::function<void()> onApply,
                                 QWidget *parent)
    : QWidget(parent) {
  using namespace SettingsWebsiteText;
  setObjectName(QStringLiteral("website-preview"));
  auto *head = new QHBoxLayout;
  head->setSpacing(Spacing::sm);
  head->addWidget(
      new TemplatePreviewDots(tmpl.accentColor(), QColor::fromRgba(tmpl.theme().second)));
  auto *name = new KitLabel(QString::fromUtf8(tmpl.name), TextRole::section);
  name->setObjectName(QStringLiteral("website-preview-name"));
  head->addWidget(name, 1);
  auto *about = websiteWrappedLabel(QString::fromUtf8(tmpl.description), TextRole::body,
                                    ColorRole::secondaryText);
  _mini = new MiniStorefront(state, tmpl);
  auto *note = websiteWrappedLabel(state.bilingual(previewNote), TextRole::caption,
                                   ColorRole::secondaryText);
  note->setObjectName(QStringLiteral("website-preview-note"));

  auto *buttonsHost = new QWidget;
  auto *buttonsRow = new QHBoxLayout(buttonsHost);
  buttonsRow->setContentsMargins(0, 0, 0, 0);
  buttonsRow->setSpacing(Spacing::sm);
  buttonsRow->addStretch(1);
  auto *close = new QPushButton(buttonText(state.bilingual(UiText::close)));
  close->setObjectName(QStringLiteral("website-preview-close"));
  // onClose may be empty, so it is checked before the call; onApply needs no check because its
  // button exists only when onApply is set.
  connect(close, &QPushButton::clicked, this, [onClose] {
    if (onClose) onClose();
  });
  buttonsRow->addWidget(close);
  if (onApply) {
    auto *applyButton = new QPushButton(kitIcon(KitIcon::check, ColorRole::onPrimary),
                                        buttonText(state.bilingual(applyTemplate)));
    applyButton->setObjectName(QStringLiteral("website-preview-apply-") + tmpl.idText());
    setButtonKind(applyButton, ButtonKind::primary);
    connect(applyButton, &QPushButton::clicked, this, [onApply] { onApply(); });
    buttonsRow->addWidget(applyButton);
  }

  auto *column = new QVBoxLayout(this);
  // Fixed 20 px margins inside the dialog panel.
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(Spacing::md);
  column->addLayout(head);
  column->addWidget(about);
  column->addWidget(_mini);
  column->addWidget(note);
  column->addWidget(buttonsHost);
}

} // namespace detail

QCoro::Task<bool> showTemplatePreview(QWidget *context, AppState &state, QString templateId,
                                      bool withApply) {
  // A linear search by id, in which a later duplicate id would win. With no matching template or
  // no context, nothing opens and the result is false.
  const WebsiteTemplate *tmpl = nullptr;
  for (const WebsiteTemplate &candidate : websiteTemplates())
    if (candidate.idText() == templateId) tmpl = &candidate;
  if (!tmpl || !context) co_return false;
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("website-preview-layer"));
  overlay->setMaximumPanelWidth(640);
  overlay->setEdgeMargin(24);
  overlay->panel()->setRadius(20);
  const Completion<bool> closed;
  // The QPointer lets finish skip hiding and deleting when the overlay has already been destroyed.
  QPointer<Overlay> layer(overlay);
  const auto finish = [closed, layer](bool applied) {
    Completion<bool> result = closed;
    // Only the first settle goes on to close the overlay; when settle reports false, later Close,
    // Apply or dismiss calls return here, so the overlay is hidden and deleted at most once.
    if (!result.settle(applied)) return;
    if (layer) {
      layer->hideLayer();
      layer->deleteLater();
    }
  };
  std::function<void()> onApply;
  // Without withApply, onApply stays empty and TemplatePreview builds no Apply button.
  if (withApply) onApply = [finish] { finish(true); };
  auto *preview = new detail::TemplatePreview(
      state, *tmpl, [finish] { finish(false); }, onApply);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(new detail::TemplatePreviewScroll(preview));
  // A dismissal, for example from outside the panel, counts as a close and gives false.
  QObject::connect(overlay, &Overlay::dismissRequested, overlay, [finish] { finish(false); });
  overlay->open();
  // Suspends until finish settles the completion, and yields true only through the Apply button.
  const bool applied = co_await closed.wait();
  co_return applied;
}

} // namespace kordal

#include "moc_settings_website_templates.cpp"
