// Samples of the messages and form helpers, the confirm dialog, the form sheet and the page stack.

#include "gallery_samples.h"

#include "core/async.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// A bare line edit that shows only the hint as placeholder text.
QLineEdit *field(const QString &hint) {
  auto *edit = new QLineEdit;
  edit->setPlaceholderText(hint);
  return edit;
}

// Two notices in a column. The second uses a warning-toned info icon and long English text.
QWidget *notices(AppState &state) {
  auto *page = new QWidget;
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(lockNotice(
      state.bilingual(QStringLiteral("Have a look around — saving is switched off in the demo."),
                      QStringLiteral("ঘুরে দেখুন — ডেমোতে সংরক্ষণ করা যায় না।"))));
  column->addWidget(noticeStrip(
      kitIcon(KitIcon::infoOutline, toneColor(StatusTone::warning)),
      state.bilingual(
          QStringLiteral("Offline — showing the last synced tickets. Kordal Support can "
                         "only be reached online, so new tickets wait until the "
                         "connection is back."),
          QStringLiteral("অফলাইন — সর্বশেষ সিঙ্ক হওয়া টিকিট দেখানো হচ্ছে। সংযোগ "
                         "ফিরলে নতুন টিকিট পাঠানো যাবে।"))));
  return page;
}

// Two meta lines above a row of three action buttons. Edit and Delete get no-op lambdas, and
// Delete also gets the theme's error colour. Approve is given an empty callback instead. The
// trailing stretch keeps the buttons packed to the left.
QWidget *metaAndRowActions(AppState &state) {
  auto *page = new QWidget;
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // The phone number is not passed through bilingual, so it is the same in both languages.
  column->addWidget(metaLine(kitIcon(KitIcon::people, Qt::black), QStringLiteral("01712-345678")));
  column->addWidget(metaLine(kitIcon(KitIcon::storefront, Qt::black),
                             state.bilingual(QStringLiteral("House 12, Road 5, Dhanmondi"),
                                             QStringLiteral("বাড়ি ১২, রোড ৫, ধানমন্ডি"))));
  auto *actions = new QHBoxLayout;
  actions->setSpacing(4);
  actions->addWidget(
      rowActionButton(kitIcon(KitIcon::receipt, themeColor(ColorRole::onSurface)),
                      QStringLiteral("customer-edit-42"),
                      state.bilingual(QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")), [] {}));
  actions->addWidget(rowActionButton(
      kitIcon(KitIcon::close, Qt::black), QStringLiteral("customer-delete-42"),
      state.bilingual(QStringLiteral("Delete"), QStringLiteral("মুছুন")), [] {},
      themeColor(ColorRole::error)));
  actions->addWidget(
      rowActionButton(kitIcon(KitIcon::check, themeColor(ColorRole::onSurface)),
                      QStringLiteral("customer-approve-42"),
                      state.bilingual(QStringLiteral("Approve"), QStringLiteral("অনুমোদন")), {}));
  actions->addStretch(1);
  column->addLayout(actions);
  return page;
}

// The same field pair is registered at 900 px and at 420 px widths.
QWidget *pairOf(AppState &state) {
  return new FieldPair(
      field(state.bilingual(QStringLiteral("Display name"), QStringLiteral("প্রদর্শন নাম"))),
      field(state.bilingual(QStringLiteral("Role key"), QStringLiteral("রোল কী"))));
}

// A page under the layers, so the scrim has something to cover; it keeps the state for the
// layer opened after it is shown.
class Backdrop : public QWidget {
public:
  explicit Backdrop(AppState &state) : state(&state) {}
  // Not owned. The AppState given to build has to outlive this page, because the afterShow
  // callbacks read it after the page is shown.
  AppState *state;
};

// A title and six meta lines for the scrim to cover. The i * 1111111 suffix turns i = 1 into
// "Customer 1 · 01711111111" and i = 6 into "01716666666".
Backdrop *backdrop(AppState &state) {
  auto *page = new Backdrop(state);
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  auto *title = new QLabel(state.bilingual(QStringLiteral("Customers"), QStringLiteral("গ্রাহক")));
  setKitFont(title, TextSize::headlineSmall, 800);
  column->addWidget(title);
  for (int i = 1; i <= 6; ++i)
    column->addWidget(metaLine(kitIcon(KitIcon::people, Qt::black),
                               QStringLiteral("Customer %1 · 0171%2").arg(i).arg(i * 1111111)));
  column->addStretch(1);
  return page;
}

// A coroutine that completes at once with false. It is the sheet's submit action, so submitting
// never returns true.
QCoro::Task<bool> neverSaves() { co_return false; }

// The body holds a field pair over a notes field. The lock text is moved into lockedMessage, so
// with nullopt the sheet gets no locked message.
FormSheet *tableSheet(AppState &state, std::optional<QString> lock) {
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  column->addWidget(new FieldPair(
      field(state.bilingual(QStringLiteral("Table number"), QStringLiteral("টেবিল নম্বর"))),
      field(state.bilingual(QStringLiteral("Seats"), QStringLiteral("আসন")))));
  column->addWidget(field(state.bilingual(QStringLiteral("Notes"), QStringLiteral("নোট"))));
  return new FormSheet(
      {.appState = &state,
       .title = state.bilingual(QStringLiteral("Add table"), QStringLiteral("টেবিল যোগ করুন")),
       .subtitle = state.bilingual(QStringLiteral("Where guests sit on this floor"),
                                   QStringLiteral("এই ফ্লোরে অতিথিরা কোথায় বসেন")),
       .body = body,
       .onSubmit = [](OperationKey) { return neverSaves(); },
       .guardMethod = QStringLiteral("POST"),
       .guardPath = QStringLiteral("/api/tenant/tables"),
       .lockedMessage = std::move(lock)});
}

// The lock text is built only when locked is set. withoutValue drops the sheet's result, and
// fireAndForget runs the task under a label, because afterShow is a plain void callback that
// cannot await anything.
void openSheet(QWidget *context, AppState *state, bool locked) {
  std::optional<QString> lock;
  if (locked)
    lock = state->bilingual(QStringLiteral("Only managers can add tables."),
                            QStringLiteral("শুধু ম্যানেজাররা টেবিল যোগ করতে পারেন।"));
  fireAndForget(withoutValue(showFormSheet(context, tableSheet(*state, lock))),
                QStringLiteral("Gallery sheet"));
}

// An empty task used as the confirm dialog's action.
QCoro::Task<> nothing() { co_return; }

// destructive selects the title, the body and the confirm label. A cancel label ("Keep bill") is
// given only in the destructive case; otherwise cancelLabel stays nullopt.
void openConfirm(QWidget *context, AppState *state, bool destructive) {
  fireAndForget(
      withoutValue(showConfirmDialog(
          context, *state,
          destructive ? state->bilingual(QStringLiteral("Cancel bill T4?"),
                                         QStringLiteral("বিল T4 বাতিল করবেন?"))
                      : state->bilingual(QStringLiteral("Send the order to the kitchen?"),
                                         QStringLiteral("অর্ডারটি কিচেনে পাঠাবেন?")),
          destructive
              ? state->bilingual(
                    QStringLiteral("The order is voided and drops off the unpaid list. "
                                   "Nothing prints, and any stock it used is returned."),
                    QStringLiteral("অর্ডারটি বাতিল হয়ে বকেয়া তালিকা থেকে সরে যাবে। কিছু প্রিন্ট "
                                   "হবে না, আর এতে ব্যবহৃত স্টক ফেরত যাবে।"))
              : state->bilingual(QStringLiteral("The kitchen ticket prints at once."),
                                 QStringLiteral("কিচেন টিকিট সঙ্গে সঙ্গে প্রিন্ট হবে।")),
          destructive
              ? state->bilingual(QStringLiteral("Cancel bill"), QStringLiteral("বিল বাতিল করুন"))
              : state->bilingual(QStringLiteral("Send"), QStringLiteral("পাঠান")),
          [] { return nothing(); },
          {.cancelLabel = destructive
                              ? std::optional<QString>(state->bilingual(QStringLiteral("Keep bill"),
                                                                        QStringLiteral("বিল রাখুন")))
                              : std::nullopt,
           .destructive = destructive})),
      QStringLiteral("Gallery confirm"));
}

// Registers the samples during static initialisation, as in the other sample files. The plain
// function names work directly as build callbacks.
const bool registered = [] {
  registerGallerySample({.name = QStringLiteral("messages-notices"), .build = notices});
  registerGallerySample(
      {.name = QStringLiteral("messages-meta-and-row-actions"), .build = metaAndRowActions});
  registerGallerySample(
      {.name = QStringLiteral("messages-field-pair-medium"), .build = pairOf, .windowWidth = 900});
  registerGallerySample(
      {.name = QStringLiteral("messages-field-pair-compact"), .build = pairOf, .windowWidth = 420});
  // The backdrop is shown first. afterShow then posts a message through the MessageArea found for
  // that widget.
  registerGallerySample({.name = QStringLiteral("messages-bar"),
                         .build = [](AppState &state) -> QWidget * { return backdrop(state); },
                         .height = 420,
                         .afterShow =
                             [](QWidget *w) {
                               MessageArea::of(w)->showMessage(
                                   QStringLiteral("Something went wrong · Request timed out"));
                             }});
  // locked is captured by value, so each of the two samples keeps its own flag. The name is chosen
  // from the same flag.
  for (const bool locked : {false, true}) {
    registerGallerySample(
        {.name = locked ? QStringLiteral("form-sheet-locked") : QStringLiteral("form-sheet-dialog"),
         .build = [](AppState &state) -> QWidget * { return backdrop(state); },
         .height = 620,
         .afterShow =
             [locked](QWidget *w) { openSheet(w, static_cast<Backdrop *>(w)->state, locked); }});
  }
  // The same unlocked sheet, in a 560 px wide, 720 px tall window.
  registerGallerySample(
      {.name = QStringLiteral("form-sheet-bottom"),
       .build = [](AppState &state) -> QWidget * { return backdrop(state); },
       .windowWidth = 560,
       .height = 720,
       .afterShow = [](QWidget *w) { openSheet(w, static_cast<Backdrop *>(w)->state, false); }});
  // Registers the destructive variant first, then the plain one. Each lambda captures its own copy
  // of the flag.
  for (const bool destructive : {true, false}) {
    registerGallerySample({.name = destructive ? QStringLiteral("confirm-dialog-destructive")
                                               : QStringLiteral("confirm-dialog-plain"),
                           .build = [](AppState &state) -> QWidget * { return backdrop(state); },
                           .height = 460,
                           .afterShow =
                               [destructive](QWidget *w) {
                                 openConfirm(w, static_cast<Backdrop *>(w)->state, destructive);
                               }});
  }
  return true;
}();

} // namespace

} // namespace kordal
