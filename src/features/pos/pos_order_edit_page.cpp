/*
 * Builds the page that edits a placed order: a header titled with the order number above a
 * PosScreen. The screen is given the same shared PosOrderEdit that edit() exposes, so both read
 * and change one state.
 */
#include "features/pos/pos_order_edit_page.h"

#include "app_state/app_state.h"
#include "features/pos/pos_screen.h"
#include "features/pos/pos_texts.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"

#include <QPointer>
#include <QVBoxLayout>

namespace kordal {

PosOrderEditPage::PosOrderEditPage(AppState &appState, std::shared_ptr<PosOrderEdit> edit,
                                   QWidget *parent)
    : QWidget(parent), _edit(std::move(edit)) {
  setObjectName(QStringLiteral("pos-order-edit-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The back handler holds a QPointer, so a call after the page is destroyed does nothing instead
  // of touching a deleted widget.
  QPointer<PosOrderEditPage> self(this);
  PageHeader::Fields header;
  header.title = appState.bilingual(PosText::editOrder) + QStringLiteral(" #") + _edit->orderNumber;
  header.onBack = [self] {
    if (!self) return;
    if (Navigator *navigator = Navigator::of(self)) navigator->popPage(self);
  };
  column->addWidget(new PageHeader(std::move(header), this));
  _screen = new PosScreen(appState, _edit, this);
  // Stretch 1 gives the till all the height below the header.
  column->addWidget(_screen, 1);
}

QWidget *editOrderRoute(AppState &appState, const Json &order) {
  // The order is read once into a shared edit that both the page and its screen hold.
  auto edit = std::make_shared<PosOrderEdit>(PosOrderEdit::fromOrder(appState, order));
  return new PosOrderEditPage(appState, std::move(edit));
}

} // namespace kordal

#include "moc_pos_order_edit_page.cpp"
