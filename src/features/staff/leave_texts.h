/*
 * Declares each leave page string as a constexpr BilingualText holding an English and a Bengali
 * text, grouped by the page or sheet that shows it. Callers choose the text through
 * AppState::bilingual. kEntries collects pointers to the declared texts, and leaveTextEntries
 * hands that table out as one span.
 */
#pragma once
// The texts of the leave pages: the managers' leave page with its review and leave type sheets,
// and every user's own leave page with the leave application. The leave statuses, "Name",
// "Status", "Active", "Export CSV" and the offline notice come from staff_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::LeaveText {

// The leave page.
inline constexpr BilingualText leaveSubtitle{"Review leave applications and manage leave types",
                                             "ছুটির আবেদন রিভিউ করুন ও ছুটির ধরন ম্যানেজ করুন"};
// Used as the leave type sheet's title when a new type is being added.
inline constexpr BilingualText addLeaveType{"Add leave type", "ছুটির ধরন যোগ করুন"};
inline constexpr BilingualText applications{"Applications", "আবেদনসমূহ"};
inline constexpr BilingualText balances{"Balances", "ছুটির ব্যালেন্স"};
inline constexpr BilingualText leaveTypes{"Leave types", "ছুটির ধরন"};
inline constexpr BilingualText pendingApplications{"Pending applications", "পেন্ডিং আবেদন"};
inline constexpr BilingualText approvedDays{"Approved days", "অনুমোদিত দিন"};
inline constexpr BilingualText allStatuses{"All statuses", "সব স্ট্যাটাস"};
inline constexpr BilingualText employee{"Employee", "কর্মচারী"};
inline constexpr BilingualText leaveType{"Leave type", "ছুটির ধরন"};
inline constexpr BilingualText dates{"Dates", "তারিখ"};
inline constexpr BilingualText days{"Days", "দিন"};
// The sheets choose between dayUnit and daysUnit through pluralOf with the day count. The Bengali
// text is the same for both.
inline constexpr BilingualText dayUnit{"day", "দিন"};
inline constexpr BilingualText daysUnit{"days", "দিন"};
inline constexpr BilingualText reason{"Reason", "কারণ"};
inline constexpr BilingualText noApplications{"No leave applications", "কোনো ছুটির আবেদন নেই"};
inline constexpr BilingualText noApplicationsMessage{
    "Staff can apply from the My Leave page; applications land here for review.",
    "স্টাফরা 'আমার ছুটি' পেজ থেকে আবেদন করলে রিভিউয়ের জন্য এখানে আসবে।"};
// Approve and Reject each serve as both the review sheet's title and its submit label.
inline constexpr BilingualText approve{"Approve", "অনুমোদন"};
inline constexpr BilingualText reject{"Reject", "প্রত্যাখ্যান"};
inline constexpr BilingualText searchBalances{"Search employee or leave type",
                                              "কর্মী বা ছুটির ধরন খুঁজুন"};
inline constexpr BilingualText allowance{"Allowance", "বরাদ্দ"};
inline constexpr BilingualText remaining{"Remaining", "বাকি"};
inline constexpr BilingualText remainingUnit{"remaining", "বাকি"};
inline constexpr BilingualText noBalances{"No leave balances", "কোনো ছুটির ব্যালেন্স নেই"};
inline constexpr BilingualText noBalancesMessage{
    "Add an active employee and a leave type to see yearly balances.",
    "বার্ষিক ব্যালেন্স দেখতে একজন সক্রিয় কর্মী ও ছুটির ধরন যোগ করুন।"};
// Label of the days field in the leave type form.
inline constexpr BilingualText daysPerYear{"Days / year", "দিন / বছর"};
inline constexpr BilingualText daysPerYearUnit{"days/year", "দিন/বছর"};
inline constexpr BilingualText noYearlyLimit{"No yearly limit", "বছরে কোনো লিমিট নেই"};
inline constexpr BilingualText paid{"Paid", "সবেতন"};
inline constexpr BilingualText unpaid{"Unpaid", "বিনা বেতন"};
inline constexpr BilingualText noTypesYet{"No leave types yet", "এখনো কোনো ছুটির ধরন নেই"};
inline constexpr BilingualText noTypesMessage{
    "Add types like Casual, Sick or Annual leave with a yearly day count.",
    "ক্যাজুয়াল, সিক বা বার্ষিক ছুটির মতো ধরন যোগ করুন, সাথে বছরে দিনের সংখ্যা।"};
