/*
 * Bilingual texts for the kitchens and outlets settings pages: each constant holds an English text
 * and its Bengali rendering. Each namespace lists its constants by address in a kEntries array,
 * and the two functions at the end return those arrays as spans. Each array leaves out one
 * constant on purpose. A new text must be added to its array to be part of the returned set.
 */
#pragma once
// The texts of the kitchens and outlets settings pages.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::KitchensText {

// The page header's title and, next, its subtitle (see _headerTexts).
inline constexpr BilingualText kitchens{"Kitchens", "কিচেন"};
inline constexpr BilingualText subtitle{"Kitchen stations for KDS order routing",
                                        "কেডিএস অর্ডার রাউটিংয়ের জন্য কিচেন স্টেশন"};
// ListScreen's Add button text, given through kitchensListFields.
inline constexpr BilingualText addKitchen{"Add kitchen", "কিচেন যোগ করুন"};
inline constexpr BilingualText editKitchen{"Edit kitchen", "কিচেন সম্পাদনা করুন"};
// The table's search hint and, below, the title and message shown when there are no stations.
inline constexpr BilingualText searchKitchens{"Search kitchens", "কিচেন খুঁজুন"};
inline constexpr BilingualText noKitchensYet{"No kitchens yet", "এখনো কোনো কিচেন নেই"};
inline constexpr BilingualText noKitchensMessage{
    "Create kitchen stations to route order items to the right KDS screen.",
    "অর্ডারের আইটেম সঠিক কেডিএস স্ক্রিনে পাঠাতে কিচেন স্টেশন তৈরি করুন।"};

