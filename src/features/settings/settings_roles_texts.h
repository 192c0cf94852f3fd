/*
 * Holds the roles page's texts as constexpr BilingualText pairs, English first and Bengali second,
 * and gathers pointers to most of them in kEntries. settingsRolesTextEntries hands kEntries out as
 * a read-only span, so a constant reaches whoever walks that list only once it is added to the
 * array, while the page can still use any constant by name. The group texts are the labels of the
 * permission groups, one per module key.
 */
#pragma once
// The texts of the roles and permissions page.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::RolesText {

inline constexpr BilingualText addRole{"Add role", "রোল যোগ করুন"};
inline constexpr BilingualText editRole{"Edit role", "রোল সম্পাদনা করুন"};
inline constexpr BilingualText formSubtitle{"Name the role and choose its permissions",
                                            "রোলের নাম দিন ও এর অনুমতি বেছে নিন"};
inline constexpr BilingualText update{"Update", "আপডেট করুন"};
inline constexpr BilingualText searchRoles{"Search roles", "রোল খুঁজুন"};
inline constexpr BilingualText noRolesYet{"No roles yet", "এখনো কোনো রোল নেই"};
inline constexpr BilingualText noRolesMessage{
    "Create roles like Manager, Waiter or Cashier and assign permissions.",
    "ম্যানেজার, ওয়েটার বা ক্যাশিয়ারের মতো রোল তৈরি করে অনুমতি দিন।"};
inline constexpr BilingualText role{"Role", "রোল"};
inline constexpr BilingualText description{"Description", "বিবরণ"};
inline constexpr BilingualText permissions{"Permissions", "অনুমতি"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
inline constexpr BilingualText displayName{"Display name", "প্রদর্শনের নাম"};
// The Bengali keeps the sample name in English letters, the same as the input the field expects.
inline constexpr BilingualText displayNameHint{"e.g. Restaurant Manager",
                                               "যেমন: Restaurant Manager"};
inline constexpr BilingualText roleKey{"Role key", "রোল কী"};
// Only describes the key's form; nothing in these texts enforces lowercase.
inline constexpr BilingualText roleKeyHelp{"Lowercase identifier, e.g. manager",
                                           "ছোট হাতের অক্ষরে পরিচয়, যেমন: manager"};
inline constexpr BilingualText assignable{"Assignable to staff", "স্টাফকে দেওয়া যায়"};
// A bare word with no placeholder, so any count shown beside it has to be joined on by the code
// that displays it.
inline constexpr BilingualText selected{"selected", "নির্বাচিত"};
inline constexpr BilingualText noPermissionsDefined{"No permissions are defined yet.",
                                                    "এখনো কোনো অনুমতি নির্ধারণ করা হয়নি।"};
// Each language is two adjacent string literals, which the compiler joins into one string before
// the constexpr object is built.
inline constexpr BilingualText note{
    "Changes take effect immediately for signed-in staff. Deactivating a role removes its named "
    "permissions while safe self-service attendance and leave remain available.",
    "সাইন ইন করা স্টাফের জন্য পরিবর্তন সঙ্গে সঙ্গে কার্যকর হয়। রোল নিষ্ক্রিয় করলে এর নির্দিষ্ট "
    "অনুমতিগুলো সরে যায়, তবে নিরাপদ নিজস্ব হাজিরা ও ছুটি চালু থাকে।"};
inline constexpr BilingualText fieldRequired{"This field is required", "এই ঘরটি আবশ্যক"};
inline constexpr BilingualText roleCreated{"Role created", "রোল তৈরি হয়েছে"};
inline constexpr BilingualText roleUpdated{"Role updated", "রোল আপডেট হয়েছে"};
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
// Carries no role name or placeholder, so the question reads the same for every row it is asked
// about.
inline constexpr BilingualText deleteMessage{
    "Delete this role? Staff assigned to it will lose its permissions.",
    "এই রোল মুছবেন? এই রোলের স্টাফরা এর অনুমতি হারাবেন।"};

// Permission groups by module key.
inline constexpr BilingualText groupDashboard{"Dashboard", "ড্যাশবোর্ড"};
inline constexpr BilingualText groupOrders{"Orders", "অর্ডার"};
inline constexpr BilingualText groupMenuItems{"Menu Items", "মেনু আইটেম"};
inline constexpr BilingualText groupCategories{"Categories", "ক্যাটাগরি"};
inline constexpr BilingualText groupTables{"Tables", "টেবিল"};
inline constexpr BilingualText groupReservations{"Reservations", "রিজার্ভেশন"};
inline constexpr BilingualText groupInventory{"Inventory", "ইনভেন্টরি"};
inline constexpr BilingualText groupPurchaseOrders{"Purchase Orders", "পারচেজ অর্ডার"};
inline constexpr BilingualText groupSuppliers{"Suppliers", "সাপ্লায়ার"};
// The constant is named for employees but reads "Staff"; callers refer to the constant, so
// changing the text leaves them untouched.
inline constexpr BilingualText groupEmployees{"Staff", "স্টাফ"};
inline constexpr BilingualText groupShifts{"Work Shifts", "ওয়ার্ক শিফট"};
inline constexpr BilingualText groupSalaries{"Salaries", "বেতন"};
inline constexpr BilingualText groupExpenses{"Expenses", "খরচ"};
inline constexpr BilingualText groupReports{"Reports", "রিপোর্ট"};
inline constexpr BilingualText groupCustomers{"Customers", "কাস্টমার"};
inline constexpr BilingualText groupBranches{"Branches", "ব্রাঞ্চ"};
inline constexpr BilingualText groupSettings{"Settings", "সেটিংস"};

// Pointers to the constants above, usable in a constexpr array because each inline variable has
// one fixed address. Only what is listed here is returned by settingsRolesTextEntries, so a new
// text must also be added to this array to reach that list.
inline constexpr const BilingualText *kEntries[] = {
    &addRole,
    &editRole,
    &formSubtitle,
    &update,
    &searchRoles,
    &noRolesYet,
    &noRolesMessage,
    &role,
    &description,
    &permissions,
    &status,
    &active,
    &inactive,
    &displayName,
    &displayNameHint,
    &roleKey,
    &roleKeyHelp,
    &assignable,
    &selected,
    &noPermissionsDefined,
    &note,
    &fieldRequired,
    &roleCreated,
    &roleUpdated,
    &areYouSure,
    &deleteMessage,
    // groupBranches, groupExpenses: this page's own renderings, kept out of the drift check.
    &groupDashboard,
    &groupOrders,
    &groupMenuItems,
    &groupCategories,
    &groupTables,
    &groupReservations,
    &groupInventory,
    &groupPurchaseOrders,
    &groupSuppliers,
    &groupEmployees,
    &groupShifts,
    &groupSalaries,
    &groupReports,
    &groupCustomers,
    &groupSettings,
};

} // namespace kordal::RolesText

namespace kordal {

// The array converts to the span without copying; the span points at kEntries, which lives for the
// whole program, so it never dangles.
inline std::span<const BilingualText *const> settingsRolesTextEntries() {
  return RolesText::kEntries;
}

} // namespace kordal
