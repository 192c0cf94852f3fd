/*
 * Shows the About page: the app name, version and platform, a share button, a table of device
 * facts (restaurant, signed-in user, connection, pending-sync count, server), two outbound links
 * and a footer. _build discards and recreates every widget in the scrolling column. It runs once
 * in the constructor and is the reaction handed to followState, whose selector returns the locale,
 * online flag, pending count and session handle. Sharing copies a sentence with the website
 * address to the clipboard and shows a snack.
 */
#include "features/about/about_screen.h"
#include "ui/ui_clear_layout.h"

#include "app_state/state_slice.h"
#include "data/app_config.h"
#include "data/updater.h"
#include "features/about/about_texts.h"
#include "ui/ui_messages.h"
#include "ui/ui_theme.h"

#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace kordal {

namespace {
QString withoutHttps(QString address) {
  if (address.startsWith(QLatin1String("https://"))) address.remove(0, 8);
  return address;
}
// Plain text keeps names that come from the server or the user from being read as rich text.
QLabel *plain(const QString &text) {
  auto *label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  return label;
}
} // namespace

// Chosen at compile time; every build that is neither Windows nor Apple reports Linux.
QString aboutPlatformLabel() {
#ifdef _WIN32
  return QStringLiteral("Windows");
#elif defined(__APPLE__)
  return QStringLiteral("macOS");
#else
  return QStringLiteral("Linux");
#endif
}

AboutScreen::AboutScreen(AppState &state, QWidget *parent)
    : AboutScreen(state, AppConfig::current(), parent) {}

AboutScreen::AboutScreen(AppState &state, AppConfig config, QWidget *parent)
    : QWidget(parent), _state(state), _config(std::move(config)) {
  setObjectName(QStringLiteral("about-screen"));
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto *page = new QWidget(scroll);
  _column = new QVBoxLayout(page);
  scroll->setWidget(page);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  using Selected = std::tuple<QString, bool, int, std::shared_ptr<const AuthSession>>;
  // The selector returns the four values shown below that can change while the page is open. The
  // dashboard, and so the restaurant name, is not among them.
  followState(
      this, _state,
      [](const AppState &s) {
        return Selected{s.locale(), s.isOnline(), s.pendingCount(), s.sessionHandle()};
      },
      [this] { _build(); });
  // Builds the page at once instead of waiting for a state change.
  _build();
}

QString AboutScreen::shareText() const {
  return _state.bilingual(AboutText::kordalRunsMyWhole) + QLatin1Char(' ') + _config.websiteUrl;
}

void AboutScreen::share() {
  // No share sheet on this platform: the text goes to the clipboard.
  QGuiApplication::clipboard()->setText(shareText());
  // Confirms the copy, since nothing else shows that the clipboard changed.
  showSnack(this, _state.bilingual(AboutText::copiedPasteItAnywhere));
}

