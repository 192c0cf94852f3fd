/*
 * The desktop sidebar: a brand header, a search field, a scrolling body and an account footer, all
 * inside _content, which is held at the target width while the outer width animates between the
 * collapsed and expanded sizes. The body is thrown away and rebuilt on every change: query, group
 * toggle, active entry or refresh. It shows either search hits from searchNav or the page rows
 * followed by sidebarRows (sections, modules, groups). Entry clicks go through _openEntry, which
 * highlights the entry while its action runs and clears the highlight afterwards. Module, report
 * and settings data from AppState and the page registry are first adapted into nav item structs.
 */
#include "shell/shell_sidebar.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_icons.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "data/preferences.h"
#include "features/modules/modules_catalogue.h"
#include "shell/shell_page_registry.h"
#include "shell/shell_pages.h"
#include "shell/shell_sign_out.h"
#include "shell/shell_texts.h"
#include "shell/shell_top_bars.h"
#include "shell/shell_widgets.h"
#include "ui/ui_logo.h"
#include "ui/ui_messages.h"
#include "ui/ui_motion.h"
#include "ui/ui_navigator.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kordal {

QList<NavModule> navModulesOf(const AppState &state) {
  QList<NavModule> modules;
  const QList<ModuleSection> &sections = allModuleSections();
  for (const KordalModule &module : visibleModules(state)) {
    NavModule nav;
    nav.id = module.id;
    nav.title = module.title;
    nav.titleBn = module.titleBn;
    nav.icon = module.icon;
    // indexOf returns a qsizetype position in allModuleSections, or −1 when the section is absent.
    // It is narrowed to int here.
    nav.section = static_cast<int>(sections.indexOf(module.section));
    nav.sectionLabel = moduleSectionTitle(module.section, state);
    // Modules without a group keep the default group fields.
    if (module.group) {
      nav.groupId = module.group->id;
      nav.groupLabel = moduleGroupTitle(*module.group, state);
      nav.groupIcon = module.group->icon;
    }
    modules.append(nav);
  }
  return modules;
}

QList<NavReportItem> navReportsOf(const AppState &state) {
  QList<NavReportItem> reports;
  for (const NavReport &report : shellVisibleReports(state))
    reports.append(NavReportItem{report.id, report.title, report.titleBn, report.icon});
  return reports;
}

QList<NavSettingsItem> navSettingsOf(const AppState &state) {
  QList<NavSettingsItem> entries;
  for (const NavSettingsEntry &entry : shellVisibleSettingsEntries(state))
    entries.append(NavSettingsItem{entry.id, entry.title, entry.titleBn, entry.icon});
  return entries;
}

namespace detail {

namespace {

// Takes ownership of page. When the context widget is gone or has no Navigator, the page is
// deleted here so it does not leak.
QCoro::Task<> pushPage(QPointer<QWidget> context, QWidget *page) {
  if (!context || !page) {
    delete page;
    co_return;
  }
  Navigator *navigator = Navigator::of(context);
  if (!navigator) {
    delete page;
    co_return;
  }
  // Awaits the push, so a caller awaiting this task waits until the navigator's push completes.
  co_await navigator->push(page);
}

// One row of the sidebar: icon, label, optional subtitle, badge or trailing chevron; or the
// icon alone in the collapsed strip.
class SideItem : public QAbstractButton {
public:
  // Everything a row paints. The row rebuilds from scratch on change instead of mutating, so the
  // Look is fixed at construction.
  struct Look {
    bool selected = false;
    std::optional<ShellIcon> shellIcon;
    KitIcon kitIcon = KitIcon::storefront;
    QString label;
    int badge = 0;
    bool nested = false;
    bool collapsed = false;
    std::optional<QString> subtitle;
    bool chevron = false;
    bool open = false;
  };

