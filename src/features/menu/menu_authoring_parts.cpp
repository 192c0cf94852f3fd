/*
 * Shared widgets for the menu authoring tools. There is a tool card, a warning banner that keeps
 * its message in a property, and a summary of existing names as capped chips. A checkable draft
 * list is made of a model, a painted row delegate and a wrapper that turns clicks into calls to a
 * callback. A sheet frame holds back and close buttons and a bottom bar for select-all and create.
 * AuthoringSheet is shown by showAuthoringSheet in an Overlay as a dialog or a bottom sheet, and
 * that coroutine waits on the sheet's Completion. DraftReview and its model share the same
 * SharedDrafts. Toggling changes no draft itself, so the owner updates the drafts and calls
 * refresh.
 */
#include "features/menu/menu_authoring_parts.h"

#include "app_state/app_state.h"
#include "core/responsive.h"
#include "features/menu/menu_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_responsive.h"
#include "ui/ui_spinner.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {
namespace {

constexpr int kCardPadding = 16;
constexpr int kActionGap = 10;
// Every draft row is this tall; sizeHint returns it and the view uses uniform item sizes.
constexpr int kReviewRowHeight = 44;
constexpr int kStatusIconSize = 18;

// The draft row: the check box, the name over the subtitle, the status at the end.
class DraftRowDelegate : public QStyledItemDelegate {
public:
  explicit DraftRowDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

  // Width follows the view, and height is always kReviewRowHeight.
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override {
    return {option.rect.width(), kReviewRowHeight};
  }

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    painter->save();
    // The row is inset by sm on both sides; the check box and status icon sit at the inset edges.
    const QRect row = option.rect.adjusted(Spacing::sm, 0, -Spacing::sm, 0);
    const bool enabled = option.state & QStyle::State_Enabled;
    QStyleOptionButton check;
    // An 18 px check box centred on the row's middle (center − 9).
    check.rect = QRect(row.left(), row.center().y() - 9, 18, 18);
    // The check state comes from CheckStateRole and the enabled look from the view's state, so a
    // disabled review draws greyed boxes.
    check.state = (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                         : QStyle::State_Off) |
                  (enabled ? QStyle::State_Enabled : QStyle::State_None);
    const QWidget *widget = option.widget;
    // Falls back to the application style when the option has no widget.
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, widget);

    const QRect status(row.right() - kStatusIconSize, row.center().y() - kStatusIconSize / 2,
                       kStatusIconSize, kStatusIconSize);
    // The text fills the gap between the check box and the status icon. If the row spanned 8..392
    // with sm 8 and md 12, the check box would end at 25, the status would start at 374, and the
    // text would run from 37 with width 374 − 8 − 25 − 12 = 329.
    const QRect text(check.rect.right() + Spacing::md, row.top(),
                     status.left() - Spacing::sm - check.rect.right() - Spacing::md, row.height());
    const QString subtitle = index.data(DraftReviewModel::subtitleRole).toString();
    QFont nameFont = option.font;
    painter->setFont(nameFont);
    painter->setPen(themeColor(ColorRole::onSurface));
    const QFontMetrics nameMetrics(nameFont);
    const QString name = nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                Qt::ElideRight, text.width());
    // With no subtitle the name is centred in the full height. Otherwise the name sits at the
    // bottom of the upper half and the subtitle at the top of the lower half, both elided at the
    // right.
    if (subtitle.isEmpty()) {
      painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, name);
    } else {
      const QRect top(text.left(), text.top() + 3, text.width(), text.height() / 2 - 3);
      const QRect bottom(text.left(), text.top() + text.height() / 2, text.width(),
                         text.height() / 2 - 3);
      painter->drawText(top, Qt::AlignBottom | Qt::AlignLeft, name);
      QFont small = option.font;
      // The subtitle font is never below 9 px, however small the scaled size.
      small.setPixelSize(std::max(9, scaledFontPixels(TextSize::bodySmall)));
      painter->setFont(small);
      painter->setPen(themeColor(ColorRole::secondaryText));
      painter->drawText(bottom, Qt::AlignTop | Qt::AlignLeft,
                        QFontMetrics(small).elidedText(subtitle, Qt::ElideRight, text.width()));
    }
    // The status is stored as an int in statusRole and cast back here; idle draws nothing.
    switch (static_cast<DraftStatus>(index.data(DraftReviewModel::statusRole).toInt())) {
    case DraftStatus::idle: break;
    case DraftStatus::creating:
      painter->setPen(QPen(themeColor(ColorRole::primary), 2));
      painter->setRenderHint(QPainter::Antialiasing);
      // A static 270° arc: Qt angles are in 1/16 degrees, so it starts at 90° (top) and runs
      // counter-clockwise.
      painter->drawArc(status.adjusted(2, 2, -2, -2), 90 * 16, 270 * 16);
      break;
    case DraftStatus::done:
      paintKitIcon(*painter, KitIcon::check, status, toneColor(StatusTone::success));
      break;
    case DraftStatus::error:
      paintKitIcon(*painter, KitIcon::errorOutline, status, toneColor(StatusTone::danger));
      break;
    case DraftStatus::skipped:
      paintKitIcon(*painter, KitIcon::remove, status, themeColor(ColorRole::secondaryText));
      break;
    }
    // Undoes the font, pen and antialiasing changes so the next row starts clean.
    painter->restore();
  }
};

} // namespace