inline constexpr BilingualText deleteTypeWarning{
    "Delete this leave type? Existing applications keep their history.",
    "এই ছুটির ধরন মুছবেন? পুরনো আবেদনের হিস্ট্রি থেকে যাবে।"};
inline constexpr BilingualText leaveApplications{"Leave applications", "ছুটির আবেদন"};
inline constexpr BilingualText leaveBalances{"Leave balances", "ছুটির ব্যালেন্স"};

// The review and leave type sheets.
inline constexpr BilingualText note{"Note", "নোট"};
// Joined after note to make the review field label "Note (optional)".
inline constexpr BilingualText optional{"optional", "ঐচ্ছিক"};
// Placeholder of the review note box.
inline constexpr BilingualText visibleToStaff{"Visible to the staff member",
                                              "স্টাফ সদস্য দেখতে পাবেন"};
// The review snack adds " · " and the applicant after this text.
inline constexpr BilingualText leaveApproved{"Leave approved", "ছুটি অনুমোদিত"};
inline constexpr BilingualText leaveRejected{"Leave rejected", "ছুটি প্রত্যাখ্যাত"};
inline constexpr BilingualText editLeaveType{"Edit leave type", "ছুটির ধরন এডিট করুন"};
inline constexpr BilingualText typeSubtitle{"Name, yearly allowance and whether the leave is paid",
                                            "নাম, বছরে দিনের সংখ্যা এবং সবেতন কি না"};
// Placeholder in the leave type name field.
inline constexpr BilingualText typeNameHint{"e.g. Casual leave", "যেমন ক্যাজুয়াল ছুটি"};
// Help text under the days field. It explains the 0 the field starts with for a new type.
inline constexpr BilingualText zeroNoLimit{"0 = no yearly limit.", "০ = বছরে কোনো লিমিট নেই।"};
inline constexpr BilingualText paidLeave{"Paid leave", "সবেতন ছুটি"};
// Help text under the paid leave switch in the type form.
inline constexpr BilingualText paidLeaveHelp{
    "Paid leave counts as worked time in hour-based payroll.",
    "সবেতন ছুটি ঘণ্টাভিত্তিক পে-রোলে কাজের সময় হিসেবে গণ্য হয়।"};
// Shown under the name when the trimmed name is empty.
inline constexpr BilingualText typeNameRequired{"Type name is required", "ধরনের নাম দিতে হবে"};
// Shown when staff::leaveTypeDaysReadable rejects the days text.
inline constexpr BilingualText daysInvalid{"Enter the days as a whole number, e.g. 14",
                                           "দিনের সংখ্যা পূর্ণ সংখ্যায় লিখুন, যেমন ১৪"};
// The type sheet's snack adds " · " and the type name after this text or typeUpdated.
inline constexpr BilingualText typeAdded{"Leave type added", "ছুটির ধরন যোগ হয়েছে"};
inline constexpr BilingualText typeUpdated{"Leave type updated", "ছুটির ধরন আপডেট হয়েছে"};

// The own leave page and the leave application.
inline constexpr BilingualText myLeaveTitle{"My Leave", "আমার ছুটি"};
inline constexpr BilingualText myLeave{"My leave", "আমার ছুটি"};
inline constexpr BilingualText myLeaveSubtitle{"Apply for leave and track your applications",
                                               "ছুটির আবেদন করুন ও আবেদনের অবস্থা দেখুন"};
// Used as the apply sheet's title.
inline constexpr BilingualText applyForLeave{"Apply for leave", "ছুটির আবেদন করুন"};
inline constexpr BilingualText noTypesConfigured{
    "No leave types configured yet. Ask your admin to add them under Team → Leave.",
    "এখনো কোনো ছুটির ধরন সেট করা হয়নি। অ্যাডমিনকে টিম → ছুটি থেকে যোগ করতে বলুন।"};
inline constexpr BilingualText noApplicationsYet{"No leave applications yet",
                                                 "এখনো কোনো ছুটির আবেদন নেই"};
inline constexpr BilingualText noApplicationsYetMessage{
    "Apply for leave and your history will show up here.",
    "আবেদন করলে আপনার হিস্ট্রি এখানে দেখা যাবে।"};
