/*
 * Drives CustomerFormSheet through the fake server and checks its phone validation, the JSON it
 * sends and how its task ends. openForm starts the sheet as a coroutine task, waits for the
 * overlay and hands the task back; finish yields true after a successful save and false when the
 * sheet is dismissed or its delete button is used. phoneRow reaches the phone field's row to read
 * its error state. The retry test checks that saving again after a failure the server already
 * applied adds one customer.
 */
#include "customers_fixture.h"
#include "support/applied_faults.h"

#include "core/clock.h"
#include "features/customers/customer_form_sheet.h"
#include "ui/ui_form_fields.h"

#include <QCalendarWidget>
#include <QPlainTextEdit>

namespace kordal {
namespace {

class CustomerFormTest : public CustomersTest {
protected:
  // No row opens an add form that POSTs; a row opens an edit form that PUTs to that row's id; a
  // set onDelete adds the footer delete button.
  QCoro::Task<bool> openForm(std::optional<Json> editing = std::nullopt,
                             FormDeleteButton::OnDelete onDelete = {}) {
    server.clearRequests();
    QCoro::Task<bool> shown = CustomerFormSheet(window.get(), std::move(editing), std::nullopt,
                                                *state, std::move(onDelete));
    EXPECT_TRUE(waitUntil([this] { return overlayOpen(); }));
    return shown;
  }
  void save() { click("form-sheet-save"); }
  // The phone line edit sits in a FieldRow that holds its error note; null when either is missing.
  FieldRow *phoneRow() const {
    QWidget *phone = find<QLineEdit>("customer-phone");
    return phone ? qobject_cast<FieldRow *>(phone->parentWidget()) : nullptr;
  }
};

TEST_F(CustomerFormTest, RefusesPhonesWithoutSixAsciiDigits) {
  // Five digits, no digits, only spaces, and eight Bengali digits, which are not ASCII.
  const char *refused[] = {"12345", "phone number", "   ", "১২৩৪৫৬৭৮"};
  auto shown = openForm();
  for (const char *phone : refused) {
    SCOPED_TRACE(phone);
    type("customer-phone", customersText(phone));
    save();
    ASSERT_TRUE(waitUntil([&] { return phoneRow() && phoneRow()->showsError(); }));
    EXPECT_EQ(phoneRow()->noteLabel()->text(), QStringLiteral("A valid phone number is required"));
    // Nothing is posted while the phone is refused.
    EXPECT_TRUE(server.requestsTo("POST", "/api/tenant/customers").empty());
    // Typing removes the error at once.
    QTest::keyClicks(find<QLineEdit>("customer-phone"), QStringLiteral("1"));
    EXPECT_FALSE(phoneRow()->showsError());
  }
  EXPECT_TRUE(overlayOpen());
  // Dismissing without a save ends the task with false.
  window->findChild<FormSheet *>()->dismiss();
  EXPECT_FALSE(finish(shown));
}

TEST_F(CustomerFormTest, OnlyAPhoneSendsNullsAndNamesThePhone) {
  auto shown = openForm();
  // Eight ASCII digits with separators pass; outer spaces are trimmed, inner dashes and spaces
  // kept, empty fields go as null, and with no name the message names the phone.
  type("customer-phone", QStringLiteral("  01-23 45 67 "));
  save();
  EXPECT_TRUE(finish(shown));
  const auto bodies = bodiesOf("POST", "/api/tenant/customers");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]),
            R"({"name":null,"phoneNumber":"01-23 45 67","email":null,"dob":null,"address":null})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Customer added · 01-23 45 67")));
}

TEST_F(CustomerFormTest, EditingSendsAPutAndAClearedAddressAsNull) {
  const Json row = parseJson(std::string_view(
      R"({"id": 2, "name": "Tanvir Ahmed", "phoneNumber": "01911000002", "email": null,
          "dob": "1990-04-09", "address": "Gulshan 2"})"));
  auto shown = openForm(row);
  // The stored "1990-04-09" is shown as "Apr 9, 1990".
  EXPECT_EQ(find<PickerButton>("customer-dob")->shownText(), QStringLiteral("Apr 9, 1990"));
  find<QPlainTextEdit>("customer-address")->clear();
  save();
  EXPECT_TRUE(finish(shown));
  const auto bodies = bodiesOf("PUT", "/api/tenant/customers/2");
  ASSERT_EQ(bodies.size(), 1u);
  // The cleared address goes as null, the null email stays null and dob is sent back in ISO form.
  EXPECT_EQ(dumpJson(bodies[0]), R"({"name":"Tanvir Ahmed","phoneNumber":"01911000002",)"
                                 R"("email":null,"dob":"1990-04-09","address":null})");
  EXPECT_TRUE(sawMessage(QStringLiteral("Customer updated · Tanvir Ahmed")));
  // No onDelete was passed, so there is no delete button.
  EXPECT_EQ(find<QPushButton>("customer-form-delete"), nullptr);
}

