#include "customers_fixture.h"

#include "features/customers/customers_import_sheet.h"
#include "ui/ui_file_picker.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace kordal {
namespace {

class CustomerImportTest : public CustomersTest {
protected:
  QCoro::Task<bool> openImport() {
    server.clearRequests();
    QCoro::Task<bool> shown = showCustomerImport(window.get(), *state, [this] { ++lateSuccesses; });
    EXPECT_TRUE(waitUntil([this] { return sheet() != nullptr; }));
    return shown;
  }
  CustomerImportSheet *sheet() const {
    CustomerImportSheet *found = window->findChild<CustomerImportSheet *>();
    return found && found->isVisibleTo(window.get()) ? found : nullptr;
  }
  void paste(const QString &text) { sheet()->textArea()->setPlainText(text); }
  QPushButton *runButton() const { return find<QPushButton>("customers-import-run"); }
  std::vector<Json> imports() const { return bodiesOf("POST", "/api/tenant/customers/import"); }

  int lateSuccesses = 0;
};

TEST_F(CustomerImportTest, CountsRowsWithAPhoneAndImportsThem) {
  auto shown = openImport();
  EXPECT_FALSE(runButton()->isEnabled());
  EXPECT_EQ(sheet()->countText(), QString());
  paste(QStringLiteral("name,phone,email\nRahim,01711000000,r@x.test\nNo Phone,,n@x.test"));
  EXPECT_EQ(sheet()->countText(), QStringLiteral("1 valid rows detected"));
  click("customers-import-run");
  EXPECT_TRUE(finish(shown));
  const auto bodies = imports();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]),
            R"({"customers":[{"name":"Rahim","phone":"01711000000","email":"r@x.test"}]})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Import complete · 1 added · 0 updated · 0 skipped")));
}

TEST_F(CustomerImportTest, WhitespaceKeepsImportDisabledAndNoRowsSendsNothing) {
  auto shown = openImport();
  paste(QStringLiteral("  \n\t "));
  EXPECT_FALSE(runButton()->isEnabled());
  EXPECT_EQ(sheet()->countText(), QString());
  paste(QStringLiteral("name,phone\nRahim,"));
  EXPECT_EQ(sheet()->countText(), QStringLiteral("0 valid rows detected"));
  click("customers-import-run");
  EXPECT_TRUE(sawMessage(QStringLiteral("No rows with a phone number were found")));
  EXPECT_TRUE(imports().empty());
  EXPECT_NE(sheet(), nullptr);
  click("customers-import-cancel");
  EXPECT_FALSE(finish(shown));
}

TEST_F(CustomerImportTest, AReplyWithoutUpdatedReportsZeroAndAFailureKeepsTheText) {
  server.addFault("POST", "/api/tenant/customers/import",
                  fake::Fault::answer(200, R"({"imported": 2, "skipped": 1})", 1));
  auto shown = openImport();
  paste(QStringLiteral("A,0171\nB,0181"));
  click("customers-import-run");
  EXPECT_TRUE(finish(shown));
  EXPECT_TRUE(sawMessage(QStringLiteral("Import complete · 2 added · 0 updated · 1 skipped")));

  server.addFault("POST", "/api/tenant/customers/import",
                  fake::Fault::answer(500, R"({"message":"Import failed."})", 1));
  auto again = openImport();
  paste(QStringLiteral("A,0171"));
  click("customers-import-run");
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Import failed.")));
  ASSERT_TRUE(waitUntil([&] { return runButton() && runButton()->isEnabled(); }));
  EXPECT_EQ(sheet()->textArea()->toPlainText(), QStringLiteral("A,0171"));
  sheet()->dismiss();
  EXPECT_FALSE(finish(again));
}

TEST_F(CustomerImportTest, TheResultOutlivesADismissedDialogAndCountsAsLateSuccess) {
  server.addFault("POST", "/api/tenant/customers/import", fake::Fault::delay(300, 1));
  auto shown = openImport();
  paste(QStringLiteral("Karim,01911000009"));
  click("customers-import-run");
  EXPECT_EQ(runButton()->text(), QStringLiteral("Saving..."));
  EXPECT_FALSE(find<QPushButton>("customers-import-cancel")->isEnabled());
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
  EXPECT_TRUE(sawMessage(QStringLiteral("Import complete · 1 added · 0 updated · 0 skipped")));
  EXPECT_TRUE(waitUntil([&] { return lateSuccesses == 1; }));
  EXPECT_TRUE(waitUntil([&] { return window->findChild<CustomerImportSheet *>() == nullptr; }));
}

TEST_F(CustomerImportTest, APickedFileFillsTheTextWithBadBytesReplaced) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("customers.csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("name,phone\nCaf\xE9 Guest,0171\n");
  file.close();
  QString filter;
  const FilePicker previous = setFilePickerForTests([&](const FilePickRequest &request) {
    filter = request.filter;
    return std::optional<QString>(path);
  });
  auto shown = openImport();
  click("customers-import-pick");
  const bool filled = waitUntil([&] { return !sheet()->textArea()->toPlainText().isEmpty(); });
  EXPECT_TRUE(filled);
  EXPECT_EQ(filter, QStringLiteral("*.csv *.CSV *.txt *.TXT"));
  EXPECT_EQ(sheet()->textArea()->toPlainText(),
            QStringLiteral("name,phone\nCaf") + QChar(0xFFFD) + QStringLiteral(" Guest,0171\n"));
  EXPECT_EQ(sheet()->countText(), QStringLiteral("1 valid rows detected"));

  // A file that cannot be read shows why; the text stays.
  setFilePickerForTests([&](const FilePickRequest &) {
    return std::optional<QString>(dir.filePath(QStringLiteral("missing.csv")));
  });
  click("customers-import-pick");
  EXPECT_TRUE(waitUntil([&] {
    for (const QString &m : messages)
      if (m.startsWith(QStringLiteral("Something went wrong · "))) return true;
    return false;
  }));
  setFilePickerForTests(previous);
  EXPECT_TRUE(sheet()->textArea()->toPlainText().startsWith(QStringLiteral("name,phone")));
  sheet()->dismiss();
  EXPECT_FALSE(finish(shown));
}

} // namespace
} // namespace kordal
