// The system print dialog over the app's theme: every button caption and the output file's path
// show whole, on both themes.

#include "features/printing_ui/print_dialog.h"

#include "support/task_run.h"
#include "support/wait_assert.h"
#include "ui/ui_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QWidget>

#include <gtest/gtest.h>

namespace kordal {
namespace {

// The texts of the dialog's visible buttons and fields that do not fit their widgets.
QStringList cutTexts(QPrintDialog *dialog) {
  QStringList cut;
  for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
    if (!button->isVisible() || button->text().isEmpty()) continue;
    if (button->width() < button->sizeHint().width())
      cut << QStringLiteral("button \"%1\" %2 < %3")
                 .arg(button->text())
                 .arg(button->width())
                 .arg(button->sizeHint().width());
  }
  for (QLineEdit *field : dialog->findChildren<QLineEdit *>()) {
    if (!field->isVisible() || field->text().isEmpty()) continue;
    // The room the field's frame and padding leave for its text.
    const int room = field->width() - field->sizeHint().width() +
                     field->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
    if (room < field->fontMetrics().horizontalAdvance(field->text()))
      cut << QStringLiteral("field \"%1\" %2").arg(field->text()).arg(field->width());
  }
  return cut;
}

TEST(PrintDialogLooks, ButtonsAndTheOutputPathShowWholeOverTheAppTheme) {
  for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
    SCOPED_TRACE(mode == ThemeMode::Dark ? "dark" : "light");
    applyTheme(*qApp, mode, 1.0);
    QWidget window;
    window.resize(1280, 860);
    window.show();
    QPointer<QPrintDialog> shown;
    const PrintDialogScript previous = setPrintDialogScript([&](QPrintDialog *d) { shown = d; });
    QCoro::Task<> print = printPdfOnPage(&window, QByteArray("%PDF-1.4\n"),
                                         QStringLiteral("requisition_REQ-2026-0042_kitchen_slip"),
                                         DriverPageFormat{595.2756, 841.8898});
    ASSERT_TRUE(waitFor("the print dialog", [&] { return shown && shown->isVisible(); }));
    ASSERT_TRUE(waitFor("the dialog laid out", [&] { return shown->width() > 0; }));
    EXPECT_EQ(cutTexts(shown), QStringList());
    shown->reject();
    tasks::runSync(print);
    setPrintDialogScript(previous);
  }
  applyTheme(*qApp, ThemeMode::Light, 1.0);
}

} // namespace
} // namespace kordal
