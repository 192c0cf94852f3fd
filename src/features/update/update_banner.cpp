/*
 * Shows a strip offering a newer release from an owned Updater, and rebuilds its icon, text,
 * buttons and progress bar whenever the updater or the app state signals a change. The short
 * constructor delegates to the full one with an Updater for the configured API origin,
 * selfUpdateSupported() as the start flag and the six-hour interval. The full one builds the
 * children, wires the action button to install, the close button to dismiss and the timer to a new
 * check, then renders once before any checking starts.
 */
#include "features/update/update_banner.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "data/app_config.h"
#include "features/update/update_texts.h"
#include "ui/ui_icons.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

UpdateBanner::UpdateBanner(AppState &state, QWidget *parent)
    : UpdateBanner(state, std::make_unique<Updater>(AppConfig::current().apiOrigin),
                   selfUpdateSupported(), kCheckIntervalMs, parent) {}

UpdateBanner::UpdateBanner(AppState &state, std::unique_ptr<Updater> updater, bool startChecks,
                           int intervalMs, QWidget *parent)
    : QWidget(parent), _state(state), _updater(std::move(updater)) {
  setObjectName(QStringLiteral("update-banner"));

  // Children.
  _icon = new QLabel(this);
  _icon->setFixedSize(20, 20);
  _text = new QLabel(this);
  _text->setObjectName(QStringLiteral("update-text"));
  _text->setTextFormat(Qt::PlainText);
  _text->setWordWrap(true);
  // The text wraps but is capped at two lines of its 13-point, weight-600 font plus 2 pixels, so
  // long release notes cannot make the strip grow taller.
  _text->setMaximumHeight(QFontMetrics(kitFont(13, 600)).lineSpacing() * 2 + 2);
  setKitFont(_text, 13, 600);
  _action = new QPushButton(this);
  _action->setObjectName(QStringLiteral("update-action"));
  setButtonKind(_action, ButtonKind::primary);
  _later = new QToolButton(this);
  _later->setObjectName(QStringLiteral("update-later"));
  _later->setIcon(kitIcon(KitIcon::close, ColorRole::onSurface));
  _later->setAutoRaise(true);
  _progressBar = new QProgressBar(this);
  _progressBar->setObjectName(QStringLiteral("update-progress"));
  _progressBar->setTextVisible(false);
  _progressBar->setFixedHeight(3);
  _timer = new QTimer(this);
  _timer->setInterval(intervalMs);

  // Layout.
  auto *row = new QHBoxLayout;
  row->setContentsMargins(Spacing::lg, Spacing::sm, Spacing::sm, Spacing::sm);
  row->setSpacing(Spacing::md);
  row->addWidget(_icon);
  row->addWidget(_text, 1);
  row->addWidget(_action);
  row->addWidget(_later);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(row);
  layout->addWidget(_progressBar);

  // Connections.
  connect(_updater.get(), &Updater::changed, this, &UpdateBanner::_update);
  // The app state is watched too, so the bilingual texts are rendered again when the state they
  // read from changes, not only when the updater moves.
  connect(&_state, &AppState::changed, this, &UpdateBanner::_update);
  connect(_action, &QPushButton::clicked, this,
          [this] { fireAndForget(_updater->installNow(), QStringLiteral("Update")); });
  connect(_later, &QToolButton::clicked, this, [this] { _updater->dismiss(); });
  connect(_timer, &QTimer::timeout, this,
          [this] { fireAndForget(_updater->check(), QStringLiteral("Update check")); });

  // First update.
  _update();
  // The render just above sets the strip's visibility from the updater before any signal arrives;
  // with startChecks a check runs at once rather than after a full interval, and the timer then
  // repeats it.
  if (startChecks) {
    fireAndForget(_updater->check(), QStringLiteral("Update check"));
    _timer->start();
  }
}

// The timer stops first so that no new check is started while the updater is being disposed.
UpdateBanner::~UpdateBanner() {
  _timer->stop();
  _updater->dispose();
}

bool UpdateBanner::stripShown() const {
  const auto &release = _updater->release();
  if (!release) return false;
  // Example: a dismissed optional release gives false, while a dismissed mandatory one still gives
  // true.
  return !_updater->dismissed() || release->mandatory;
}

QString UpdateBanner::stripText() const { return _text->text(); }

void UpdateBanner::_update() {
  const bool shown = stripShown();
  setVisible(shown);
  // A hidden strip skips everything below, so the release is only dereferenced once stripShown has
  // found one.
  if (!shown) return;
  const AppRelease &release = *_updater->release();
  const bool failed = _updater->stage() == UpdateStage::failed;
  const bool running = _updater->installing();

  _icon->setPixmap(
      kitIconPixmap(failed ? KitIcon::errorOutline : KitIcon::refresh,
                    failed ? themeColor(ColorRole::error) : toneColor(StatusTone::warning), 20,
                    devicePixelRatioF()));
  QString text;
  if (failed) {
    // The updater's own error text wins; the generic message is used only when it has none.
    text = _updater->error().value_or(_state.bilingual(UpdateText::theUpdateCouldNot));
  } else {
    text = _state.bilingual(
        QStringLiteral("Kordal ") + release.version + QStringLiteral(" is available"),
        QStringLiteral("Kordal ") + release.version + QStringLiteral(" সংস্করণ এসেছে"));
    const QString notes = release.notes.trimmed();
    if (!notes.isEmpty()) text += QStringLiteral(" · ") + notes;
  }
  _text->setText(text);

  if (running) {
    _action->setText(_state.bilingual(UpdateText::updating));
    _action->setIcon(QIcon());
  } else if (failed) {
    _action->setText(_state.bilingual(UiText::retry));
    _action->setIcon(kitIcon(KitIcon::refresh, ColorRole::onPrimary));
  } else {
    _action->setText(_state.bilingual(UpdateText::updateNow));
    _action->setIcon(kitIcon(KitIcon::refresh, ColorRole::onPrimary));
  }
  _action->setEnabled(!running);

  // A mandatory release has no Later button, and while an install is running neither button can be
  // pressed.
  _later->setVisible(!release.mandatory);
  _later->setEnabled(!running);
  _later->setToolTip(_state.bilingual(UpdateText::later));

  const bool downloading = _updater->stage() == UpdateStage::downloading;
  _progressBar->setVisible(downloading);
  // A positive fraction gives a determinate bar in thousandths, e.g. 0.42 becomes 420 of 1000; at
  // 0 the range 0…0 makes Qt show a busy indicator instead.
  if (_updater->progress() > 0) {
    _progressBar->setRange(0, 1000);
    _progressBar->setValue(static_cast<int>(_updater->progress() * 1000));
  } else {
    _progressBar->setRange(0, 0);
  }
  update();
}

// The background tint follows the same failed stage as the icon: the error colour at 10 % opacity,
// otherwise the warning tone at 16 %.
void UpdateBanner::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const bool failed = _updater->stage() == UpdateStage::failed;
  p.fillRect(rect(), failed ? withOpacity(themeColor(ColorRole::error), 0.10)
                            : withOpacity(toneColor(StatusTone::warning), 0.16));
}

} // namespace kordal

#include "moc_update_banner.cpp"
