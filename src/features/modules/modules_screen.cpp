/*
 * Builds the modules page inside a scroll area: a title, a subtitle, a grid with one card per
 * module from visibleModules, and a caching notice. _build recreates the whole column and the card
 * list from the state. _placeCards only moves the stored cards into the grid, using a column count
 * taken from the current width, so a resize never recreates cards. Releasing a card runs
 * pushModule, which finds the Navigator around the card and pushes the module's route.
 */
#include "features/modules/modules_screen.h"
#include "ui/ui_clear_layout.h"

#include "app_state/state_slice.h"
#include "core/async.h"
#include "core/responsive.h"
#include "features/modules/modules_catalogue.h"
#include "features/modules/modules_texts.h"
#include "features/modules/modules_widgets.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Parameters are copied into the coroutine frame, so the module and the state pointer stay valid
// even if a rebuild deletes the card while the push is awaited. A card that is already gone yields
// no navigator, and the coroutine returns at once. The value the push returns is ignored.
QCoro::Task<> pushModule(QPointer<QWidget> card, AppState *state, KordalModule module) {
  QPointer<Navigator> navigator = card ? Navigator::of(card) : nullptr;
  if (!navigator) co_return;
  auto closed = co_await navigator->push(moduleRoute(*state, module));
  (void)closed;
}

class ModuleCard : public detail::ModulesCardFrame {
public:
  ModuleCard(AppState &state, KordalModule module, QWidget *parent)
      : ModulesCardFrame(parent), _state(state), _module(std::move(module)) {
    setObjectName(QStringLiteral("module-card-") + _module.id);
    setCursor(Qt::PointingHandCursor);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(
        kitIconPixmap(_module.icon, themeColor(ColorRole::primary), 22, devicePixelRatioF()));
    auto *arrow = new QLabel(this);
    arrow->setPixmap(kitIconPixmap(KitIcon::chevronRight, themeColor(ColorRole::secondaryText), 18,
                                   devicePixelRatioF()));
    top->addWidget(icon);
    top->addStretch(1);
    top->addWidget(arrow);
    // Two lines: a long title wraps before it is cut.
    auto *title = detail::modulesPlainLabel(moduleTitle(_module, _state), 2, this);
    title->setObjectName(QStringLiteral("module-tile-title"));
    setKitFont(title, TextSize::titleMedium, 700);
    auto *description = detail::modulesPlainLabel(moduleDescription(_module, _state), 3, this);
    setTextRole(description, TextRole::caption);
    setInk(description, ColorRole::secondaryText);
    body()->addLayout(top);
    body()->addStretch(1);
    body()->addWidget(title);
    body()->addWidget(description);
  }
  const QString &id() const { return _module.id; }

protected:
  // The module opens only when the left button is released over the card, so pressing and then
  // dragging off the card cancels the open.
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      fireAndForget(pushModule(this, &_state, _module), QStringLiteral("Open module"));
  }

private:
  AppState &_state;
  KordalModule _module;
};

} // namespace

ModulesScreen::ModulesScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("modules-screen"));
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  _page = new QWidget(scroll);
  _column = new QVBoxLayout(_page);
  scroll->setWidget(_page);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  using Selected = std::tuple<QString, std::shared_ptr<const AuthSession>, bool>;
  // The selector returns the locale, the session handle and the online flag, and _build is the
  // callback handed to followState. _build is also called once below, so the page has content
  // before any state change.
  followState(
      this, _state,
      [](const AppState &s) {
        return Selected{s.locale(), s.sessionHandle(), s.isOnline()};
      },
      [this] { _build(); });
  _build();
}

QStringList ModulesScreen::cardIds() const {
  QStringList ids;
  // The cast holds because _build is the only code that fills _cards, and it adds only ModuleCard
  // objects.
  for (QWidget *card : _cards) ids << static_cast<ModuleCard *>(card)->id();
  return ids;
}

void ModulesScreen::_build() {
  // Everything in the column is deleted first, so _cards is cleared with it to drop pointers to
  // the deleted cards.
  clearLayout(_column);
  _cards.clear();
  const int padding = static_cast<int>(pagePadding(this));
  _column->setContentsMargins(padding, 16, padding, 24);
  _column->setSpacing(Spacing::md);
  auto *title = new QLabel(_state.bilingual(ModulesText::allModules));
  setKitFont(title, TextSize::headlineSmall, 700);
  auto *subtitle = new QLabel(_state.bilingual(ModulesText::permissionAwareNativeAccess));
  setInk(subtitle, ColorRole::secondaryText);
  auto *gridHost = new QWidget;
  _grid = new QGridLayout(gridHost);
  _grid->setContentsMargins(0, 0, 0, 0);
  _grid->setSpacing(Spacing::md);
  for (const KordalModule &module : visibleModules(_state)) {
    auto *card = new ModuleCard(_state, module, gridHost);
    // A fixed, scaled height lines up the cards of a row whatever their text length. Titles are
    // cut after two lines and descriptions after three.
    card->setFixedHeight(static_cast<int>(scaledSize(this, 170)));
    _cards << card;
  }
  auto *info = noticeStrip(kitIcon(KitIcon::infoOutline, ColorRole::onSurface),
                           _state.bilingual(ModulesText::moduleDataIsCached));
  _column->addWidget(title);
  _column->addWidget(subtitle);
  _column->addWidget(gridHost);
  _column->addWidget(info);
  _column->addStretch(1);
  _placeCards();
}

void ModulesScreen::_placeCards() {
  // Does nothing until _build has created the grid.
  if (!_grid) return;
  const int padding = static_cast<int>(pagePadding(this));
  // The width is floored at 1, so a zero or negative free width still passes a positive value to
  // gridColumns.
  const double available = qMax(1, width() - 2 * padding);
  _columns = gridColumns(available, scaledSize(this, 260), 2, 8);
  // Cards are removed and added again in row-major order. For example, with 3 columns, card index
  // 4 goes to row 4 / 3 = 1, column 4 % 3 = 1.
  for (QWidget *card : _cards) _grid->removeWidget(card);
  for (int i = 0; i < _cards.size(); ++i) _grid->addWidget(_cards[i], i / _columns, i % _columns);
  // Stretch is reset for columns 0 to 7: used columns get 1 and the rest get 0, so columns left
  // over from an earlier, wider layout stop taking space.
  for (int c = 0; c < 8; ++c) _grid->setColumnStretch(c, c < _columns ? 1 : 0);
}

void ModulesScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _placeCards();
}

} // namespace kordal

#include "moc_modules_screen.cpp"