  SideItem(Look look, QWidget *parent) : QAbstractButton(parent), _look(std::move(look)) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(_look.label);
    if (_look.collapsed) setToolTip(_look.label);
    // Collapsed rows are 42 px. Otherwise nested rows are 38 px and top rows 42 px, plus 8 px for
    // a subtitle, so a search hit with a section subtitle is 50 px.
    setMinimumHeight(_look.collapsed ? 42 : (_look.nested ? 38 : 42) + (_look.subtitle ? 8 : 0));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProperty("kordalSelected", _look.selected);
  }
  const Look &look() const { return _look; }
  QSize sizeHint() const override { return {200, minimumHeight()}; }

protected:
  void enterEvent(QEnterEvent *e) override {
    _hovered = true;
    update();
    QAbstractButton::enterEvent(e);
  }
  void leaveEvent(QEvent *e) override {
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(e);
  }
  // The keyboard's place among the rows shows as the pointer's does.
  void focusInEvent(QFocusEvent *e) override {
    update();
    QAbstractButton::focusInEvent(e);
  }
  void focusOutEvent(QFocusEvent *e) override {
    update();
    QAbstractButton::focusOutEvent(e);
  }
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = themeColor(ColorRole::primary);
    const QColor ink = themeColor(ColorRole::onSurface);
    const QRectF r = QRectF(rect());
    // Background tint: selected rows use primary at 13 % opacity; hover or keyboard focus uses the
    // ink colour at 7 %.
    if (_look.selected || _hovered || hasFocus()) {
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(_look.selected ? primary : ink, _look.selected ? 0.13 : 0.07));
      p.drawRoundedRect(r, Radius::md, Radius::md);
    }
    if (_look.selected) {
      p.setPen(Qt::NoPen);
      p.setBrush(primary);
      // A 3 px selection bar inset 10 px top and bottom. The max keeps its height non-negative on
      // rows shorter than 20 px.
      p.drawRoundedRect(QRectF(0, 10, 3, std::max(0.0, r.height() - 20)), 1.5, 1.5);
    }
    const double iconSize = _look.nested ? 17 : 19;
    const QColor iconInk = _look.selected ? primary : ink;
    QRectF iconRect;
    if (_look.collapsed)
      iconRect =
          QRectF((r.width() - iconSize) / 2, (r.height() - iconSize) / 2, iconSize, iconSize);
    else
      iconRect = QRectF(_look.nested ? 30 : 12, (r.height() - iconSize) / 2, iconSize, iconSize);
    if (_look.shellIcon)
      paintShellIcon(p, *_look.shellIcon, iconRect, iconInk);
    else
      paintKitIcon(p, _look.kitIcon, iconRect, iconInk);
    // The collapsed strip shows only the icon, with any count drawn by paintCountBadge on the icon
    // itself.
    if (_look.collapsed) {
      paintCountBadge(p, iconRect, _look.badge);
      return;
    }
    // right moves leftwards as the badge or chevron takes space, and the label gets whatever
    // remains.
    double right = r.width() - 10;
    if (_look.badge >= 1) {
      const QString text = QString::number(_look.badge);
      const QFont font = kitFont(11, 800);
      // The pill is the text width plus 10 px padding, but never narrower than 20 px, so one digit
      // sits in a circle.
      const double w = std::max(20.0, QFontMetricsF(font).horizontalAdvance(text) + 10);
      const QRectF pill(right - w, (r.height() - 20) / 2, w, 20);
      p.setPen(Qt::NoPen);
      p.setBrush(themeColor(ColorRole::error));
      p.drawRoundedRect(pill, 10, 10);
      p.setPen(themeColor(ColorRole::onError));
      p.setFont(font);
      p.drawText(pill, Qt::AlignCenter, text);
      right = pill.left() - 6;
    } else if (_look.chevron) {
      const QRectF chevron(right - 18, (r.height() - 18) / 2, 18, 18);
      p.save();
      p.translate(chevron.center());
      // Rotates 90° about the chevron's centre, so an open group points down.
      if (_look.open) p.rotate(90);
      p.translate(-chevron.center());
      paintKitIcon(p, KitIcon::chevronRight, chevron, withOpacity(ink, 0.6));
      p.restore();
      right = chevron.left() - 6;
    }
    const double left = iconRect.right() + 12;
    const QFont font = kitFont(_look.nested ? 12.5 : 13, _look.selected ? 800 : 600);
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(ink);
    // A negative width, when the trailing element takes the whole row, is clamped to 0 so elision
    // returns nothing.
    const double width = std::max(0.0, right - left);
    if (_look.subtitle) {
      const QFont small = kitFont(11, 500);
      const QFontMetricsF sm(small);
      // Label and subtitle are centred vertically as one block, from the sum of both font heights.
      const double total = metrics.height() + sm.height();
      const double top = (r.height() - total) / 2;
      p.drawText(QRectF(left, top, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 metrics.elidedText(_look.label, Qt::ElideRight, width));
      p.setFont(small);
      p.setPen(QColor::fromRgba(kSecondaryTextGrey));
      p.drawText(QRectF(left, top + metrics.height(), width, sm.height()),
                 Qt::AlignLeft | Qt::AlignVCenter,
                 sm.elidedText(*_look.subtitle, Qt::ElideRight, width));
    } else {
      p.drawText(QRectF(left, 0, width, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 metrics.elidedText(_look.label, Qt::ElideRight, width));
    }
  }

private:
  Look _look;
  bool _hovered = false;
};

QWidget *sectionLabel(const QString &label, bool collapsed, QWidget *parent) {
  // The collapsed strip has no room for captions, so a 9 px horizontal line separates sections
  // instead.
  if (collapsed) {
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(9);
    return line;
  }
  auto *caption = new QLabel(label, parent);
  caption->setTextFormat(Qt::PlainText);
  setKitFont(caption, 11, 800);
  setInk(caption, ColorRole::secondaryText);
  QFont spaced = caption->font();
  // Fixed 1.2 px letter spacing on the caption font.
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  caption->setFont(spaced);
  caption->setContentsMargins(12, 14, 0, 4);
  return caption;
}

// A round avatar with the initials.
class Avatar : public QWidget {
public:
  Avatar(QString initials, QWidget *parent) : QWidget(parent), _initials(std::move(initials)) {
    setFixedSize(36, 36);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(toneColor(StatusTone::info));
    p.drawEllipse(QRectF(rect()));
    p.setPen(Qt::white);
    p.setFont(kitFont(13, 800));
    p.drawText(rect(), Qt::AlignCenter, _initials);
  }

private:
  QString _initials;
};

QToolButton *smallIconButton(QWidget *parent, const QString &name, ShellIcon icon,
                             const QString &tooltip) {
  auto *button = new QToolButton(parent);
  button->setObjectName(name);
  setButtonKind(button, ButtonKind::icon);
  button->setAutoRaise(true);
  button->setIconSize(QSize(20, 20));
  button->setIcon(shellIcon(icon, ColorRole::onSurface));
  button->setToolTip(tooltip);
  return button;
}

} // namespace

