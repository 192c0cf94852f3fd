/*
 * Builds the settings-page frame and its parts. SettingsScaffold stacks a header (built on first
 * show), four notice strips and an optional error panel above the body in one scrolling column,
 * and places Save in the header or a bottom bar. Most setters store a flag and call _update, which
 * recomputes strip visibility, padding and the Save buttons' text, icon and enabled state from
 * those flags and the app state. _onState watches for the connection returning and then either
 * reloads through onRetry or keeps pending edits. The file also provides a number field that can
 * be refilled without emitting, a titled card, a skeleton placeholder and a card grid that
 * switches between one and two columns with the window size class.
 */
#include "ui/ui_form_page.h"

#include "ui/max_content_width.h"
#include "ui/ui_card_surface.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kordal {

// ---------------------------------------------------------------------------- scaffold

SettingsScaffold::SettingsScaffold(Fields fields, QWidget *parent)
    : QWidget(parent), _f(std::move(fields)) {
  // Fields.appState must be non-null: it is dereferenced here, in _update and in _onState without
  // a check.
  AppState &state = *_f.appState;
  auto *content = new QWidget;
  _column = new QVBoxLayout(content);
  _column->setSpacing(Spacing::lg);
  _top = new QVBoxLayout;
  _top->setSpacing(Spacing::md);
  _column->addLayout(_top);
  // The lock strip starts with empty text and is replaced in setLockReason whenever the reason
  // changes; _update hides it while no reason is set.
  _lockStrip = lockNotice(QString(), content);
  _lockStrip->setObjectName(QStringLiteral("settings-lock-strip"));
  _top->addWidget(_lockStrip);
  _offlineStrip = noticeStrip(kitIcon(KitIcon::warningAmber, ColorRole::onSurface),
                              offlineText(state), content);
  _offlineStrip->setObjectName(QStringLiteral("settings-offline-strip"));
  _top->addWidget(_offlineStrip);
  _staleStrip = noticeStrip(kitIcon(KitIcon::warningAmber, ColorRole::onSurface),
                            state.bilingual(UiText::couldNotReachTheServer), content);
  _staleStrip->setObjectName(QStringLiteral("settings-stale-strip"));
  _top->addWidget(_staleStrip);
  _keptStrip = noticeStrip(kitIcon(KitIcon::infoOutline, ColorRole::onSurface),
                           state.bilingual(UiText::unsavedChangesKept), content);
  _keptStrip->setObjectName(QStringLiteral("settings-kept-strip"));
  _top->addWidget(_keptStrip);
  _body = new QVBoxLayout;
  _body->setSpacing(Spacing::lg);
  _column->addLayout(_body);
  // The stretch after the body takes the spare height, so a short form stays at the top instead of
  // spreading its blocks apart.
  _column->addStretch(1);

  auto *scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The content goes into MaxContentWidth before the scroll area, so the column's width is limited
  // while the scroll area fills the page.
  scroll->setWidget(new MaxContentWidth(content));

  _bottomBar = new QWidget;
  auto *bar = new QHBoxLayout(_bottomBar);
  // Without onSave neither Save button exists; _update then skips both and keeps the bottom bar
  // hidden.
  if (_f.onSave) {
    _bottomSave = new QPushButton(_bottomBar);
    _bottomSave->setObjectName(QStringLiteral("settings-save-mobile"));
    setButtonKind(_bottomSave, ButtonKind::primary);
    bar->addWidget(_bottomSave);
    connect(_bottomSave, &QPushButton::clicked, this, [this] {
      if (_f.onSave) _f.onSave();
    });
  }

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll, 1);
  outer->addWidget(_bottomBar);
  if (_f.addButton) {
    // The Fab gets the scroll area as parent and is not added to any layout here.
    _fab = new Fab(_f.addButton->label, KitIcon::add, _f.addButton->onPressed, scroll);
    _fab->setObjectName(_f.addButton->key);
  }

  // SizeClassWatch reruns _update on every size-class change, so Save moves between the header and
  // the bottom bar.
  _watch = new SizeClassWatch(this, [this](WindowSize) { _update(); });
  // Seeded with the current state, so _onState reacts only to a later offline-to-online change and
  // not to the first signal.
  _wasOnline = state.isOnline();
  connect(&state, &AppState::changed, this, &SettingsScaffold::_onState);
  // First pass: no header exists yet, so only the bottom bar's visibility follows the width.
  _update();
}

