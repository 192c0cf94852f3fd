/*
 * Shows the logo, a spinner and the current start-up step while AppState starts. Once a start-up
 * error is set, the spinner and step hide and a problem panel appears instead. The panel shows the
 * reason, the log file path and four actions: retry, copy details, open the log folder, and start
 * fresh after a confirmation. The screen redraws through followState, and it calls the panel's
 * refresh while the error holds. Copied details pass through withoutSecrets, which masks bearer
 * tokens, JWT-shaped strings and the values of keys with secret-like names.
 */
#include "app/app_launch_screen.h"

#include "app/app_texts.h"
#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "core/startup_log.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_logo.h"
#include "ui/ui_messages.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>

#include <tuple>

namespace kordal {

namespace {

// A single opener is kept in a function-local static and shared by every panel. By default it
// opens the folder through QDesktopServices, and setFolderOpener replaces it for all panels.
std::function<void(const QString &)> &folderOpener() {
  static std::function<void(const QString &)> opener = [](const QString &folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  };
  return opener;
}

// Plain-text format makes error and log text show literally, even when it contains characters that
// look like markup.
QLabel *centredText(QWidget *parent, double size, int weight, bool selectable) {
  auto *label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter);
  if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  setKitFont(label, size, weight);
  return label;
}

QIcon standardIcon(QStyle::StandardPixmap icon) {
  return QApplication::style()->standardIcon(icon);
}

} // namespace

// Applies three case-insensitive replacements in order. "Authorization: Bearer abc" first becomes
// "Authorization: Bearer [hidden]". The named pass then also masks the word "Bearer", giving
// "Authorization: [hidden] [hidden]". "\"password\":\"x y\"" becomes "\"password\":[hidden]", so
// the quotes around the value are dropped.
QString withoutSecrets(const QString &text) {
  static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)[^\\s\"',;]+"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression jwt(
      QStringLiteral("eyJ[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)?"));
  static const QRegularExpression named(
      QStringLiteral("((?:[A-Za-z_]*(?:token|password|passwd|secret|api[_-]?key|credential|"
                     "authorization|cookie)[A-Za-z_]*)\"?\\s*[:=]\\s*)(\"[^\"]*\"|[^\\s,&;}]+)"),
      QRegularExpression::CaseInsensitiveOption);
  QString out = text;
  // Group 1 keeps the "Bearer " prefix and hides only the token after it.
  out.replace(bearer, QStringLiteral("\\1[hidden]"));
  out.replace(jwt, QStringLiteral("[hidden]"));
  out.replace(named, QStringLiteral("\\1[hidden]"));
  return out;
}

namespace detail {

// ---------------------------------------------------------------------------- spinner

// ---------------------------------------------------------------------------- problem panel

void StartupProblem::setFolderOpener(std::function<void(const QString &)> opener) {
  // Replaces the one shared opener, which affects every panel, including ones already built.
  folderOpener() = std::move(opener);
}

// Builds three labels and four buttons, places them in a column with the buttons in a flow row,
// and wires the buttons. refresh fills in every text.
StartupProblem::StartupProblem(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("launch-problem"));

  _title = centredText(this, 18, 700, false);
  _reason = centredText(this, 13, 400, true);
  _reason->setObjectName(QStringLiteral("launch-problem-reason"));
  _logLine = centredText(this, 12, 400, true);
  _logLine->setObjectName(QStringLiteral("launch-problem-log"));
  setInk(_logLine, ColorRole::secondaryText);

  _retry = new QPushButton(this);
  _retry->setObjectName(QStringLiteral("launch-retry"));
  setButtonKind(_retry, ButtonKind::primary);
  _retry->setIcon(kitIcon(KitIcon::refresh, ColorRole::onPrimary));
  _copyButton = new QPushButton(this);
  _copyButton->setObjectName(QStringLiteral("launch-copy"));
  setButtonKind(_copyButton, ButtonKind::outlined);
  _copyButton->setIcon(standardIcon(QStyle::SP_FileIcon));
  _openLog = new QPushButton(this);
  _openLog->setObjectName(QStringLiteral("launch-open-log"));
  setButtonKind(_openLog, ButtonKind::outlined);
  _openLog->setIcon(standardIcon(QStyle::SP_DirOpenIcon));
  _fresh = new QPushButton(this);
  _fresh->setObjectName(QStringLiteral("launch-start-fresh"));
  setButtonKind(_fresh, ButtonKind::text);
  _fresh->setIcon(standardIcon(QStyle::SP_BrowserReload));

  auto *buttons = new QWidget(this);
  auto *flow = new FlowLayout(buttons, 10, 10);
  flow->addWidget(_retry);
  flow->addWidget(_copyButton);
  flow->addWidget(_openLog);
  flow->addWidget(_fresh);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(_title);
  column->addSpacing(10);
  column->addWidget(_reason);
  column->addSpacing(10);
  column->addWidget(_logLine);
  column->addSpacing(18);
  column->addWidget(buttons, 0, Qt::AlignHCenter);

  connect(_retry, &QPushButton::clicked, this,
          [this] { fireAndForget(_state.retryStartup(), QStringLiteral("Retry")); });
  connect(_copyButton, &QPushButton::clicked, this, &StartupProblem::_copy);
  connect(_openLog, &QPushButton::clicked, this, &StartupProblem::_openLogFolder);
  connect(_fresh, &QPushButton::clicked, this,
          [this] { fireAndForget(_startFresh(), QStringLiteral("Start fresh")); });
  refresh();
}

