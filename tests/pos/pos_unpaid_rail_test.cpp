// The unpaid-bills rail as a widget: the collapsed strip, the open panel with its header and
// empty texts, the bill rows, the taps they pass on and when the rows are built again.

#include "features/pos/pos_unpaid_rail.h"

#include "core/clock.h"
#include "features/printing/printing_receipt_rows.h"
#include "state/state_test_fixture.h"
#include "support/event_wait.h"
#include "ui/ui_spinner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kordal {
namespace {

using detail::UnpaidRail;
using detail::UnpaidRailFields;

// Three bills that cover the row texts. The first has every field, with snake-case keys. The
// second has order number 0, a string total and camelCase orderType/createdAt keys. The third has
// only an id, a number and a time. The tests read "#32", "Takeaway" and "Yesterday 08:00 PM" from
// the second, and empty details from the third.
Json demoBills() {
  return Json::array({
      {{"id", 31},
       {"order_number", 12},
       {"total", 1250.5},
       {"order_type", "dine-in"},
       {"table", {{"table_number", "T4"}}},
       {"customer", {{"name", "Rahim"}}},
       {"created_at", "2025-03-10T09:05:00Z"}},
      {{"id", 32},
       {"order_number", 0},
       {"total", "80"},
       {"orderType", "takeaway"},
       {"createdAt", "2025-03-09T20:00:00Z"}},
      {{"id", 33}, {"order_number", 11}, {"created_at", "2025-03-10T10:00:00Z"}},
  });
}

// Each test gets a fresh rail built on the fixture's state, with the clock pinned. Every callback
// the rail fires is recorded in order in toggles, refreshes and picked, so a test can assert
// exactly what a tap passed on.
class PosUnpaidRailTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    if (HasFatalFailure()) return;
    // Pinned to noon local on the day of the first and third bills. Those labels show a bare time,
    // and the second bill's label shows the previous-day form. A later test moves the clock one
    // day on.
    Clock::setOverride([] { return QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::LocalTime); });
    // The callbacks are set before the first show, so no tap or toggle fired during layout goes
    // unrecorded.
    rail = std::make_unique<UnpaidRail>(*state);
    rail->onToggle = [this](bool open) { toggles.push_back(open); };
    rail->onRefresh = [this] { ++refreshes; };
    rail->onPick = [this](const Json &row) { picked.push_back(jsonInt(row["id"])); };
    rail->resize(rail->sizeHint().width(), 700);
    rail->show();
    // An ASSERT in SetUp stops the test before the body runs if the window never comes up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rail.get()));
  }

  void TearDown() override {
    // The rail goes first, before the clock override is cleared and before StateTest::TearDown,
    // because it was built from *state.
    rail.reset();
    Clock::setOverride({});
    StateTest::TearDown();
  }

  // Each call wraps a fresh copy of rows in a new shared pointer. Two calls with equal rows
  // therefore hand the rail distinct lists, which the rebuild test relies on. picking fills
  // pickingId and inCart fills inCartId.
  static UnpaidRailFields fields(const Json &rows, bool open, bool loading = false,
                                 std::optional<qint64> picking = std::nullopt,
                                 std::optional<qint64> inCart = std::nullopt) {
    UnpaidRailFields f;
    f.bills = std::make_shared<const Json>(rows);
    f.open = open;
    f.loading = loading;
    f.pickingId = picking;
    f.inCartId = inCart;
    return f;
  }

  // Shows the fields, lets the rows given up go away and waits until the rest are laid out.
  void show(const UnpaidRailFields &f) {
    rail->update(f);
    // Resized again after every update because the width hint changes between the 44-px strip and
    // the 280-px panel.
    rail->resize(rail->sizeHint().width(), 700);
    settleEvents(2);
    EXPECT_TRUE(waitUntil([&] { return rowsPlaced(); }));
  }
  // The shown rows stand one under another.
  bool rowsPlaced() const {
    // Only names of the form pos-bill-<digits> count as rows. This leaves out the -number, -total,
    // cancel, picking and in-cart children. The check fails while two visible rows share a top,
    // e.g. three rows all still at y 0 give one top against three rows. With no rows it is 0 == 0,
    // so true.
    QSet<int> tops;
    int rows = 0;
    for (QWidget *row : rail->findChildren<QWidget *>(QRegularExpression("^pos-bill-\\d+$")))
      if (row->isVisibleTo(rail.get())) {
        ++rows;
        tops.insert(row->y());
      }
    return tops.size() == rows;
  }

  template <typename W = QWidget> W *find(const QString &key) const {
    // findChild searches all descendants by object name and returns the first match, or null.
    return rail->findChild<W *>(key);
  }
  template <typename W = QWidget> W *find(const char *key) const {
    return find<W>(QString::fromLatin1(key));
  }
  bool visible(const char *key) const {
    QWidget *w = find(key);
    return w && w->isVisibleTo(rail.get());
  }
  QString text(const QString &key) const {
    auto *label = find<QLabel>(key);
    return label ? label->text() : QStringLiteral("<none>");
  }
  // A real click on the row's text side.
  void tapRow(qint64 id) {
    auto *row = find(QStringLiteral("pos-bill-") + QString::number(id));
    ASSERT_NE(row, nullptr) << id;
    ASSERT_TRUE(row->isVisibleTo(rail.get())) << id;
    // The point is in the row's own coordinates: 20 px in from its left edge, halfway down.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
  }
  QToolButton *cancelButton(qint64 id) const {
    // Null when the row has no cancel button, as happens while onCancel is unset.
    return find<QToolButton>(QStringLiteral("pos-bill-cancel-") + QString::number(id));
  }

  std::unique_ptr<UnpaidRail> rail;
  // Each onToggle value in the order it was fired: true asks to open, false to close.
  std::vector<bool> toggles;
  int refreshes = 0;
  std::vector<qint64> picked;
};