DesktopSidebar::DesktopSidebar(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState), _content(new QWidget(this)),
      _brand(new QWidget(_content)), _search(new QLineEdit(_content)),
      _clear(new QToolButton(_search)), _body(new QScrollArea(_content)),
      _account(new QWidget(_content)), _widthAnimation(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("desktop-sidebar"));
  _search->setObjectName(QStringLiteral("sidebar-search"));
  // The built-in clear button is off; _clear, a child of the field placed in resizeEvent, takes
  // its place.
  _search->setClearButtonEnabled(false);
  setKitFont(_search, 13);
  _search->addAction(kitIcon(KitIcon::search, ColorRole::secondaryText),
                     QLineEdit::LeadingPosition);
  _clear->setObjectName(QStringLiteral("sidebar-search-clear"));
  _clear->setIcon(kitIcon(KitIcon::close, ColorRole::onSurface));
  _clear->setAutoRaise(true);
  _clear->setCursor(Qt::PointingHandCursor);
  _clear->hide();
  _body->setObjectName(QStringLiteral("sidebar-body"));
  _body->setFrameShape(QFrame::NoFrame);
  _body->setWidgetResizable(true);
  _body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _body->viewport()->setAutoFillBackground(false);

  auto *column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(_brand);
  auto *top = new QFrame(_content);
  top->setFrameShape(QFrame::HLine);
  column->addWidget(top);
  auto *searchBox = new QVBoxLayout;
  searchBox->setContentsMargins(10, 10, 10, 4);
  searchBox->addWidget(_search);
  column->addLayout(searchBox);
  column->addWidget(_body, 1);
  auto *bottom = new QFrame(_content);
  bottom->setFrameShape(QFrame::HLine);
  column->addWidget(bottom);
  column->addWidget(_account);
  // Empty layouts so that the first _rebuildBrand and _rebuildAccount find a layout to clear and
  // delete.
  new QVBoxLayout(_brand);
  new QVBoxLayout(_account);

  _widthAnimation->setEasingCurve(kitEaseOut());
  // Only the outer width animates. _content already has the target width, so expanding reveals it
  // step by step and collapsing shows the surface fill past it.
  connect(_widthAnimation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &v) { setFixedWidth(v.toInt()); });
  // Every keystroke rebuilds the whole body, which also refreshes _hits.
  connect(_search, &QLineEdit::textChanged, this, [this](const QString &text) {
    _query = text;
    _clear->setVisible(!_query.isEmpty());
    _rebuildBody();
  });
  // Enter takes the first hit; Down walks into the hits.
  connect(_search, &QLineEdit::returnPressed, this, [this] {
    // _hits was rebuilt by the last textChanged, so it matches the text on screen.
    if (!_hits.isEmpty()) _openHit(_hits.first());
  });
  _search->installEventFilter(this);
  connect(_clear, &QToolButton::clicked, this, [this] {
    _search->clear();
    _query.clear();
    _rebuildBody();
  });

  // The stored choice; an unreadable store leaves the sidebar expanded.
  try {
    // A missing key reads as false. Any exception from the store is swallowed, leaving _collapsed
    // false.
    if (appState.preferences().boolean(QString::fromLatin1(kSidebarCollapsedKey)).value_or(false))
      _collapsed = true;
  } catch (...) {
  }
  refresh();
  // No animation at construction: the width is set directly.
  _applyWidth(false);
}