AuthoringToolCard::AuthoringToolCard(KitIcon icon, const QString &title, const QString &text,
                                     QList<QWidget *> actions, QWidget *form, QWidget *parent)
    : QWidget(parent) {
  // Without WA_StyledBackground a plain QWidget does not paint a style sheet background; the
  // "card" property is there for a style sheet to match.
  setAttribute(Qt::WA_StyledBackground);
  setProperty("card", true);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
  column->setSpacing(Spacing::sm);
  auto *head = new QHBoxLayout;
  head->setSpacing(Spacing::sm);
  auto *iconLabel = new QLabel(this);
  iconLabel->setPixmap(
      kitIconPixmap(icon, themeColor(ColorRole::primary), 22, devicePixelRatioF()));
  head->addWidget(iconLabel);
  auto *titleLabel = new KitLabel(title, TextRole::section, this);
  titleLabel->setObjectName(QStringLiteral("tool-card-title"));
  head->addWidget(titleLabel, 1);
  column->addLayout(head);
  auto *body = new QLabel(text, this);
  body->setObjectName(QStringLiteral("tool-card-text"));
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  setKitFont(body, 12.5);
  setInk(body, ColorRole::secondaryText);
  column->addWidget(body);
  // The form is optional and goes between the text and the actions.
  if (form) column->addWidget(form);
  // Actions wrap onto new lines through a FlowLayout with 10 px gaps; no action row is added when
  // the list is empty.
  if (!actions.isEmpty()) {
    auto *wrap = new QWidget(this);
    auto *flow = new FlowLayout(wrap, kActionGap, kActionGap);
    flow->setContentsMargins(0, Spacing::xs, 0, 0);
    for (QWidget *action : actions) flow->addWidget(action);
    column->addWidget(wrap);
  }
}

QWidget *authoringBanner(KitIcon icon, const QString &message, const QString &key,
                         QWidget *parent) {
  QWidget *box = noticeStrip(kitIcon(icon, toneColor(StatusTone::warning)), message, parent);
  box->setObjectName(key);
  // The message is kept as a property so authoringBannerText can read it back without knowing
  // noticeStrip's child widgets.
  box->setProperty("bannerText", message);
  return box;
}

QString authoringBannerText(const QWidget *banner) {
  // A null banner gives an empty string.
  return banner ? banner->property("bannerText").toString() : QString();
}