inline constexpr BilingualText cancelApplication{"Cancel application", "আবেদন বাতিল"};
inline constexpr BilingualText cancelConfirm{"Cancel this pending leave application?",
                                             "এই পেন্ডিং ছুটির আবেদনটি বাতিল করবেন?"};
inline constexpr BilingualText applicationCancelled{"Application cancelled", "আবেদন বাতিল হয়েছে"};
// Used as the apply sheet's subtitle.
inline constexpr BilingualText applySubtitle{"Your admin will review and approve the application",
                                             "অ্যাডমিন রিভিউ করে অনুমোদন দেবেন"};
inline constexpr BilingualText submitApplication{"Submit application", "আবেদন জমা দিন"};
// Placeholder of the type select when no type is preselected.
inline constexpr BilingualText selectLeaveType{"Select leave type", "ছুটির ধরন বাছাই করুন"};
// Put inside the option label after the remaining count, as in "(5 left)".
inline constexpr BilingualText left{"left", "বাকি"};
inline constexpr BilingualText startDate{"Start date", "শুরুর তারিখ"};
inline constexpr BilingualText endDate{"End date", "শেষ তারিখ"};
// Label of the summary row that _refresh rebuilds after every change.
inline constexpr BilingualText totalDays{"Total days", "মোট দিন"};
inline constexpr BilingualText reasonHint{"Why do you need this leave? (optional)",
                                          "কেন ছুটি দরকার? (ঐচ্ছিক)"};
// Form error when the application has no type chosen.
inline constexpr BilingualText selectALeaveType{"Select a leave type", "ছুটির ধরন বাছাই করুন"};
// Form error when the span between the dates is zero days or fewer.
inline constexpr BilingualText endBeforeStart{"End date must be on or after the start date",
                                              "শেষ তারিখ শুরুর তারিখের পরে বা সমান হতে হবে"};
inline constexpr BilingualText applicationSubmitted{"Leave application submitted",
                                                    "ছুটির আবেদন জমা হয়েছে"};

// A table of addresses to the texts in declaration order. Each address points at an inline
// constexpr object, so the pointers stay valid for the whole program.
inline constexpr const BilingualText *kEntries[] = {
    &leaveSubtitle,
    &addLeaveType,
    &applications,
    &balances,
    &leaveTypes,
    &pendingApplications,
    &approvedDays,
    &allStatuses,
    &employee,
    &leaveType,
    &dates,
    &days,
    &dayUnit,
    &daysUnit,
    &reason,
    &noApplications,
    &noApplicationsMessage,
    &approve,
    &reject,
    &searchBalances,
    &allowance,
    &remaining,
    &remainingUnit,
    &noBalances,
    &noBalancesMessage,
    &daysPerYear,
    &daysPerYearUnit,
    &noYearlyLimit,
    // "Paid" is "পরিশোধিত" for money elsewhere; a paid leave type says "সবেতন" on purpose.
    &unpaid,
    &noTypesYet,
    &noTypesMessage,
    &deleteTypeWarning,
    &leaveApplications,
    &leaveBalances,
    &note,
    &optional,
    &visibleToStaff,
    &leaveApproved,
    &leaveRejected,
    &editLeaveType,
    &typeSubtitle,
    &typeNameHint,
    &zeroNoLimit,
    &paidLeave,
    &paidLeaveHelp,
    &typeNameRequired,
    &daysInvalid,
    &typeAdded,
    &typeUpdated,
    &myLeaveTitle,
    &myLeave,
    &myLeaveSubtitle,
    &applyForLeave,
    &noTypesConfigured,
    &noApplicationsYet,
    &noApplicationsYetMessage,
    &cancelApplication,
    &cancelConfirm,
    &applicationCancelled,
    &applySubtitle,
    &submitApplication,
    &selectLeaveType,
    &left,
    &startDate,
    &endDate,
    &totalDays,
    &reasonHint,
    &selectALeaveType,
    &endBeforeStart,
    &applicationSubmitted,
};

} // namespace kordal::LeaveText

namespace kordal {
// The span views the static table without copying it.
inline std::span<const BilingualText *const> leaveTextEntries() { return LeaveText::kEntries; }
} // namespace kordal
