/*
 * Shows one requisition read-only in a dialog inside an Overlay panel and reports how it was
 * closed through a Completion. `showRequisitionDetail` builds the overlay, places the dialog in
 * its panel, links the two, opens the overlay and awaits the dialog's `_closed`. The Close button,
 * the purchase-order buttons and the overlay's dismiss request all end in `finish`, which settles
 * `_closed` and schedules the overlay's deletion. Print only calls `onPrint`, and the dialog stays
 * open. `_linesBox` lists the lines, taking names and units from the `items` lookup.
 */
#include "features/inventory/requisition_detail.h"

#include "app_state/app_state.h"
#include "core/iso_date.h"
#include "core/number_format.h"
#include "features/inventory/purchasing_list_kit.h"
#include "features/inventory/requisition_texts.h"
#include "ui/ui_icons.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kordal {

namespace {

// This caps the content width; the overlay panel adds 48, the dialog's 24-pixel left and right
// margins, giving 468.
constexpr int kDetailWidth = 420;

QLabel *reqDetailText(const QString &text, int size, int weight, ColorRole ink, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  // Plain text keeps user strings such as notes from being read as rich text markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  setKitFont(label, size, weight);
  setInk(label, ink);
  return label;
}

} // namespace

RequisitionDetailDialog::RequisitionDetailDialog(AppState &state, RequisitionDetail detail,
                                                 QWidget *parent)
    : QWidget(parent), _state(state), _detail(std::move(detail)) {
  setObjectName(QStringLiteral("req-detail-dialog"));
  const Requisition &r = _detail.requisition;

  // The title is parented to the dialog, outside the scroll area, so it stays visible while the
  // body scrolls.
  auto *title =
      reqDetailText(r.requisitionNumber, TextSize::titleLarge, 700, ColorRole::onSurface, this);
  title->setObjectName(QStringLiteral("req-detail-title"));

  auto *content = new QWidget;
  content->setMaximumWidth(kDetailWidth);
  auto *body = new QVBoxLayout(content);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(Spacing::md);
  auto *meta = reqDetailText(_detail.requesterName + QStringLiteral(" · ") +
                                 formatDocumentDate(r.requisitionDate),
                             13, 400, ColorRole::secondaryText, content);
  meta->setObjectName(QStringLiteral("req-detail-meta"));
  body->addWidget(meta);
  const OrderLabel label = requisitionStatusLabel(r.status);
  // The status text and tone both come from `requisitionStatusLabel`, and the tone is mapped
  // through `purchasingTone`.
  auto *badge = new StatusBadge(state.bilingual(label.en, label.bn), purchasingTone(label.tone),
                                BadgeSize::sm, true, content);
  badge->setObjectName(QStringLiteral("req-detail-status"));
  body->addWidget(badge, 0, Qt::AlignLeft);
  body->addWidget(_linesBox());
  // Notes made only of whitespace are treated as absent.
  if (r.notes && !r.notes->trimmed().isEmpty()) {
    auto *notes = reqDetailText(*r.notes, 13, 400, ColorRole::secondaryText, content);
    notes->setObjectName(QStringLiteral("req-detail-notes"));
    body->addWidget(notes);
  }
  // Create needs both the permission flag and the exact status "approved".
  if (_detail.mayCreatePurchaseOrder && r.status == u"approved") {
    auto *create = new QPushButton(kitIcon(KitIcon::inventory, ColorRole::onPrimary),
                                   state.bilingual(RequisitionText::createPurchaseOrder), content);
    create->setObjectName(QStringLiteral("req-detail-create-po"));
    setButtonKind(create, ButtonKind::primary);
    connect(create, &QPushButton::clicked, this,
            [this] { finish(RequisitionDetailChoice::createPurchaseOrder); });
    body->addWidget(create, 0, Qt::AlignLeft);
  }
  // View depends only on a linked purchase order, so both buttons can appear together.
  if (r.purchaseOrderId) {
    auto *view = new QPushButton(state.bilingual(RequisitionText::viewPurchaseOrder), content);
    view->setObjectName(QStringLiteral("req-detail-view-po"));
    setButtonKind(view, ButtonKind::outlined);
    connect(view, &QPushButton::clicked, this,
            [this] { finish(RequisitionDetailChoice::viewPurchaseOrder); });
    body->addWidget(view, 0, Qt::AlignLeft);
  }
  // The stretch keeps the blocks at the top when the content is shorter than the scroll area.
  body->addStretch(1);

  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("req-detail-scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // A resizable widget with no horizontal bar makes the content follow the viewport's width, so
  // long text wraps instead of scrolling sideways.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);
  scroll->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  // AdjustToContents lets the scroll area's size hint follow the content, so the dialog grows with
  // its body.
  scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

  auto *print = new QPushButton(kitIcon(KitIcon::printer, ColorRole::onSurface),
                                state.bilingual(UiText::print), this);
  print->setObjectName(QStringLiteral("req-detail-print"));
  // With autoDefault off, neither button becomes the default button when it takes focus.
  print->setAutoDefault(false);
  auto *close = new QPushButton(state.bilingual(UiText::close), this);
  close->setObjectName(QStringLiteral("req-detail-close"));
  setButtonKind(close, ButtonKind::text);
  close->setAutoDefault(false);
  connect(print, &QPushButton::clicked, this, [this] {
    // `onPrint` may be empty; the dialog stays open either way.
    if (_detail.onPrint) _detail.onPrint();
  });
  connect(close, &QPushButton::clicked, this, [this] { finish(RequisitionDetailChoice::close); });
  auto *actions = new QHBoxLayout;
  actions->setSpacing(Spacing::sm);
  actions->addStretch(1);
  actions->addWidget(print);
  actions->addWidget(close);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 20);
  column->setSpacing(Spacing::lg);
  column->addWidget(title);
  // Stretch factor 1 gives the scroll area all spare height; the title and the actions keep their
  // natural size.
  column->addWidget(scroll, 1);
  column->addLayout(actions);
}