// Columns and badges.
inline constexpr BilingualText name{"Name", "নাম"};
// The column labels come from name, description, printer, status and created in kitchenColumns.
inline constexpr BilingualText description{"Description", "বিবরণ"};
inline constexpr BilingualText printer{"Printer", "প্রিন্টার"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText created{"Created", "তৈরি"};
// The status badge in the status column and on each card: active with the success tone, inactive
// muted.
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
// The printer cell's single line for a station that prints from a screen.
inline constexpr BilingualText fromAScreen{"From a screen", "স্ক্রিন থেকে"};
// Shown in place of the address when a station has no network printer address.
inline constexpr BilingualText desktopAppPrinter{"Desktop app printer", "ডেস্কটপ অ্যাপের প্রিন্টার"};
// The printer badge: notPrinting with the danger tone, autoBadge with success, and manual muted
// for any other badge.
inline constexpr BilingualText notPrinting{"Not printing", "প্রিন্ট হচ্ছে না"};
inline constexpr BilingualText autoBadge{"Auto", "অটো"};
inline constexpr BilingualText manual{"Manual", "ম্যানুয়াল"};
// The given rendering of the devices line, apart from the printing pages' "On".
inline constexpr BilingualText on{"On", "চলছে"};

// Row actions.
inline constexpr BilingualText activate{"Activate", "সক্রিয় করুন"};
// The switch's label offers the opposite of the current state: an active row shows deactivate and
// an inactive one activate.
inline constexpr BilingualText deactivate{"Deactivate", "নিষ্ক্রিয় করুন"};
// The test-slip button's label while the guard allows the POST.
inline constexpr BilingualText testPrint{"Test print", "টেস্ট প্রিন্ট"};

// The form.
inline constexpr BilingualText formSubtitle{"Stations appear when routing menu items to the KDS",
                                            "মেনু আইটেম কেডিএসে পাঠানোর সময় স্টেশনগুলো দেখা যায়"};
// The form's texts from here to fieldRequired; the sheet that uses them is declared in
// settings_kitchen_form.h.
inline constexpr BilingualText update{"Update", "আপডেট করুন"};
inline constexpr BilingualText nameHint{"e.g. Grill, Bar, Bakery", "যেমন গ্রিল, বার, বেকারি"};
inline constexpr BilingualText descriptionHint{"What this station prepares",
                                               "এই স্টেশনে কী তৈরি হয়"};
inline constexpr BilingualText activeLine{"Available for KDS routing",
                                          "কেডিএস রাউটিংয়ের জন্য পাওয়া যাবে"};
// autoPrint labels the automatic-printing switch; autoPrintLine explains where the tickets go: the
// network printer at the address, or the desktop app's printer.
inline constexpr BilingualText autoPrint{"Print tickets automatically",
                                         "টিকিট স্বয়ংক্রিয়ভাবে প্রিন্ট করুন"};
inline constexpr BilingualText autoPrintLine{
    "The moment an order reaches this station, its items print on the station’s printer — a "
    "network printer at the address below, or the printer connected to the Kordal desktop app "
    "(Printer setup → Add kitchen printer).",
    "অর্ডার এই স্টেশনে পৌঁছানোর সাথে সাথে এর আইটেম স্টেশনের প্রিন্টারে প্রিন্ট হয় — নিচের ঠিকানার "
    "নেটওয়ার্ক প্রিন্টারে, অথবা Kordal ডেস্কটপ অ্যাপে যুক্ত প্রিন্টারে (প্রিন্টার সেটআপ → কিচেন "
    "প্রিন্টার যোগ করুন)।"};
// The address field's label and help: the field takes only a printer with its own IP address.
inline constexpr BilingualText printerAddress{"Network printer address (optional)",
                                              "নেটওয়ার্ক প্রিন্টারের ঠিকানা (ঐচ্ছিক)"};
inline constexpr BilingualText printerHelp{
    "Only for a printer with its own IP address. A USB printer on a computer is set up in the "
    "Kordal desktop app instead.",
    "শুধু নিজস্ব আইপি ঠিকানার প্রিন্টারের জন্য। কম্পিউটারের ইউএসবি প্রিন্টার Kordal ডেস্কটপ অ্যাপে "
    "সেট আপ করা হয়।"};
// The roll-width label, shown while a printer address is typed.
inline constexpr BilingualText rollWidth{"Roll width", "রোলের প্রস্থ"};
inline constexpr BilingualText fieldRequired{"This field is required", "এই ঘরটি আবশ্যক"};

// Messages.
inline constexpr BilingualText kitchenCreated{"Kitchen created", "কিচেন তৈরি হয়েছে"};
inline constexpr BilingualText kitchenUpdated{"Kitchen updated", "কিচেন আপডেট হয়েছে"};
// The delete dialog's title and message, given through kitchensListFields.
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
inline constexpr BilingualText deleteWarning{"Delete this kitchen station?",
                                             "এই কিচেন স্টেশন মুছবেন?"};
// testSlipSent is followed by " · " and the station name; testSlipFailed is followed by ": " and
// the reason.
inline constexpr BilingualText testSlipSent{"Test slip sent to the printer",
                                            "টেস্ট স্লিপ প্রিন্টারে পাঠানো হয়েছে"};
inline constexpr BilingualText testSlipFailed{"Could not send a test slip",
                                              "টেস্ট স্লিপ পাঠানো যায়নি"};

// Every KitchensText constant except on, by address.
inline constexpr const BilingualText *kEntries[] = {
    &kitchens,
    &subtitle,
    &addKitchen,
    &editKitchen,
    &searchKitchens,
    &noKitchensYet,
    &noKitchensMessage,
    &name,
    &description,
    &printer,
    &status,
    &created,
    &active,
    &inactive,
    &fromAScreen,
    &desktopAppPrinter,
    &notPrinting,
    &autoBadge,
    &manual,
    &activate,
    &deactivate,
    &testPrint,
    &formSubtitle,
    &update,
    &nameHint,
    &descriptionHint,
    &activeLine,
    &autoPrint,
    &autoPrintLine,
    &printerAddress,
    &printerHelp,
    &rollWidth,
    &fieldRequired,
    &kitchenCreated,
    &kitchenUpdated,
    &areYouSure,
    &deleteWarning,
    &testSlipSent,
    &testSlipFailed,
    // on stays out: its rendering differs from the printing pages' on purpose.
};

} // namespace kordal::KitchensText