void SettingsScaffold::_onState() {
  const bool online = _f.appState->isOnline();
  // True only on the edge from offline to online: _wasOnline false and online true gives true; the
  // next signal with both true gives false.
  const bool returned = online && !_wasOnline;
  _wasOnline = online;
  // Only a page showing stored values acts. With unsaved edits it raises the kept strip instead of
  // reloading over them; otherwise it asks the screen to reload through onRetry.
  if (returned && !_fromServer) {
    if (_f.hasChanges && _f.hasChanges()) {
      _changesKept = true;
    } else if (_f.onRetry) {
      _f.onRetry();
    }
  }
  _update();
}

void SettingsScaffold::setFromServer(bool fromServer) {
  _fromServer = fromServer;
  // Fresh server values replace whatever was kept, so the kept notice is dropped.
  if (fromServer) _changesKept = false;
  _update();
}

QString SettingsScaffold::offlineText(const AppState &appState) {
  return appState.bilingual(UiText::offlineShowingTheLastSettings);
}

QString SettingsScaffold::saveText(const AppState &appState, bool saving) {
  return saving ? appState.bilingual(UiText::saving) : appState.bilingual(UiText::save);
}

void SettingsScaffold::showEvent(QShowEvent *event) {
  // Built once, on the first show; later shows find _header set and reuse it, and Navigator::of is
  // only asked at that point.
  if (!_header) _buildHeader();
  QWidget::showEvent(event);
}

void SettingsScaffold::_buildHeader() {
  PageHeader::Fields header;
  header.title = _f.title;
  header.subtitle = _f.subtitle;
  header.icon = _f.icon;
  header.actions = _f.headerActions;
  // Made once; shown on expanded and wider windows only (see _update).
  if (_f.onSave) {
    _headerSave = new QPushButton;
    _headerSave->setObjectName(QStringLiteral("settings-save"));
    setButtonKind(_headerSave, ButtonKind::primary);
    connect(_headerSave, &QPushButton::clicked, this, [this] {
      if (_f.onSave) _f.onSave();
    });
    header.actions.append(_headerSave);
  }
  Navigator *navigator = Navigator::of(this);
  if (navigator && navigator->canPop()) {
    // The QPointer makes the back action do nothing if the page is destroyed while the header
    // still holds the callback.
    QPointer<SettingsScaffold> self(this);
    header.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->pop();
    };
  }
  // The actions now belong to the header's fields; clearing the list leaves the scaffold holding
  // no pointers to them.
  _f.headerActions.clear();
  _header = new PageHeader(std::move(header));
  // Index 0 puts the header above the strips already in _top.
  _top->insertWidget(0, _header);
  // Runs again so the new header Save gets its text, enabled state and visibility.
  _update();
}

void SettingsScaffold::addBody(QWidget *block) { _body->addWidget(block); }

void SettingsScaffold::setLoading(bool loading) {
  _loading = loading;
  _update();
}

void SettingsScaffold::setSaving(bool saving) {
  _saving = saving;
  _update();
}

void SettingsScaffold::setError(std::optional<QString> error) {
  // Equal values, including two nullopts, leave the panel as it is; a changed text replaces the
  // panel rather than editing it.
  if (error == _error) return;
  _error = std::move(error);
  if (_errorPanel) _errorPanel->deleteLater();
  _errorPanel = nullptr;
  if (_error) {
    QPointer<SettingsScaffold> self(this);
    // The retry callback holds a QPointer, so it does nothing once the scaffold is gone.
    _errorPanel = new DataError(*_f.appState, _error, [self] {
      if (self && self->_f.onRetry) self->_f.onRetry();
    });
    // Appended after whatever _top holds at that moment.
    _top->addWidget(_errorPanel);
  }
}