QWidget *RequisitionDetailDialog::_linesBox() {
  // The box is created without a parent; adding it to the body layout reparents it to the content
  // widget.
  auto *box = new InventoryBox(12);
  box->setObjectName(QStringLiteral("req-detail-lines"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::md);
  column->setSpacing(Spacing::sm);
  // With no lines the box shows a single message and returns early.
  if (_detail.lines.isEmpty()) {
    auto *none = reqDetailText(_state.bilingual(RequisitionText::noLines), 13, 400,
                               ColorRole::secondaryText, box);
    none->setObjectName(QStringLiteral("req-detail-no-lines"));
    column->addWidget(none);
    return box;
  }
  for (const RequisitionItem &line : _detail.lines) {
    // An item missing from `items` is shown as "#" plus its id, for example "#42", and its
    // quantity has no unit after the space.
    const auto found = _detail.items.constFind(line.inventoryItemId);
    const bool known = found != _detail.items.constEnd();
    auto *row = new QHBoxLayout;
    row->setSpacing(Spacing::md);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new KitLabel(known ? found->name : u'#' + QString::number(line.inventoryItemId),
                              TextRole::body, box);
    name->setObjectName(QStringLiteral("req-detail-line-name"));
    setKitFont(name, 14, 600);
    texts->addWidget(name);
    // Unlike the requisition's notes, line notes are not trimmed, so a whitespace-only note is
    // shown.
    if (line.notes && !line.notes->isEmpty()) {
      auto *notes = reqDetailText(*line.notes, 12, 400, ColorRole::secondaryText, box);
      notes->setObjectName(QStringLiteral("req-detail-line-notes"));
      texts->addWidget(notes);
    }
    row->addLayout(texts, 1);
    auto *quantity =
        new KitLabel(formatFieldNumber(line.quantity) + u' ' + (known ? found->unit : QString()),
                     TextRole::body, box);
    quantity->setObjectName(QStringLiteral("req-detail-line-quantity"));
    setKitFont(quantity, 14, 700);
    // Top alignment keeps the quantity level with the name when notes make the text column taller.
    row->addWidget(quantity, 0, Qt::AlignTop);
    column->addLayout(row);
  }
  return box;
}

void RequisitionDetailDialog::finish(RequisitionDetailChoice choice) {
  // `deleteLater` defers the removal until control returns to the event loop, so the dialog is not
  // destroyed inside its own click handler. `_overlay` is null if the layer is already gone.
  _closed.settle(choice);
  if (_overlay) _overlay->deleteLater();
}

QCoro::Task<RequisitionDetailChoice> showRequisitionDetail(QWidget *context, AppState &state,
                                                           RequisitionDetail detail) {
  // The overlay is parented to the context widget.
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("req-detail-layer"));
  overlay->setMaximumPanelWidth(kDetailWidth + 48);
  overlay->panel()->setRadius(20);
  auto *dialog = new RequisitionDetailDialog(state, std::move(detail), overlay->panel());
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(dialog);
  // This link is set before `open`, so any `finish` can remove the layer.
  dialog->_overlay = overlay;
  // The wait goes through this local rather than `dialog->_closed`, so it does not read through
  // the dialog, which may be gone by the time the wait ends.
  const Completion<RequisitionDetailChoice> closed = dialog->_closed;
  QPointer<RequisitionDetailDialog> guard(dialog);
  // A dismiss request is answered as Close; the guard skips it if the dialog was already deleted.
  QObject::connect(overlay, &Overlay::dismissRequested, overlay, [guard] {
    if (guard) guard->finish(RequisitionDetailChoice::close);
  });
  overlay->open();
  const RequisitionDetailChoice choice = co_await closed.wait();
  co_return choice;
}

} // namespace kordal

#include "moc_requisition_detail.cpp"
