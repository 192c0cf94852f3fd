#pragma once
// The texts of the purchasing reads and write checks. "%1" stands for a permission.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::PurchasingText {

inline constexpr BilingualText demoCannotChangePurchasing{
    "The public demo cannot change purchasing. Sign in to your own restaurant to raise purchase "
    "orders and requisitions.",
    "পাবলিক ডেমোতে পারচেজিং পরিবর্তন করা যায় না। পারচেজ অর্ডার ও রিকুইজিশন তৈরি করতে নিজের "
    "রেস্টুরেন্টে সাইন ইন করুন।"};
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};

inline constexpr const BilingualText *kEntries[] = {
    &demoCannotChangePurchasing,
    &noPermission,
};

} // namespace kordal::PurchasingText

namespace kordal {
inline std::span<const BilingualText *const> purchasingTextEntries() {
  return PurchasingText::kEntries;
}
} // namespace kordal
