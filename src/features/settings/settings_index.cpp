/*
 * Builds the settings home page: a fixed table of settings entries, a registry of route builders
 * that open each entry's screen, and a scrollable grid of cards for the entries the session may
 * see. The table is built once, and each entry's route looks its builder up by id only when
 * opened, so screens may register their routes before or after the table exists. The screen
 * rebuilds its cards on every AppState change where the visible ids differ, and lays out the grid
 * again on show and resize when the column count or card height calls for it. A click checks
 * visibility again before pushing the page.
 */
#include "features/settings/settings_index.h"

#include "core/async.h"
#include "core/responsive.h"
#include "data/auth_session.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_texts.h"
#include "ui/max_content_width.h"
#include "ui/ui_card_surface.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace kordal {

namespace {

// A function-local static, so the registry exists before its first use whatever order the startup
// code runs in; registerSettingsRoute, clearSettingsRoutes and every entry's route lambda share
// this one map.
QHash<QString, SettingsRouteBuilder> &settingsRoutes() {
  static QHash<QString, SettingsRouteBuilder> routes;
  return routes;
}

// The route lambda captures only the id and reads the registry at call time, so a builder
// registered after the table was built still takes effect, and clearing the registry makes the
// route yield nullptr.
SettingsEntry settingsEntry(const char *id, KitIcon icon, BilingualText title,
                            BilingualText description, const char *permission) {
  const QString key = QString::fromLatin1(id);
  return SettingsEntry{key,
                       icon,
                       title,
                       description,
                       QString::fromLatin1(permission),
                       [key](AppState &state) -> QWidget * {
                         const auto it = settingsRoutes().constFind(key);
                         // The *it test catches a registered but empty std::function, which then
                         // yields nullptr just as an unknown id does.
                         if (it != settingsRoutes().constEnd() && *it) return (*it)(state);
                         return nullptr;
                       }};
}

} // namespace

const QList<SettingsEntry> &settingsEntries() {
  using namespace SettingsText;
  using K = KitIcon;
  // Built once on first call and then shared; the order of this list is the order of the cards on
  // the page.
  static const QList<SettingsEntry> entries = {
      settingsEntry("general", K::settings, general, generalAbout, "settings.view"),
      settingsEntry("website", K::web, website, websiteAbout, "settings.edit"),
      settingsEntry("domains", K::globe, domains, domainsAbout, "settings.view"),
      settingsEntry("vat", K::receiptLong, vat, vatAbout, "settings.edit"),
      settingsEntry("loyalty", K::giftCard, loyalty, loyaltyAbout, "settings.edit"),
      settingsEntry("cogs", K::restaurantMenu, cogs, cogsAbout, "settings.edit"),
      settingsEntry("payment-methods", K::wallet, paymentMethods, paymentMethodsAbout,
                    "settings.edit"),
      settingsEntry("payment-transactions", K::swapHoriz, paymentTransactions,
                    paymentTransactionsAbout, "settings.view"),
      settingsEntry("payment-gateways", K::lock, paymentGateways, paymentGatewaysAbout,
                    "settings.edit"),
      settingsEntry("printer", K::printer, printer, printerAbout, "settings.edit"),
      settingsEntry("kitchens", K::kitchen, kitchens, kitchensAbout, "settings.edit"),
      settingsEntry("outlets", K::building, outlets, outletsAbout, "settings.edit"),
      settingsEntry("roles", K::verifiedUser, roles, rolesAbout, "roles.manage"),
      settingsEntry("marketplaces", K::storefront, marketplaces, marketplacesAbout,
                    "settings.edit"),
      settingsEntry("api-access", K::key, apiAccess, apiAccessAbout, "settings.edit"),
      settingsEntry("branding", K::campaign, branding, brandingAbout, "settings.view"),
  };
  return entries;
}

QList<SettingsEntry> visibleSettingsEntries(const AppState &state) {
  QList<SettingsEntry> shown;
  const auto &session = state.sessionHandle();
  // Without a session nothing is shown, which is what makes the index show its no-access label
  // when signed out.
  if (!session) return shown;
  for (const SettingsEntry &entry : settingsEntries())
    if (session->can(entry.permission)) shown.append(entry);
  return shown;
}

void registerSettingsRoute(const QString &id, SettingsRouteBuilder builder) {
  settingsRoutes().insert(id, std::move(builder));
}

