/*
 * Builds the sign-in screen: a centred, scrollable form with Google, password and demo sign-in,
 * and beside it a story card that is shown only on expanded or wider windows. Each sign-in control
 * records which button was pressed in _pressed, then starts a coroutine through fireAndForget.
 * AppState::changed reruns _update, which turns the busy flag and lastError into button texts,
 * enabled states and the error box. After a password or Google sign-in, the coroutines may open
 * the restaurant choice sheet or the restaurant name dialog. A later pick from either goes back to
 * AppState with a tenant id or a name.
 */
#include "features/auth/auth_login_screen.h"

#include "core/async.h"
#include "data/app_config.h"
#include "features/auth/auth_restaurant_sheets.h"
#include "features/auth/auth_texts.h"
#include "ui/ui_icons.h"
#include "ui/ui_logo.h"
#include "ui/ui_messages.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_theme.h"

#include <QAction>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Plain-text format keeps any value from being read as rich text. Pass wrap false for one-line
// labels such as chip captions and texts inside buttons.
QLabel *text(const QString &value, double size = TextSize::bodyMedium, int weight = 400,
             bool wrap = true) {
  auto *label = new QLabel(value);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  setKitFont(label, size, weight);
  return label;
}

// Error text on the error colour at 8 % opacity.
class ErrorBox : public QLabel {
public:
  // The margin leaves room between the text and the edge of the rounded tint that paintEvent
  // draws. The text itself gets the error ink.
  ErrorBox() {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setMargin(Spacing::md);
    setInk(this, ColorRole::error);
  }

protected:
  // The tint is painted and the painter ended before QLabel paints, so the text is drawn on top of
  // the 8 % fill.
  void paintEvent(QPaintEvent *event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), Radius::md, Radius::md);
    painter.fillPath(path, withOpacity(themeColor(ColorRole::error), 0.08));
    painter.end();
    QLabel::paintEvent(event);
  }
};

// The password field's end icon: an eye, struck through while the password shows.
QIcon eyeIcon(bool struck) {
  // Coordinates are in the icon grid's units, centred on (12, 12). Two quadratic curves from x 2.5
  // to x 21.5 form the upper and lower lids, a circle of radius 3 forms the pupil, and the strike
  // runs diagonally from (4, 4) to (20, 20).
  return paintedIcon(
      [struck](QPainter &painter, const QRectF &rect, const QColor &color) {
        paintOnIconGrid(painter, rect, [&](QPainter &p) {
          setIconStroke(p, color);
          QPainterPath eye;
          eye.moveTo(2.5, 12);
          eye.quadTo(12, 2.5, 21.5, 12);
          eye.quadTo(12, 21.5, 2.5, 12);
          p.drawPath(eye);
          p.drawEllipse(QPointF(12, 12), 3, 3);
          if (struck) p.drawLine(QPointF(4, 4), QPointF(20, 20));
        });
      },
      ColorRole::secondaryText);
}

// A divider with a caption in the middle.
QWidget *captionDivider(const QString &caption) {
  // Both rules get stretch factor 1 and the caption gets 0, so the caption stays centred and the
  // rules share the leftover width equally.
  auto *row = new QWidget;
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, Spacing::xs, 0, Spacing::xs);
  const auto line = [] {
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
  };
  layout->addWidget(line(), 1);
  QLabel *label = text(caption, TextSize::labelSmall, 600, false);
  setInk(label, ColorRole::secondaryText);
  layout->addWidget(label);
  layout->addWidget(line(), 1);
  return row;
}