ExistingSummary::ExistingSummary(AppState &state, const QString &title, const QString &key,
                                 QWidget *parent)
    : QWidget(parent), _state(state), _title(title) {
  setObjectName(key);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, Spacing::sm, 0, 0);
  column->setSpacing(Spacing::sm);
  _heading = new KitLabel(QString(), TextRole::section, this);
  _heading->setObjectName(key + QStringLiteral("-heading"));
  column->addWidget(_heading);
  _chips = new QWidget(this);
  new FlowLayout(_chips, Spacing::xs + 2, Spacing::xs + 2);
  column->addWidget(_chips);
  _empty = new KitLabel(state.bilingual(MenuText::nothingYet), TextRole::body, this);
  _empty->setObjectName(key + QStringLiteral("-empty"));
  setInk(_empty, ColorRole::secondaryText);
  column->addWidget(_empty);
  // Starts empty, with the "nothing yet" label shown and the heading reading "<title> · 0".
  setNames({});
}

// Blank names are dropped before counting and showing. At most maxChips chips are shown, plus a
// "+N" chip for the rest. For example, if maxChips were 5 and 8 names remained, 5 chips and "+3"
// would be shown.
void ExistingSummary::setNames(const QStringList &names) {
  QStringList kept;
  for (const QString &name : names)
    if (!name.trimmed().isEmpty()) kept << name;
  _heading->setText(_title + QStringLiteral(" · ") + QString::number(kept.size()));
  QLayout *flow = _chips->layout();
  // Every previous chip and its layout item are deleted before rebuilding, so repeated calls do
  // not pile up chips.
  while (QLayoutItem *item = flow->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const auto addChip = [&](const QString &text) {
    auto *chip = new KitLabel(text, TextRole::caption, _chips);
    chip->setObjectName(QStringLiteral("summary-chip"));
    chip->setProperty("chip", true);
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setContentsMargins(Spacing::sm, Spacing::xxs, Spacing::sm, Spacing::xxs);
    flow->addWidget(chip);
  };
  for (int i = 0; i < std::min<int>(maxChips, kept.size()); ++i) addChip(kept[i]);
  if (kept.size() > maxChips)
    addChip(QStringLiteral("+") + QString::number(kept.size() - maxChips));
  _chips->setVisible(!kept.isEmpty());
  _empty->setVisible(kept.isEmpty());
}

QString ExistingSummary::heading() const { return _heading->text(); }

// Reads the chips back from the layout, including the "+N" chip when there is one.
QStringList ExistingSummary::chipTexts() const {
  QStringList texts;
  QLayout *flow = _chips->layout();
  for (int i = 0; i < flow->count(); ++i)
    if (auto *label = qobject_cast<KitLabel *>(flow->itemAt(i)->widget())) texts << label->text();
  return texts;
}

// isHidden reflects only this label's own flag, so the answer holds even when the summary itself
// is not on screen.
bool ExistingSummary::showsNothingYet() const { return !_empty->isHidden(); }

DraftReviewModel::DraftReviewModel(QObject *parent) : QAbstractListModel(parent) {}

// A model reset, since the whole list may have changed size.
void DraftReviewModel::setDrafts(SharedDrafts drafts) {
  beginResetModel();
  _drafts = std::move(drafts);
  endResetModel();
}

void DraftReviewModel::refreshAll() {
  // Repaints every row after drafts change in place. With no rows it emits nothing, which avoids
  // an invalid index(−1).
  if (rowCount() > 0) Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

int DraftReviewModel::rowCount(const QModelIndex &parent) const {
  // A flat list: a valid parent or a null drafts pointer gives no rows.
  return parent.isValid() || !_drafts ? 0 : int(_drafts->size());
}

// Non-empty parts joined with " · ". A category "Drinks" and a price "50" give "Drinks · ৳50".
QString draftSubtitle(const MenuDraft &draft) {
  QStringList parts;
  if (!draft.category.isEmpty()) parts << draft.category;
  if (!draft.price.isEmpty()) parts << QStringLiteral("৳") + draft.price;
  if (!draft.code.isEmpty()) parts << draft.code;
  if (!draft.description.isEmpty()) parts << draft.description;
  if (!draft.note.isEmpty()) parts << draft.note;
  return parts.join(QStringLiteral(" · "));
}

QVariant DraftReviewModel::data(const QModelIndex &index, int role) const {
  // A null list or an index out of range yields an empty QVariant.
  if (!_drafts || !index.isValid() || index.row() >= _drafts->size()) return {};
  const MenuDraft &draft = (*_drafts)[index.row()];
  switch (role) {
  case Qt::DisplayRole: return draft.name;
  case Qt::CheckStateRole: return draft.selected ? Qt::Checked : Qt::Unchecked;
  case subtitleRole: return draftSubtitle(draft);
  case statusRole: return static_cast<int>(draft.status);
  default: return {};
  }
}

Qt::ItemFlags DraftReviewModel::flags(const QModelIndex &index) const {
  // Rows are checkable but not editable; the click itself is handled by DraftReview, not by the
  // model.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags;
}

DraftReview::DraftReview(OnToggle onToggle, QWidget *parent)
    : QWidget(parent), _onToggle(std::move(onToggle)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  _model = new DraftReviewModel(this);
  _view = new QListView(this);
  _view->setObjectName(QStringLiteral("draft-review"));
  _view->setModel(_model);
  _view->setItemDelegate(new DraftRowDelegate(_view));
  _view->setUniformItemSizes(true);
  _view->setSelectionMode(QAbstractItemView::NoSelection);
  _view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  _view->setFrameShape(QFrame::NoFrame);
  column->addWidget(_view);
  // Any click on a valid row goes to toggleRow, which applies the enabled and range checks.
  connect(_view, &QListView::clicked, this, [this](const QModelIndex &index) {
    if (index.isValid()) toggleRow(index.row());
  });
}

void DraftReview::setDrafts(SharedDrafts drafts) {
  // The wrapper keeps its own pointer to the same drafts, so toggleRow can read the current
  // selection.
  _drafts = drafts;
  _model->setDrafts(std::move(drafts));
}

void DraftReview::refresh() { _model->refreshAll(); }

void DraftReview::setReviewEnabled(bool enabled) {
  // Kept apart from the view's state so a direct toggleRow call is also refused while disabled.
  _enabled = enabled;
  _view->setEnabled(enabled);
}

void DraftReview::toggleRow(int row) {
  if (!_enabled || !_drafts || row < 0 || row >= _drafts->size()) return;
  // Asks for the opposite of the current selected flag without changing the draft. The callback's
  // owner must update it and call refresh.
  if (_onToggle) _onToggle(row, !(*_drafts)[row].selected);
}

SheetFrame::SheetFrame(AppState &state, QWidget *body, QWidget *parent)
    : QWidget(parent), _state(state) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::sm);
  bar->setSpacing(Spacing::sm);
  _back = new QToolButton(this);
  _back->setObjectName(QStringLiteral("sheet-back"));
  _back->setIcon(kitIcon(KitIcon::arrowBack, ColorRole::onSurface));
  _back->setToolTip(state.bilingual(MenuText::back));
  connect(_back, &QToolButton::clicked, this, [this] {
    // Back and close are ignored while busy, matching their disabled look.
    if (onBack && !_fields.busy) onBack();
  });
  bar->addWidget(_back);
  _title = new KitLabel(QString(), TextRole::section, this);
  _title->setObjectName(QStringLiteral("sheet-title"));
  bar->addWidget(_title, 1);
  _close = new QToolButton(this);
  _close->setObjectName(QStringLiteral("sheet-close"));
  _close->setIcon(kitIcon(KitIcon::close, ColorRole::onSurface));
  _close->setToolTip(state.bilingual(UiText::close));
  connect(_close, &QToolButton::clicked, this, [this] {
    if (onClose && !_fields.busy) onClose();
  });
  bar->addWidget(_close);
  column->addLayout(bar);
  column->addWidget(body, 1);

  _bottom = new QWidget(this);
  _bottom->setObjectName(QStringLiteral("sheet-bottom-bar"));
  auto *bottom = new QHBoxLayout(_bottom);
  bottom->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::md);
  _selectAll = new QPushButton(_bottom);
  _selectAll->setObjectName(QStringLiteral("sheet-select-all"));
  setButtonKind(_selectAll, ButtonKind::text);
  connect(_selectAll, &QPushButton::clicked, this, [this] {
    // Passes true (select all) when not every draft is selected, and false when all are. This
    // matches the Clear all / Select all label.
    if (onSelectAll && !_fields.busy) onSelectAll(_fields.selected != _fields.drafts);
  });
  bottom->addWidget(_selectAll);
  bottom->addStretch(1);
  _spinner = new Spinner(18, 2, _bottom);
  bottom->addWidget(_spinner);
  _create = new QPushButton(_bottom);
  _create->setObjectName(QStringLiteral("sheet-create"));
  setButtonKind(_create, ButtonKind::primary);
  _create->setIcon(kitIcon(KitIcon::add, ColorRole::onPrimary));
  connect(_create, &QPushButton::clicked, this, [this] {
    // Create needs at least one selected draft and no work in progress, the same rule that enables
    // the button.
    if (onCreate && !_fields.busy && _fields.selected > 0) onCreate();
  });
  bottom->addWidget(_create);
  column->addWidget(_bottom);
  // Applies default fields so the labels and visibility start consistent.
  update(_fields);
}