void AboutScreen::_build() {
  // Each call recreates every widget, so the column is emptied first; without this, each state
  // change would stack another copy of the page.
  clearLayout(_column);

  _column->setContentsMargins(Spacing::xl, Spacing::lg, Spacing::xl, Spacing::xl);
  _column->setSpacing(10);
  auto *title = plain(_state.bilingual(AboutText::aboutKordal));
  title->setObjectName(QStringLiteral("about-title"));
  setKitFont(title, TextSize::titleLarge, 700);
  auto *name = plain(QStringLiteral("Kordal"));
  name->setAlignment(Qt::AlignCenter);
  setKitFont(name, 30, 800);
  auto *tagline = plain(_state.bilingual(AboutText::restaurantOperationsBuiltFor));
  tagline->setAlignment(Qt::AlignCenter);
  setInk(tagline, ColorRole::secondaryText);
  auto *chip =
      plain(_state.bilingual(AboutText::version) + QLatin1Char(' ') +
            QString::fromLatin1(kAppVersion) + QStringLiteral(" · ") + aboutPlatformLabel());
  chip->setObjectName(QStringLiteral("about-version"));
  chip->setAlignment(Qt::AlignCenter);
  auto *shareButton = new QPushButton(_state.bilingual(AboutText::shareKordal));
  shareButton->setObjectName(QStringLiteral("about-share"));
  shareButton->setFixedHeight(50);
  setButtonKind(shareButton, ButtonKind::primary);
  connect(shareButton, &QPushButton::clicked, this, &AboutScreen::share);
  for (QWidget *w : {static_cast<QWidget *>(title), static_cast<QWidget *>(name),
                     static_cast<QWidget *>(tagline), static_cast<QWidget *>(chip),
                     static_cast<QWidget *>(shareButton)})
    _column->addWidget(w);

  // _rows is a member reused by every build, so it starts empty here.
  _rows.clear();
  // Empty when no dashboard is loaded or it has no tenant name. The restaurant row is then left
  // out, so the table has four or five rows.
  const QString restaurant = _state.dashboard()
                                 ? jsonText(jsonAt(jsonAt(*_state.dashboard(), "tenant"), "name"))
                                 : QString();
  if (!restaurant.isEmpty()) _rows.append({_state.bilingual(AboutText::restaurant), restaurant});
  const auto &session = _state.sessionHandle();
  _rows.append({_state.bilingual(AboutText::signedInAs),
                session ? session->user.name : _state.bilingual(AboutText::notSignedIn)});
  _rows.append({_state.bilingual(AboutText::connection),
                _state.isOnline() ? _state.bilingual(AboutText::online)
                                  : _state.bilingual(AboutText::offlineUsingSavedData)});
  _rows.append(
      {_state.bilingual(AboutText::waitingToSync), QString::number(_state.pendingCount())});
  _rows.append({_state.bilingual(AboutText::server), withoutHttps(_config.apiOrigin)});
  auto *deviceTitle = plain(_state.bilingual(AboutText::thisDevice));
  setKitFont(deviceTitle, TextSize::bodySmall, 700);
  _column->addWidget(deviceTitle);
  for (const auto &[label, value] : _rows) {
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(plain(label), 1);
    auto *v = plain(value);
    // Long values are capped at 220 px so the label, with stretch 1, keeps the rest of the row.
    v->setMaximumWidth(220);
    setKitFont(v, TextSize::bodyMedium, 700);
    h->addWidget(v);
    _column->addWidget(row);
  }

  auto *linksTitle = plain(_state.bilingual(AboutText::links));
  setKitFont(linksTitle, TextSize::bodySmall, 700);
  _column->addWidget(linksTitle);
  struct Link {
    const char *key;
    QString label;
    QString address;
  };
  const Link links[] = {
      {"about-website", _state.bilingual(AboutText::website), _config.websiteUrl},
      {"about-web-panel", _state.bilingual(AboutText::webPanel), _config.webPanelUrl}};
  for (const auto &[key, label, address] : links) {
    auto *link = new QPushButton(label + QStringLiteral("  ·  ") + withoutHttps(address));
    // The object names identify each link button.
    link->setObjectName(QString::fromLatin1(key));
    setButtonKind(link, ButtonKind::text);
    // The address is copied into the lambda because the links array ends with this function while
    // the button lives on.
    const QString target = address;
    connect(link, &QPushButton::clicked, this,
            [target] { QDesktopServices::openUrl(QUrl(target)); });
    _column->addWidget(link);
  }
  // The year comes from the clock at build time, so it changes only on a rebuild.
  auto *footer = plain(QStringLiteral("© ") + QString::number(QDate::currentDate().year()) +
                       QStringLiteral(" Kordal"));
  footer->setAlignment(Qt::AlignCenter);
  setInk(footer, ColorRole::secondaryText);
  _column->addWidget(footer);
  // Pushes the content to the top of the scroll page when it is shorter than the view.
  _column->addStretch(1);
}

} // namespace kordal

#include "moc_about_screen.cpp"
