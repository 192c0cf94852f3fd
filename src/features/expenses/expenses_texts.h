/*
 * Holds every user-facing text of the expenses feature as BilingualText pairs, the English text
 * first and the Bengali one second, grouped by the page or form that shows them. Each is an inline
 * constexpr, so every translation unit that includes the header shares one definition and no
 * source file is needed. kEntries gathers pointers to most of them, and expensesTextEntries hands
 * that array out as a read-only span. Texts holding %1 are templates whose caller fills the
 * placeholder, and the Bengali side may put it at a different place in the sentence.
 */
#pragma once
// The texts of the expenses feature: statuses, the write guard, the expense categories page and
// its form. Texts that many screens share come from src/ui/ui_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::ExpensesText {

// Statuses.
inline constexpr BilingualText pending{"Pending", "অপেক্ষমাণ"};
// Together with pending above, these four are what expenseStatusText in expenses_model.cpp returns
// for the server's "pending", "approved", "paid" and "rejected"; any other status string has no
// label here and is shown as it is.
inline constexpr BilingualText approved{"Approved", "অনুমোদিত"};
inline constexpr BilingualText paid{"Paid", "পরিশোধিত"};
inline constexpr BilingualText rejected{"Rejected", "প্রত্যাখ্যাত"};

// The write guard; %1 is the permission.
inline constexpr BilingualText demoBlock{
    "The public demo cannot change expenses. Sign in to your own restaurant to record what you "
    "spend.",
    "পাবলিক ডেমোতে ব্যয় পরিবর্তন করা যায় না। খরচ রেকর্ড করতে নিজের রেস্টুরেন্টে সাইন ইন করুন।"};
// %1 takes the permission's name; because it is a numbered placeholder, the Bengali sentence can
// put it mid-sentence while the English one puts it near the end, and the same argument fills
// both.
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};

// The categories page.
inline constexpr BilingualText expenseCategories{"Expense Categories", "ব্যয় ক্যাটাগরি"};
inline constexpr BilingualText categoriesSubtitle{"Organise spend into reportable buckets.",
                                                  "রিপোর্ট করার মতো ভাগে খরচ সাজান।"};