void clearSettingsRoutes() { settingsRoutes().clear(); }

// Called by _arrange with the page width less both paddings, not with the whole widget width.
int settingsIndexColumns(double width) { return gridColumns(width, 340, 1, 3); }

// ---------------------------------------------------------------------------- card

SettingsEntryCard::SettingsEntryCard(AppState &state, const SettingsEntry &entry, QWidget *parent)
    : QAbstractButton(parent) {
  setObjectName(QStringLiteral("settings-entry-") + entry.id);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(state.bilingual(entry.title));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(Spacing::lg, Spacing::md, Spacing::md, Spacing::md);
  row->setSpacing(Spacing::md);
  row->addWidget(new IconSquare(
                     entry.icon, [] { return themeColor(ColorRole::primary); }, 40, 10, 0.12, 22),
                 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  _title = new QLabel;
  _title->setTextFormat(Qt::PlainText);
  setKitFont(_title, TextSize::bodyLarge, 700);
  const QString title = state.bilingual(entry.title);
  _title->setText(title);
  // The tooltip keeps the full title, because paintEvent replaces the label text with a shortened
  // one and later needs the original to shorten again at a new width.
  _title->setToolTip(title);
  _title->setMinimumWidth(0);
  // An Ignored horizontal policy stops a long title from widening the card; the full text is cut
  // to fit in paintEvent instead.
  _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  texts->addWidget(_title);
  auto *about = new QLabel(state.bilingual(entry.description));
  about->setObjectName(QStringLiteral("settings-entry-about"));
  about->setTextFormat(Qt::PlainText);
  about->setWordWrap(true);
  about->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setTextRole(about, TextRole::caption);
  setInk(about, ColorRole::secondaryText);
  // Caps the description at three lines of the current font, so long descriptions are cut off
  // rather than growing the fixed-height card.
  about->setMaximumHeight(about->fontMetrics().lineSpacing() * 3);
  about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  texts->addWidget(about);
  texts->addStretch(1);
  row->addLayout(texts, 1);
  auto *chevron = new QLabel;
  chevron->setPixmap(kitIconPixmap(KitIcon::chevronRight, themeColor(ColorRole::secondaryText), 20,
                                   devicePixelRatioF()));
  row->addWidget(chevron, 0, Qt::AlignVCenter);
}

QString SettingsEntryCard::title() const { return _title->text(); }

void SettingsEntryCard::paintEvent(QPaintEvent *) {
  // The title is one line cut with "…".
  const QString full = _title->toolTip();
  // Setting the text only when it differs avoids a label update on every paint, which would
  // otherwise ask for yet another repaint.
  const QString cut = _title->fontMetrics().elidedText(full, Qt::ElideRight, _title->width());
  if (_title->text() != cut) _title->setText(cut);
  paintCardSurface(this);
}

// ---------------------------------------------------------------------------- page

SettingsIndexScreen::SettingsIndexScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("settings-index"));
  _content = new QWidget;
  auto *column = new QVBoxLayout(_content);
  column->setSpacing(Spacing::lg);
  _gridHost = new QWidget;
  _grid = new QGridLayout(_gridHost);
  _grid->setContentsMargins(0, 0, 0, 0);
  _grid->setSpacing(14);
  _empty = new QLabel(state.bilingual(SettingsText::noAccess));
  _empty->setObjectName(QStringLiteral("settings-no-access"));
  _empty->setWordWrap(true);
  _empty->setTextFormat(Qt::PlainText);
  setInk(_empty, ColorRole::secondaryText);
  column->addWidget(_empty);
  column->addWidget(_gridHost);
  column->addStretch(1);
  auto *scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(new MaxContentWidth(_content));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  // Any AppState change triggers _build, which returns early when the visible ids are unchanged,
  // so the cards survive unrelated changes.
  connect(&state, &AppState::changed, this, [this] { _build(); });
  _build();
}

QStringList SettingsIndexScreen::shownIds() const { return _ids; }