// Texts are read again in the current locale on each call. The log line and the open-folder button
// are shown only when the log has a file path or a folder path.
void StartupProblem::refresh() {
  const AppState &s = _state;
  StartupLog &log = s.startupLog();
  _title->setText(s.bilingual(AppText::kordalCouldNotStart));
  // The reason is empty when no start-up error is set.
  _reason->setText(s.startupError().value_or(QString()));
  const std::optional<QString> file = log.filePath();
  _logLine->setVisible(file.has_value());
  if (file) _logLine->setText(s.bilingual(AppText::startupLog) + QStringLiteral(": ") + *file);
  _retry->setText(s.bilingual(UiText::retry));
  _copyButton->setText(s.bilingual(AppText::copyDetails));
  _openLog->setText(s.bilingual(AppText::openLogFolder));
  _openLog->setVisible(log.folderPath().has_value());
  _fresh->setText(s.bilingual(AppText::startFresh));
}

// The details are the error, the log path if there is one, and then every log line, joined with
// newlines and masked as a whole.
QString StartupProblem::detailsText() const {
  StartupLog &log = _state.startupLog();
  QStringList lines;
  lines.append(_state.startupError().value_or(QString()));
  if (const auto file = log.filePath()) lines.append(QStringLiteral("Log: ") + *file);
  lines.append(log.lines());
  // Support gets the story of the start, never a sign-in token or a secret.
  return withoutSecrets(lines.join(QLatin1Char('\n')));
}

void StartupProblem::_copy() {
  // The snack is shown even if no clipboard was available.
  if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(detailsText());
  showSnack(this, _state.bilingual(AppText::copiedPasteItTo));
}

void StartupProblem::_openLogFolder() {
  // Does nothing when the log has no folder.
  if (const auto folder = _state.startupLog().folderPath()) folderOpener()(*folder);
}

// Asks for confirmation first. Local data is cleared through startFresh only when the user answers
// yes.
QCoro::Task<> StartupProblem::_startFresh() {
  AppState &s = _state;
  auto *dialog = new ConfirmDialog({
      .appState = &s,
      .onConfirm = {},
      .title = s.bilingual(AppText::startFreshOnThis),
      .message = s.bilingual(AppText::thisPcsLocalData),
      .confirmLabel = s.bilingual(AppText::startFresh),
      .cancelLabel = s.bilingual(UiText::cancel),
      .destructive = false,
      .icon = {},
  });
  // The dialog's confirm button gets an object name of its own on this screen, so findChild can
  // tell it apart from other confirm dialogs.
  if (auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirm-dialog-confirm")))
    confirm->setObjectName(QStringLiteral("launch-start-fresh-confirm"));
  const bool yes = co_await showConfirmDialog(this, dialog);
  if (!yes) co_return;
  co_await s.startFresh();
}

} // namespace detail

// ---------------------------------------------------------------------------- launch screen

LaunchScreen::LaunchScreen(AppState &state, QWidget *parent) : QWidget(parent), _state(state) {
  // The content column is at most 520 px wide. Stretches centre it vertically, and it sits inside
  // a scroll area so it scrolls when the window is too short.
  setObjectName(QStringLiteral("launch"));

  _logo = new QLabel(this);
  _logo->setFixedSize(76, 76);
  // The logo is drawn at the widget's device pixel ratio, so it stays sharp on scaled screens.
  _logo->setPixmap(roundedKordalLogo(76, 22, devicePixelRatioF(), themeColor(ColorRole::primary)));
  _spinner = new Spinner(28, 2.5, this);
  _step = centredText(this, 12, 400, false);
  _step->setObjectName(QStringLiteral("launch-step"));
  setInk(_step, ColorRole::secondaryText);
  _problem = new detail::StartupProblem(state, this);

  auto *content = new QWidget;
  content->setMaximumWidth(520);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
  column->setSpacing(0);
  column->addWidget(_logo, 0, Qt::AlignHCenter);
  column->addSpacing(22);
  column->addWidget(_spinner, 0, Qt::AlignHCenter);
  column->addSpacing(14);
  column->addWidget(_step);
  column->addWidget(_problem);

  auto *centre = new QWidget;
  auto *centring = new QVBoxLayout(centre);
  centring->setContentsMargins(0, 0, 0, 0);
  centring->addStretch(1);
  centring->addWidget(content, 0, Qt::AlignHCenter);
  centring->addStretch(1);

  auto *scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // A resizable inner widget fills the viewport, which lets the stretches centre the content when
  // the window is taller than it.
  scroll->setWidgetResizable(true);
  scroll->setWidget(centre);
  auto *frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(scroll);

  followState(
      this, state,
      [](const AppState &s) {
        // Locale is followed too, so the step text and the panel are redrawn in the new language.
        return std::make_tuple(s.startupStep(), s.startupError(), s.locale());
      },
      [this] { _update(); });
  _update();
}

// "Stopped" means a start-up error is set. The spinner shows only while not stopped, and the step
// shows only while not stopped and a step exists, with an ellipsis added. The problem panel shows
// and refreshes only when stopped.
void LaunchScreen::_update() {
  const bool stopped = _state.startupError().has_value();
  _spinner->setVisible(!stopped);
  const auto &step = _state.startupStep();
  _step->setVisible(!stopped && step.has_value());
  if (step) _step->setText(_state.bilingual(step->en, step->bn) + QStringLiteral("…"));
  _problem->setVisible(stopped);
  if (stopped) _problem->refresh();
}

} // namespace kordal

#include "moc_app_launch_screen.cpp"
