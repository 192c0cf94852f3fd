/*
 * Builds the inventory document widgets: panels and line cards drawn as rounded bordered boxes, a
 * grid that rearranges a main widget and side widgets when the window's size class crosses
 * expanded, and the scaffold page that puts sections in a scroll area above a footer with Cancel
 * and Save. The scaffold keeps all its display state in _fields. Each setter writes one field and
 * then calls _update, which rebuilds the header and recomputes visibility, texts and enabled
 * states. Back and Cancel find the enclosing page among the Navigator's pages and pop it, so they
 * do nothing outside a pushed page.
 */
#include "features/inventory/inventory_document.h"

#include "app_state/app_state.h"
#include "features/inventory/inventory_texts.h"
#include "ui/max_content_width.h"
#include "ui/ui_divider.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Strokes a 1px divider-coloured rounded rectangle inset by half a pixel, so the antialiased line
// lands on whole pixels inside the widget's rect; surface picks a filled surface background over a
// transparent one.
void paintBox(QWidget *widget, bool surface) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(themeColor(ColorRole::divider), 1));
  painter.setBrush(surface ? themeColor(ColorRole::surface) : QColor(Qt::transparent));
  painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::md,
                          Radius::md);
}

// Border-only frame for line cards: the card shows whatever background it sits on.
class LineCardFrame : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent *) override { paintBox(this, false); }
};

} // namespace

// content may be null, leaving a panel with only its bold heading.
InventoryPanel::InventoryPanel(const QString &title, QWidget *content, QWidget *parent)
    : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(Spacing::lg, Spacing::md, Spacing::lg, Spacing::lg);
  column->setSpacing(Spacing::md);
  auto *heading = new KitLabel(title, TextRole::body, this);
  setKitFont(heading, TextSize::bodyMedium, 700);
  column->addWidget(heading);
  if (content) column->addWidget(content);
}

// Unlike the line card, the panel fills its box with the surface colour.
void InventoryPanel::paintEvent(QPaintEvent *) { paintBox(this, true); }

InventoryFormGrid::InventoryFormGrid(QWidget *main, const QList<QWidget *> &side, QWidget *parent)
    : QWidget(parent), _main(main), _side(side) {
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(Spacing::lg);
  // Reparenting up front keeps main and side owned by the grid even while _layOut has them out of
  // any layout.
  if (_main) _main->setParent(this);
  for (QWidget *w : _side) w->setParent(this);
  // Re-runs the arrangement whenever the window's size class changes; _layOut itself skips work
  // when the wide/narrow choice is unchanged.
  new SizeClassWatch(this, [this](WindowSize) { _layOut(); });
  _layOut();
}

bool InventoryFormGrid::event(QEvent *event) {
  // The size class comes from the window, which can change once the grid is reparented or first
  // shown, so both events re-check the arrangement.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) _layOut();
  return QWidget::event(event);
}

void InventoryFormGrid::_layOut() {
  const bool wide = isAtLeast(this, WindowSize::expanded);
  // _laid forces the first call to build even though the default _sideBySide (false) already
  // matches a narrow window.
  if (_laid && wide == _sideBySide) return;
  _laid = true;
  _sideBySide = wide;
  // Empties the layout tree down to the side column nested in the wide row; takeAt only detaches
  // items, so the widgets stay children of the grid and are re-added below.
  while (QLayoutItem *item = _column->takeAt(0)) {
    if (QLayout *inner = item->layout()) {
      while (QLayoutItem *nested = inner->takeAt(0)) {
        if (QLayout *deeper = nested->layout())
          while (QLayoutItem *leaf = deeper->takeAt(0)) delete leaf;
        delete nested;
      }
    }
    delete item;
  }
  if (wide) {
    auto *row = new QHBoxLayout;
    row->setSpacing(Spacing::lg);
    // Stretch 2 against the side column's 1 gives the main widget two thirds of the width.
    if (_main) row->addWidget(_main, 2, Qt::AlignTop);
    auto *side = new QVBoxLayout;
    side->setSpacing(Spacing::lg);
    for (QWidget *w : _side) side->addWidget(w);
    // The stretch keeps side sections packed at the top instead of spreading down beside a tall
    // main panel.
    side->addStretch(1);
    row->addLayout(side, 1);
    _column->addLayout(row);
  } else {
    // Narrow order puts side sections first, then the main widget.
    for (QWidget *w : _side) _column->addWidget(w);
    if (_main) _column->addWidget(_main);
  }
}

