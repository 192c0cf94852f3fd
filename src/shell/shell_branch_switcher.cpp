/*
 * Puts a text button in the top bars that names the current branch and opens a dialog for picking
 * another. The constructor starts a single branch-list load and hands followState the state's
 * branch id and locale, with _update as the callback. _load fills _branches, sets _loaded, emits
 * branchesLoaded and may clear a stored branch that is gone. _pick builds an Overlay of
 * BranchOptionRow lines led by an "all" row and waits on a Completion. A row click, a dismissal or
 * the overlay's destruction settles it, and then the choice goes to selectBranch.
 */
#include "shell/shell_branch_switcher.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "shell/shell_icons.h"
#include "shell/shell_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_completion.h"
#include "ui/ui_overlay.h"
#include "ui/ui_theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal::detail {

namespace {

// The button text is elided to this many pixels, while the tooltip and accessible name keep the
// full label.
constexpr int kLabelMaxWidth = 110;

// One line of the branch dialog.
class BranchOptionRow : public QAbstractButton {
public:
  BranchOptionRow(const QString &label, bool current, QWidget *parent)
      : QAbstractButton(parent), _label(label), _current(current) {
    // The text escaped, so that an "&" of the name makes no shortcut; the row paints the name.
    setText(buttonText(label));
    // The accessible name is the raw label, because the button text was escaped for shortcuts.
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(52);
  }
  bool current() const { return _current; }
  QSize sizeHint() const override { return {280, 52}; }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = themeColor(ColorRole::onSurface);
    if (underMouse()) {
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(ink, 0.07));
      p.drawRoundedRect(QRectF(rect()), Radius::md, Radius::md);
    }
    // A 22-unit icon square 12 px from the left, centred vertically; at the 52 px height its top
    // is (52 - 22) / 2 = 15.
    const QRectF icon(12, (height() - 22) / 2.0, 22, 22);
    paintShellIcon(p, _current ? ShellIcon::checkCircle : ShellIcon::circle, icon,
                   _current ? themeColor(ColorRole::primary) : ink);
    const QFont font = kitFont(14, _current ? 800 : 600);
    p.setFont(font);
    p.setPen(ink);
    // The icon's right edge is 34, so the text runs from x 46 to 12 px short of the right edge; a
    // 280-wide row gives 46 to 268, and the name is elided to that width.
    const QRectF textRect(icon.right() + 12, 0, width() - icon.right() - 24, height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(_label, Qt::ElideRight, int(textRect.width())));
  }

private:
  QString _label;
  bool _current;
};

} // namespace

BranchSwitcher::BranchSwitcher(AppState &appState, QWidget *parent)
    : QWidget(parent), _appState(appState), _button(new QPushButton(this)) {
  _button->setObjectName(QStringLiteral("branch-switcher"));
  setButtonKind(_button, ButtonKind::text);
  _button->setIcon(shellIcon(ShellIcon::store, ColorRole::primary));
  _button->setIconSize(QSize(18, 18));

  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_button);

  connect(_button, &QPushButton::clicked, this,
          [this] { fireAndForget(_pick(), QStringLiteral("Branch switcher")); });
  followState(
      this, appState, [](const AppState &s) { return std::make_tuple(s.branchId(), s.locale()); },
      [this] { _update(); });
  _update();
  fireAndForget(_load(), QStringLiteral("Branch list"));
}

QCoro::Task<> BranchSwitcher::_load() {
  QPointer<BranchSwitcher> self(this);
  AppState *state = &_appState;
  QList<BranchOption> options;
  // Any failed read or parse ends with an empty list, which keeps the switcher hidden.
  try {
    const Json answer = co_await state->cachedRead(QStringLiteral("branches"),
                                                   QStringLiteral("/api/tenant/branches"));
    options = branchOptions(answer);
  } catch (...) {
    options.clear();
  }
  // The widget may be destroyed while the read is awaited, so members are touched only if it still
  // exists.
  if (!self) co_return;
  _branches = options;
  _loaded = true;
  _update();
  Q_EMIT branchesLoaded();
  // Passing nullopt clears the branch id, which _pick and the label then show as the "all" row.
  if (storedBranchIsGone(state->branchId(), options)) co_await state->selectBranch(std::nullopt);
}

void BranchSwitcher::_update() {
  // Below two branches there is nothing to choose, so the switcher hides; before the load finishes
  // _branches is empty and it stays hidden.
  const bool shown = _branches.size() >= 2;
  setVisible(shown);
  if (!shown) return;
  const QString label = branchSwitcherLabel(_appState, _branches);
  const QFontMetrics metrics(kitFont(TextSize::labelLarge, 600));
  _button->setText(buttonText(metrics.elidedText(label, Qt::ElideRight, kLabelMaxWidth)));
  _button->setToolTip(label);
  _button->setAccessibleName(label);
}

QCoro::Task<> BranchSwitcher::_pick() {
  // A click while a dialog is open does nothing; _dialog is a QPointer, so it reads null once the
  // overlay is deleted.
  if (_dialog) co_return;
  QPointer<BranchSwitcher> self(this);
  AppState *state = &_appState;
  // No stored branch maps to "all", the value of the first row, so that row shows as current.
  const QString current = state->branchId() ? *state->branchId() : QStringLiteral("all");

  auto *overlay = new Overlay(this, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("branch-dialog"));
  overlay->setMaximumPanelWidth(400);
  _dialog = overlay;
  auto *column = new QVBoxLayout(overlay->panel());
  column->setContentsMargins(20, 20, 20, 16);
  column->setSpacing(Spacing::xs);
  auto *title = new QLabel(state->bilingual(ShellText::filterByBranch), overlay->panel());
  title->setTextFormat(Qt::PlainText);
  setTextRole(title, TextRole::section);
  column->addWidget(title);
  column->addSpacing(Spacing::sm);

  Completion<std::optional<QString>> choice;
  QList<BranchOption> options{{QStringLiteral("all"), state->bilingual(ShellText::allBranches)}};
  options.append(_branches);
  QWidget *first = nullptr;
  for (const BranchOption &option : options) {
    auto *row = new BranchOptionRow(option.label, option.value == current, overlay->panel());
    row->setObjectName(QStringLiteral("branch-option-") + option.value);
    const QString value = option.value;
    QObject::connect(row, &QAbstractButton::clicked, overlay,
                     [choice, value]() mutable { choice.settle(value); });
    column->addWidget(row);
    if (!first) first = row;
  }
  QObject::connect(overlay, &Overlay::dismissRequested, overlay,
                   [choice]() mutable { choice.settle(std::nullopt); });
  // A dialog that goes with its window ends the pick instead of leaving it waiting.
  QObject::connect(overlay, &QObject::destroyed,
                   [choice]() mutable { choice.settle(std::nullopt); });
  // The overlay can be destroyed with its window during the wait, and this pointer then reads
  // null.
  QPointer<Overlay> shown(overlay);
  overlay->open(first);

  const std::optional<QString> picked = co_await choice.wait();
  // Deferred deletion keeps the overlay alive while any of its own signal handlers, where the
  // settle may have come from, is still running.
  if (shown) shown->deleteLater();
  // A dismissal or a destroyed switcher changes nothing; the "all" row passes the string "all" to
  // selectBranch.
  if (!picked || !self) co_return;
  co_await state->selectBranch(*picked);
}

} // namespace kordal::detail

#include "moc_shell_branch_switcher.cpp"
