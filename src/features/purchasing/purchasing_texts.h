/*
 * Declares the bilingual messages that the purchasing reads, write checks and document saves show,
 * with English first and Bengali second. It also gathers them into one array that
 * purchasingTextEntries exposes as a span.
 */
#pragma once
// The texts of the purchasing reads and write checks. "%1" stands for a permission.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::PurchasingText {

// purchasingWriteBlock returns this whenever the demo may not write, before any permission is
// looked at.
inline constexpr BilingualText demoCannotChangePurchasing{
    "The public demo cannot change purchasing. Sign in to your own restaurant to raise purchase "
    "orders and requisitions.",
    "পাবলিক ডেমোতে পারচেজিং পরিবর্তন করা যায় না। পারচেজ অর্ডার ও রিকুইজিশন তৈরি করতে নিজের "
    "রেস্টুরেন্টে সাইন ইন করুন।"};
// purchasingWriteBlock fills %1 with the permission name through arg, both when no one is signed
// in and when the session lacks the permission.
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};

inline constexpr BilingualText addAtLeastOneLine{"Add at least one line item.",
                                                 "অন্তত একটি লাইন আইটেম যোগ করুন।"};
inline constexpr BilingualText wastageCreated{"Wastage created", "অপচয় তৈরি হয়েছে"};
inline constexpr BilingualText wastageUpdated{"Wastage updated", "অপচয় আপডেট হয়েছে"};
inline constexpr BilingualText productionCreated{"Production created", "প্রোডাকশন তৈরি হয়েছে"};
inline constexpr BilingualText productionUpdated{"Production updated", "প্রোডাকশন আপডেট হয়েছে"};
inline constexpr BilingualText purchaseOrderCreated{"Purchase order created",
                                                    "পারচেজ অর্ডার তৈরি হয়েছে"};
inline constexpr BilingualText purchaseOrderUpdated{"Purchase order updated",
                                                    "পারচেজ অর্ডার আপডেট হয়েছে"};
// The requisition's creation text says submitted, not created, in both languages.
inline constexpr BilingualText requisitionSubmitted{"Requisition submitted",
                                                    "রিকুইজিশন সাবমিট হয়েছে"};
inline constexpr BilingualText requisitionUpdated{"Requisition updated", "রিকুইজিশন আপডেট হয়েছে"};

// Holds each of the eleven texts above once. A text added to this namespace reaches
// purchasingTextEntries only when it is also listed here.
inline constexpr const BilingualText *kEntries[] = {
    &demoCannotChangePurchasing,
    &noPermission,
    &addAtLeastOneLine,
    &wastageCreated,
    &wastageUpdated,
    &productionCreated,
    &productionUpdated,
    &purchaseOrderCreated,
    &purchaseOrderUpdated,
    &requisitionSubmitted,
    &requisitionUpdated,
};

} // namespace kordal::PurchasingText

namespace kordal {
// The span points at the static array itself, so it stays valid for the program's life.
inline std::span<const BilingualText *const> purchasingTextEntries() {
  return PurchasingText::kEntries;
}
} // namespace kordal