TEST_F(CustomerFormTest, AFailedSaveKeepsTheSheetOpen) {
  server.addFault(
      "POST", "/api/tenant/customers",
      fake::Fault::answer(422, R"({"message":"The phone number has already been taken."})"));
  auto shown = openForm();
  type("customer-phone", QStringLiteral("01711000001"));
  save();
  // The 422 body's message follows the generic failure prefix.
  EXPECT_TRUE(sawMessage(
      QStringLiteral("Something went wrong · The phone number has already been taken.")));
  EXPECT_TRUE(overlayOpen());
  EXPECT_EQ(find<QLineEdit>("customer-phone")->text(), QStringLiteral("01711000001"));
  window->findChild<FormSheet *>()->dismiss();
  EXPECT_FALSE(finish(shown));
}

TEST_F(CustomerFormTest, SaveAgainAfterAnAppliedFailureAddsOneCustomer) {
  for (const fake::AppliedFault &f : fake::appliedFaults()) {
    SCOPED_TRACE(f.name);
    const std::size_t before = server.storeCopy()["customers"].size();
    auto shown = openForm();
    // The fault is added after opening so it hits only the save.
    server.addFault("POST", "/api/tenant/customers", f.fault);
    type("customer-phone", QStringLiteral("01755000123"));
    save();
    ASSERT_TRUE(waitUntil([&] {
      FormSheet *sheet = window->findChild<FormSheet *>();
      return !server.requestsTo("POST", "/api/tenant/customers").empty() && sheet && !sheet->busy();
    }));
    EXPECT_TRUE(overlayOpen());
    // The first save already added a customer even though the sheet stayed open.
    EXPECT_EQ(server.storeCopy()["customers"].size(), before + 1);
    server.clearFaults();
    save();
    EXPECT_TRUE(finish(shown));
    EXPECT_EQ(server.storeCopy()["customers"].size(), before + 1);
    const auto sent = server.requestsTo("POST", "/api/tenant/customers");
    EXPECT_GE(sent.size(), 2u);
    EXPECT_EQ(fake::keysOf(sent).size(), 1u);
    // Removes the row at index before, the added customer when appended last, so the next fault
    // starts from the same list.
    server.withStore([before](Json &store) { store["customers"].erase(before); });
  }
}

TEST_F(CustomerFormTest, DatePickerOnLeapDayOpensTwentyFiveYearsBack) {
  Clock::setOverride([] { return QDateTime(QDate(2028, 2, 29), QTime(10, 0)); });
  auto shown = openForm();
  EXPECT_EQ(find<PickerButton>("customer-dob")->shownText(), QStringLiteral("Pick a date"));
  click("customer-dob");
  QCalendarWidget *calendar = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (calendar = find<QCalendarWidget>("picker-calendar")); }));
  // Twenty-five years before 2028-02-29 gives 2003-02-29, which does not exist, so the picker
  // opens on Feb 28; the range runs from 1908-01-01 to today.
  EXPECT_EQ(calendar->selectedDate(), QDate(2003, 2, 28));
  EXPECT_EQ(calendar->minimumDate(), QDate(1908, 1, 1));
  EXPECT_EQ(calendar->maximumDate(), QDate(2028, 2, 29));
  calendar->setSelectedDate(QDate(2003, 3, 7));
  click("picker-ok");
  ASSERT_TRUE(waitUntil([&] {
    return find<PickerButton>("customer-dob")->shownText() == QStringLiteral("Mar 7, 2003");
  }));
  type("customer-phone", QStringLiteral("01711000009"));
  save();
  EXPECT_TRUE(finish(shown));
  Clock::setOverride({});
  const auto bodies = bodiesOf("POST", "/api/tenant/customers");
  ASSERT_EQ(bodies.size(), 1u);
  // The picked date is sent as "2003-03-07".
  EXPECT_EQ(bodies[0].value("dob", Json()), Json("2003-03-07"));
}

TEST_F(CustomerFormTest, TheDeleteCallbackGivesTheFooterButton) {
  bool asked = false;
  FormDeleteButton::OnDelete onDelete = [&asked]() -> QCoro::Task<bool> {
    asked = true;
    co_return true;
  };
  auto shown =
      openForm(parseJson(std::string_view(R"({"id": 1, "phoneNumber": "01819000001"})")), onDelete);
  // The click runs the callback and ends the sheet's task with false.
  click("customer-form-delete");
  EXPECT_FALSE(finish(shown));
  EXPECT_TRUE(asked);
}

} // namespace
} // namespace kordal