// expenses is the capitalised title; expensesWord further down is the lower-case English form,
// while the Bengali side of both is the same word.
inline constexpr BilingualText expenses{"Expenses", "ব্যয়"};
inline constexpr BilingualText addCategory{"Add category", "ক্যাটাগরি যোগ করুন"};
inline constexpr BilingualText editCategory{"Edit category", "ক্যাটাগরি সম্পাদনা করুন"};
// Other pages render "Export CSV" as "CSV এক্সপোর্ট"; this page as its own text says.
inline constexpr BilingualText exportCsv{"Export CSV", "সিএসভি এক্সপোর্ট"};
inline constexpr BilingualText searchCategories{"Search categories…", "ক্যাটাগরি খুঁজুন…"};
// noCategoriesYet is the heading and noCategoriesMessage the line beneath it when there are no
// categories, the same pairing that noExpensesYet and noExpensesMessage use for expenses.
inline constexpr BilingualText noCategoriesYet{"No categories yet", "এখনও কোনো ক্যাটাগরি নেই"};
inline constexpr BilingualText noCategoriesMessage{
    "Add categories to group your expenses for reporting.",
    "রিপোর্টের জন্য খরচ দলবদ্ধ করতে ক্যাটাগরি যোগ করুন।"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText allStatuses{"All statuses", "সব স্ট্যাটাস"};
inline constexpr BilingualText active{"Active", "সক্রিয়"};
// Active and Inactive describe a category's isActive flag, which ExpenseCategory::fromJson sets to
// true when the server sends no flag.
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText slug{"Slug", "স্লাগ"};
inline constexpr BilingualText expensesWord{"expenses", "ব্যয়"};
inline constexpr BilingualText summary{"Summary", "সারাংশ"};
// Ends in a question mark because it is a confirmation heading; deleteCategoryMessage below gives
// the detail.
inline constexpr BilingualText deleteCategory{"Delete category?", "ক্যাটাগরি মুছবেন?"};
// %1 is the category's name.
inline constexpr BilingualText deleteCategoryMessage{
    "This will permanently delete the category %1.", "এটি %1 ক্যাটাগরিটি স্থায়ীভাবে মুছে ফেলবে।"};

// The category form.
inline constexpr BilingualText categoryName{"Category name", "ক্যাটাগরির নাম"};
inline constexpr BilingualText categoryNameHint{"e.g. Utilities", "যেমন ইউটিলিটি"};
// The slug comes from categorySlug in expenses_model.cpp: the name lower-cased, with each run of
// non-letter, non-number characters made one "-", e.g. "Gas & Power" → "gas-power", or "category-"
// plus a base-36 time when nothing is left.
inline constexpr BilingualText slugNote{"Auto-generated from the name; must be unique.",
                                        "নাম থেকে স্বয়ংক্রিয়ভাবে তৈরি; অনন্য হতে হবে।"};
inline constexpr BilingualText description{"Description", "বিবরণ"};
inline constexpr BilingualText descriptionHint{"What belongs in this category? (optional)",
                                               "এই ক্যাটাগরিতে কী থাকবে? (ঐচ্ছিক)"};
// Matches the isActive flag of ExpenseCategory, which defaults to true for a new or flagless
// category.
inline constexpr BilingualText inactiveNote{
    "Inactive categories are hidden when recording new expenses.",
    "নিষ্ক্রিয় ক্যাটাগরি নতুন ব্যয় রেকর্ড করার সময় লুকানো থাকে।"};
inline constexpr BilingualText categoryFormSubtitle{"Name and describe this expense bucket.",
                                                    "এই ব্যয়ের ভাগটির নাম ও বিবরণ দিন।"};
inline constexpr BilingualText createCategory{"Create category", "ক্যাটাগরি তৈরি করুন"};
inline constexpr BilingualText updateCategory{"Update category", "ক্যাটাগরি আপডেট করুন"};
inline constexpr BilingualText create{"Create", "তৈরি করুন"};
// Other forms render "Update" as "আপডেট করুন"; this form as its own text says.
inline constexpr BilingualText update{"Update", "আপডেট"};
// categoryCreated and categoryUpdated mirror createCategory and updateCategory, one for the
// finished save and one for its button.
inline constexpr BilingualText categoryCreated{"Category created", "ক্যাটাগরি তৈরি হয়েছে"};
inline constexpr BilingualText categoryUpdated{"Category updated", "ক্যাটাগরি আপডেট হয়েছে"};
// Holds only the predicate without a subject, so it reads as a full sentence only after a field's
// label.
inline constexpr BilingualText isRequired{"is required", "আবশ্যক"};

// The receipt field.
// Other pages render "Receipt" as the printed till receipt; here it is the bill kept for an
// expense, as this field's own text says.
inline constexpr BilingualText receipt{"Receipt", "রসিদ"};
inline constexpr BilingualText attachReceipt{"Attach receipt", "রসিদ যুক্ত করুন"};
inline constexpr BilingualText uploading{"Uploading…", "আপলোড হচ্ছে…"};
// The 5MB limit here must agree with kReceiptMaxBytes in expenses_form.h, 5,242,880 bytes with a
// file of exactly that size allowed; "Image or PDF" matches receiptContentType, which accepts the
// image extensions and pdf and nothing else.
inline constexpr BilingualText receiptNote{"Image or PDF, up to 5MB", "ছবি বা পিডিএফ, সর্বোচ্চ ৫MB"};
inline constexpr BilingualText changeReceipt{"Change receipt", "রসিদ বদলান"};
inline constexpr BilingualText remove{"Remove", "সরান"};
// Fits the case where receiptContentType gives none for the picked file's extension, for example a
// ".docx" file.
inline constexpr BilingualText chooseReceiptFile{"Please choose an image or PDF file",
                                                 "একটি ছবি বা পিডিএফ ফাইল বাছুন"};
// Fits the case of a file larger than kReceiptMaxBytes; a file of exactly 5,242,880 bytes is still
// accepted.
inline constexpr BilingualText receiptTooLarge{"File must be 5MB or smaller",
                                               "ফাইল ৫MB বা তার কম হতে হবে"};
inline constexpr BilingualText receiptUploaded{"Receipt uploaded", "রসিদ আপলোড হয়েছে"};

// The expense form.
inline constexpr BilingualText addExpense{"Add expense", "ব্যয় যোগ করুন"};
inline constexpr BilingualText editExpense{"Edit expense", "ব্যয় সম্পাদনা করুন"};
inline constexpr BilingualText expenseFormSubtitle{
    "Record what was spent, on what, and how it was paid.",
    "কী খরচ হয়েছে, কীসের জন্য এবং কীভাবে পরিশোধ হয়েছে তা রেকর্ড করুন।"};
inline constexpr BilingualText saveExpense{"Save expense", "ব্যয় সংরক্ষণ করুন"};
inline constexpr BilingualText updateExpense{"Update expense", "ব্যয় আপডেট করুন"};
inline constexpr BilingualText save{"Save", "সংরক্ষণ"};
inline constexpr BilingualText expenseNumber{"Expense #", "ব্যয় নম্বর"};
// The suggestion is built by suggestExpenseNumber, e.g. "EXP-<yyyyMMdd>-0A7Z", and
// buildExpensePayload calls it again for a blank number, so clearing the field still saves a
// number.
inline constexpr BilingualText numberHelp{"Auto-suggested — edit if needed.",
                                          "স্বয়ংক্রিয়ভাবে প্রস্তাবিত — প্রয়োজনে বদলান।"};
inline constexpr BilingualText expenseDate{"Expense date", "ব্যয়ের তারিখ"};
inline constexpr BilingualText pickDate{"Pick a date", "একটি তারিখ বাছুন"};
inline constexpr BilingualText category{"Category", "ক্যাটাগরি"};
inline constexpr BilingualText selectCategory{"Select category", "ক্যাটাগরি নির্বাচন করুন"};
// noCategoriesHelp and noPaymentMethodsHelp stand in for an empty picker list; supplier and branch
// have no such text because they are optional.
inline constexpr BilingualText noCategoriesHelp{"No categories — create one first.",
                                                "কোনো ক্যাটাগরি নেই — আগে একটি তৈরি করুন।"};
inline constexpr BilingualText amount{"Amount", "পরিমাণ"};
inline constexpr BilingualText paymentMethod{"Payment method", "পেমেন্ট পদ্ধতি"};
inline constexpr BilingualText selectPaymentMethod{"Select payment method",
                                                   "পেমেন্ট পদ্ধতি নির্বাচন করুন"};
inline constexpr BilingualText noPaymentMethodsHelp{"No payment methods configured.",
                                                    "কোনো পেমেন্ট পদ্ধতি কনফিগার করা নেই।"};
inline constexpr BilingualText supplier{"Supplier", "সাপ্লায়ার"};
inline constexpr BilingualText selectSupplier{"Select supplier (optional)",
                                              "সাপ্লায়ার নির্বাচন করুন (ঐচ্ছিক)"};
// The empty choice of the optional supplier and branch pickers, which buildExpensePayload sends as
// null.
inline constexpr BilingualText none{"None", "কোনোটি নয়"};
// Other pages render "Branch" as "ব্রাঞ্চ"; this form as its own text says.
inline constexpr BilingualText branch{"Branch", "শাখা"};
inline constexpr BilingualText selectBranch{"Select branch (optional)", "শাখা নির্বাচন করুন (ঐচ্ছিক)"};
inline constexpr BilingualText vendorName{"Vendor name", "বিক্রেতার নাম"};
inline constexpr BilingualText vendorHint{"e.g. City Power Co.", "যেমন সিটি পাওয়ার কোং"};
inline constexpr BilingualText referenceNumber{"Reference #", "রেফারেন্স #"};
inline constexpr BilingualText referenceHint{"Invoice / bill number", "ইনভয়েস / বিল নম্বর"};
inline constexpr BilingualText expenseDescriptionHint{"What was this expense for? (optional)",
                                                      "এই খরচটি কীসের জন্য? (ঐচ্ছিক)"};
// typedExpenseAmount reads an amount only when it is above zero with at most two decimals, so "0",
// "-5" and "0.004" all read as none.
inline constexpr BilingualText amountAboveZero{"Enter an amount greater than zero",
                                               "শূন্যের চেয়ে বড় একটি পরিমাণ লিখুন"};
inline constexpr BilingualText expenseRecorded{"Expense recorded", "ব্যয় রেকর্ড হয়েছে"};
inline constexpr BilingualText expenseUpdated{"Expense updated", "ব্যয় আপডেট হয়েছে"};

// The expenses page.
inline constexpr BilingualText expensesSubtitle{"Track operating costs and supplier payments.",
                                                "পরিচালন খরচ ও সাপ্লায়ার পেমেন্ট ট্র্যাক করুন।"};
// expenseMonthStats adds up only approved and paid expenses dated on or after the month's first
// day, as approvedAndPaid below describes, and pendingApproval counts pending expenses of any
// date.
inline constexpr BilingualText totalThisMonth{"Total this month", "এই মাসের মোট"};
inline constexpr BilingualText approvedAndPaid{"Approved & paid", "অনুমোদিত ও পরিশোধিত"};
inline constexpr BilingualText expensesThisMonth{"Expenses this month", "এই মাসের ব্যয়"};
inline constexpr BilingualText recordsCounted{"Records counted", "গণনা করা রেকর্ড"};
inline constexpr BilingualText pendingApproval{"Pending approval", "অনুমোদনের অপেক্ষায়"};
inline constexpr BilingualText awaitingReview{"Awaiting review", "পর্যালোচনার অপেক্ষায়"};
// fromDate and toDate bound the from and to arguments of filterExpenses, either of which may be
// left empty for an open end.
inline constexpr BilingualText dateRange{"Date range", "তারিখের পরিসর"};
inline constexpr BilingualText fromDate{"From date", "শুরুর তারিখ"};
inline constexpr BilingualText toDate{"To date", "শেষ তারিখ"};
inline constexpr BilingualText reset{"Reset", "রিসেট"};
inline constexpr BilingualText searchExpenses{"Search expenses…", "ব্যয় খুঁজুন…"};
inline constexpr BilingualText noExpensesYet{"No expenses yet", "এখনও কোনো ব্যয় নেই"};
inline constexpr BilingualText noExpensesMessage{
    "Record your first expense to start tracking spend.",
    "খরচ ট্র্যাক করা শুরু করতে আপনার প্রথম ব্যয়টি রেকর্ড করুন।"};
// allCategories and allStatuses label the "all" choice, which filterExpenses treats as no filter
// on that field.
inline constexpr BilingualText allCategories{"All categories", "সব ক্যাটাগরি"};
inline constexpr BilingualText date{"Date", "তারিখ"};
inline constexpr BilingualText vendor{"Vendor", "বিক্রেতা"};
inline constexpr BilingualText payment{"Payment", "পেমেন্ট"};
// Confirmation heading; deleteExpenseMessage fills %1 with the expense number, which the Bengali
// sentence puts before its verb.
inline constexpr BilingualText deleteExpense{"Delete this expense?", "এই ব্যয়টি মুছবেন?"};
// %1 is the expense number.
inline constexpr BilingualText deleteExpenseMessage{"This will permanently delete expense %1.",
                                                    "এটি %1 ব্যয়টি স্থায়ীভাবে মুছে ফেলবে।"};
// expenseRangeText (declared in expenses_table.h) returns this when neither the from date nor the
// to date is set.
inline constexpr BilingualText allTime{"All time", "সব সময়"};

// Pointers to the texts in declaration order, except exportCsv, update, receipt and branch, whose
// comments above note a different rendering of the same English on other pages; a new text appears
// in expensesTextEntries only once it is added here by hand.
inline constexpr const BilingualText *kEntries[] = {
    &pending,
    &approved,
    &paid,
    &rejected,
    &demoBlock,
    &noPermission,
    &expenseCategories,
    &categoriesSubtitle,
    &expenses,
    &addCategory,
    &editCategory,
    &searchCategories,
    &noCategoriesYet,
    &noCategoriesMessage,
    &status,
    &allStatuses,
    &active,
    &inactive,
    &name,
    &slug,
    &expensesWord,
    &summary,
    &deleteCategory,
    &deleteCategoryMessage,
    &categoryName,
    &categoryNameHint,
    &slugNote,
    &description,
    &descriptionHint,
    &inactiveNote,
    &categoryFormSubtitle,
    &createCategory,
    &updateCategory,
    &create,
    &categoryCreated,
    &categoryUpdated,
    &isRequired,
    &attachReceipt,
    &uploading,
    &receiptNote,
    &changeReceipt,
    &remove,
    &chooseReceiptFile,
    &receiptTooLarge,
    &receiptUploaded,
    &addExpense,
    &editExpense,
    &expenseFormSubtitle,
    &saveExpense,
    &updateExpense,
    &save,
    &expenseNumber,
    &numberHelp,
    &expenseDate,
    &pickDate,
    &category,
    &selectCategory,
    &noCategoriesHelp,
    &amount,
    &paymentMethod,
    &selectPaymentMethod,
    &noPaymentMethodsHelp,
    &supplier,
    &selectSupplier,
    &none,
    &selectBranch,
    &vendorName,
    &vendorHint,
    &referenceNumber,
    &referenceHint,
    &expenseDescriptionHint,
    &amountAboveZero,
    &expenseRecorded,
    &expenseUpdated,
    &expensesSubtitle,
    &totalThisMonth,
    &approvedAndPaid,
    &expensesThisMonth,
    &recordsCounted,
    &pendingApproval,
    &awaitingReview,
    &dateRange,
    &fromDate,
    &toDate,
    &reset,
    &searchExpenses,
    &noExpensesYet,
    &noExpensesMessage,
    &allCategories,
    &date,
    &vendor,
    &payment,
    &deleteExpense,
    &deleteExpenseMessage,
    &allTime,
};

} // namespace kordal::ExpensesText

namespace kordal {
// The array converts to the span directly, its length fixed at compile time; the texts it points
// to are constexpr and last for the whole program.
inline std::span<const BilingualText *const> expensesTextEntries() {
  return ExpensesText::kEntries;
}
} // namespace kordal
