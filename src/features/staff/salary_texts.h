/*
 * Declares the bilingual strings of the payroll page and the salary form as inline constexpr
 * constants, each pairing an English text with a Bengali one. Most of them are also listed in
 * kEntries, which salaryTextEntries exposes as a span for code that walks every entry.
 */
#pragma once
// The texts of the payroll page and its salary form. "Export CSV", "Edit", "Delete", "Save",
// "Update" and the offline notice come from staff_texts.h or ui_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::SalaryText {

// The payroll page.
inline constexpr BilingualText payroll{"Payroll", "পেরোল"};
inline constexpr BilingualText subtitle{"Record monthly salaries and payments",
                                        "মাসিক বেতন ও পরিশোধ রেকর্ড করুন"};
// Also the title of the form sheet when it opens for a new record; editSalary is its counterpart
// when editing.
inline constexpr BilingualText recordSalary{"Record salary", "বেতন রেকর্ড করুন"};
inline constexpr BilingualText allMonths{"All months", "সব মাস"};
inline constexpr BilingualText employee{"Employee", "কর্মচারী"};
inline constexpr BilingualText month{"Month", "মাস"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText allStatuses{"All statuses", "সব স্ট্যাটাস"};
inline constexpr BilingualText pending{"Pending", "অপেক্ষমাণ"};
inline constexpr BilingualText partial{"Partial", "আংশিক"};
inline constexpr BilingualText paid{"Paid", "পরিশোধিত"};
inline constexpr BilingualText totalPayroll{"Total payroll", "মোট বেতন"};
inline constexpr BilingualText outstanding{"Outstanding", "বকেয়া"};
inline constexpr BilingualText overtime{"Overtime", "ওভারটাইম"};
inline constexpr BilingualText total{"Total", "মোট"};
inline constexpr BilingualText remaining{"Remaining", "অবশিষ্ট"};
// Its Bengali text is the same as remaining's.
inline constexpr BilingualText due{"Due", "অবশিষ্ট"};
inline constexpr BilingualText noRecords{"No salary records", "কোনো বেতন রেকর্ড নেই"};
inline constexpr BilingualText noRecordsMessage{"Record a salary to start tracking payroll.",
                                                "বেতন ট্র্যাকিং শুরু করতে একটি বেতন রেকর্ড করুন।"};
inline constexpr BilingualText deleteConfirm{"Delete this salary record?",
                                             "এই বেতন রেকর্ডটি মুছবেন?"};

// The salary form.
inline constexpr BilingualText editSalary{"Edit salary", "বেতন সম্পাদনা করুন"};
// Shown as the form sheet's subtitle. The total displayed in the form comes from
// staff::salaryFigures.
inline constexpr BilingualText formula{"Total = base + bonus + overtime − deductions",
                                       "মোট = মূল বেতন + বোনাস + ওভারটাইম − কর্তন"};
inline constexpr BilingualText selectEmployee{"Select employee", "কর্মচারী নির্বাচন করুন"};
// Shown in the form's prefill slot while a prefill request is running.
inline constexpr BilingualText calculatingHours{"Calculating hours…", "ঘণ্টার হিসাব হচ্ছে…"};
// Shown when a prefill answer arrives that is not hour-based.
inline constexpr BilingualText noWorkingHours{
    "No monthly working hours set for this employee — set it in the Staff form to get "
    "hour-based suggestions.",
    "এই কর্মীর মাসিক ওয়ার্কিং আওয়ার সেট করা নেই — ওভারটাইম হিসাব পেতে স্টাফ ফর্মে সেট করুন।"};
inline constexpr BilingualText hours{"Hours", "ঘণ্টা"};
inline constexpr BilingualText expectedFor{"expected for", "প্রত্যাশিত —"};
inline constexpr BilingualText dayUnit{"day", "দিন"};
inline constexpr BilingualText daysUnit{"days", "দিন"};
inline constexpr BilingualText worked{"Worked", "কাজ করেছেন"};
inline constexpr BilingualText paidLeaveCredit{"Paid leave credit", "সবেতন ছুটির ক্রেডিট"};
inline constexpr BilingualText suggestedBase{"Suggested base pay", "প্রস্তাবিত বেতন"};
inline constexpr BilingualText autoDeduction{"Auto deduction", "অটো ডিডাকশন"};
inline constexpr BilingualText hoursCompleted{"Required hours completed.",
                                              "প্রয়োজনীয় কর্মঘণ্টা পূর্ণ হয়েছে।"};
inline constexpr BilingualText autoFilled{"(auto-filled below — you can change it)",
                                          "(নিচে অটো-ফিল হয়েছে — চাইলে বদলাতে পারবেন)"};
inline constexpr BilingualText base{"Base", "মূল"};
inline constexpr BilingualText overtimeAmount{"Overtime amount", "ওভারটাইমের টাকা"};
inline constexpr BilingualText bonuses{"Bonuses", "বোনাস"};
inline constexpr BilingualText deductions{"Deductions", "কর্তন"};
inline constexpr BilingualText attendanceOvertime{"Attendance overtime",
                                                  "অ্যাটেনডেন্স থেকে ওভারটাইম"};
inline constexpr BilingualText paidAmount{"Paid amount", "পরিশোধিত পরিমাণ"};
// The same in both languages. The amount fields set the literal "0.00" as their placeholder.
inline constexpr BilingualText amountHint{"0.00", "0.00"};
inline constexpr BilingualText paymentMethod{"Payment method", "পেমেন্ট পদ্ধতি"};
inline constexpr BilingualText selectMethod{"Select method", "পদ্ধতি নির্বাচন করুন"};
// The label of the "none" payment method option, which is stored as an empty method id.
inline constexpr BilingualText notApplicable{"N/A", "প্রযোজ্য নয়"};
inline constexpr BilingualText paymentDate{"Payment date", "পরিশোধের তারিখ"};
inline constexpr BilingualText notes{"Notes", "নোট"};
inline constexpr BilingualText optionalNotes{"Optional notes", "ঐচ্ছিক নোট"};
inline constexpr BilingualText lastPaid{"Last paid", "সর্বশেষ পরিশোধ"};
// These three messages match the order of the checks at submit: employee, month, amounts.
inline constexpr BilingualText selectAnEmployee{"Select an employee", "একজন কর্মচারী নির্বাচন করুন"};
inline constexpr BilingualText monthRequired{"Month is required", "মাস আবশ্যক"};
inline constexpr BilingualText amountsInvalid{"Enter each amount as a number, e.g. 15,000.50",
                                              "প্রতিটি পরিমাণ সংখ্যায় লিখুন, যেমন ১৫,০০০.৫০"};
// Each is followed in the snack by the employee's name and the month text.
inline constexpr BilingualText salaryRecorded{"Salary recorded", "বেতন রেকর্ড হয়েছে"};
inline constexpr BilingualText salaryUpdated{"Salary updated", "বেতন আপডেট হয়েছে"};

// paymentDate stays out: the purchase order's payment sheet renders it differently.
inline constexpr const BilingualText *kEntries[] = {
    &payroll,
    &subtitle,
    &recordSalary,
    &allMonths,
    &employee,
    &month,
    &status,
    &allStatuses,
    // "Pending" is "পেন্ডিং" for leave; a salary waiting for payment says "অপেক্ষমাণ".
    &partial,
    &paid,
    &totalPayroll,
    &outstanding,
    &overtime,
    &total,
    // "Remaining" and "Due" are "বাকি" elsewhere; the payroll figures say "অবশিষ্ট" on purpose.
    &noRecords,
    &noRecordsMessage,
    &deleteConfirm,
    &editSalary,
    &formula,
    &selectEmployee,
    &calculatingHours,
    &noWorkingHours,
    &hours,
    &expectedFor,
    &dayUnit,
    &daysUnit,
    &worked,
    &paidLeaveCredit,
    &suggestedBase,
    &autoDeduction,
    &hoursCompleted,
    &autoFilled,
    &base,
    &overtimeAmount,
    &bonuses,
    &deductions,
    &attendanceOvertime,
    &paidAmount,
    &amountHint,
    &paymentMethod,
    &selectMethod,
    &notApplicable,
    &notes,
    &optionalNotes,
    &lastPaid,
    &selectAnEmployee,
    &monthRequired,
    &amountsInvalid,
    &salaryRecorded,
    &salaryUpdated,
};

} // namespace kordal::SalaryText

namespace kordal {
// The span covers the whole array, with its length fixed by the initializer.
inline std::span<const BilingualText *const> salaryTextEntries() { return SalaryText::kEntries; }
} // namespace kordal