int DesktopSidebar::targetWidth() const {
  // 72 px collapsed or 256 px expanded, passed through scaledSize with the text scale and rounded
  // to the nearest pixel.
  return static_cast<int>(std::lround(scaledSize(_collapsed ? 72 : 256, _textScale)));
}

void DesktopSidebar::setTextScale(double scale) {
  // An exact compare; an unchanged scale does no layout work.
  if (scale == _textScale) return;
  _textScale = scale;
  _applyWidth(false);
}

void DesktopSidebar::_applyWidth(bool animate) {
  const int target = targetWidth();
  // The content takes its final width at once, and only the outer width is animated below.
  _content->setFixedWidth(target);
  _content->setGeometry(0, 0, target, height());
  const int ms = animate ? motionDuration(220) : 0;
  _widthAnimation->stop();
  // Zero duration (animate false or motionDuration giving 0) or an outer width already at target
  // sets the width directly.
  if (ms <= 0 || width() == target) {
    setFixedWidth(target);
    return;
  }
  _widthAnimation->setDuration(ms);
  // Starting from the current width lets a toggle in mid-animation reverse smoothly from where it
  // is.
  _widthAnimation->setStartValue(width());
  _widthAnimation->setEndValue(target);
  _widthAnimation->start();
}

void DesktopSidebar::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Keeps the height in step with the sidebar; the width stays as _applyWidth set it.
  _content->setGeometry(0, 0, _content->width(), height());
  // Pins the clear button 8 px from the field's right edge, centred vertically.
  _clear->move(_search->width() - _clear->sizeHint().width() - 8,
               (_search->height() - _clear->sizeHint().height()) / 2);
}

void DesktopSidebar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), themeColor(ColorRole::surface));
  // A 1 px divider line along the right edge.
  p.fillRect(QRect(width() - 1, 0, 1, height()), themeColor(ColorRole::divider));
}

void DesktopSidebar::refresh() {
  _search->setPlaceholderText(_appState.bilingual(ShellText::searchMenu));
  _clear->setToolTip(_appState.bilingual(UiText::clear));
  // In collapsed mode the search field hides, and _rebuildBody ignores any leftover query.
  _search->setVisible(!_collapsed);
  _rebuildBrand();
  _rebuildBody();
  _rebuildAccount();
}

void DesktopSidebar::_toggleCollapsed() {
  _collapsed = !_collapsed;
  // The flyout belongs to collapsed mode, so any open one closes on toggle.
  if (_flyout) _flyout->close();
  // Rows are rebuilt for the new mode before the width animation starts.
  refresh();
  _applyWidth(true);
  try {
    _appState.preferences().setBoolean(QString::fromLatin1(kSidebarCollapsedKey), _collapsed);
  } catch (...) {
    // The choice holds for this run.
  }
}

void DesktopSidebar::_toggleGroup(const QString &id) {
  // _expanded outlives each rebuild, so open groups stay open across refreshes and searches.
  if (_expanded.contains(id))
    _expanded.remove(id);
  else
    _expanded.insert(id);
  _rebuildBody();
}

// key and action are taken by value because the coroutine outlives the caller's frame. The
// QPointer lets the code after the await detect that the sidebar was destroyed meanwhile.
QCoro::Task<> DesktopSidebar::_openEntry(QString key, std::function<QCoro::Task<>()> action) {
  QPointer<DesktopSidebar> self(this);
  // The entry stays highlighted for as long as its action runs, for example while a pushed page is
  // being awaited.
  _activeKey = key;
  _rebuildBody();
  if (action) {
    QCoro::Task<> running = action();
    co_await running;
  }
  // Members must not be touched if the sidebar died during the action.
  if (!self) co_return;
  _activeKey.reset();
  _rebuildBody();
}

// Captures a QPointer and a raw AppState pointer, not this, because the action may run after the
// sidebar is gone.
std::function<QCoro::Task<>()> DesktopSidebar::_moduleAction(const QString &moduleId) {
  QPointer<QWidget> context(this);
  AppState *state = &_appState;
  return [context, state, moduleId]() -> QCoro::Task<> {
    // With no context, it still returns a Task: pushPage(nullptr, nullptr) finishes at once.
    if (!context) return pushPage(nullptr, nullptr);
    return openModule(context, *state, moduleId);
  };
}

