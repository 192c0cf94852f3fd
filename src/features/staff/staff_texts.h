/*
 * Holds each text as an inline constexpr pair, English first and Bengali second, so every file
 * that includes it shares one definition with no runtime setup. kEntries gathers pointers to the
 * listed texts, and staffTextEntries hands them out as a span over that array without copying. A
 * text that is left out of kEntries is not reached through that span. Screens read the texts by
 * their names.
 */
#pragma once
// The texts of the staff feature: the shared vocabulary (attendance statuses, user types, leave
// statuses), the write guard, the staff page, the staff form and the password reset sheet.
// Texts that many screens share come from src/ui/ui_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::StaffText {

// Attendance statuses.
inline constexpr BilingualText present{"Present", "উপস্থিত"};
// Each attendance status is its own constant. Leave here is the attendance status, apart from the
// leave-request statuses further down.
inline constexpr BilingualText late{"Late", "দেরি"};
inline constexpr BilingualText halfDay{"Half day", "হাফ ডে"};
inline constexpr BilingualText absent{"Absent", "অনুপস্থিত"};
inline constexpr BilingualText leave{"Leave", "ছুটি"};
inline constexpr BilingualText holiday{"Holiday", "ছুটির দিন"};

// User types.
inline constexpr BilingualText admin{"Admin", "অ্যাডমিন"};
// The user types are labels only; the codes they stand for are matched elsewhere.
inline constexpr BilingualText waiter{"Waiter", "ওয়েটার"};
inline constexpr BilingualText chef{"Chef", "শেফ"};
inline constexpr BilingualText staff{"Staff", "স্টাফ"};
inline constexpr BilingualText rider{"Rider", "রাইডার"};

// Leave statuses.
inline constexpr BilingualText pending{"Pending", "পেন্ডিং"};
// These leave-request statuses sit in kEntries, while pending is reached only by its name.
inline constexpr BilingualText approved{"Approved", "অনুমোদিত"};
inline constexpr BilingualText rejected{"Rejected", "প্রত্যাখ্যাত"};
inline constexpr BilingualText cancelled{"Cancelled", "বাতিল"};

inline constexpr BilingualText summary{"Summary", "সারাংশ"};

// The write guard; %1 is the permission.
inline constexpr BilingualText demoBlock{
    "The public demo cannot change staff records. Sign in to your own restaurant to manage your "
    "team.",
    "পাবলিক ডেমোতে স্টাফ রেকর্ড পরিবর্তন করা যায় না। নিজের রেস্টুরেন্টে সাইন ইন করে টিম পরিচালনা "
    "করুন।"};
// %1 appears in both languages so that the same permission name, such as "<stem>.edit", can go
// into either. The quotes around it are escaped in the literal.
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};

// The em dash appears in both languages. The sentence tells the user that reads show the saved
// copy while changes need a connection.
inline constexpr BilingualText offline{
    "Offline — showing the last saved copy. Changes need a connection.",
    "অফলাইন — সর্বশেষ সেভ করা তথ্য দেখানো হচ্ছে। পরিবর্তন করতে ইন্টারনেট লাগবে।"};

// The staff page.
inline constexpr BilingualText staffSubtitle{"Manage your team, roles and pay",
                                             "আপনার টিম, রোল ও বেতন পরিচালনা করুন"};
// Other pages render "Export CSV" as "CSV এক্সপোর্ট"; this page as its own text says.
inline constexpr BilingualText exportCsv{"Export CSV", "সিএসভি এক্সপোর্ট"};
inline constexpr BilingualText addStaff{"Add staff", "স্টাফ যোগ করুন"};
inline constexpr BilingualText searchStaff{"Search staff by name, email or phone…",
                                           "নাম, ইমেইল বা ফোন দিয়ে স্টাফ খুঁজুন…"};
// noStaffYet and addFirstMember form a title and message pair, the shape _showTable takes for an
// empty table.
inline constexpr BilingualText noStaffYet{"No staff yet", "এখনও কোনো স্টাফ নেই"};
inline constexpr BilingualText addFirstMember{"Add your first team member to get started.",
                                              "শুরু করতে আপনার প্রথম টিম সদস্য যোগ করুন।"};
