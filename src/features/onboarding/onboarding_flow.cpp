/*
 * Builds and drives a modal three-step introduction laid over the window: a card with a title, a
 * text, a stacked page of choices and a footer of step marks, Skip and Next. The constructor
 * builds every widget once; afterwards _update alone rewrites texts, selection, visibility and
 * enabled states from the step counter, the busy and done flags and the app state. It reruns when
 * the followed locale, theme, online flag or offline save time change. Choice clicks only ask
 * AppState to toggle, the offline download runs as a coroutine guarded by _busy, and Skip or the
 * last Next calls the owner's onDone callback.
 */
#include "features/onboarding/onboarding_flow.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "features/onboarding/onboarding_texts.h"
#include "ui/ui_contrast.h"
#include "ui/ui_icons.h"
#include "ui/ui_logo.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <tuple>

namespace kordal {

namespace {

// Always the light-theme primary colour, whatever the current mode, so the logo, filled step marks
// and selected fill keep one hue in dark mode too.
QColor accent() { return themeColor(ColorRole::primary, ThemeMode::Light); }

// Draws one of four line icons with a 1.8-wide round-capped pen; r is 38% of the box width, so the
// 24-pixel box of a tile gives r of about 9.1. save and restore keep the pen, brush and font
// changes out of the caller's painter.
void paintChoiceIcon(QPainter &p, detail::ChoiceIcon icon, const QRectF &box, const QColor &ink) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(ink, 1.8);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QPointF c = box.center();
  const double r = box.width() * 0.38;
  switch (icon) {
  case detail::ChoiceIcon::language:
    p.drawEllipse(c, r, r);
    // An ellipse at 0.45 of the width but full height makes the meridian of a globe; the line
    // below is its equator.
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    break;
  case detail::ChoiceIcon::translate: {
    QFont font = p.font();
    // The glyph scales with the box: a 24-pixel-high box gives a 19-pixel font.
    font.setPixelSize(int(box.height() * 0.8));
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("অ"));
    break;
  }
  case detail::ChoiceIcon::lightMode:
    p.drawEllipse(c, r * 0.45, r * 0.45);
    // Eight rays 45 degrees apart, each running from 0.75 r to r from the centre; translate and
    // rotate sit inside save and restore so every ray starts from the unrotated painter.
    for (int i = 0; i < 8; ++i) {
      p.save();
      p.translate(c);
      p.rotate(i * 45);
      p.drawLine(QPointF(0, -r * 0.75), QPointF(0, -r));
      p.restore();
    }
    break;
  case detail::ChoiceIcon::darkMode: {
    QPainterPath moon;
    moon.addEllipse(c, r * 0.8, r * 0.8);
    QPainterPath bite;
    // The crescent is a circle minus a smaller one shifted up and right; with r of 9.1 the bite's
    // centre lies about 4.1 right and 3.2 up.
    bite.addEllipse(c + QPointF(r * 0.45, -r * 0.35), r * 0.7, r * 0.7);
    p.drawPath(moon.subtracted(bite));
    break;
  }
  }
  p.restore();
}

// An icon in green beside a wrapped text, aligned at the top.
QWidget *note(KitIcon icon, QLabel **text, QWidget *parent) {
  // The label is handed back through the text out-parameter so the caller can set and retranslate
  // it later, while the returned box lets the whole row be shown or hidden.
  auto *box = new QWidget(parent);
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  auto *mark = new QLabel(box);
  mark->setPixmap(
      kitIconPixmap(icon, toneColor(StatusTone::success), 20, box->devicePixelRatioF()));
  // Top alignment keeps the icon beside the first line when the text wraps over several lines.
  row->addWidget(mark, 0, Qt::AlignTop);
  *text = new QLabel(box);
  (*text)->setTextFormat(Qt::PlainText);
  (*text)->setWordWrap(true);
  setTextRole(*text, TextRole::body);
  // Stretch 1 gives the label all the width the icon does not take.
  row->addWidget(*text, 1, Qt::AlignTop);
  return box;
}

} // namespace