std::function<QCoro::Task<>()> DesktopSidebar::_reportAction(const NavReportItem &report) {
  QPointer<QWidget> context(this);
  AppState *state = &_appState;
  // Rebuilt from the nav item, because shellReportRoute takes the registry's NavReport type.
  const NavReport definition{report.id, report.title, report.titleBn, report.icon};
  return [context, state, definition]() -> QCoro::Task<> {
    // The route page is only built while the context lives; pushPage deletes it if there is no
    // navigator.
    return pushPage(context, context ? shellReportRoute(*state, definition) : nullptr);
  };
}

void DesktopSidebar::_rebuildBrand() {
  // A widget holds one layout, so the old one is emptied and deleted before a new one is set.
  QLayout *old = _brand->layout();
  clearLayout(old);
  delete old;
  const std::optional<QString> name = restaurantNameOf(_appState);
  const QString shownName = name.value_or(QStringLiteral("Kordal Restaurant"));
  // Loading is true only when dashboard data is absent or an empty map and a refresh is running. A
  // skeleton then replaces the name.
  const bool loading = (!_appState.dashboard() || jsonMapRef(*_appState.dashboard()).empty()) &&
                       _appState.refreshing();
  const int logoSize = _collapsed ? 34 : 40;
  auto *logo = new QLabel(_brand);
  logo->setObjectName(QStringLiteral("sidebar-logo"));
  logo->setFixedSize(logoSize, logoSize);
  logo->setPixmap(kordalLogo(logoSize, devicePixelRatioF()));
  auto *toggle = smallIconButton(_brand, QStringLiteral("sidebar-collapse"),
                                 _collapsed ? ShellIcon::menu : ShellIcon::menuOpen,
                                 _collapsed ? _appState.bilingual(ShellText::expandSidebar)
                                            : _appState.bilingual(ShellText::collapseSidebar));
  connect(toggle, &QToolButton::clicked, this, &DesktopSidebar::_toggleCollapsed);
  if (_collapsed) {
    logo->setToolTip(shownName);
    auto *column = new QVBoxLayout(_brand);
    column->setContentsMargins(8, 12, 8, 10);
    column->setSpacing(Spacing::sm);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addWidget(toggle, 0, Qt::AlignHCenter);
    return;
  }
  auto *row = new QHBoxLayout(_brand);
  row->setContentsMargins(14, 14, 8, 12);
  row->setSpacing(10);
  row->addWidget(logo);
  auto *names = new QVBoxLayout;
  names->setSpacing(Spacing::xxs);
  if (loading) {
    auto *bar = new Skeleton(132, 13, 8);
    bar->setObjectName(QStringLiteral("sidebar-name-loading"));
    names->addWidget(bar);
  } else {
    auto *label = new QLabel(_brand);
    label->setObjectName(QStringLiteral("sidebar-restaurant-name"));
    label->setTextFormat(Qt::PlainText);
    setKitFont(label, 14, 800);
    // Elided to 150 px with the same font the label uses, and the full name goes in the tooltip.
    label->setText(QFontMetrics(kitFont(14, 800)).elidedText(shownName, Qt::ElideRight, 150));
    label->setToolTip(shownName);
    names->addWidget(label);
  }
  auto *subtitle = new QLabel(_appState.bilingual(ShellText::restaurantHubKordal), _brand);
  subtitle->setTextFormat(Qt::PlainText);
  setKitFont(subtitle, 11, 500);
  setInk(subtitle, ColorRole::secondaryText);
  names->addWidget(subtitle);
  row->addLayout(names, 1);
  row->addWidget(toggle);
}