// The story card beside the form on wide windows: filled with the theme's strongest ink (dark on
// the light theme) and written in the page colour, so it reads on both themes.
class LoginStory : public QWidget {
public:
  // Every pictured label is recorded in _icons together with its size, so that _paintIcons can
  // redraw it. Every text label is gathered in inked and recoloured at the end. The stretches
  // before the icon and before the footer keep the content centred vertically, with the footer at
  // the bottom.
  explicit LoginStory(const AppState &state) {
    setObjectName(QStringLiteral("login-story"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 40);
    layout->setSpacing(20);
    layout->addStretch(1);
    auto *icon = new QLabel;
    _icons.append({icon, KitIcon::receipt, 56});
    layout->addWidget(icon);
    QLabel *headline = text(state.bilingual(AuthText::storyHeadline), 42, 800);
    headline->setObjectName(QStringLiteral("login-story-headline"));
    QLabel *line = text(state.bilingual(AuthText::storyLine), TextSize::bodyLarge);
    layout->addWidget(headline);
    layout->addWidget(line);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(10);
    const std::pair<KitIcon, const BilingualText *> chipTexts[] = {
        {KitIcon::refresh, &AuthText::onlineSync},
        {KitIcon::inventory, &AuthText::offlineDatabase},
        {KitIcon::infoOutline, &AuthText::liveAlerts}};
    // Collects each text that sits on the dark card: the headline, the line, the three chip
    // captions and, later, the footer.
    QList<QLabel *> inked = {headline, line};
    for (const auto &[chipIcon, chipText] : chipTexts) {
      auto *chip = new QWidget;
      auto *chipLayout = new QHBoxLayout(chip);
      chipLayout->setContentsMargins(12, 6, 12, 6);
      auto *mark = new QLabel;
      _icons.append({mark, chipIcon, 16});
      chipLayout->addWidget(mark);
      QLabel *label = text(state.bilingual(*chipText), TextSize::bodySmall, 700, false);
      inked << label;
      chipLayout->addWidget(label);
      chips->addWidget(chip);
    }
    chips->addStretch(1);
    layout->addLayout(chips);
    layout->addStretch(1);
    QLabel *footer = text(state.bilingual(AuthText::builtForBangladesh), TextSize::bodySmall, 600);
    inked << footer;
    layout->addWidget(footer);
    // Page-background ink makes these labels contrast with the onSurface fill that paintEvent
    // draws behind them.
    for (QLabel *label : inked) setInk(label, ColorRole::pageBackground);
    // The first drawing of the icons; changeEvent repeats it after palette or style changes.
    _paintIcons();
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The card is inset 16 px on every side and rounded at 28, so it floats inside the widget.
    // Child labels draw over this fill.
    path.addRoundedRect(QRectF(rect()).adjusted(16, 16, -16, -16), 28, 28);
    painter.fillPath(path, themeColor(ColorRole::onSurface));
  }
  void changeEvent(QEvent *event) override {
    QWidget::changeEvent(event);
    // The icons are pictures: drawn again in the new theme's colour.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
      _paintIcons();
  }

private:
  struct Icon {
    QLabel *label;
    KitIcon icon;
    int size;
  };
  // A pixmap has its colour baked in, so every recorded icon is rendered again at its own size and
  // at the widget's device pixel ratio to stay sharp.
  void _paintIcons() {
    for (const Icon &i : std::as_const(_icons))
      i.label->setPixmap(kitIconPixmap(i.icon, themeColor(ColorRole::pageBackground), i.size,
                                       devicePixelRatioF()));
  }
  QList<Icon> _icons;
};

} // namespace