QWidget *inventoryLineCard(AppState &state, int index, std::function<void()> onRemove,
                           const QString &removeKey, const QList<QWidget *> &fields,
                           const QList<QWidget *> &above, const QList<QWidget *> &below,
                           QWidget *footer, const QWidget *context) {
  auto *card = new LineCardFrame;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::md);
  column->setSpacing(Spacing::sm);
  auto *head = new QHBoxLayout;
  auto *title =
      new KitLabel(state.bilingual(InventoryText::item) + u' ' + QString::number(index + 1),
                   TextRole::body, card);
  setKitFont(title, TextSize::bodyMedium, 700);
  setInk(title, ColorRole::secondaryText);
  head->addWidget(title, 1);
  head->addWidget(rowActionButton(kitIcon(KitIcon::bin, ColorRole::error), removeKey,
                                  state.bilingual(InventoryText::deleteLabel), std::move(onRemove),
                                  themeColor(ColorRole::error), card));
  column->addLayout(head);
  for (QWidget *w : above) column->addWidget(w);
  if (!fields.isEmpty()) {
    QBoxLayout *line = nullptr;
    // The window of context decides the field row: side by side from medium up, otherwise stacked.
    if (isAtLeast(context, WindowSize::medium))
      line = new QHBoxLayout;
    else
      line = new QVBoxLayout;
    line->setSpacing(Spacing::md);
    // Equal stretch of 1 makes every field share the row's width equally, top-aligned when heights
    // differ.
    for (QWidget *w : fields) line->addWidget(w, 1, Qt::AlignTop);
    column->addLayout(line);
  }
  for (QWidget *w : below) column->addWidget(w);
  // The divider appears only together with a footer.
  if (footer) {
    column->addWidget(new Divider(Qt::Horizontal, card));
    column->addWidget(footer);
  }
  return card;
}

QPushButton *inventoryExportButton(AppState &state, bool busy, std::function<void()> onExport) {
  // Created without a parent; the caller's layout takes ownership.
  auto *button = new QPushButton(kitIcon(KitIcon::download, ColorRole::onSurface),
                                 state.bilingual(InventoryText::exportCsv));
  button->setObjectName(QStringLiteral("inventory-export"));
  setButtonKind(button, ButtonKind::outlined);
  button->setEnabled(!busy);
  // onExport may be empty; the click then does nothing.
  QObject::connect(button, &QPushButton::clicked, button, [onExport = std::move(onExport)] {
    if (onExport) onExport();
  });
  return button;
}