void DesktopSidebar::_rebuildAccount() {
  QLayout *old = _account->layout();
  clearLayout(old);
  delete old;
  const std::optional<AuthSession> session = _appState.session();
  const QString name = session ? session->user.name : QString();
  QString role;
  // The role comes from the session's userType, else the user's type, else "staff" when both are
  // absent or empty.
  if (session) role = session->userType.value_or(session->user.type.value_or(QString()));
  if (role.isEmpty()) role = QStringLiteral("staff");
  auto *avatar = new Avatar(accountInitials(name), _account);
  avatar->setObjectName(QStringLiteral("sidebar-avatar"));
  auto *logout = smallIconButton(_account, QStringLiteral("sidebar-logout"), ShellIcon::logout,
                                 _appState.bilingual(ShellText::logOut));
  AppState *state = &_appState;
  // Captures the state and the button, not the sidebar, and the log-out flow runs detached via
  // fireAndForget.
  connect(logout, &QToolButton::clicked, this, [state, logout] {
    fireAndForget(askAndLogOut(logout, state, messengerOf(logout)), QStringLiteral("Log out"));
  });
  if (_collapsed) {
    avatar->setToolTip(name);
    auto *column = new QVBoxLayout(_account);
    column->setContentsMargins(8, 10, 8, 12);
    column->setSpacing(Spacing::sm);
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    column->addWidget(logout, 0, Qt::AlignHCenter);
    return;
  }
  auto *row = new QHBoxLayout(_account);
  row->setContentsMargins(14, 10, 8, 12);
  row->setSpacing(10);
  row->addWidget(avatar);
  auto *names = new QVBoxLayout;
  names->setSpacing(0);
  auto *nameLabel = new QLabel(name, _account);
  nameLabel->setObjectName(QStringLiteral("sidebar-user-name"));
  nameLabel->setTextFormat(Qt::PlainText);
  setKitFont(nameLabel, 13, 700);
  auto *roleLabel = new QLabel(role, _account);
  roleLabel->setObjectName(QStringLiteral("sidebar-user-role"));
  roleLabel->setTextFormat(Qt::PlainText);
  setKitFont(roleLabel, 11, 500);
  setInk(roleLabel, ColorRole::secondaryText);
  names->addWidget(nameLabel);
  names->addWidget(roleLabel);
  row->addLayout(names, 1);
  row->addWidget(logout);
}

QWidget *DesktopSidebar::_pageItems(QWidget *parent, QVBoxLayout *column) {
  const QList<QString> labels = pageLabels(_appState);
  for (int i = 0; i < kShellPageCount; ++i) {
    SideItem::Look look;
    look.selected = i == _appState.pageIndex();
    // The selected page swaps to the filled twin of its outlined icon.
    look.shellIcon = look.selected ? selectedPageIcon(pageIcons()[i]) : pageIcons()[i];
    look.label = labels[i];
    // Only the alerts row carries a count, the unread notification total.
    look.badge = i == kAlertsPage ? _appState.unreadNotificationCount() : 0;
    look.collapsed = _collapsed;
    auto *item = new SideItem(look, parent);
    item->setProperty("kordalPage", i);
    AppState *state = &_appState;
    // A click only changes the page in AppState; the row is rebuilt to show the new selection on a
    // later rebuild.
    connect(item, &QAbstractButton::clicked, this, [state, i] { state->selectPage(i); });
    column->addWidget(item);
  }
  return parent;
}

void DesktopSidebar::_addGroup(QWidget *parent, QVBoxLayout *column, const NavGroupRow &row) {
  bool selected = false;
  for (const NavGroupEntry &entry : row.entries)
    if (_activeKey && entry.key == *_activeKey) selected = true;
  const bool open = _expanded.contains(row.toggleId);
  SideItem::Look look;
  look.selected = selected;
  look.kitIcon = row.icon;
  look.label = row.label;
  look.collapsed = _collapsed;
  look.chevron = !_collapsed;
  look.open = open;
  auto *header = new SideItem(look, parent);
  header->setObjectName(QStringLiteral("nav-") + row.id);
  column->addWidget(header);

  // Builds each entry's click handler. A report entry whose id is not in the current report list
  // gets an empty action, so _openEntry only flashes the highlight.
  auto entryAction = [this](const NavGroupEntry &entry) -> std::function<void()> {
    const QString key = entry.key;
    std::function<QCoro::Task<>()> action;
    if (entry.isReport) {
      for (const NavReportItem &report : navReportsOf(_appState))
        if (report.id == entry.targetId) action = _reportAction(report);
    } else {
      action = _moduleAction(entry.targetId);
    }
    QPointer<DesktopSidebar> self(this);
    // The handler guards with a QPointer, because menu actions and rows can fire after the sidebar
    // is gone.
    return [self, key, action] {
      if (self) fireAndForget(self->_openEntry(key, action), QStringLiteral("Sidebar entry"));
    };
  };

  // Collapsed groups cannot expand in place, so the header opens a menu of its entries instead.
  if (_collapsed) {
    QList<std::pair<NavGroupEntry, std::function<void()>>> entries;
    for (const NavGroupEntry &entry : row.entries) entries.append({entry, entryAction(entry)});
    connect(header, &QAbstractButton::clicked, this, [this, header, entries] {
      // A click while a flyout is showing closes it instead of opening another.
      if (_flyout && _flyout->isVisible()) {
        _flyout->close();
        return;
      }
      // A previous, hidden flyout is released with deleteLater before the new one replaces it.
      if (_flyout) _flyout->deleteLater();
      _flyout = new QMenu(this);
      _flyout->setObjectName(QStringLiteral("sidebar-flyout"));
      for (const auto &[entry, run] : entries) {
        QAction *action =
            _flyout->addAction(kitIcon(entry.icon, ColorRole::onSurface), entry.label);
        action->setObjectName(QStringLiteral("nav-") + entry.key);
        connect(action, &QAction::triggered, this, run);
      }
      // Opens at the header's top-right corner, in global coordinates, beside the strip.
      _flyout->popup(header->mapToGlobal(QPoint(header->width(), 0)));
    });
    return;
  }
  const QString toggleId = row.toggleId;
  connect(header, &QAbstractButton::clicked, this, [this, toggleId] { _toggleGroup(toggleId); });
  // A closed group shows only its header row.
  if (!open) return;
  for (const NavGroupEntry &entry : row.entries) {
    SideItem::Look nested;
    nested.selected = _activeKey && entry.key == *_activeKey;
    nested.kitIcon = entry.icon;
    nested.label = entry.label;
    nested.nested = true;
    auto *item = new SideItem(nested, parent);
    item->setObjectName(QStringLiteral("nav-") + entry.key);
    connect(item, &QAbstractButton::clicked, this, entryAction(entry));
    column->addWidget(item);
  }
}