namespace detail {

OnboardingChoice::OnboardingChoice(ChoiceIcon icon, QWidget *parent)
    : QAbstractButton(parent), _icon(icon) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void OnboardingChoice::setSelected(bool selected) {
  // Skips the repaint when the selection does not change.
  if (_selected == selected) return;
  _selected = selected;
  update();
}

QSize OnboardingChoice::sizeHint() const {
  // Height is the top padding 20, icon 24, gap 8, one line of text and bottom padding 20, matching
  // the positions used in paintEvent.
  return {160, 20 + 24 + 8 + fontMetrics().height() + 20};
}

void OnboardingChoice::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor strong = toneColor(StatusTone::warning);
  const double border = _selected ? 2 : 1;
  // The rect is inset by half the pen width so the whole stroke stays inside the widget: a
  // selected tile with a 2-pixel border is inset by 1 on each side.
  const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  p.setPen(QPen(_selected ? strong : themeColor(ColorRole::divider), border));
  // Selected tiles get the accent at 14% opacity; others stay transparent over the card.
  p.setBrush(_selected ? withOpacity(accent(), 0.14) : QColor(Qt::transparent));
  p.drawRoundedRect(box, 14, 14);
  // The 24-pixel icon box is centred horizontally, 20 below the top.
  const QRectF iconBox(width() / 2.0 - 12, 20, 24, 24);
  paintChoiceIcon(p, _icon, iconBox, _selected ? strong : themeColor(ColorRole::onSurface));
  QFont font = kitFont(TextSize::bodyMedium, _selected ? 900 : 600);
  p.setFont(font);
  p.setPen(themeColor(ColorRole::onSurface));
  // The label box starts at 52 (20 + 24 + 8) and leaves 20 below; the font weight is 900 when
  // selected and 600 otherwise.
  p.drawText(QRectF(0, 20 + 24 + 8, width(), height() - 52 - 20), Qt::AlignHCenter | Qt::AlignTop,
             text());
}

OnboardingStepMarks::OnboardingStepMarks(QWidget *parent) : QWidget(parent) {
  // A fixed size from sizeHint keeps the footer layout from stretching the marks.
  setFixedSize(sizeHint());
}

void OnboardingStepMarks::setStep(int step) {
  // No range check: outside 0 to 2 no mark is wide; a negative step fills none and one above 2
  // fills all.
  _step = step;
  update();
}

void OnboardingCard::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(themeColor(ColorRole::surface));
  // Only the rounded surface is painted; the corners outside it show the flow's dimmed background.
  p.drawRoundedRect(QRectF(rect()), 24, 24);
}

// Width is one wide mark of 20, two narrow ones of 7 and two gaps of 6, which is 46; the height is
// 7.
QSize OnboardingStepMarks::sizeHint() const { return {20 + 7 + 7 + 6 * 2, 7}; }

void OnboardingStepMarks::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  double x = 0;
  // Marks up to the current step are accent-filled and the current one is wide. At step 1 the
  // marks start at x 0, 13 and 39 with widths 7, 20 and 7, the last in the divider colour.
  for (int i = 0; i < 3; ++i) {
    const double w = i == _step ? 20 : 7;
    p.setBrush(i <= _step ? accent() : themeColor(ColorRole::divider));
    p.drawRoundedRect(QRectF(x, 0, w, 7), 4, 4);
    x += w + 6;
  }
}

} // namespace detail