// Collapsed, only the 44-px strip is visible and no rows are built. Its accessible name carries
// the bill count, 3 for demoBills and 0 for an empty list. Clicking it only reports toggle true;
// the rail stays as the fields say.
TEST_F(PosUnpaidRailTest, TheCollapsedStripIsOneButtonWithTheCount) {
  show(fields(demoBills(), false));
  auto *strip = find<QAbstractButton>("pos-bills-open");
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->isVisibleTo(rail.get()));
  EXPECT_FALSE(visible("pos-bills"));
  EXPECT_EQ(strip->width(), 44);
  EXPECT_EQ(strip->accessibleName(), "Unpaid bills (3)");
  EXPECT_EQ(rail->rowBuilds(), 0); // no rows while collapsed

  QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(22, 30));
  EXPECT_EQ(toggles, std::vector<bool>{true});

  show(fields(Json::array(), false));
  EXPECT_EQ(strip->accessibleName(), "Unpaid bills (0)");
  // The locale changes in the state, and the next show redraws the name in the other language.
  await(state->toggleLocale());
  show(fields(demoBills(), false));
  EXPECT_EQ(strip->accessibleName(), QString::fromUtf8("বকেয়া বিল (3)"));
}

// Loading with no bills puts the loading text in the empty label and disables refresh. Once
// loading ends, the label gives the nothing-owing text, refresh passes one tap on and close
// reports toggle false.
TEST_F(PosUnpaidRailTest, TheOpenPanelsHeaderAndEmptyTexts) {
  show(fields(Json::array(), true, true));
  EXPECT_TRUE(visible("pos-bills"));
  EXPECT_FALSE(visible("pos-bills-open"));
  EXPECT_EQ(find("pos-bills")->width(), 280);
  EXPECT_EQ(text("pos-bills-subtitle"),
            "Still owing, from the last 2 days. Pick one up to take payment or reprint.");
  EXPECT_TRUE(visible("pos-bills-empty"));
  EXPECT_FALSE(visible("pos-bills-list"));
  EXPECT_EQ(text("pos-bills-empty"), "Loading...");
  auto *refresh = find<QToolButton>("pos-bills-refresh");
  ASSERT_NE(refresh, nullptr);
  EXPECT_FALSE(refresh->isEnabled());
  EXPECT_EQ(refresh->toolTip(), "Refresh");

  // Same empty list, loading now false.
  show(fields(Json::array(), true, false));
  EXPECT_EQ(text("pos-bills-empty"), "Nothing owing in the last 2 days");
  ASSERT_TRUE(refresh->isEnabled());
  refresh->click();
  EXPECT_EQ(refreshes, 1);
  auto *close = find<QToolButton>("pos-bills-close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->toolTip(), "Minimise");
  close->click();
  EXPECT_EQ(toggles, std::vector<bool>{false});

  // With rows the list takes the place of the empty text, even while a refresh runs.
  show(fields(demoBills(), true, true));
  EXPECT_FALSE(visible("pos-bills-empty"));
  EXPECT_TRUE(visible("pos-bills-list"));

  // After the locale toggle, the loading and empty texts and both tooltips come in the other
  // language.
  await(state->toggleLocale());
  show(fields(Json::array(), true, true));
  EXPECT_EQ(text("pos-bills-empty"), QString::fromUtf8("লোড হচ্ছে..."));
  EXPECT_EQ(refresh->toolTip(), QString::fromUtf8("রিফ্রেশ"));
  EXPECT_EQ(close->toolTip(), QString::fromUtf8("ছোট করুন"));
  show(fields(Json::array(), true, false));
  EXPECT_EQ(text("pos-bills-empty"), QString::fromUtf8("গত ২ দিনে কোনো বকেয়া নেই"));
}

// Rows follow the array order with at least 6 px between them. The number is "#" plus
// order_number, or the id when order_number is 0. The details join order type, table and customer
// with " · ". With neither pickingId nor inCartId set, there is no in-cart mark and no spinner.
TEST_F(PosUnpaidRailTest, RowsShowNumberTotalDetailsAndTimeInTheirOrder) {
  show(fields(demoBills(), true));
  QWidget *first = find("pos-bill-31");
  QWidget *second = find("pos-bill-32");
  QWidget *third = find("pos-bill-33");
  ASSERT_TRUE(first && second && third);
  EXPECT_LT(first->y(), second->y());
  EXPECT_GE(second->y() - (first->y() + first->height()), 6);
  EXPECT_LT(second->y(), third->y());

  EXPECT_EQ(text("pos-bill-31-number"), "#12");
  EXPECT_EQ(text("pos-bill-31-total"), receiptMoney(1250.5));
  EXPECT_EQ(text("pos-bill-31-details"), "Dine In · Table T4 · Rahim");
  EXPECT_EQ(text("pos-bill-31-time"), "09:05 AM");
  EXPECT_EQ(text("pos-bill-32-number"), "#32"); // no number: the id
  EXPECT_EQ(text("pos-bill-32-total"), receiptMoney(80));
  EXPECT_EQ(text("pos-bill-32-details"), "Takeaway");
  EXPECT_EQ(text("pos-bill-32-time"), "Yesterday 08:00 PM");
  EXPECT_EQ(text("pos-bill-33-details"), "");
  EXPECT_EQ(find<QLabel>("pos-bill-31-details")->textFormat(), Qt::PlainText);
  EXPECT_EQ(find("pos-bill-in-cart"), nullptr);
  EXPECT_EQ(rail->findChild<Spinner *>(), nullptr);

  // Server texts stay plain text.
  Json marked = demoBills();
  marked[0]["customer"]["name"] = "<b>Rahim</b>";
  show(fields(marked, true));
  EXPECT_EQ(text("pos-bill-31-details"), "Dine In · Table T4 · <b>Rahim</b>");

  // A long details text keeps to four lines.
  Json wordy = demoBills();
  QString name;
  // Sixty "NameN " words are far more than four lines at the panel width.
  for (int i = 0; i < 60; ++i) name += QStringLiteral("Name%1 ").arg(i);
  wordy[0]["customer"]["name"] = name.toStdString();
  show(fields(wordy, true));
  auto *details = find<QLabel>("pos-bill-31-details");
  ASSERT_NE(details, nullptr);
  const double line = QFontMetricsF(details->font()).lineSpacing();
  // The label's height must sit within 1 px of four line spacings, so the text is cut at four
  // lines rather than growing the row.
  EXPECT_LE(details->height(), 4 * line + 1);
  EXPECT_GE(details->height(), 4 * line - 1);
}

TEST_F(PosUnpaidRailTest, APickIsPassedOnOnlyWhenNoneRunsAndNotForTheBillInTheCart) {
  // The state answers a pick with a rebuild while the tap is still being delivered.
  rail->onPick = [this](const Json &row) {
    picked.push_back(jsonInt(row["id"]));
    rail->update(fields(demoBills(), true, false, jsonInt(row["id"])));
  };
  show(fields(demoBills(), true));
  tapRow(32);
  EXPECT_EQ(picked, std::vector<qint64>{32});
  // The rebuilt rows stand in for the ones given up, the spinner on the picked one.
  Spinner *spinner = nullptr;
  // Waits until the rebuilt rows are placed and the spinner sits in row 32.
  EXPECT_TRUE(waitUntil([&] {
    spinner = find<Spinner>("pos-bill-picking");
    return spinner && visible("pos-bill-31") && visible("pos-bill-32");
  }));
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->parentWidget(), find("pos-bill-32"));

  // While it runs no row passes a tap on.
  tapRow(31);
  tapRow(32);
  EXPECT_EQ(picked, std::vector<qint64>{32});

  // Loaded: the bill in the cart is marked and cannot be picked again; the others can.
  rail->onPick = [this](const Json &row) { picked.push_back(jsonInt(row["id"])); };
  // inCartId 32 with no pick running: the spinner is gone and the mark sits on row 32.
  show(fields(demoBills(), true, false, std::nullopt, 32));
  EXPECT_EQ(find<Spinner>("pos-bill-picking"), nullptr);
  auto *mark = find<QLabel>("pos-bill-in-cart");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->parentWidget(), find("pos-bill-32"));
  EXPECT_EQ(mark->text(), "In the cart");
  // Row 32 is in the cart, so its tap is not passed on; row 33's is.
  tapRow(32);
  EXPECT_EQ(picked, std::vector<qint64>{32});
  tapRow(33);
  EXPECT_EQ(picked, (std::vector<qint64>{32, 33}));

  await(state->toggleLocale());
  show(fields(demoBills(), true, false, std::nullopt, 32));
  EXPECT_EQ(text("pos-bill-in-cart"), QString::fromUtf8("কার্টে আছে"));
}