void DesktopSidebar::_openHit(const NavHit &chosen) {
  // A copy: clearing the query rebuilds the hits. With the query gone the navigation list is
  // back, so the next click lands on the entry it shows.
  const NavHit hit = chosen;
  _search->clear();
  switch (hit.kind) {
  // Pages switch directly through AppState, without the _openEntry highlight.
  case NavHitKind::page: _appState.selectPage(hit.page); return;
  case NavHitKind::module:
    fireAndForget(_openEntry(*hit.key, _moduleAction(hit.targetId)), QStringLiteral("Search hit"));
    return;
  case NavHitKind::report:
    // Reports are looked up again by id. A hit whose report is no longer listed does nothing.
    for (const NavReportItem &report : navReportsOf(_appState))
      if (report.id == hit.targetId)
        fireAndForget(_openEntry(*hit.key, _reportAction(report)), QStringLiteral("Search hit"));
    return;
  case NavHitKind::settings:
    for (const NavSettingsEntry &entry : shellVisibleSettingsEntries(_appState)) {
      if (entry.id != hit.targetId) continue;
      QPointer<QWidget> context(this);
      AppState *state = &_appState;
      const auto route = entry.route;
      std::function<QCoro::Task<>()> action = [context, state, route]() -> QCoro::Task<> {
        // An entry without a route yields null, and pushPage then returns at once.
        return pushPage(context, context && route ? route(*state) : nullptr);
      };
      fireAndForget(_openEntry(*hit.key, action), QStringLiteral("Search hit"));
    }
    return;
  }
}