OnboardingFlow::OnboardingFlow(AppState &state, std::function<void()> onDone, QWidget *parent)
    : QWidget(parent), _state(state), _onDone(std::move(onDone)) {
  setObjectName(QStringLiteral("onboarding-flow"));
  // The layer paints every pixel itself: nothing of the page below or of an earlier step
  // shows through.
  setAttribute(Qt::WA_OpaquePaintEvent);

  // children
  _card = new detail::OnboardingCard;
  _card->setObjectName(QStringLiteral("onboarding-card"));
  // Caps the card at 520 on wide windows; the stretches in cardRow take the rest.
  _card->setMaximumWidth(520);
  _logo = new QLabel(_card);
  _logo->setFixedSize(40, 40);
  // The logo pixmap is made once, with the widget's pixel ratio at construction.
  _logo->setPixmap(roundedKordalLogo(40, 12, devicePixelRatioF(), accent()));
  _title = new QLabel(_card);
  _title->setObjectName(QStringLiteral("onboarding-title"));
  _title->setTextFormat(Qt::PlainText);
  _title->setWordWrap(true);
  setKitFont(_title, 20, 900);
  _text = new QLabel(_card);
  _text->setObjectName(QStringLiteral("onboarding-text"));
  _text->setTextFormat(Qt::PlainText);
  _text->setWordWrap(true);
  setInk(_text, ColorRole::secondaryText);

  // Pages are added below in the order languages, looks, sync, so page index equals _step 0 to 2
  // in _update.
  _content = new QStackedWidget(_card);
  auto *languages = new QWidget;
  _english = new detail::OnboardingChoice(detail::ChoiceIcon::language, languages);
  _english->setObjectName(QStringLiteral("onboarding-english"));
  _english->setText(QStringLiteral("English"));
  _bangla = new detail::OnboardingChoice(detail::ChoiceIcon::translate, languages);
  _bangla->setObjectName(QStringLiteral("onboarding-bangla"));
  _bangla->setText(QStringLiteral("বাংলা"));
  auto *looks = new QWidget;
  _light = new detail::OnboardingChoice(detail::ChoiceIcon::lightMode, looks);
  _light->setObjectName(QStringLiteral("onboarding-light"));
  _dark = new detail::OnboardingChoice(detail::ChoiceIcon::darkMode, looks);
  _dark->setObjectName(QStringLiteral("onboarding-dark"));
  auto *syncStep = new QWidget;
  // note stores its label in _offlineText and _doneText, which _update fills with the current
  // language.
  _offlineNote = note(KitIcon::warningAmber, &_offlineText, syncStep);
  _offlineNote->setObjectName(QStringLiteral("onboarding-offline-note"));
  _doneNote = note(KitIcon::check, &_doneText, syncStep);
  _doneNote->setObjectName(QStringLiteral("onboarding-done-note"));
  _download = new QPushButton(syncStep);
  _download->setObjectName(QStringLiteral("onboarding-download"));
  setButtonKind(_download, ButtonKind::primary);
  _download->setMinimumHeight(50);
  _download->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  _marks = new detail::OnboardingStepMarks(_card);
  _skip = new QPushButton(_card);
  _skip->setObjectName(QStringLiteral("onboarding-skip"));
  setButtonKind(_skip, ButtonKind::text);
  _primary = new QPushButton(_card);
  _primary->setObjectName(QStringLiteral("onboarding-next"));
  setButtonKind(_primary, ButtonKind::primary);

  // layout
  auto *languageRow = new QHBoxLayout(languages);
  languageRow->setContentsMargins(0, 0, 0, 0);
  languageRow->setSpacing(10);
  languageRow->addWidget(_english);
  languageRow->addWidget(_bangla);
  auto *lookRow = new QHBoxLayout(looks);
  lookRow->setContentsMargins(0, 0, 0, 0);
  lookRow->setSpacing(10);
  lookRow->addWidget(_light);
  lookRow->addWidget(_dark);
  auto *syncColumn = new QVBoxLayout(syncStep);
  syncColumn->setContentsMargins(0, 0, 0, 0);
  syncColumn->addWidget(_offlineNote);
  syncColumn->addWidget(_doneNote);
  syncColumn->addWidget(_download);
  // This order fixes the page indices that _update selects with the step.
  _content->addWidget(languages);
  _content->addWidget(looks);
  _content->addWidget(syncStep);

  auto *header = new QHBoxLayout;
  header->setSpacing(Spacing::md);
  header->addWidget(_logo, 0, Qt::AlignVCenter);
  header->addWidget(_title, 1, Qt::AlignVCenter);
  auto *footer = new QHBoxLayout;
  footer->setSpacing(0);
  footer->addWidget(_marks, 0, Qt::AlignVCenter);
  footer->addStretch(1);
  footer->addWidget(_skip);
  footer->addSpacing(Spacing::sm);
  footer->addWidget(_primary);
  auto *column = new QVBoxLayout(_card);
  column->setContentsMargins(24, 24, 24, 18);
  column->setSpacing(0);
  column->addLayout(header);
  column->addSpacing(Spacing::sm);
  column->addWidget(_text);
  column->addSpacing(22);
  column->addWidget(_content);
  column->addSpacing(22);
  column->addLayout(footer);

  auto *centre = new QWidget;
  auto *centring = new QVBoxLayout(centre);
  centring->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
  // A row of stretches centres the card: an aligned item would get its height for the width of
  // its size hint, not for the width it is given, and wrapped texts would lose their last line.
  _card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto *cardRow = new QHBoxLayout;
  cardRow->addStretch(1);
  // Stretch 100 against 1 on each side gives the card about 100/102 of the spare width until its
  // 520 maximum, after which the side stretches split the rest evenly.
  cardRow->addWidget(_card, 100);
  cardRow->addStretch(1);
  centring->addStretch(1);
  centring->addLayout(cardRow);
  centring->addStretch(1);
  // The scroll area lets a short window scroll the card; being widget-resizable, it sizes the
  // centre to the viewport so the vertical stretches can centre the card.
  auto *scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // Neither viewport nor scroll area fills, so the dimmed background from this widget's paintEvent
  // shows through.
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setAutoFillBackground(false);
  scroll->setWidget(centre);
  // setWidget turns the background fill on; the flow paints the dimmed page itself. A fill
  // that is on but never drawn (a translucent centre) makes Qt skip the flow's own painting,
  // and whatever the window showed before stays on screen.
  centre->setAutoFillBackground(false);
  auto *frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(scroll);

  // connections
  connect(_english, &QAbstractButton::clicked, this,
          [this] { _chooseLocale(QStringLiteral("en")); });
  connect(_bangla, &QAbstractButton::clicked, this,
          [this] { _chooseLocale(QStringLiteral("bn")); });
  connect(_light, &QAbstractButton::clicked, this, [this] { _chooseDark(false); });
  connect(_dark, &QAbstractButton::clicked, this, [this] { _chooseDark(true); });
  // The download is started and not awaited; _sync's _busy check stops a second click from
  // starting another one.
  connect(_download, &QPushButton::clicked, this,
          [this] { fireAndForget(_sync(), QStringLiteral("Offline download")); });
  connect(_skip, &QPushButton::clicked, this, [this] {
    // Skip ends the flow at any step; an empty callback is ignored.
    if (_onDone) _onDone();
  });
  connect(_primary, &QPushButton::clicked, this, &OnboardingFlow::_next);
  // The selector picks the four state values the card displays, and _update runs when the followed
  // state changes.
  followState(
      this, state,
      [](const AppState &s) {
        return std::make_tuple(s.locale(), s.themeMode(), s.isOnline(), s.offlineSavedAt());
      },
      [this] { _update(); });

  // first update
  _update();
}