// Builds every child first, then lays them out, then wires the signals. It ends with _arrange and
// _update so that the story's visibility and every button text match the window and AppState from
// the start.
LoginScreen::LoginScreen(AppState &appState, QWidget *parent) : QWidget(parent), _state(appState) {
  AppState &s = _state;
  setObjectName(QStringLiteral("login-screen"));

  // Children.
  _story = new LoginStory(s);

  auto *logo = new QLabel;
  logo->setObjectName(QStringLiteral("login-logo"));
  logo->setFixedSize(48, 48);
  // The logo is rendered once here in the primary colour at 48 px with corner radius 14.
  logo->setPixmap(roundedKordalLogo(48, 14, devicePixelRatioF(), themeColor(ColorRole::primary)));
  QLabel *product = text(QStringLiteral("Kordal"), 22, 900, false);
  QLabel *tagline = text(s.bilingual(AuthText::restaurantOperations), TextSize::bodySmall);
  setInk(tagline, ColorRole::secondaryText);
  QLabel *heading = text(s.bilingual(AuthText::welcomeBack), TextSize::headlineSmall, 800);
  QLabel *intro = text(s.bilingual(AuthText::ownerStaffWaiterChef));
  setInk(intro, ColorRole::secondaryText);

  _google = new QPushButton;
  _google->setObjectName(QStringLiteral("login-google"));
  _google->setMinimumHeight(52);
  // The Google button's contents are labels placed in its own layout, so that _update can hide the
  // mark and change the caption separately while a sign-in runs.
  _googleMark = text(QStringLiteral("G"), TextSize::titleMedium, 900, false);
  setInk(_googleMark, StatusTone::info);
  _googleText = text(QString(), TextSize::labelLarge, 600, false);
  _googleText->setObjectName(QStringLiteral("login-google-text"));
  // Without this, clicks on the mark or the caption would land on the labels instead of reaching
  // the button.
  for (QLabel *label : {_googleMark, _googleText})
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto *googleRow = new QHBoxLayout(_google);
  googleRow->addStretch(1);
  googleRow->addWidget(_googleMark);
  googleRow->addSpacing(10);
  googleRow->addWidget(_googleText);
  googleRow->addStretch(1);

  _identifier = new QLineEdit;
  _identifier->setObjectName(QStringLiteral("login-identifier"));
  _identifier->setPlaceholderText(s.bilingual(AuthText::emailOrPhone));
  _identifier->addAction(kitIcon(KitIcon::people, ColorRole::secondaryText),
                         QLineEdit::LeadingPosition);
  _identifier->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
  _identifierError = text(QString(), TextSize::bodySmall, 600);
  _identifierError->setObjectName(QStringLiteral("login-identifier-error"));
  setInk(_identifierError, ColorRole::error);

  _password = new QLineEdit;
  _password->setObjectName(QStringLiteral("login-password"));
  _password->setPlaceholderText(s.bilingual(AuthText::password));
  _password->addAction(kitIcon(KitIcon::lock, ColorRole::secondaryText),
                       QLineEdit::LeadingPosition);
  // The eye action is kept so that _update can swap its icon and tooltip whenever _obscure flips.
  _eye = _password->addAction(eyeIcon(false), QLineEdit::TrailingPosition);
  _eye->setObjectName(QStringLiteral("login-password-toggle"));
  _passwordError = text(QString(), TextSize::bodySmall, 600);
  _passwordError->setObjectName(QStringLiteral("login-password-error"));
  setInk(_passwordError, ColorRole::error);

  _error = new ErrorBox;
  _error->setObjectName(QStringLiteral("login-error"));

  _signIn = new QPushButton;
  _signIn->setObjectName(QStringLiteral("login-submit"));
  _signIn->setMinimumHeight(48);
  setButtonKind(_signIn, ButtonKind::primary);

  _restaurantToggle = new QPushButton(s.bilingual(AuthText::troubleSigningInEnter));
  _restaurantToggle->setObjectName(QStringLiteral("login-restaurant-toggle"));
  setButtonKind(_restaurantToggle, ButtonKind::text);
  // Stays hidden until the toggle is pressed. Its field is read by _submit either way, and only a
  // non-empty, trimmed value is sent as the tenant.
  _restaurantSection = new QWidget;
  auto *restaurantLayout = new QVBoxLayout(_restaurantSection);
  restaurantLayout->setContentsMargins(0, 0, 0, 0);
  restaurantLayout->addWidget(text(s.bilingual(AuthText::restaurantId), TextSize::bodyMedium, 600));
  _restaurantId = new QLineEdit;
  _restaurantId->setObjectName(QStringLiteral("login-restaurant-id"));
  _restaurantId->setPlaceholderText(QStringLiteral("your-restaurant"));
  _restaurantId->addAction(kitIcon(KitIcon::storefront, ColorRole::secondaryText),
                           QLineEdit::LeadingPosition);
  restaurantLayout->addWidget(_restaurantId);
  _restaurantSection->hide();

  _demo = new QPushButton(s.bilingual(AuthText::tryTheDemoRestaurant));
  _demo->setObjectName(QStringLiteral("login-demo"));
  _demo->setMinimumHeight(50);
  QLabel *demoNote = text(s.bilingual(AuthText::exploreTheWholeApp), TextSize::bodySmall);
  demoNote->setAlignment(Qt::AlignHCenter);
  setInk(demoNote, ColorRole::secondaryText);

  QLabel *noAccount =
      text(s.bilingual(AuthText::dontHaveAnAccount), TextSize::bodyMedium, 400, false);
  auto *registerLink = new QPushButton(s.bilingual(AuthText::registerText));
  registerLink->setObjectName(QStringLiteral("login-register"));
  setButtonKind(registerLink, ButtonKind::text);

  auto *offlineIcon = new QLabel;
  offlineIcon->setPixmap(kitIconPixmap(KitIcon::infoOutline, themeColor(ColorRole::secondaryText),
                                       16, devicePixelRatioF()));
  QLabel *offlineNote = text(s.bilingual(AuthText::afterTheFirstSync), TextSize::bodySmall);
  setInk(offlineNote, ColorRole::secondaryText);

  // Layout.
  auto *form = new QWidget;
  // The form is capped at 430 px wide and centred by centreLayout. The scroll area lets short
  // windows scroll the form instead of squeezing it.
  form->setMaximumWidth(430);
  auto *column = new QVBoxLayout(form);
  column->setSpacing(Spacing::md);
  auto *brand = new QHBoxLayout;
  brand->setSpacing(Spacing::md);
  brand->addWidget(logo);
  auto *brandTexts = new QVBoxLayout;
  brandTexts->setSpacing(0);
  brandTexts->addWidget(product);
  brandTexts->addWidget(tagline);
  brand->addLayout(brandTexts, 1);
  column->addLayout(brand);
  column->addSpacing(Spacing::md);
  column->addWidget(heading);
  column->addWidget(intro);
  column->addSpacing(Spacing::sm);
  column->addWidget(_google);
  column->addWidget(captionDivider(s.bilingual(AuthText::orUsePassword)));
  column->addWidget(_identifier);
  column->addWidget(_identifierError);
  column->addWidget(_password);
  column->addWidget(_passwordError);
  column->addWidget(_error);
  column->addWidget(_signIn);
  column->addWidget(_restaurantToggle, 0, Qt::AlignLeft);
  column->addWidget(_restaurantSection);
  column->addWidget(captionDivider(s.bilingual(AuthText::orCaption)));
  column->addWidget(_demo);
  column->addWidget(demoNote);
  auto *registerRow = new QHBoxLayout;
  registerRow->addStretch(1);
  registerRow->addWidget(noAccount);
  registerRow->addWidget(registerLink);
  registerRow->addStretch(1);
  column->addLayout(registerRow);
  auto *offlineRow = new QHBoxLayout;
  offlineRow->addWidget(offlineIcon, 0, Qt::AlignTop);
  offlineRow->addWidget(offlineNote, 1);
  column->addLayout(offlineRow);

  auto *centre = new QWidget;
  auto *centreLayout = new QHBoxLayout(centre);
  centreLayout->addWidget(form, 0, Qt::AlignVCenter);
  centreLayout->setAlignment(form, Qt::AlignHCenter | Qt::AlignVCenter);
  auto *scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("login-form-area"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(centre);

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // When the story is visible the width is split 6 : 5 between story and form. When _arrange hides
  // the story, the scroll area takes the whole row.
  row->addWidget(_story, 6);
  row->addWidget(scroll, 5);

  // Connections.
  connect(_google, &QPushButton::clicked, this, [this] {
    // _pressed is set before the coroutine starts, so that the next _update shows the busy text on
    // this button only.
    _pressed = Pressed::google;
    fireAndForget(_googleLogin(), QStringLiteral("Sign-in"));
  });
  connect(_signIn, &QPushButton::clicked, this, [this] {
    _pressed = Pressed::signIn;
    fireAndForget(_submit(), QStringLiteral("Sign-in"));
  });
  // Enter is not blocked by the disabled sign-in button, so this path checks busy itself before
  // starting a second sign-in.
  connect(_password, &QLineEdit::returnPressed, this, [this] {
    if (_state.busy()) return;
    _pressed = Pressed::signIn;
    fireAndForget(_submit(), QStringLiteral("Sign-in"));
  });
  connect(_demo, &QPushButton::clicked, this, [this] {
    _pressed = Pressed::demo;
    fireAndForget(_tryDemo(), QStringLiteral("Sign-in"));
  });
  connect(registerLink, &QPushButton::clicked, this, &LoginScreen::_openRegister);
  connect(_restaurantToggle, &QPushButton::clicked, this,
          [this] { _restaurantSection->setVisible(!_restaurantSection->isVisible()); });
  connect(_eye, &QAction::triggered, this, [this] {
    _obscure = !_obscure;
    _update();
  });
  // Every AppState change reruns _update; the screen keeps no copy of busy or error state of its
  // own.
  connect(&_state, &AppState::changed, this, &LoginScreen::_update);
  // The watcher calls _arrange each time the window's size class changes.
  _watch = new SizeClassWatch(this, [this](WindowSize) { _arrange(); });

  // First update.
  _arrange();
  _update();
}

// The story card is shown only from the expanded size class upward.
void LoginScreen::_arrange() { _story->setVisible(isAtLeast(this, WindowSize::expanded)); }

// Busy disables all three sign-in buttons, but only the one recorded in _pressed shows progress.
// For example, with demo pressed and busy, the demo button reads the signing-in text while the
// sign-in button keeps its normal text, just disabled.
void LoginScreen::_update() {
  AppState &s = _state;
  const bool busy = s.busy();
  const auto showsBusy = [&](Pressed button) { return busy && _pressed == button; };
  _googleMark->setVisible(!showsBusy(Pressed::google));
  _googleText->setText(showsBusy(Pressed::google) ? s.bilingual(AuthText::checkingGoogleAccount)
                                                  : s.bilingual(AuthText::continueWithGoogle));
  _google->setEnabled(!busy);
  _signIn->setEnabled(!busy);
  const QString signingIn = s.bilingual(AuthText::signingIn);
  _signIn->setText(showsBusy(Pressed::signIn)
                       ? signingIn
                       : s.bilingual(AuthText::signIn) + QStringLiteral("  →"));
  _demo->setEnabled(!busy);
  _demo->setText(showsBusy(Pressed::demo) ? signingIn
                                          : s.bilingual(AuthText::tryTheDemoRestaurant));
  // The box is shown whenever lastError holds a value, including an empty string.
  _error->setVisible(s.lastError().has_value());
  _error->setText(s.lastError().value_or(QString()));
  _password->setEchoMode(_obscure ? QLineEdit::Password : QLineEdit::Normal);
  _eye->setToolTip(_obscure ? QStringLiteral("Show") : QStringLiteral("Hide"));
  // The eye shows what a press does: open while hidden, struck through while shown.
  if (_eye->property("kordalStruck").toBool() == _obscure) {
    _eye->setIcon(eyeIcon(!_obscure));
    _eye->setProperty("kordalStruck", !_obscure);
  }
  // Empty error labels are hidden so that they take no space in the column.
  _identifierError->setVisible(!_identifierError->text().isEmpty());
  _passwordError->setVisible(!_passwordError->text().isEmpty());
}

// Both fields are checked before any network call. The identifier is trimmed but the password is
// not. Each empty field gets its own message, and _update shows or hides the messages before the
// early return.
QCoro::Task<> LoginScreen::_submit() {
  AppState *state = &_state;
  const QString identifier = _identifier->text().trimmed();
  const QString password = _password->text();
  _identifierError->setText(identifier.isEmpty() ? state->bilingual(AuthText::enterYourEmailOr)
                                                 : QString());
  _passwordError->setText(password.isEmpty() ? state->bilingual(AuthText::enterYourPassword)
                                             : QString());
  _update();
  if (identifier.isEmpty() || password.isEmpty()) co_return;
  const QString tenant = _restaurantId->text().trimmed();
  // An empty restaurant id becomes nullopt, so no tenant is sent.
  const std::optional<QString> tenantId =
      tenant.isEmpty() ? std::nullopt : std::optional<QString>(tenant);
  // The screen can be deleted while sign-in awaits, so afterwards it is reached only through self.
  // The state pointer is held in the coroutine frame, so it is not read through this.
  QPointer<LoginScreen> self(this);
  co_await state->signIn(identifier, password, tenantId);
  // If sign-in left restaurant choices, the choice sheet opens. google is false there, so a pick
  // repeats the password sign-in.
  if (self && !state->restaurantChoices()->isEmpty()) self->_chooseRestaurant(false);
}

QCoro::Task<> LoginScreen::_tryDemo() {
  AppState *state = &_state;
  co_await state->tryDemo();
}

// The first Google call is made with true. Afterwards, a needed restaurant name takes precedence
// over restaurant choices, and neither follow-up opens if the screen is gone.
QCoro::Task<> LoginScreen::_googleLogin() {
  AppState *state = &_state;
  QPointer<LoginScreen> self(this);
  co_await state->signInWithGoogle(true);
  if (!self) co_return;
  if (state->needsRestaurantName())
    self->_askRestaurantName();
  else if (!state->restaurantChoices()->isEmpty())
    self->_chooseRestaurant(true);
}

// The pick callback holds only a QPointer, so a restaurant picked after this screen is deleted
// starts nothing.
void LoginScreen::_chooseRestaurant(bool google) {
  QPointer<LoginScreen> self(this);
  RestaurantChoiceSheet::open(this, _state, [self, google](QString tenantId) {
    if (self) fireAndForget(self->_pickRestaurant(google, tenantId), QStringLiteral("Sign-in"));
  });
}

// A Google pick repeats the Google sign-in with the chosen tenant. A password pick uses AppState's
// pending identifier and password rather than the form fields; a missing value becomes an empty
// string.
QCoro::Task<> LoginScreen::_pickRestaurant(bool google, QString tenantId) {
  AppState *state = &_state;
  if (google) {
    co_await state->signInWithGoogle(false, std::nullopt, tenantId);
  } else {
    const QString identifier = state->pendingIdentifier().value_or(QString());
    const QString password = state->pendingPassword().value_or(QString());
    co_await state->signIn(identifier, password, tenantId);
  }
}

// The dialog's create callback returns the Google sign-in task carrying the entered name, and the
// dialog closes only when that task yields true.
void LoginScreen::_askRestaurantName() {
  AppState *state = &_state;
  RestaurantNameDialog::open(
      this, _state, [state](QString name) { return state->signInWithGoogle(false, name); });
}

void LoginScreen::_openRegister() {
  const QUrl address(AppConfig::current().registerUrl());
  if (QDesktopServices::openUrl(address)) return;
  QString shown = address.toString();
  if (const qsizetype scheme = shown.indexOf(QStringLiteral("://")); scheme >= 0)
    shown = shown.mid(scheme + 3);
  showSnack(this,
            _state.bilingual(QStringLiteral("Open ") + shown + QStringLiteral(" to sign up."),
                             QStringLiteral("সাইন আপ করতে ") + shown + QStringLiteral(" খুলুন।")));
}

} // namespace kordal

#include "moc_auth_login_screen.cpp"
