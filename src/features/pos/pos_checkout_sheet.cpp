#include "features/pos/pos_checkout_sheet.h"

#include "ui/ui_form_sheet.h"

namespace kordal {

FormSheet *PosCheckoutSheet::build(PosCheckoutParams params, QWidget *parent) {
  FormSheet::Params p;
  p.appState = params.appState;
  return new FormSheet(std::move(p), parent);
}

QCoro::Task<bool> PosCheckoutSheet::show(QWidget *, PosCheckoutParams) { co_return false; }

} // namespace kordal