void OnboardingFlow::_next() {
  // On the last step Next reads Start and ends the flow instead of advancing, so _step never
  // passes 2.
  if (_step >= 2) {
    if (_onDone) _onDone();
    return;
  }
  ++_step;
  _update();
}

QCoro::Task<> OnboardingFlow::_sync() {
  // A download already running makes a second call return at once.
  if (_busy) co_return;
  _busy = true;
  // Refreshes before awaiting so the button shows the downloading text and Next is disabled while
  // the sync runs.
  _update();
  // The flow can be deleted while the sync is awaited, so the guard is checked before any member
  // is touched after resuming.
  QPointer<OnboardingFlow> self(this);
  // The state is held through a local reference so the awaited call is not made through this.
  AppState &state = _state;
  co_await state.syncOfflineData(false);
  if (!self) co_return;
  _busy = false;
  // done reflects whether any offline save time exists afterwards, not whether this particular
  // sync succeeded.
  _done = state.offlineSavedAt().has_value();
  _update();
}

void OnboardingFlow::_chooseLocale(const QString &locale) {
  // toggleLocale takes no target, so this check keeps a click on the language already in use from
  // switching away from it.
  if (_state.locale() == locale) return;
  fireAndForget(_state.toggleLocale(), QStringLiteral("Language"));
}