void SheetFrame::update(const Fields &fields) {
  // Stored so the click handlers check the latest busy, selected and drafts values.
  _fields = fields;
  _title->setText(fields.title);
  _back->setVisible(fields.hasBack);
  _back->setEnabled(!fields.busy);
  _close->setEnabled(!fields.busy);
  // The bottom bar appears only when there are drafts.
  _bottom->setVisible(fields.drafts > 0);
  const bool all = fields.drafts > 0 && fields.selected == fields.drafts;
  _selectAll->setText(buttonText(_state.bilingual(all ? MenuText::clearAll : MenuText::selectAll)));
  _selectAll->setEnabled(!fields.busy && fields.canSelectAll);
  _create->setText(buttonText(_state.bilingual(MenuText::createCount).arg(fields.selected)));
  _create->setEnabled(!fields.busy && fields.selected > 0);
  _spinner->setVisible(fields.busy);
}

QString SheetFrame::title() const { return _title->text(); }

AuthoringSheet::AuthoringSheet(QWidget *parent) : QWidget(parent) {}

// Settles the result so a waiter in showAuthoringSheet is released even when the sheet is
// destroyed without closeSheet.
AuthoringSheet::~AuthoringSheet() { _result.settle(false); }

void AuthoringSheet::requestClose() {
  // A close request while busy is ignored. This also covers a tap outside the overlay.
  if (busy()) return;
  closeSheet();
}

