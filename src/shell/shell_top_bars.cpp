/*
 * Builds the shell's chrome: a desktop top bar, a mobile top bar and a rail or bottom bar of page
 * destinations, all made from shared buttons such as text size, app menu, full screen, theme,
 * language and alerts. Each constructor wires clicks either to AppState actions launched through
 * fireAndForget or to selectPage, and the alerts badges follow the unread count through
 * followState. Text that depends on locale, theme or size is set in refresh, which the owner calls
 * with the current height and labels and which each bar passes on to its child buttons. The popup
 * menus are rebuilt on every press, so their labels and check marks reflect the state at that
 * moment.
 */
#include "shell/shell_top_bars.h"

#include "shell/exit_guard.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "shell/shell_branch_switcher.h"
#include "shell/shell_icons.h"
#include "shell/shell_page_registry.h"
#include "shell/shell_pages.h"
#include "shell/shell_sync_strip.h"
#include "shell/shell_texts.h"
#include "shell/shell_widgets.h"
#include "ui/ui_elided_label.h"
#include "ui/ui_icons.h"
#include "ui/ui_logo.h"
#include "ui/ui_navigator.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace kordal::detail {

namespace {

// Shared setup for plain icon buttons that keep no state of their own. The theme button and the
// mobile language button use it, while TextSizeButton, AppMenu and FullscreenButton repeat the
// same setup in their own constructors.
QToolButton *iconButton(QWidget *parent, const QString &name) {
  auto *button = new QToolButton(parent);
  button->setObjectName(name);
  setButtonKind(button, ButtonKind::icon);
  button->setAutoRaise(true);
  button->setIconSize(QSize(20, 20));
  return button;
}

bool darkScheme(const AppState &state) { return state.themeMode() == ThemeMode::Dark; }

// The icon shows the scheme a click switches to: a light-mode icon while the theme is dark, and a
// dark-mode icon otherwise. The mobile bar passes withTooltip as false, so its theme button never
// gets a tooltip from here.
void updateThemeButton(QToolButton *button, const AppState &state, bool withTooltip) {
  const bool dark = darkScheme(state);
  button->setIcon(
      shellIcon(dark ? ShellIcon::lightMode : ShellIcon::darkMode, ColorRole::onSurface));
  if (withTooltip)
    button->setToolTip(dark ? state.bilingual(ShellText::lightTheme)
                            : state.bilingual(ShellText::darkTheme));
}

// Takes a guarded pointer because the coroutine can outlive the widget that launched it. Each
// early co_return drops the request quietly when there is no widget, no navigator above it, or no
// page could be built.
QCoro::Task<> pushAbout(QPointer<QWidget> context, AppState *state) {
  if (!context) co_return;
  Navigator *navigator = Navigator::of(context);
  if (!navigator) co_return;
  QWidget *page = buildShellPart(ShellPart::about, *state);
  if (!page) co_return;
  // Keeps any name the builder already gave the page and only fills in "about-page" when that name
  // is empty.
  page->setObjectName(page->objectName().isEmpty() ? QStringLiteral("about-page")
                                                   : page->objectName());
  co_await navigator->push(page);
}

// Fills the whole widget with the surface colour, then draws a one-pixel divider along its last
// row, so a top bar ends in a line above the pages.
void paintBottomBorder(QWidget *w) {
  QPainter p(w);
  p.fillRect(w->rect(), themeColor(ColorRole::surface));
  p.fillRect(QRect(0, w->height() - 1, w->width(), 1), themeColor(ColorRole::divider));
}

} // namespace