inline constexpr BilingualText totalStaff{"Total staff", "মোট স্টাফ"};
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
inline constexpr BilingualText monthlyPayroll{"Monthly payroll", "মাসিক বেতন"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText role{"Role", "রোল"};
inline constexpr BilingualText phone{"Phone", "ফোন"};
inline constexpr BilingualText salary{"Salary", "বেতন"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText resetPassword{"Reset password", "পাসওয়ার্ড রিসেট"};
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
// The warning calls the delete permanent, so it should only sit before a delete that cannot be
// undone.
inline constexpr BilingualText deleteWarning{"This will permanently delete the staff member.",
                                             "এটি স্টাফ সদস্যকে স্থায়ীভাবে মুছে ফেলবে।"};

// The staff form.
inline constexpr BilingualText editStaffMember{"Edit staff member", "স্টাফ সদস্য সম্পাদনা করুন"};
inline constexpr BilingualText formSubtitle{"Account credentials, role and pay",
                                            "অ্যাকাউন্ট তথ্য, রোল ও বেতন"};
inline constexpr BilingualText update{"Update", "আপডেট করুন"};
inline constexpr BilingualText fullName{"Full name", "পূর্ণ নাম"};
inline constexpr BilingualText email{"Email", "ইমেইল"};
inline constexpr BilingualText password{"Password", "পাসওয়ার্ড"};
// The text tells the user that an empty password keeps the current one, so any form using it must
// treat blank as no change.
inline constexpr BilingualText leaveBlankToKeep{"Leave blank to keep current",
                                                "বর্তমানটি রাখতে খালি রাখুন"};
inline constexpr BilingualText selectRole{"Select a role", "একটি রোল নির্বাচন করুন"};
inline constexpr BilingualText noRole{"No role", "কোনো রোল নেই"};
inline constexpr BilingualText type{"Type", "ধরন"};
inline constexpr BilingualText kitchens{"Kitchens", "কিচেন"};
// Describes the rule behind choosing kitchens: the chef gets only those kitchens' tickets, and
// they print on the device the chef signed in on while it is on.
inline constexpr BilingualText kitchensHelp{
    "Kitchen-wise permission: this chef gets only these kitchens’ tickets. When the chef signs "
    "in to the Kordal app, those tickets print on that device — and on no other while it is on.",
    "কিচেন-ভিত্তিক অনুমতি: এই শেফ শুধু এই কিচেনগুলোর টিকিট পাবেন। শেফ কর্ডাল অ্যাপে লগইন করলে ওই "
    "কিচেনের টিকিট সেই ডিভাইসেই ছাপা হবে — সেটি চালু থাকা পর্যন্ত আর কোথাও নয়।"};
inline constexpr BilingualText noKitchens{
    "No kitchen stations yet. Add them under Settings → Kitchens.",
    "এখনো কোনো কিচেন স্টেশন নেই। সেটিংস → কিচেন থেকে যোগ করুন।"};
// The Bengali half writes 30 in Bengali digits; keep both numbers alike if the period changes.
inline constexpr BilingualText monthlyHours{"Monthly working hours (per 30 days)",
                                            "মাসিক ওয়ার্কিং আওয়ার (৩০ দিনে)"};
// The suggested pay is salary × worked hours ÷ expected hours. Example: salary 26000, expected 130
// and 104 hours worked (attendance plus approved paid leave) give 26000 × 104 ÷ 130 = 20800.
inline constexpr BilingualText monthlyHoursHelp{
    "Optional. When set, payroll suggests pay = salary × worked hours ÷ expected hours "
    "(attendance + approved paid leave; scales with the month's length).",
    "ঐচ্ছিক। সেট করলে স্যালারি জেনারেটের সময় সাজেশন আসবে: বেতন × কাজের ঘণ্টা ÷ প্রত্যাশিত ঘণ্টা "
    "(অ্যাটেনডেন্স + অনুমোদিত সবেতন ছুটি; মাসের দৈর্ঘ্য অনুযায়ী হিসাব হয়)।"};
// The example 130 is written in Bengali digits in the Bengali half.
inline constexpr BilingualText monthlyHoursHint{"e.g. 130 (optional)", "যেমন ১৩০ (ঐচ্ছিক)"};
inline constexpr BilingualText joiningDate{"Joining date", "যোগদানের তারিখ"};
inline constexpr BilingualText pickADate{"Pick a date", "একটি তারিখ বাছুন"};
inline constexpr BilingualText address{"Address", "ঠিকানা"};
inline constexpr BilingualText addressHint{"Home address (optional)", "বাসার ঠিকানা (ঐচ্ছিক)"};
inline constexpr BilingualText inactiveCannotSignIn{"Inactive staff cannot sign in.",
                                                    "নিষ্ক্রিয় স্টাফ সাইন ইন করতে পারে না।"};
inline constexpr BilingualText joined{"Joined", "যোগদান"};
inline constexpr BilingualText fieldRequired{"This field is required", "এই ঘরটি আবশ্যক"};
inline constexpr BilingualText invalidEmail{"Enter a valid email address", "সঠিক ইমেইল ঠিকানা দিন"};
// passwordTooShort and atLeast8 both name 8 characters, in Bengali digits as well; change them
// together with any length rule.
inline constexpr BilingualText passwordTooShort{"Password must be at least 8 characters",
                                                "পাসওয়ার্ড কমপক্ষে ৮ অক্ষরের হতে হবে"};
inline constexpr BilingualText memberAdded{"Staff member added", "স্টাফ সদস্য যোগ হয়েছে"};
inline constexpr BilingualText memberUpdated{"Staff member updated", "স্টাফ সদস্য আপডেট হয়েছে"};

// The password reset sheet.
inline constexpr BilingualText resetSubtitle{
    "Set a new sign-in password for this staff member. They'll use it with their email to log "
    "in.",
    "এই স্টাফের জন্য নতুন সাইন-ইন পাসওয়ার্ড সেট করুন। তারা এটি তাদের ইমেইলসহ লগইনে ব্যবহার করবে।"};
inline constexpr BilingualText newPassword{"New password", "নতুন পাসওয়ার্ড"};
inline constexpr BilingualText atLeast8{"At least 8 characters", "কমপক্ষে ৮ অক্ষর"};
inline constexpr BilingualText passwordUpdated{"Password updated", "পাসওয়ার্ড আপডেট হয়েছে"};

// Holds pointers rather than copies, so each entry has the same address as its named constant.
inline constexpr const BilingualText *kEntries[] = {
    &present,
    &late,
    &halfDay,
    &absent,
    &leave,
    &holiday,
    &admin,
    &waiter,
    &chef,
    &staff,
    &rider,
    // "Pending" is "অপেক্ষমাণ" elsewhere; the leave statuses say "পেন্ডিং" on purpose.
    &approved,
    &rejected,
    &cancelled,
    &summary,
    &demoBlock,
    &noPermission,
    &offline,
    &staffSubtitle,
    &addStaff,
    &searchStaff,
    &noStaffYet,
    &addFirstMember,
    &totalStaff,
    &active,
    &inactive,
    &monthlyPayroll,
    &name,
    &role,
    &phone,
    &salary,
    &status,
    &resetPassword,
    &areYouSure,
    &deleteWarning,
    &editStaffMember,
    &formSubtitle,
    &update,
    &fullName,
    &email,
    &password,
    &leaveBlankToKeep,
    &selectRole,
    &noRole,
    &type,
    &kitchens,
    &kitchensHelp,
    &noKitchens,
    &monthlyHours,
    &monthlyHoursHelp,
    &monthlyHoursHint,
    &joiningDate,
    &pickADate,
    &address,
    &addressHint,
    &inactiveCannotSignIn,
    &joined,
    &fieldRequired,
    &invalidEmail,
    &passwordTooShort,
    &memberAdded,
    &memberUpdated,
    &resetSubtitle,
    &newPassword,
    &atLeast8,
    &passwordUpdated,
};

} // namespace kordal::StaffText

namespace kordal {
// The span views the constexpr array, so it stays valid for the whole program.
inline std::span<const BilingualText *const> staffTextEntries() { return StaffText::kEntries; }
} // namespace kordal