// With onCancel unset, rows have no cancel button. Once it is set, every row gets one, including
// the bill in the cart. While a pick runs, the buttons stay but are disabled.
TEST_F(PosUnpaidRailTest, CancelButtonsOnlyWithTheCancelOfferAndNotWhilePicking) {
  show(fields(demoBills(), true));
  EXPECT_EQ(cancelButton(31), nullptr);

  std::vector<qint64> cancelled;
  // Captures the local vector by reference; it outlives every click below.
  rail->onCancel = [&](const Json &row) { cancelled.push_back(jsonInt(row["id"])); };
  show(fields(demoBills(), true, false, std::nullopt, 31)); // the offer alone rebuilds
  for (qint64 id : {31, 32, 33}) {
    QToolButton *button = cancelButton(id);
    ASSERT_NE(button, nullptr) << id;
    EXPECT_TRUE(button->isEnabled()) << id;
    EXPECT_EQ(button->toolTip(), "Cancel bill");
  }
  cancelButton(31)->click(); // the bill in the cart can be cancelled
  cancelButton(33)->click();
  EXPECT_EQ(cancelled, (std::vector<qint64>{31, 33}));
  // The button clicks reached onCancel but not onPick.
  EXPECT_TRUE(picked.empty()); // the button's tap is not the row's

  // The fourth argument is pickingId 32, not a cart id.
  show(fields(demoBills(), true, false, 32));
  for (qint64 id : {31, 32, 33}) {
    ASSERT_NE(cancelButton(id), nullptr);
    EXPECT_FALSE(cancelButton(id)->isEnabled()) << id;
  }

  await(state->toggleLocale());
  show(fields(demoBills(), true));
  // The tooltip comes in the other language after the locale toggle and a rebuild.
  EXPECT_EQ(cancelButton(31)->toolTip(), QString::fromUtf8("বিল বাতিল করুন"));
}