void OnboardingFlow::_chooseDark(bool dark) {
  // Same for the theme: toggleTheme only flips, so clicking the mode already in use does nothing.
  if ((_state.themeMode() == ThemeMode::Dark) == dark) return;
  fireAndForget(_state.toggleTheme(), QStringLiteral("Theme"));
}

void OnboardingFlow::_update() {
  const AppState &s = _state;
  // Title and text per step, indexed by _step.
  static constexpr struct {
    BilingualText title, text;
  } steps[3] = {
      {OnboardingText::welcomeToKordal, OnboardingText::chooseTheLanguage},
      {OnboardingText::pickYourLook, OnboardingText::lightIsEasierAt},
      {OnboardingText::getReadyForOffline, OnboardingText::downloadThisRestaurantOnce},
  };
  // The clamp keeps an out-of-range step reading a valid row and page.
  const auto &texts = steps[qBound(0, _step, 2)];
  _title->setText(s.bilingual(texts.title));
  _text->setText(s.bilingual(texts.text));
  _content->setCurrentIndex(qBound(0, _step, 2));

  // Selection comes from the state, not from the clicks, so a tile changes only once the toggle
  // has taken effect and the state refresh runs _update.
  _english->setSelected(s.locale() == QLatin1String("en"));
  _bangla->setSelected(s.locale() == QLatin1String("bn"));
  const bool dark = s.themeMode() == ThemeMode::Dark;
  _light->setText(s.bilingual(OnboardingText::light));
  _light->setSelected(!dark);
  _dark->setText(s.bilingual(OnboardingText::dark));
  _dark->setSelected(dark);

  // Offline shows only the warning note; online shows the saved note once _done is set, otherwise
  // the download button.
  const bool offline = !s.isOnline();
  _offlineNote->setVisible(offline);
  _offlineText->setText(s.bilingual(OnboardingText::youAreOfflineRight));
  _doneNote->setVisible(!offline && _done);
  _doneText->setText(s.bilingual(OnboardingText::savedOnThisDevice));
  _download->setVisible(!offline && !_done);
  _download->setEnabled(!_busy);
  _download->setText(_busy ? s.bilingual(OnboardingText::downloading)
                           : s.bilingual(OnboardingText::downloadForOffline));

  _marks->setStep(_step);
  _skip->setText(s.bilingual(OnboardingText::skip));
  _primary->setText(_step >= 2 ? s.bilingual(OnboardingText::start)
                               : s.bilingual(OnboardingText::next));
  // Next is disabled during the download while Skip stays usable.
  _primary->setEnabled(!_busy);
  // Repaints the background, which depends on the current theme.
  update();
}

void OnboardingFlow::paintEvent(QPaintEvent *) {
  // The page background dimmed with black at 54 %, drawn opaque.
  QPainter p(this);
  // Black at alpha int(255 * 0.54), which is 137, is blended over the page colour into one colour,
  // as the opaque-paint attribute set in the constructor needs.
  p.fillRect(rect(),
             blendOver(QColor(0, 0, 0, int(255 * 0.54)), themeColor(ColorRole::pageBackground)));
}

// The event is accepted here and not passed to the base class, so it does not reach the gate or
// the shell beneath.
void OnboardingFlow::mousePressEvent(QMouseEvent *event) {
  // The layer is modal: presses outside the card go nowhere.
  event->accept();
}

} // namespace kordal

#include "moc_onboarding_flow.cpp"
