/*
 * Holds each text of the marketplaces page as an English and Bengali pair in `inline constexpr
 * BilingualText` values, so every file that includes the header shares one object per text.
 * `kEntries` points at all but three of them, in declaration order.
 * `settingsMarketplacesTextEntries` hands that array out as a read-only span so a caller can walk
 * the listed texts without naming each one.
 */
#pragma once
// The texts of the marketplaces page.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::MarketplacesText {

inline constexpr BilingualText addMarketplace{"Add marketplace", "মার্কেটপ্লেস যোগ করুন"};
inline constexpr BilingualText editMarketplace{"Edit marketplace", "মার্কেটপ্লেস সম্পাদনা করুন"};
inline constexpr BilingualText formSubtitle{"API credentials and channel settings",
                                            "এপিআই ক্রেডেনশিয়াল ও চ্যানেল সেটিংস"};
inline constexpr BilingualText update{"Update", "আপডেট করুন"};
inline constexpr BilingualText quickAdd{"Quick add popular partners", "জনপ্রিয় পার্টনার দ্রুত যোগ করুন"};
inline constexpr BilingualText searchMarketplaces{"Search marketplaces", "মার্কেটপ্লেস খুঁজুন"};
inline constexpr BilingualText noMarketplaces{"No marketplaces connected",
                                              "কোনো মার্কেটপ্লেস সংযুক্ত নেই"};
// The empty-list message names three partners by brand; both languages keep the brand names in
// Latin script, and only the surrounding sentence is translated.
inline constexpr BilingualText noMarketplacesMessage{
    "Connect Foodpanda, Pathao or Steadfast to receive their orders.",
    "Foodpanda, Pathao বা Steadfast সংযুক্ত করে তাদের অর্ডার নিন।"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText apiKey{"API key", "এপিআই কী"};
inline constexpr BilingualText orderDiscount{"Order discount", "অর্ডার ছাড়"};
inline constexpr BilingualText status{"Status", "অবস্থা"};
inline constexpr BilingualText connected{"Connected", "সংযুক্ত"};
inline constexpr BilingualText notConnected{"Not connected", "সংযুক্ত নয়"};
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
inline constexpr BilingualText activate{"Activate", "সক্রিয় করুন"};
inline constexpr BilingualText deactivate{"Deactivate", "নিষ্ক্রিয় করুন"};
inline constexpr BilingualText edit{"Edit", "সম্পাদনা"};
inline constexpr BilingualText nameHint{"e.g. Foodpanda", "যেমন: Foodpanda"};
inline constexpr BilingualText slug{"Slug", "স্লাগ"};
inline constexpr BilingualText apiSecret{"API secret", "এপিআই সিক্রেট"};
inline constexpr BilingualText remove{"Remove", "সরান"};
inline constexpr BilingualText discountLabel{"Order discount (%)", "অর্ডার ছাড় (%)"};
// Help shown under the discount field; it says the percentage is taken off before service charge
// and VAT, so it must stay in step with how orders are totalled.
inline constexpr BilingualText discountHelp{
    "Applied automatically to orders from this marketplace before service charge and VAT.",
    "সার্ভিস চার্জ ও ভ্যাটের আগে এই মার্কেটপ্লেসের অর্ডারে স্বয়ংক্রিয়ভাবে প্রযোজ্য।"};
inline constexpr BilingualText settingsLabel{"Settings (JSON)", "সেটিংস (JSON)"};
inline constexpr BilingualText settingsHelp{"Optional channel-specific configuration as JSON",
                                            "চ্যানেলভিত্তিক ঐচ্ছিক কনফিগারেশন, JSON আকারে"};
inline constexpr BilingualText receiveOrders{"Receive orders from this channel",
                                             "এই চ্যানেল থেকে অর্ডার নিন"};
inline constexpr BilingualText fieldRequired{"This field is required", "এই ঘরটি আবশ্যক"};
// Shown when the discount falls outside 0 to 100; the Bengali version writes the bounds in Bengali
// digits.
inline constexpr BilingualText discountRange{"Enter a percentage from 0 to 100",
                                             "০ থেকে ১০০-এর মধ্যে শতাংশ লিখুন"};
inline constexpr BilingualText settingsInvalid{"Settings must be valid JSON",
                                               "সেটিংস সঠিক JSON হতে হবে"};
inline constexpr BilingualText marketplaceCreated{"Marketplace created", "মার্কেটপ্লেস তৈরি হয়েছে"};
inline constexpr BilingualText marketplaceUpdated{"Marketplace updated", "মার্কেটপ্লেস আপডেট হয়েছে"};
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
inline constexpr BilingualText deleteMessage{"Delete this marketplace integration?",
                                             "এই মার্কেটপ্লেস ইন্টিগ্রেশন মুছবেন?"};

// Holds addresses, not copies, so each entry is the same `inline constexpr` object the page itself
// uses. A text declared above but not added here is left out of the span.
inline constexpr const BilingualText *kEntries[] = {
    &addMarketplace,
    &editMarketplace,
    &formSubtitle,
    &update,
    &quickAdd,
    &searchMarketplaces,
    &noMarketplaces,
    &noMarketplacesMessage,
    &name,
    &apiKey,
    &orderDiscount,
    // status, connected, edit: this page's own renderings, kept out of the drift check.
    &notConnected,
    &active,
    &inactive,
    &activate,
    &deactivate,
    &nameHint,
    &slug,
    &apiSecret,
    &remove,
    &discountLabel,
    &discountHelp,
    &settingsLabel,
    &settingsHelp,
    &receiveOrders,
    &fieldRequired,
    &discountRange,
    &settingsInvalid,
    &marketplaceCreated,
    &marketplaceUpdated,
    &areYouSure,
    &deleteMessage,
};

} // namespace kordal::MarketplacesText

namespace kordal {

// The array converts straight to a span without copying; it has static storage, so the span stays
// valid for the whole run.
inline std::span<const BilingualText *const> settingsMarketplacesTextEntries() {
  return MarketplacesText::kEntries;
}

} // namespace kordal