// Returns none when there is no dashboard, when tenant.name is null, or when its text is empty.
// Callers can therefore substitute a default with value_or.
std::optional<QString> restaurantNameOf(const AppState &appState) {
  if (!appState.dashboard()) return std::nullopt;
  const Json &name = jsonAt(jsonAt(*appState.dashboard(), "tenant"), "name");
  if (name.is_null()) return std::nullopt;
  const QString text = jsonText(name);
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// ---------------------------------------------------------------------------- text size

const QList<TextSizeChoice> &textSizeChoices() {
  // A function-local static, built once on first use. The values are factors relative to 1.0, so
  // at a 14 px base, 0.85 gives 11.9 and 1.15 gives 16.1 before rounding.
  static const QList<TextSizeChoice> choices{
      {0.85, ShellText::textSmall},
      {1.0, ShellText::textRegular},
      {1.15, ShellText::textLarge},
  };
  return choices;
}

TextSizeButton::TextSizeButton(AppState &appState, QWidget *parent)
    : QToolButton(parent), _appState(appState) {
  setObjectName(QStringLiteral("text-size-button"));
  setButtonKind(this, ButtonKind::icon);
  setAutoRaise(true);
  setIconSize(QSize(20, 20));
  setIcon(shellIcon(ShellIcon::textSize, ColorRole::onSurface));
  connect(this, &QToolButton::clicked, this, &TextSizeButton::openMenu);
  refresh();
}

void TextSizeButton::refresh() { setToolTip(_appState.bilingual(ShellText::textSize)); }

void TextSizeButton::openMenu() {
  // The previous menu is deleted later rather than at once, because it may still be handling the
  // event that closed it. _menu is a QPointer, so a menu that was destroyed elsewhere reads as
  // null here.
  if (_menu) _menu->deleteLater();
  _menu = new QMenu(this);
  _menu->setObjectName(QStringLiteral("text-size-menu"));
  for (const TextSizeChoice &choice : textSizeChoices()) {
    QAction *action = _menu->addAction(_appState.bilingual(choice.text));
    // QString::number drops trailing zeros, so the names come out as "text-size-0.85",
    // "text-size-1" and "text-size-1.15".
    action->setObjectName(QStringLiteral("text-size-") + QString::number(choice.value));
    QFont font = kitFont(14 * choice.value);
    // Overrides the font's pixel size with 14 times the choice times the current text scale
    // factor, rounded and clamped to at least 1 px, so each entry previews its own size. For
    // example, 1.15 at a factor of 1.0 gives lround(16.1) = 16 px.
    font.setPixelSize(std::max(1, int(std::lround(14 * choice.value * currentTextScaleFactor()))));
    action->setFont(font);
    action->setCheckable(true);
    // Uses an exact double comparison, so an entry is checked only when the stored scale equals
    // its value exactly. Any other stored value leaves all three entries unchecked.
    action->setChecked(choice.value == _appState.textScale());
    const double value = choice.value;
    AppState *state = &_appState;
    // Uses this button as the connection context, so the connection goes away when the button is
    // destroyed. The value is captured by copy, so each action sets its own scale.
    connect(action, &QAction::triggered, this, [state, value] {
      fireAndForget(state->setTextScale(value), QStringLiteral("Text size"));
    });
  }
  // Opens the menu without blocking, just below the button's bottom-left corner, mapped to global
  // coordinates.
  _menu->popup(mapToGlobal(QPoint(0, height())));
}

// ---------------------------------------------------------------------------- app menu

AppMenu::AppMenu(AppState &appState, QWidget *parent) : QToolButton(parent), _appState(appState) {
  setObjectName(QStringLiteral("app-menu"));
  setButtonKind(this, ButtonKind::icon);
  setAutoRaise(true);
  setIconSize(QSize(20, 20));
  setIcon(shellIcon(ShellIcon::moreVert, ColorRole::onSurface));
  connect(this, &QToolButton::clicked, this, &AppMenu::openMenu);
  refresh();
}

void AppMenu::refresh() { setToolTip(_appState.bilingual(ShellText::more)); }

void AppMenu::openMenu() {
  if (_menu) _menu->deleteLater();
  _menu = new QMenu(this);
  _menu->setObjectName(QStringLiteral("app-menu-popup"));
  // Each entry pairs a key that choose() dispatches on with an icon and a bilingual label. The key
  // also forms the action's object name, for example "app-menu-exit".
  struct Entry {
    const char *value;
    QIcon icon;
    BilingualText text;
  };
  const Entry entries[] = {
      {"about", kitIcon(KitIcon::infoOutline, ColorRole::onSurface), ShellText::aboutKordal},
      {"minimize", shellIcon(ShellIcon::minimize, ColorRole::onSurface), ShellText::minimize},
      {"exit", shellIcon(ShellIcon::power, ColorRole::onSurface), ShellText::exitApp},
  };
  for (const Entry &entry : entries) {
    QAction *action = _menu->addAction(entry.icon, _appState.bilingual(entry.text));
    const QString value = QString::fromLatin1(entry.value);
    action->setObjectName(QStringLiteral("app-menu-") + value);
    connect(action, &QAction::triggered, this, [this, value] { choose(value); });
  }
  _menu->popup(mapToGlobal(QPoint(0, height())));
}

// Can be called directly without opening the menu. Any value other than the three keys does
// nothing.
void AppMenu::choose(const QString &value) {
  if (value == QLatin1String("about")) {
    // Passes this button as a QPointer, so pushAbout can tell whether the bar was destroyed before
    // the task resumed.
    fireAndForget(pushAbout(QPointer<QWidget>(this), &_appState), QStringLiteral("About"));
  } else if (value == QLatin1String("minimize")) {
    fireAndForget(minimizeWindow(this), QStringLiteral("Minimize"));
  } else if (value == QLatin1String("exit")) {
    fireAndForget(confirmExit(this, _appState), QStringLiteral("Exit"));
  }
}

// ---------------------------------------------------------------------------- full screen

FullscreenButton::FullscreenButton(AppState &appState, QWidget *parent)
    : QToolButton(parent), _appState(appState) {
  setObjectName(QStringLiteral("fullscreen-button"));
  setButtonKind(this, ButtonKind::icon);
  setAutoRaise(true);
  setIconSize(QSize(20, 20));
  connect(this, &QToolButton::clicked, this, &FullscreenButton::_toggle);
  refresh();
}

void FullscreenButton::showEvent(QShowEvent *event) {
  QToolButton::showEvent(event);
  // std::exchange sets _asked and returns its old value, so the window's real state is read only
  // on the first show. Later shows return early and leave the value that _toggle keeps alone.
  if (std::exchange(_asked, true)) return;
  const bool answer = window()->isFullScreen();
  if (answer != _fullscreen) {
    _fullscreen = answer;
    refresh();
  }
}

void FullscreenButton::_toggle() {
  // The next state is taken from _fullscreen, which is set only here and on the first show, rather
  // than from the window's current state.
  const bool target = !_fullscreen;
  QWidget *w = window();
  // Without a top-level window nothing changes, and the flag stays as it was.
  if (!w) return;
  // Only the full-screen bit is added or removed; other window-state bits, such as maximized, are
  // kept.
  if (target)
    w->setWindowState(w->windowState() | Qt::WindowFullScreen);
  else
    w->setWindowState(w->windowState() & ~Qt::WindowFullScreen);
  _fullscreen = target;
  refresh();
}

void FullscreenButton::refresh() {
  setIcon(shellIcon(_fullscreen ? ShellIcon::fullscreenExit : ShellIcon::fullscreen,
                    ColorRole::onSurface));
  setToolTip(_fullscreen ? _appState.bilingual(ShellText::exitFullscreen)
                         : _appState.bilingual(ShellText::fullscreen));
}

// ---------------------------------------------------------------------------- desktop bar

DesktopTopBar::DesktopTopBar(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState), _title(new ElidedLabel(QString(), this)),
      _refresh(new RefreshButton(appState, this)), _branch(new BranchSwitcher(appState, this)),
      _language(new QPushButton(this)), _fullscreen(new FullscreenButton(appState, this)),
      _theme(iconButton(this, QStringLiteral("theme-button"))),
      _textSize(new TextSizeButton(appState, this)), _alerts(new BadgeToolButton(this)),
      _menu(new AppMenu(appState, this)) {
  setObjectName(QStringLiteral("desktop-top-bar"));
  _title->setObjectName(QStringLiteral("desktop-top-bar-title"));
  setKitFont(_title, TextSize::titleLarge, 800);
  _language->setObjectName(QStringLiteral("language-button"));
  setButtonKind(_language, ButtonKind::text);
  _language->setIcon(shellIcon(ShellIcon::translate, ColorRole::primary));
  _alerts->setObjectName(QStringLiteral("alerts-button"));
  _alerts->setIcon(shellIcon(ShellIcon::bell, ColorRole::onSurface));

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(Spacing::lg, 0, Spacing::sm, 0);
  row->setSpacing(6);
  // The title takes stretch factor 1, so it absorbs the spare width and the buttons keep their own
  // sizes at the right.
  row->addWidget(_title, 1);
  row->addWidget(_refresh);
  row->addWidget(_branch);
  row->addWidget(_language);
  // The calculator anchor is optional. When the builder returns none, the row simply has no slot
  // for it; otherwise setParent makes the bar its owner.
  if (QWidget *calculator = buildShellPart(ShellPart::calculatorAnchor, appState)) {
    calculator->setParent(this);
    row->addWidget(calculator);
  }
  row->addWidget(_fullscreen);
  row->addWidget(_theme);
  row->addWidget(_textSize);
  row->addWidget(_alerts);
  row->addWidget(_menu);

  AppState *state = &appState;
  connect(_language, &QPushButton::clicked, this,
          [state] { fireAndForget(state->toggleLocale(), QStringLiteral("Language")); });
  connect(_theme, &QToolButton::clicked, this,
          [state] { fireAndForget(state->toggleTheme(), QStringLiteral("Theme")); });
  // Clicking the alerts button switches to the alerts page by index, with no asynchronous step.
  connect(_alerts, &QToolButton::clicked, this, [state] { state->selectPage(kAlertsPage); });
  // The selector picks the unread count and the callback moves it onto the badge. The setBadge
  // call below sets the badge from the current count at once.
  followState(
      this, appState, [](const AppState &s) { return s.unreadNotificationCount(); },
      [this](const int &count) { _alerts->setBadge(count); });
  _alerts->setBadge(appState.unreadNotificationCount());
}

QString DesktopTopBar::title() const { return _title->text(); }

// height and startPadding arrive as doubles and are rounded with lround, so 63.5 becomes 64. The
// right margin is fixed at 8, replacing the margins set in the constructor.
void DesktopTopBar::refresh(const QString &title, double height, double startPadding) {
  _title->setText(title);
  setFixedHeight(static_cast<int>(std::lround(height)));
  layout()->setContentsMargins(static_cast<int>(std::lround(startPadding)), 0, 8, 0);
  // The language label puts the current language first.
  _language->setText(_appState.locale() == QLatin1String("en") ? QStringLiteral("EN / বাংলা")
                                                               : QStringLiteral("বাংলা / EN"));
  updateThemeButton(_theme, _appState, true);
  _alerts->setToolTip(_appState.bilingual(ShellText::alerts));
  _textSize->refresh();
  _menu->refresh();
  _fullscreen->refresh();
}

void DesktopTopBar::paintEvent(QPaintEvent *) { paintBottomBorder(this); }

// ---------------------------------------------------------------------------- mobile bar

MobileTopBar::MobileTopBar(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState), _logo(new QLabel(this)),
      _name(new KitLabel(QString(), TextRole::section, this)), _subtitle(new QLabel(this)),
      _branch(new BranchSwitcher(appState, this)),
      _language(iconButton(this, QStringLiteral("language-button"))),
      _theme(iconButton(this, QStringLiteral("theme-button"))),
      _textSize(new TextSizeButton(appState, this)), _menu(new AppMenu(appState, this)) {
  setObjectName(QStringLiteral("mobile-top-bar"));
  _logo->setFixedSize(36, 36);
  _logo->setPixmap(kordalLogo(36, devicePixelRatioF()));
  _name->setObjectName(QStringLiteral("mobile-top-bar-name"));
  _subtitle->setTextFormat(Qt::PlainText);
  setKitFont(_subtitle, TextSize::bodySmall, 500);
  setInk(_subtitle, ColorRole::secondaryText);
  _language->setToolTip(QStringLiteral("English / বাংলা"));
  _language->setToolButtonStyle(Qt::ToolButtonTextOnly);

  // Stretches above and below keep the name and subtitle pair vertically centred at any bar
  // height.
  auto *names = new QVBoxLayout;
  names->setContentsMargins(0, 0, 0, 0);
  names->setSpacing(0);
  names->addStretch();
  names->addWidget(_name);
  names->addWidget(_subtitle);
  names->addStretch();

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(Spacing::lg, 0, Spacing::sm, 0);
  row->setSpacing(6);
  row->addWidget(_logo);
  row->addSpacing(10);
  // The names column takes stretch factor 1, which pushes the buttons to the right edge.
  row->addLayout(names, 1);
  row->addWidget(_branch);
  row->addWidget(_language);
  row->addWidget(_theme);
  row->addWidget(_textSize);
  row->addWidget(_menu);

  AppState *state = &appState;
  connect(_language, &QToolButton::clicked, this,
          [state] { fireAndForget(state->toggleLocale(), QStringLiteral("Language")); });
  connect(_theme, &QToolButton::clicked, this,
          [state] { fireAndForget(state->toggleTheme(), QStringLiteral("Theme")); });
}

QString MobileTopBar::restaurantName() const { return _name->text(); }

void MobileTopBar::refresh(double height) {
  setFixedHeight(static_cast<int>(std::lround(height)));
  // Falls back to "Kordal" when restaurantNameOf returns none.
  _name->setText(restaurantNameOf(_appState).value_or(QStringLiteral("Kordal")));
  _subtitle->setText(_appState.bilingual(ShellText::restaurantHub));
  // The compact label names the language a click switches to: the Bengali abbreviation while the
  // locale is "en", and "EN" otherwise.
  _language->setText(_appState.locale() == QLatin1String("en") ? QStringLiteral("বাং")
                                                               : QStringLiteral("EN"));
  updateThemeButton(_theme, _appState, false);
  _textSize->refresh();
  _menu->refresh();
}

void MobileTopBar::paintEvent(QPaintEvent *) { paintBottomBorder(this); }

// ---------------------------------------------------------------------------- rail, bottom bar

PageDestinations::PageDestinations(AppState &appState, Kind kind, QWidget *parent)
    : QWidget(parent), _appState(appState), _kind(kind) {
  setObjectName(kind == Kind::rail ? QStringLiteral("nav-rail") : QStringLiteral("bottom-nav"));
  QWidget *holder = this;
  // Only the rail scrolls. Its destinations sit in a transparent holder inside a frameless scroll
  // area with horizontal scrolling off, and the rail is fixed at 88 px wide, so a short window
  // scrolls it vertically.
  if (kind == Kind::rail) {
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The holder is created without a parent; setWidget makes the scroll area its owner.
    holder = new QWidget;
    holder->setAutoFillBackground(false);
    _scroll->setWidget(holder);
    _scroll->viewport()->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_scroll);
    setFixedWidth(88);
  }
  auto *box = new QBoxLayout(kind == Kind::rail ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight,
                             holder);
  // Margins are 8, 8, 8, 4 for the rail and 4, 8, 4, 4 for the bottom bar.
  box->setContentsMargins(kind == Kind::rail ? 8 : 4, 8, kind == Kind::rail ? 8 : 4, 4);
  box->setSpacing(kind == Kind::rail ? 8 : 0);
  // pageLabels and pageIcons are indexed without bounds checks for i below kShellPageCount, so
  // both must hold at least that many entries.
  const QList<QString> labels = pageLabels(appState);
  for (int i = 0; i < kShellPageCount; ++i) {
    auto *destination = new NavDestination(pageIcons()[i], labels[i], holder);
    destination->setObjectName(
        (kind == Kind::rail ? QStringLiteral("rail-page-") : QStringLiteral("bottom-page-")) +
        QString::number(i));
    // In the bottom bar each destination gets stretch factor 1, so they share the width equally.
    // In the rail they keep their size hint, and the trailing stretch packs them to the top.
    box->addWidget(destination, kind == Kind::rail ? 0 : 1);
    AppState *state = &appState;
    // A click only selects page i; the selected look is updated on the next refresh call, not
    // here.
    connect(destination, &QAbstractButton::clicked, this, [state, i] { state->selectPage(i); });
    _destinations.append(destination);
  }
  if (kind == Kind::rail) box->addStretch();
  followState(
      this, appState, [](const AppState &s) { return s.unreadNotificationCount(); },
      [this] { _updateBadge(); });
  _updateBadge();
}