// rowBuilds counts full rebuilds. The QPointer shows whether the old row widget survived or was
// deleted.
TEST_F(PosUnpaidRailTest, RowsAreBuiltAgainOnlyWhenWhatTheyShowChanged) {
  const UnpaidRailFields shown = fields(demoBills(), true);
  show(shown);
  const int builds = rail->rowBuilds();
  EXPECT_EQ(builds, 1);
  QPointer<QWidget> row = find("pos-bill-31");
  ASSERT_FALSE(row.isNull());

  // None of these five shows changes a row's content, so the count and the row widget stay the
  // same.
  show(shown);                           // the same fields
  show(fields(demoBills(), true));       // equal rows in a new list
  show(fields(demoBills(), true, true)); // a refresh running
  show(fields(demoBills(), false));      // collapsed and open again
  show(fields(demoBills(), true));
  EXPECT_EQ(rail->rowBuilds(), builds);
  EXPECT_FALSE(row.isNull());
  EXPECT_EQ(find("pos-bill-31"), row.data());

  Json changed = demoBills();
  // A changed total rebuilds, and the old row widget is deleted.
  changed[0]["total"] = 99;
  show(fields(changed, true));
  EXPECT_EQ(rail->rowBuilds(), builds + 1);
  EXPECT_TRUE(row.isNull());
  EXPECT_EQ(text("pos-bill-31-total"), receiptMoney(99));

  // A pick running, then the cart id: each rebuilds once.
  show(fields(changed, true, false, 31));
  EXPECT_EQ(rail->rowBuilds(), builds + 2);
  show(fields(changed, true, false, std::nullopt, 31));
  EXPECT_EQ(rail->rowBuilds(), builds + 3);

  // A locale change alone rebuilds, because row texts are localised.
  await(state->toggleLocale());
  show(fields(changed, true, false, std::nullopt, 31));
  EXPECT_EQ(rail->rowBuilds(), builds + 4);
  EXPECT_EQ(text("pos-bill-31-details"), QString::fromUtf8("Dine In · টেবিল T4 · Rahim"));

  // The next day the time labels move on.
  Clock::setOverride([] { return QDateTime(QDate(2025, 3, 11), QTime(9, 0), Qt::LocalTime); });
  // The day change alone rebuilds. Row 31's time was made the day before the new clock time, so it
  // now shows the previous-day form in the current locale.
  show(fields(changed, true, false, std::nullopt, 31));
  EXPECT_EQ(rail->rowBuilds(), builds + 5);
  EXPECT_EQ(text("pos-bill-31-time"), QString::fromUtf8("গতকাল 09:05 AM"));

  // Fewer rows: the ones gone leave the list.
  show(fields(Json::array({changed[2]}), true));
  EXPECT_EQ(find("pos-bill-31"), nullptr);
  EXPECT_NE(find("pos-bill-33"), nullptr);
}

} // namespace
} // namespace kordal