void SettingsScaffold::setLockReason(std::optional<QString> reason) {
  if (reason == _lockReason) return;
  _lockReason = std::move(reason);
  auto *old = _lockStrip;
  _lockStrip = lockNotice(_lockReason.value_or(QString()));
  _lockStrip->setObjectName(QStringLiteral("settings-lock-strip"));
  // The new strip takes the old one's slot, so the strips keep their order in _top.
  const int index = _top->indexOf(old);
  _top->insertWidget(index, _lockStrip);
  old->deleteLater();
  _update();
}

void SettingsScaffold::setLoaded(bool loaded) {
  _loaded = loaded;
  _update();
}

void SettingsScaffold::_update() {
  AppState &state = *_f.appState;
  _lockStrip->setVisible(_lockReason.has_value());
  _offlineStrip->setVisible(!state.isOnline());
  // The stale strip shows when online but the values did not come from the server and no load is
  // running; while offline, the offline strip covers it.
  _staleStrip->setVisible(state.isOnline() && !_fromServer && !_loading);
  _keptStrip->setVisible(_changesKept && !_fromServer);
  const bool wide = isAtLeast(this, WindowSize::expanded);
  // The margins of the other pages (ListPage), not the layout's default.
  const int pad = int(pagePadding(this));
  _column->setContentsMargins(pad, Spacing::lg, pad, pad);
  // Save needs all five conditions: not saving, not loading, a finished load, server values and no
  // lock reason. For example, online with stored values keeps it off until setFromServer(true).
  const bool enabled = !_saving && !_loading && _loaded && _fromServer && !_lockReason;
  const QIcon icon = kitIcon(_saving ? KitIcon::hourglass : KitIcon::save, ColorRole::onPrimary);
  // _headerSave is a QPointer and _bottomSave is null without onSave, so both are checked.
  for (QPushButton *button : {_headerSave.data(), _bottomSave}) {
    if (!button) continue;
    button->setText(saveText(state, _saving));
    button->setIcon(icon);
    button->setEnabled(enabled);
    // The lock reason explains a disabled Save; an empty string clears the tooltip.
    button->setToolTip(_lockReason.value_or(QString()));
  }
  // Before the header exists (not shown yet) the bottom bar follows the width alone.
  if (_headerSave) _headerSave->setVisible(wide);
  // Shown only when a bottom Save exists and the window is narrower than expanded.
  _bottomBar->setVisible(_bottomSave && !wide);
}

// ---------------------------------------------------------------------------- number field

SettingsNumberField::SettingsNumberField(const QString &text, KitIcon suffixIcon,
                                         std::function<void(const QString &)> onChanged,
                                         std::optional<bool> enabled, const QString &key,
                                         QWidget *parent)
    : QLineEdit(text, parent) {
  setObjectName(key);
  // The icon is added as a trailing action, so it sits inside the field at its end.
  addAction(kitIcon(suffixIcon, ColorRole::secondaryText), QLineEdit::TrailingPosition);
  setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  setEnabled(enabled.value_or(true));
  // The lambda owns the moved callback; every textChanged, typed or set through setText, forwards
  // the new text.
  if (onChanged)
    connect(this, &QLineEdit::textChanged, this,
            [onChanged = std::move(onChanged)](const QString &now) { onChanged(now); });
}

void SettingsNumberField::setTextInPlace(const QString &text) {
  // Equal text returns early, so a redundant setText does not move the caret.
  if (text == this->text()) return;
  // Blocks textChanged during the set, so onChanged is not called for a programmatic update.
  const QSignalBlocker quiet(this);
  setText(text);
}

// ---------------------------------------------------------------------------- card

