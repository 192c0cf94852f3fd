#pragma once
// The tables page in a shown window over a signed-in state and the fake tenant API, with the
// drop-downs picked as a user picks them and the header's subtitle.

#include "branches/branches_fixture.h"
#include "features/tables/tables_screen.h"
#include "support/task_run.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_list_page.h"

#include <QComboBox>
#include <QLabel>

namespace kordal {

class TablesTest : public BranchesTest {
protected:
  TablesScreen *openTables(int width = 1280) {
    window->resize(width, 860);
    tables = new TablesScreen(*state, window.get());
    tables->resize(window->size());
    tables->show();
    window->show();
    EXPECT_TRUE(waitUntil([this] { return !tables->loading(); }));
    settleEvents(2);
    return tables;
  }
  void closeTables() {
    delete tables;
    tables = nullptr;
  }
  // The task's value once it has ended; one still running fails the test at the caller.
  template <typename T>
  T finish(QCoro::Task<T> &task, std::source_location where = std::source_location::current()) {
    return kordal::tasks::runSync(task, kordal::tasks::kTaskWaitMs, where);
  }
  Json tableRow(qint64 id) const {
    for (const Json &row : tables->tables())
      if (row.value("id", 0) == id) return row;
    return Json::object();
  }
  FormSelect *select(const char *key) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (FormSelect *s : window->findChildren<FormSelect *>())
      if (s->control()->objectName() == QLatin1String(key) && s->isVisibleTo(window.get()))
        return s;
    return nullptr;
  }
  // The option labels of a drop-down, in order.
  QStringList optionsOf(const char *key) const {
    QStringList labels;
    if (FormSelect *s = select(key))
      for (int i = 0; i < s->control()->count(); ++i)
        if (!s->control()->itemText(i).isEmpty()) labels << s->control()->itemText(i);
    return labels;
  }
  // Chooses the option with the label as a user does.
  void pick(const char *key, const QString &label) {
    FormSelect *s = select(key);
    ASSERT_NE(s, nullptr) << key;
    const int index = s->control()->findText(label);
    ASSERT_GE(index, 0) << key << " " << qPrintable(label);
    s->control()->setCurrentIndex(index);
    Q_EMIT s->control()->activated(index);
    settleEvents(2);
  }
  std::optional<QString> shown(const char *key) const {
    FormSelect *s = select(key);
    return s ? s->shownValue() : std::nullopt;
  }
  QString subtitle() const {
    auto *header = tables->frame()->header();
    if (!header) return QString();
    for (QLabel *label : header->findChildren<QLabel *>())
      if (label->text().contains(QStringLiteral(" · "))) return label->text();
    return QString();
  }
  void answerConfirm(bool confirm) {
    QPushButton *pressed = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      return (pressed = find<QPushButton>(confirm ? "confirm-dialog-confirm"
                                                  : "confirm-dialog-cancel")) != nullptr;
    }));
    pressed->click();
  }

  TablesScreen *tables = nullptr;
};

} // namespace kordal
