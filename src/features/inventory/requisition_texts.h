#pragma once
// The texts of the requisition pages and of the requisition slip.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::RequisitionText {

// The slip.
inline constexpr BilingualText slipTitle{"REQUISITION", "রিকুইজিশন"};
inline constexpr BilingualText numberLabel{"Requisition #", "রিকুইজিশন #"};
inline constexpr BilingualText date{"Date", "তারিখ"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText outlet{"Outlet", "আউটলেট"};
inline constexpr BilingualText requestedBy{"Requested by", "রিকোয়েস্ট করেছেন"};
inline constexpr BilingualText item{"Item", "আইটেম"};
inline constexpr BilingualText unit{"Unit", "একক"};
inline constexpr BilingualText qty{"Qty", "পরিমাণ"};
inline constexpr BilingualText noLines{"No line items.", "কোনো লাইন আইটেম নেই।"};
inline constexpr BilingualText notes{"Notes", "নোট"};
inline constexpr BilingualText approvedBy{"Approved by", "অনুমোদন করেছেন"};
inline constexpr BilingualText receivedBy{"Received by", "গ্রহণ করেছেন"};
// Not in kEntries: the slip says "print time" where the receipt says "printed".
inline constexpr BilingualText printed{"Printed", "প্রিন্টের সময়"};
inline constexpr BilingualText couldNotPrint{"Could not print", "প্রিন্ট করা যায়নি"};

// The form.
inline constexpr BilingualText newRequisition{"New requisition", "নতুন রিকুইজিশন"};
inline constexpr BilingualText editRequisition{"Edit requisition", "রিকুইজিশন এডিট করুন"};
inline constexpr BilingualText requisitions{"Requisitions", "রিকুইজিশন"};
inline constexpr BilingualText details{"Requisition details", "রিকুইজিশনের বিবরণ"};
inline constexpr BilingualText notesHint{"Anything purchasing should know (optional)",
                                         "পারচেজিং টিমের জানার মতো কিছু (ঐচ্ছিক)"};

inline constexpr const BilingualText *kEntries[] = {
    &newRequisition, &editRequisition,
    &requisitions,   &details,
    &notesHint,      &slipTitle,
    &numberLabel,    &date,
    &status,         &outlet,
    &requestedBy,    &item,
    &unit,           &qty,
    &noLines,        &notes,
    &approvedBy,     &receivedBy,
    &couldNotPrint,
};

} // namespace kordal::RequisitionText

namespace kordal {
inline std::span<const BilingualText *const> requisitionTextEntries() {
  return RequisitionText::kEntries;
}
} // namespace kordal