DocumentScaffold::DocumentScaffold(AppState &state, Fields fields, QWidget *parent)
    : QWidget(parent), _state(state), _fields(std::move(fields)) {
  setObjectName(QStringLiteral("inventory-document"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  // Padding is read once here; the margins do not follow later resizes.
  const int pad = static_cast<int>(pagePadding(this));
  column->setContentsMargins(pad, Spacing::lg, pad, Spacing::lg);
  column->setSpacing(Spacing::lg);
  _headerSlot = new QVBoxLayout;
  column->addLayout(_headerSlot);
  _skeleton = new QWidget(content);
  auto *bars = new QVBoxLayout(_skeleton);
  bars->setContentsMargins(0, 0, 0, 0);
  bars->setSpacing(Spacing::md);
  // One grey bar per height, 160 and 96 by default.
  for (const int height : _fields.skeletonHeights)
    bars->addWidget(new Skeleton(std::nullopt, height));
  _skeleton->setObjectName(QStringLiteral("inventory-document-skeleton"));
  column->addWidget(_skeleton);
  // Sections move into QPointer slots so _update skips any section deleted elsewhere; clearing the
  // list afterwards leaves them only there.
  for (QWidget *section : _fields.sections) {
    column->addWidget(section);
    _sections << section;
  }
  _fields.sections.clear();
  column->addStretch(1);
  scroll->setWidget(new MaxContentWidth(content));
  outer->addWidget(scroll, 1);

  _footer = new QWidget(this);
  _footer->setObjectName(QStringLiteral("inventory-document-footer"));
  auto *bar = new QVBoxLayout(_footer);
  bar->setContentsMargins(pad, Spacing::md, pad, Spacing::md);
  bar->setSpacing(Spacing::sm);
  _blocked = new QLabel(_footer);
  _blocked->setObjectName(_fields.blockedKey);
  _blocked->setTextFormat(Qt::PlainText);
  _blocked->setWordWrap(true);
  setTextRole(_blocked, TextRole::caption);
  QPalette palette = _blocked->palette();
  palette.setColor(QPalette::WindowText, toneColor(StatusTone::warning));
  _blocked->setPalette(palette);
  bar->addWidget(_blocked);
  auto *row = new QHBoxLayout;
  if (_fields.footerInfo) row->addWidget(_fields.footerInfo);
  row->addStretch(1);
  // The guarded pointer makes the button lambdas no-ops if the scaffold is gone when a click
  // arrives.
  QPointer<DocumentScaffold> self(this);
  _cancel = new QPushButton(state.bilingual(UiText::cancel), _footer);
  _cancel->setObjectName(QStringLiteral("inventory-document-cancel"));
  setButtonKind(_cancel, ButtonKind::text);
  connect(_cancel, &QPushButton::clicked, this, [self] {
    if (self) self->_goBack();
  });
  row->addWidget(_cancel);
  _save = new QPushButton(_footer);
  _save->setObjectName(_fields.saveKey);
  setButtonKind(_save, ButtonKind::primary);
  connect(_save, &QPushButton::clicked, this, [self] {
    // Save re-checks saving and blocked and tolerates an empty onSave, not relying only on the
    // button's enabled state.
    if (self && !self->_fields.saving && !self->_fields.blockedReason && self->_fields.onSave)
      self->_fields.onSave();
  });
  row->addWidget(_save);
  bar->addLayout(row);
  outer->addWidget(_footer);
  // Builds the first header and sets initial visibility and button states.
  _update();
}

void DocumentScaffold::setLoading(bool loading) {
  _fields.loading = loading;
  _update();
}

void DocumentScaffold::setSaving(bool saving) {
  _fields.saving = saving;
  _update();
}

void DocumentScaffold::setBlockedReason(const std::optional<QString> &reason) {
  _fields.blockedReason = reason;
  _update();
}

void DocumentScaffold::setHeading(const std::optional<QString> &subtitle,
                                  const QString &currentLabel) {
  // Returns early on unchanged values because each _update deletes and recreates the header
  // widget.
  if (_fields.subtitle == subtitle && _fields.currentLabel == currentLabel) return;
  _fields.subtitle = subtitle;
  _fields.currentLabel = currentLabel;
  _update();
}

QWidget *DocumentScaffold::_page(const Navigator *navigator) {
  // The scaffold is the page, or sits inside the form page that was pushed.
  const QList<QWidget *> pages = navigator->pages();
  // Walks from the scaffold itself up through its parents, returning the first widget the
  // navigator lists as a page.
  for (QWidget *w = this; w; w = w->parentWidget())
    if (pages.contains(w)) return w;
  return nullptr;
}

void DocumentScaffold::_goBack() {
  // Without a navigator or an enclosing page, going back does nothing.
  if (Navigator *navigator = Navigator::of(this))
    if (QWidget *page = _page(navigator)) navigator->popPage(page);
}

void DocumentScaffold::_update() {
  Navigator *navigator = Navigator::of(this);
  // Going back is offered only when the scaffold is inside one of the navigator's pages; this
  // gates the list crumb, the header's back action and Cancel.
  const bool canGoBack = navigator && _page(navigator);
  QPointer<DocumentScaffold> self(this);
  PageHeader::Fields header;
  header.title = _fields.title;
  header.subtitle = _fields.subtitle;
  header.icon = _fields.icon;
  auto back = [self] {
    if (self) self->_goBack();
  };
  // The list crumb is clickable only when going back is possible; the current crumb never is.
  header.crumbs << Crumb{_fields.listLabel,
                         canGoBack ? std::function<void()>(back) : std::function<void()>{}};
  header.crumbs << Crumb{_fields.currentLabel, {}};
  if (canGoBack) header.onBack = back;
  // The old header is replaced outright rather than updated in place.
  delete _header;
  _header = new PageHeader(std::move(header));
  _headerSlot->addWidget(_header);

  // While loading, the bars show in place of the sections and the footer is hidden.
  _skeleton->setVisible(_fields.loading);
  for (const auto &section : _sections)
    if (section) section->setVisible(!_fields.loading);
  _footer->setVisible(!_fields.loading);
  _blocked->setVisible(_fields.blockedReason.has_value());
  _blocked->setText(_fields.blockedReason.value_or(QString()));
  // While saving, Save shows savingText, or the generic saving text when none is given.
  _save->setText(_state.bilingual(_fields.saving ? _fields.savingText.value_or(UiText::saving)
                                                 : UiText::save));
  _save->setEnabled(!_fields.saving && !_fields.blockedReason);
  // Cancel is disabled while saving and when there is no page to return to.
  _cancel->setEnabled(!_fields.saving && canGoBack);
}

} // namespace kordal

#include "moc_inventory_document.cpp"