QList<QAbstractButton *> DesktopSidebar::_hitItems() const {
  QList<QAbstractButton *> items;
  QWidget *list = _body->widget();
  // Only the search results list counts, so the arrow keys do nothing in the normal navigation
  // list.
  if (!list || list->objectName() != QLatin1String("sidebar-search-results")) return items;
  // Direct children come back in creation order, which is hit order. The "nothing matches" label
  // is a QLabel, not a button, so it never appears here.
  for (QAbstractButton *item : list->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
    if (item->objectName().startsWith(QLatin1String("nav-search-"))) items.append(item);
  return items;
}

bool DesktopSidebar::eventFilter(QObject *watched, QEvent *event) {
  // Only key presses are handled; everything else goes to the base filter.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent *>(event)->key();
  const QList<QAbstractButton *> items = _hitItems();
  if (watched == _search) {
    // Down in the search field moves focus to the first hit and consumes the key; with no hits,
    // the field handles it normally.
    if (key == Qt::Key_Down && !items.isEmpty()) {
      items.first()->setFocus(Qt::TabFocusReason);
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  // qobject_cast gives null for a non-button, and indexOf then gives −1.
  const qsizetype at = items.indexOf(qobject_cast<QAbstractButton *>(watched));
  if (at < 0) return QWidget::eventFilter(watched, event);
  switch (key) {
  case Qt::Key_Down:
    if (at + 1 < items.size()) {
      items[at + 1]->setFocus(Qt::TabFocusReason);
      _body->ensureWidgetVisible(items[at + 1]);
    }
    // Down on the last hit is consumed, and focus stays where it is.
    return true;
  case Qt::Key_Up:
    if (at > 0) {
      items[at - 1]->setFocus(Qt::BacktabFocusReason);
      _body->ensureWidgetVisible(items[at - 1]);
    } else
      _search->setFocus(Qt::BacktabFocusReason);
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // After this event: opening a hit rebuilds the list this item belongs to.
    QTimer::singleShot(0, items[at], &QAbstractButton::click);
    return true;
  default: return QWidget::eventFilter(watched, event);
  }
}

void DesktopSidebar::_rebuildBody() {
  // A flyout left over from collapsed mode closes once the sidebar is expanded; rebuilds in
  // collapsed mode leave it up.
  if (_flyout && !_collapsed) _flyout->close();
  auto *list = new QWidget;
  auto *column = new QVBoxLayout(list);
  const int start = _collapsed ? 8 : 10;
  column->setContentsMargins(start, 6, _collapsed ? 8 : 10, 10);
  column->setSpacing(Spacing::xxs);

  const QString trimmed = _query.trimmed();
  // Search mode needs the expanded sidebar and a query that is not blank. A whitespace-only query
  // shows the normal list, while searchNav still gets the untrimmed text.
  if (!_collapsed && !trimmed.isEmpty()) {
    list->setObjectName(QStringLiteral("sidebar-search-results"));
    QList<NavPageItem> pages;
    const QList<QString> labels = pageLabels(_appState);
    for (int i = 0; i < kShellPageCount; ++i)
      pages.append(NavPageItem{i, labels[i], pageIcons()[i]});
    _hits = searchNav(_query, _appState.locale(), pages, navModulesOf(_appState),
                      navReportsOf(_appState), navSettingsOf(_appState));
    if (_hits.isEmpty()) {
      auto *none = new QLabel(_appState.bilingual(ShellText::nothingMatchesThat), list);
      none->setObjectName(QStringLiteral("nav-search-empty"));
      none->setTextFormat(Qt::PlainText);
      setKitFont(none, 12, 500);
      setInk(none, ColorRole::secondaryText);
      none->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
      none->setWordWrap(true);
      column->addWidget(none);
    }
    for (const NavHit &hit : _hits) {
      SideItem::Look look;
      // A hit is highlighted when its key is the entry currently being opened.
      look.selected = hit.key && _activeKey && *hit.key == *_activeKey;
      look.shellIcon = hit.pageIcon;
      look.kitIcon = hit.icon;
      look.label = hit.label;
      look.subtitle = hit.section;
      auto *item = new SideItem(look, list);
      // The key names the row, with the label as fallback for hits without a key. The
      // "nav-search-" prefix is what _hitItems collects.
      item->setObjectName(QStringLiteral("nav-search-") + hit.key.value_or(hit.label));
      connect(item, &QAbstractButton::clicked, this, [this, hit] { _openHit(hit); });
      // Each hit row is filtered, so Up, Down and Enter can walk and open the hits.
      item->installEventFilter(this);
      column->addWidget(item);
    }
  } else {
    // Cleared in list mode, so Enter on a blank query opens nothing.
    _hits.clear();
    list->setObjectName(QStringLiteral("sidebar-nav"));
    if (!_collapsed)
      column->addWidget(sectionLabel(_appState.bilingual(ShellText::workspace), false, list));
    _pageItems(list, column);
    for (const NavRow &row :
         sidebarRows(navModulesOf(_appState), navReportsOf(_appState), _appState.locale())) {
      if (const auto *section = std::get_if<NavSectionRow>(&row)) {
        column->addWidget(sectionLabel(section->label, _collapsed, list));
      } else if (const auto *module = std::get_if<NavModuleRow>(&row)) {
        SideItem::Look look;
        look.selected = _activeKey && *_activeKey == module->moduleId;
        look.kitIcon = module->icon;
        look.label = module->label;
        look.collapsed = _collapsed;
        auto *item = new SideItem(look, list);
        item->setObjectName(QStringLiteral("nav-") + module->moduleId);
        const QString id = module->moduleId;
        connect(item, &QAbstractButton::clicked, this, [this, id] {
          fireAndForget(_openEntry(id, _moduleAction(id)), QStringLiteral("Sidebar entry"));
        });
        column->addWidget(item);
      } else if (const auto *group = std::get_if<NavGroupRow>(&row)) {
        _addGroup(list, column, *group);
      }
    }
  }
  // The trailing stretch keeps the rows packed at the top of a tall body.
  column->addStretch();
  // The scroll position is saved and restored around the swap, so rebuilding after a click does
  // not jump back to the top.
  const int scroll = _body->verticalScrollBar() ? _body->verticalScrollBar()->value() : 0;
  // The old list is hidden and deleted later, not at once, since the rebuild can run from a click
  // on one of its own rows.
  if (QWidget *previous = _body->takeWidget()) {
    previous->hide();
    previous->deleteLater();
  }
  _body->setWidget(list);
  _body->verticalScrollBar()->setValue(scroll);
}

} // namespace detail
} // namespace kordal

#include "moc_shell_sidebar.cpp"