void SettingsIndexScreen::showEvent(QShowEvent *event) {
  // The header is made on first show, once the screen sits inside its navigator; it gets a back
  // action only when the navigator can pop and this screen is not its root.
  if (!_headerBuilt) {
    _headerBuilt = true;
    PageHeader::Fields header;
    header.title = _state.bilingual(SettingsText::settings);
    header.subtitle = _state.bilingual(SettingsText::indexSubtitle);
    header.icon = KitIcon::tune;
    Navigator *navigator = Navigator::of(this);
    if (navigator && navigator->canPop() && navigator->root() != this) {
      // The guarded pointer lets the back action do nothing if the screen was destroyed before the
      // header calls it.
      QPointer<SettingsIndexScreen> self(this);
      header.onBack = [self] {
        if (!self) return;
        if (Navigator *n = Navigator::of(self)) n->pop();
      };
    }
    auto *made = new PageHeader(std::move(header));
    // Inserted at index 0 so the header sits above the no-access label and the grid that were
    // added to the column in the constructor.
    static_cast<QVBoxLayout *>(_content->layout())->insertWidget(0, made);
  }
  QWidget::showEvent(event);
  // Laid out after the base show so the grid is placed using the real width of the visible screen.
  _arrange();
}

void SettingsIndexScreen::_build() {
  QStringList ids;
  const QList<SettingsEntry> entries = visibleSettingsEntries(_state);
  for (const SettingsEntry &entry : entries) ids << entry.id;
  // Both visibilities are set before the early return, so they stay right even when the ids have
  // not changed.
  _empty->setVisible(entries.isEmpty());
  _gridHost->setVisible(!entries.isEmpty());
  // Equal id lists mean the same cards in the same order, so the existing cards are kept instead
  // of rebuilt.
  if (ids == _ids) return;
  _ids = ids;
  // Deletion is deferred to the event loop, so a card is not destroyed while one of its own
  // signals is still being delivered.
  for (SettingsEntryCard *card : _cards) card->deleteLater();
  _cards.clear();
  for (const SettingsEntry &entry : entries) {
    auto *card = new SettingsEntryCard(_state, entry, _gridHost);
    const QString id = entry.id;
    connect(card, &QAbstractButton::clicked, this,
            [this, id] { fireAndForget(_open(id), QStringLiteral("Settings entry")); });
    _cards.append(card);
  }
  // Resetting the count makes the column check in _arrange fail for any non-zero result, so the
  // new cards are always placed in the grid.
  _columns = 0;
  _arrange();
}

void SettingsIndexScreen::_arrange() {
  const QMargins margins = _content->contentsMargins();
  const double pad = pagePadding(this);
  // Page padding can change with size, so the margins are set again each time from pagePadding.
  _content->setContentsMargins(int(pad), Spacing::lg, int(pad), int(pad));
  Q_UNUSED(margins);
  // Width left for the grid after both side paddings, clamped at zero so a tiny widget cannot
  // yield a negative width.
  const double available = std::max(0.0, double(width()) - 2 * pad);
  const int columns = settingsIndexColumns(available);
  const int rowHeight = int(std::lround(scaledSize(this, 112)));
  // Skips the relayout when the column count is unchanged and the first card already has the row
  // height; a hidden first card also skips it, since its height is not yet meaningful.
  if (columns == _columns &&
      (_cards.isEmpty() || _cards.first()->height() == rowHeight || !_cards.first()->isVisible()))
    return;
  _columns = columns;
  while (_grid->count() > 0) delete _grid->takeAt(0);
  // Only the columns in use stretch; the loop covers three columns, matching the largest count
  // passed to gridColumns.
  for (int c = 0; c < 3; ++c) _grid->setColumnStretch(c, c < columns ? 1 : 0);
  for (int i = 0; i < _cards.size(); ++i) {
    _cards[i]->setFixedHeight(rowHeight);
    // Cards fill row by row: with 5 cards and 2 columns, card 4 lands at row 4/2 = 2, column 4%2 =
    // 0.
    _grid->addWidget(_cards[i], i / columns, i % columns);
  }
}

void SettingsIndexScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  _arrange();
}

QCoro::Task<> SettingsIndexScreen::_open(QString id) {
  Navigator *navigator = Navigator::of(this);
  if (!navigator) co_return;
  // Visibility is checked again at click time, so a permission lost since the cards were built
  // stops the page from opening; an id that is not found does nothing.
  for (const SettingsEntry &entry : visibleSettingsEntries(_state)) {
    if (entry.id != id) continue;
    QWidget *page = entry.route(_state);
    // A route with no registered builder yields nullptr, and then nothing is pushed.
    if (!page) co_return;
    co_await navigator->push(page);
    co_return;
  }
}

} // namespace kordal

#include "moc_settings_index.cpp"