void PageDestinations::_updateBadge() {
  // Requires kAlertsPage to be a valid index below kShellPageCount.
  _destinations[kAlertsPage]->setBadge(_appState.unreadNotificationCount());
}

void PageDestinations::refresh(const QList<QString> &labels, bool labelsShown, int barHeight) {
  for (int i = 0; i < _destinations.size(); ++i) {
    // labels.value(i) returns an empty string past the end of the list, so a short list blanks the
    // trailing labels instead of failing.
    _destinations[i]->setLabel(labels.value(i));
    _destinations[i]->setSelected(i == _appState.pageIndex());
    _destinations[i]->setLabelShown(labelsShown);
  }
  // barHeight applies only to the bottom bar; the rail keeps its fixed width and the height its
  // layout gives it.
  if (_kind == Kind::bottomBar) setFixedHeight(barHeight);
}

void PageDestinations::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), themeColor(ColorRole::surface));
  // Draws the divider on the side facing the pages: the right edge for the rail and the top edge
  // for the bottom bar.
  if (_kind == Kind::rail)
    p.fillRect(QRect(width() - 1, 0, 1, height()), themeColor(ColorRole::divider));
  else
    p.fillRect(QRect(0, 0, width(), 1), themeColor(ColorRole::divider));
}

} // namespace kordal::detail

#include "moc_shell_top_bars.cpp"