void AuthoringSheet::closeSheet() {
  // Runs once. Later calls neither settle again nor touch the overlay.
  if (_closed) return;
  _closed = true;
  _result.settle(true);
  // A sheet that was never shown has no overlay; only the result is settled.
  if (!_overlay) return;
  _overlay->hideLayer();
  _overlay->deleteLater();
}

// The sheet is owned from here on: without a context it is deleted and nothing is shown. The
// overlay is a dialog at expanded width or more, and a bottom sheet otherwise.
QCoro::Task<> showAuthoringSheet(QWidget *context, AuthoringSheet *sheet) {
  if (!sheet) co_return;
  if (!context) {
    delete sheet;
    co_return;
  }
  const bool dialog = isAtLeast(context, WindowSize::expanded);
  auto *overlay =
      new Overlay(context, dialog ? Overlay::Placement::Dialog : Overlay::Placement::BottomSheet);
  overlay->setObjectName(QStringLiteral("authoring-sheet-layer"));
  if (dialog) {
    overlay->setMaximumPanelWidth(kAuthoringDialogWidth);
    overlay->setEdgeMargin(kAuthoringDialogMargin);
    overlay->setPanelHeight(kAuthoringDialogHeight);
  } else {
    overlay->setMinimumHeightShare(kAuthoringSheetShare);
  }
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(sheet);
  // Lets closeSheet hide and delete this overlay.
  sheet->_overlay = overlay;
  // While the sheet is busy a tap outside does nothing, like its disabled close button.
  QObject::connect(overlay, &Overlay::dismissRequested, sheet, &AuthoringSheet::requestClose);
  // The Completion is copied before opening, so the wait never reads the sheet after it has gone.
  const Completion<bool> result = sheet->_result;
  overlay->open();
  (void)co_await result.wait();
}

} // namespace kordal

#include "moc_menu_authoring_parts.cpp"