namespace kordal::OutletsText {

// The outlets page's title and subtitle. subtitle, inactive and noKitchensYet share their names
// with KitchensText constants; the two namespaces keep them apart.
inline constexpr BilingualText outlets{"Outlets", "আউটলেট"};
inline constexpr BilingualText subtitle{
    "Run several outlets that share one menu, one bill and one kitchen board",
    "একই মেনু, একই বিল ও একই কিচেন বোর্ডে একাধিক আউটলেট চালান"};

// foodCourt and foodCourtLine name the mode that the page's line describes.
inline constexpr BilingualText foodCourt{"Food court mode", "ফুড কোর্ট মোড"};
inline constexpr BilingualText foodCourtLine{
    "For a food court, a shared kitchen, or two counters under one roof that bill together.",
    "ফুড কোর্ট, শেয়ার করা কিচেন, বা এক ছাদের নিচে একসাথে বিল করা দুই কাউন্টারের জন্য।"};
// The multi-outlet texts: its name, the line saying nothing changes while it is off, and offHint,
// which describes what turning it on allows.
inline constexpr BilingualText multiOutlet{"Multi-outlet mode", "মাল্টি-আউটলেট মোড"};
inline constexpr BilingualText multiOutletLine{
    "While this is off nothing changes: orders, bills and sales reports work exactly as they do "
    "today.",
    "এটি বন্ধ থাকলে কিছুই বদলায় না: অর্ডার, বিল ও বিক্রির রিপোর্ট আজকের মতোই চলে।"};
inline constexpr BilingualText offHint{
    "Turn this on to let one counter take a bill that contains another outlet's dishes: each "
    "kitchen still cooks only its own lines, every dish is counted as its own outlet's sale, and "
    "the panel keeps track of what one outlet owes another.",
    "এটি চালু করলে এক কাউন্টার অন্য আউটলেটের খাবারসহ বিল নিতে পারে: প্রতিটি কিচেন শুধু নিজের "
    "আইটেম রান্না করে, প্রতিটি খাবার নিজের আউটলেটের বিক্রি হিসেবে গোনা হয়, আর এক আউটলেট অন্যটির "
    "কাছে কত পাওনা তা প্যানেল হিসাব রাখে।"};

// The heading and line of the card about splitting a shared bill. The two rule choices,
// proportional and itemValue, are explained together by splitHelp.
inline constexpr BilingualText splitCard{"How a shared bill is split",
                                         "শেয়ার করা বিল কীভাবে ভাগ হবে"};
inline constexpr BilingualText splitCardLine{
    "When one outlet collects for another outlet's dishes, this decides how much of the bill each "
    "one earned.",
    "এক আউটলেট অন্য আউটলেটের খাবারের টাকা নিলে, বিলের কতটা কে আয় করল তা এটি ঠিক করে।"};
inline constexpr BilingualText splitRule{"Split rule", "ভাগের নিয়ম"};
inline constexpr BilingualText proportional{"Share of the whole bill (recommended)",
                                            "পুরো বিলের অনুপাতে (প্রস্তাবিত)"};
inline constexpr BilingualText itemValue{"Item value only", "শুধু আইটেমের মূল্য"};
inline constexpr BilingualText splitHelp{
    "Share of the whole bill spreads the discount, service charge and VAT across the outlets on "
    "the order, so the shares always add up to what the guest paid. Item value only gives each "
    "outlet its own line total and lets the outlet that collected keep the rest.",
    "পুরো বিলের অনুপাতে ভাগ করলে ছাড়, সার্ভিস চার্জ ও ভ্যাট অর্ডারের আউটলেটগুলোর মধ্যে ছড়িয়ে যায়, "
    "তাই ভাগগুলো সবসময় অতিথির দেওয়া টাকার সমান হয়। শুধু আইটেমের মূল্য প্রতিটি আউটলেটকে নিজের "
    "আইটেমের মোট দেয় এবং বাকিটা টাকা নেওয়া আউটলেট রাখে।"};

// The stock and tables card, with two options: ownStock and autoTables, each with a line of its
// own.
inline constexpr BilingualText stockCard{"Stock and tables", "স্টক ও টেবিল"};
inline constexpr BilingualText stockCardLine{
    "Two extras for a venue where each counter runs its own kitchen. Leave them off and stock and "
    "tables behave exactly as they do today.",
    "যেখানে প্রতিটি কাউন্টার নিজের কিচেন চালায় তার জন্য দুটি বাড়তি সুবিধা। বন্ধ রাখলে স্টক ও টেবিল "
    "আজকের মতোই চলবে।"};
inline constexpr BilingualText ownStock{"Each outlet keeps its own stock",
                                        "প্রতিটি আউটলেট নিজের স্টক রাখে"};
inline constexpr BilingualText ownStockLine{
    "A dish takes its ingredients out of the store belonging to the kitchen that cooked it, "
    "instead of one shared pool. Set each outlet's opening stock before you rely on the numbers.",
    "একটি খাবার এক শেয়ার করা ভাণ্ডারের বদলে যে কিচেন রান্না করেছে তার স্টোর থেকে উপকরণ নেয়। "
    "সংখ্যার উপর ভরসা করার আগে প্রতিটি আউটলেটের শুরুর স্টক ঠিক করুন।"};
inline constexpr BilingualText autoTables{"Tables mark themselves occupied and free",
                                          "টেবিল নিজে থেকেই ব্যস্ত ও খালি হয়"};
inline constexpr BilingualText autoTablesLine{
    "Taking an order marks the table occupied and closing the bill frees it. Tables you set to "
    "reserved or maintenance by hand are never overwritten.",
    "অর্ডার নিলে টেবিল ব্যস্ত হয় আর বিল বন্ধ করলে খালি হয়। হাতে রিজার্ভড বা রক্ষণাবেক্ষণে রাখা "
    "টেবিল কখনো বদলানো হয় না।"};

// The per-outlet texts: the main and inactive markers, the order flow choices payFirst and
// payLater, and the kitchen ticket choices onConfirm and onPayment.
inline constexpr BilingualText eachOutlet{"Each outlet", "প্রতিটি আউটলেট"};
inline constexpr BilingualText eachOutletLine{
    "How every counter takes an order, and when its kitchen ticket prints.",
    "প্রতিটি কাউন্টার কীভাবে অর্ডার নেয় এবং কখন তার কিচেন টিকিট প্রিন্ট হয়।"};
inline constexpr BilingualText main{"Main", "প্রধান"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
inline constexpr BilingualText orderFlow{"Order flow", "অর্ডার প্রবাহ"};
inline constexpr BilingualText payFirst{"Pay first — food court counter",
                                        "আগে পেমেন্ট — ফুড কোর্ট কাউন্টার"};
inline constexpr BilingualText payLater{"Pay later — table service", "পরে পেমেন্ট — টেবিল সার্ভিস"};
inline constexpr BilingualText kitchenTicket{"Kitchen ticket", "কিচেন টিকিট"};
inline constexpr BilingualText onConfirm{"Send to kitchen when the order is confirmed",
                                         "অর্ডার কনফার্ম হলে কিচেনে পাঠান"};
inline constexpr BilingualText onPayment{"Send to kitchen after payment",
                                         "পেমেন্টের পর কিচেনে পাঠান"};

// The card that assigns each kitchen station to an outlet, with its empty state and the ownership
// note. notSet is the owner choice for no outlet.
inline constexpr BilingualText kitchensCard{"Kitchens", "কিচেন"};
inline constexpr BilingualText kitchensCardLine{"Which outlet owns each kitchen station.",
                                                "কোন আউটলেট কোন কিচেন স্টেশনের মালিক।"};
// The owner choice's own rendering, apart from the gateway pages' "Not set".
inline constexpr BilingualText notSet{"Not set", "নির্ধারিত নয়"};
inline constexpr BilingualText noKitchensYet{"No kitchens yet", "এখনো কোনো কিচেন নেই"};
inline constexpr BilingualText noKitchensLine{
    "Add your kitchen stations in Settings → Kitchens first, then come back here to say which "
    "outlet owns each one.",
    "আগে সেটিংস → কিচেনে আপনার কিচেন স্টেশন যোগ করুন, তারপর এখানে ফিরে বলুন কোন আউটলেট কোনটির "
    "মালিক।"};
inline constexpr BilingualText ownerNote{
    "A dish is counted as the sales of its kitchen's outlet, unless that dish carries its own "
    "owner. Leave a kitchen unset and its dishes stay with whichever outlet took the order.",
    "কোনো খাবারের নিজের মালিক না থাকলে তা তার কিচেনের আউটলেটের বিক্রি হিসেবে গোনা হয়। কিচেন "
    "নির্ধারিত না রাখলে তার খাবার অর্ডার নেওয়া আউটলেটের কাছেই থাকে।"};
// The message shown once the outlet settings are saved.
inline constexpr BilingualText saved{"Outlet settings saved", "আউটলেট সেটিংস সংরক্ষণ হয়েছে"};

// Every OutletsText constant except notSet, by address.
inline constexpr const BilingualText *kEntries[] = {
    &outlets,          &subtitle,      &foodCourt,      &foodCourtLine,  &multiOutlet,
    &multiOutletLine,  &offHint,       &splitCard,      &splitCardLine,  &splitRule,
    &proportional,     &itemValue,     &splitHelp,      &stockCard,      &stockCardLine,
    &ownStock,         &ownStockLine,  &autoTables,     &autoTablesLine, &eachOutlet,
    &eachOutletLine,   &main,          &inactive,       &orderFlow,      &payFirst,
    &payLater,         &kitchenTicket, &onConfirm,      &onPayment,      &kitchensCard,
    &kitchensCardLine, &noKitchensYet, &noKitchensLine, &ownerNote,      &saved,
    // notSet stays out: its rendering differs from the gateway pages' on purpose.
};

} // namespace kordal::OutletsText

namespace kordal {

// The span refers to the inline constexpr array itself, which has static storage, so no entries
// are copied and the span stays valid for the whole program.
inline std::span<const BilingualText *const> settingsKitchensTextEntries() {
  return KitchensText::kEntries;
}
// The same for the outlets texts: a span over OutletsText::kEntries, without notSet.
inline std::span<const BilingualText *const> settingsOutletsTextEntries() {
  return OutletsText::kEntries;
}

} // namespace kordal