SettingsCard::SettingsCard(const QString &title, const std::optional<QString> &subtitle,
                           KitIcon icon, const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent) {
  _layout = new QVBoxLayout(this);
  _layout->setContentsMargins(18, 18, 18, 18);
  _layout->setSpacing(14);
  auto *head = new QHBoxLayout;
  head->setSpacing(Spacing::md);
  head->addWidget(new IconSquare(
                      icon, [] { return themeColor(ColorRole::primary); }, 36, 10, 0.12, 20),
                  0, Qt::AlignTop);
  auto *titles = new QVBoxLayout;
  titles->setSpacing(Spacing::xxs);
  _title = new QLabel(title);
  // Plain text, so titles are never read as rich-text markup.
  _title->setTextFormat(Qt::PlainText);
  setTextRole(_title, TextRole::section);
  titles->addWidget(_title);
  if (subtitle) {
    auto *sub = new QLabel(*subtitle);
    sub->setTextFormat(Qt::PlainText);
    sub->setWordWrap(true);
    setTextRole(sub, TextRole::caption);
    setInk(sub, ColorRole::secondaryText);
    titles->addWidget(sub);
  }
  head->addLayout(titles, 1);
  _layout->addLayout(head);
  // Children are placed below the heading row, in the given order.
  for (QWidget *child : children) addChild(child);
}

void SettingsCard::addChild(QWidget *child) { _layout->addWidget(child); }

// The card's surface comes from paintCardSurface on every paint.
void SettingsCard::paintEvent(QPaintEvent *) { paintCardSurface(this); }

// ---------------------------------------------------------------------------- skeleton

QWidget *settingsFormSkeleton(int count, QWidget *parent) {
  auto *blocks = new QWidget;
  auto *layout = new QVBoxLayout(blocks);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(Spacing::lg);
  // One placeholder per count; a count of zero or less gives an empty column.
  for (int i = 0; i < count; ++i) layout->addWidget(new Skeleton(std::nullopt, 210, 16));
  // The wrapper that is returned is the SkeletonTheme holding the blocks, and it carries the
  // object name.
  auto *theme = new SkeletonTheme(blocks, parent);
  theme->setObjectName(QStringLiteral("settings-form-skeleton"));
  return theme;
}

// ---------------------------------------------------------------------------- two columns

TwoColumnCards::TwoColumnCards(QWidget *context, const QList<QWidget *> &cards, QWidget *parent)
    : QWidget(parent), _cards(cards) {
  // Parenting the cards to this widget keeps them alive across the layout swaps in _arrange,
  // because deleting a layout does not delete its widgets.
  for (QWidget *card : _cards) card->setParent(this);
  // Two columns need at least two cards and an expanded or wider size class.
  _watch = new SizeClassWatch(this, [this](WindowSize size) {
    _arrange(_cards.size() >= 2 && isAtLeast(size, WindowSize::expanded));
  });
  // The first arrangement reads the size from context when one is given, otherwise from this
  // widget.
  _arrange(_cards.size() >= 2 && isAtLeast(context ? context : this, WindowSize::expanded));
}

void TwoColumnCards::_arrange(bool two) {
  // _arranged forces the first call through; later calls with an unchanged column choice do
  // nothing.
  if (_arranged && two == _two) return;
  _arranged = true;
  _two = two;
  // The old layout must be removed before a new one can be set on this widget; the cards stay,
  // owned by this widget.
  delete layout();
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::lg);
  auto *left = new QVBoxLayout;
  left->setSpacing(Spacing::lg);
  auto *right = new QVBoxLayout;
  right->setSpacing(Spacing::lg);
  // With three cards in two columns, cards 0 and 2 go left and card 1 goes right; in one column
  // all go left in order.
  for (int i = 0; i < _cards.size(); ++i) (two && i % 2 == 1 ? right : left)->addWidget(_cards[i]);
  left->addStretch(1);
  right->addStretch(1);
  row->addLayout(left, 1);
  // In one column the right layout is never attached, so it is deleted here.
  if (two)
    row->addLayout(right, 1);
  else
    delete right;
}

QWidget *twoColumnCards(QWidget *context, const QList<QWidget *> &cards) {
  // No cards gives a zero-sized placeholder instead of a TwoColumnCards.
  if (cards.isEmpty()) {
    auto *empty = new QWidget;
    empty->setFixedSize(0, 0);
    return empty;
  }
  return new TwoColumnCards(context, cards);
}

void showSettingsError(const Messenger &host, const AppState &appState, const QString &error) {
  showSnackOn(host, errorSnackText(appState, error));
}

} // namespace kordal

#include "moc_ui_form_page.cpp"
