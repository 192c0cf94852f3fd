/*
 * Holds the texts shared by the settings forms: the offline and permission strips, the titles and
 * descriptions of the settings index, and the cost-of-goods and loyalty pages, each an English and
 * Bengali BilingualText. Three strip texts are copied from UiText so both sets read alike.
 * kEntries points at every declared text but printer, and settingsTextEntries exposes it as a
 * span, so a new text reaches that list only once it is added to the array.
 */
#pragma once
// The texts the settings forms share.

#include "core/bilingual_text.h"
#include "ui/ui_texts.h"

#include <span>

namespace kordal::SettingsText {

// The form page's strips, shared with the kit.
inline constexpr BilingualText offlineShowingTheLastSettings =
    UiText::offlineShowingTheLastSettings;
// Like the line above, copies of UiText's constants: separate objects with the same texts, so
// their addresses in kEntries differ from UiText's own.
inline constexpr BilingualText couldNotReachTheServer = UiText::couldNotReachTheServer;
inline constexpr BilingualText unsavedChangesKept = UiText::unsavedChangesKept;

// Names the demo case in plain words with no placeholder; a missing right is covered by
// noPermission below instead.
inline constexpr BilingualText demoCannotChange{
    "The public demo cannot change settings. Sign in to your own restaurant to edit them.",
    "পাবলিক ডেমোতে সেটিংস পরিবর্তন করা যায় না। পরিবর্তন করতে নিজের রেস্টুরেন্টে সাইন ইন করুন।"};
// %1 stands for the permission's name in both languages and is filled in by the caller; the quotes
// around it are part of the text.
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};

// The settings index.
inline constexpr BilingualText settings{"Settings", "সেটিংস"};
inline constexpr BilingualText indexSubtitle{"Everything about how this restaurant runs",
                                             "এই রেস্টুরেন্ট কীভাবে চলবে তার সবকিছু"};
// Unlike noPermission, the right is written into both texts, so this text has to be edited by hand
// if that permission's name changes.
inline constexpr BilingualText noAccess{
    "You do not have access to any settings. Ask an admin for the \"settings.view\" permission.",
    "কোনো সেটিংসে আপনার অ্যাক্সেস নেই। অ্যাডমিনের কাছে \"settings.view\" অনুমতি চান।"};

// The entries of the index, title then description.
inline constexpr BilingualText general{"General", "সাধারণ সেটিংস"};
// Each index entry is a title followed by its About line; kEntries keeps the same pairs in the
// same order.
inline constexpr BilingualText generalAbout{"Branding, contact details, social links and SEO",
                                            "ব্র্যান্ডিং, যোগাযোগের বিবরণ, সোশ্যাল লিঙ্ক ও এসইও"};
inline constexpr BilingualText website{"Website", "ওয়েবসাইট"};
inline constexpr BilingualText websiteAbout{"Storefront theme, templates and page content",
                                            "স্টোরফ্রন্ট থিম, টেমপ্লেট ও পেজ কন্টেন্ট"};
inline constexpr BilingualText domains{"Custom Domain", "কাস্টম ডোমেইন"};
inline constexpr BilingualText domainsAbout{"Use your own domain for your online store",
                                            "আপনার অনলাইন স্টোরের জন্য নিজের ডোমেইন ব্যবহার করুন"};
inline constexpr BilingualText vat{"VAT & Charges", "ভ্যাট ও সার্ভিস চার্জ"};
inline constexpr BilingualText vatAbout{"Tax and service charge applied to orders",
                                        "অর্ডারে প্রযোজ্য কর ও সার্ভিস চার্জ"};
inline constexpr BilingualText loyalty{"Loyalty", "লয়্যালটি"};
inline constexpr BilingualText loyaltyAbout{
    "Reward customers with points they earn and redeem on orders",
    "অর্ডারে অর্জিত ও ব্যবহারযোগ্য পয়েন্ট দিয়ে কাস্টমারদের পুরস্কৃত করুন"};
inline constexpr BilingualText cogs{"Cost of Goods", "কস্ট অব গুডস"};
inline constexpr BilingualText cogsAbout{
    "Recipe-based ingredient costing and automatic stock deduction",
    "রেসিপিভিত্তিক উপকরণ খরচ ও অটোমেটিক স্টক ডিডাকশন"};
inline constexpr BilingualText paymentMethods{"Payment Methods", "পেমেন্ট পদ্ধতি"};
// Payment methods, transactions and gateways are three separate index entries, each with its own
// About line.
inline constexpr BilingualText paymentMethodsAbout{"Accept cash, mobile wallets and cards",
                                                   "নগদ, মোবাইল ওয়ালেট ও কার্ড গ্রহণ করুন"};
inline constexpr BilingualText paymentTransactions{"Payment Transactions", "পেমেন্ট লেনদেন"};
inline constexpr BilingualText paymentTransactionsAbout{
    "Every money movement in and out of your payment methods",
    "আপনার পেমেন্ট পদ্ধতিতে সব টাকা আসা-যাওয়া"};
inline constexpr BilingualText paymentGateways{"Payment Gateways", "পেমেন্ট গেটওয়ে"};
inline constexpr BilingualText paymentGatewaysAbout{
    "Configure online payment provider credentials",
    "অনলাইন পেমেন্ট প্রোভাইডারের ক্রেডেনশিয়াল কনফিগার করুন"};
// Not listed in kEntries, so settingsTextEntries never yields it, while printerAbout is listed.
inline constexpr BilingualText printer{"Printer", "প্রিন্টার সেটিংস"};
inline constexpr BilingualText printerAbout{"Receipt printer, paper size and receipt header/footer",
                                            "রসিদ প্রিন্টার, কাগজের মাপ ও রসিদের হেডার/ফুটার"};
inline constexpr BilingualText kitchens{"Kitchens", "কিচেন"};
inline constexpr BilingualText kitchensAbout{"Kitchen stations for KDS order routing",
                                             "কেডিএস অর্ডার রাউটিংয়ের জন্য কিচেন স্টেশন"};
inline constexpr BilingualText outlets{"Outlets", "আউটলেট"};
inline constexpr BilingualText outletsAbout{
    "Food court mode: outlets sharing one menu, one bill and one kitchen board",
    "ফুড কোর্ট মোড: একই মেনু, একই বিল ও একই কিচেন বোর্ডে একাধিক আউটলেট"};
inline constexpr BilingualText roles{"Roles & Permissions", "রোল ও পারমিশন"};
inline constexpr BilingualText rolesAbout{"Control what each staff role can access",
                                          "প্রতিটি স্টাফ রোল কী অ্যাক্সেস করতে পারে তা নিয়ন্ত্রণ করুন"};
inline constexpr BilingualText marketplaces{"Marketplaces", "মার্কেটপ্লেস"};
inline constexpr BilingualText marketplacesAbout{"Connect delivery and logistics partners",
                                                 "ডেলিভারি ও লজিস্টিকস পার্টনার সংযুক্ত করুন"};
// Keeps "API" in Latin letters in both languages.
inline constexpr BilingualText apiAccess{"API access", "API অ্যাক্সেস"};
inline constexpr BilingualText apiAccessAbout{
    "Connect any third-party platform to your restaurant's data",
    "যেকোনো থার্ড-পার্টি প্ল্যাটফর্মের সাথে আপনার রেস্টুরেন্টের ডেটা কানেক্ট করুন"};
inline constexpr BilingualText branding{"Branding playbook", "ব্র্যান্ডিং প্লেবুক"};
inline constexpr BilingualText brandingAbout{"Google, Maps, Facebook and your brand kit",
                                             "গুগল, ম্যাপস, ফেসবুক ও আপনার ব্র্যান্ড কিট"};

// Cost of goods.
inline constexpr BilingualText cogsCardTitle{"Recipe-based stock deduction",
                                             "রেসিপিভিত্তিক স্টক ডিডাকশন"};
// Points to the recipe editor by a path of menu names joined with literal arrow characters; the
// path is only text and is tied to no code.
inline constexpr BilingualText cogsCardSubtitle{
    "Set each menu item's recipe from Menu → Menu items → Recipe (chef-hat button). With this "
    "switch on, every order automatically deducts the recipe ingredients from inventory; "
    "cancelled orders credit them back.",
    "মেনু → মেনু আইটেম → রেসিপি (শেফ-হ্যাট বাটন) থেকে প্রতিটি মেনু আইটেমের রেসিপি সেট করুন। এই "
    "সুইচ চালু থাকলে প্রতিটি অর্ডারে রেসিপির উপকরণ ইনভেন্টরি থেকে অটোমেটিক কেটে নেওয়া হয়; বাতিল "
    "অর্ডারে সেগুলো ফেরত যোগ হয়।"};
// The switch label; cogsSwitchLine just below is the line that goes with it and names the order
// channels it covers.
inline constexpr BilingualText cogsSwitch{"Enable recipe-wise auto deduction",
                                          "রেসিপি অনুযায়ী অটো ডিডাকশন চালু করুন"};
inline constexpr BilingualText cogsSwitchLine{
    "Applies to POS, panel, online storefront and QR orders. Items without a recipe are "
    "unaffected.",
    "POS, প্যানেল, অনলাইন স্টোরফ্রন্ট ও QR অর্ডারে প্রযোজ্য। রেসিপি ছাড়া আইটেমে কোনো প্রভাব নেই।"};
inline constexpr BilingualText cogsSaved{"Cost of Goods settings saved",
                                         "কস্ট অব গুডস সেটিংস সংরক্ষণ হয়েছে"};

// Loyalty.
inline constexpr BilingualText loyaltyProgram{"Loyalty Program", "লয়্যালটি প্রোগ্রাম"};
inline constexpr BilingualText loyaltyCard{"Points Configuration", "পয়েন্ট কনফিগারেশন"};
inline constexpr BilingualText loyaltyCardSubtitle{"Set how points are earned and redeemed",
                                                   "পয়েন্ট কীভাবে অর্জিত ও ব্যবহৃত হবে তা সেট করুন"};
inline constexpr BilingualText loyaltySwitch{"Enable loyalty program", "লয়্যালটি প্রোগ্রাম চালু করুন"};
inline constexpr BilingualText loyaltySwitchLine{
    "Let customers earn and spend loyalty points on orders",
    "কাস্টমাররা অর্ডারে লয়্যালটি পয়েন্ট অর্জন ও খরচ করতে পারবেন"};
// The earn rate counts points per ৳100 spent, so a rate of 1.5 on the ৳70 sample order in
// loyaltyEarnHelp comes to 70 × 1.5 / 100 = 1.05 points.
inline constexpr BilingualText loyaltyEarn{"Points earned per ৳100 spent",
                                           "প্রতি ৳১০০ খরচে অর্জিত পয়েন্ট"};
// The redeem rate is taka off per 100 points, which is why loyaltyRedeemHelp puts the same %1 in
// both places.
inline constexpr BilingualText loyaltyRedeem{"Taka discount per 100 points",
                                             "প্রতি ১০০ পয়েন্টে টাকা ছাড়"};
// A percent of the order total; with 20, the ৳500 sample in loyaltyMaxHelp gives 500 × 20 / 100 =
// ৳100 payable with points.
inline constexpr BilingualText loyaltyMax{"Max discount % per order", "প্রতি অর্ডারে সর্বোচ্চ ছাড় %"};
// %1 the rate, %2 the points.
inline constexpr BilingualText loyaltyEarnHelp{"Earn %1 → a ৳70 order earns %2 points.",
                                               "%1 হারে → ৳৭০ অর্ডারে %2 পয়েন্ট জমা হয়।"};
// %1 the rate (twice).
inline constexpr BilingualText loyaltyRedeemHelp{"Redeem %1 → 100 points = ৳%1 discount.",
                                                 "%1 হারে → ১০০ পয়েন্ট = ৳%1 ছাড়।"};
// %1 the percent, %2 the taka.
inline constexpr BilingualText loyaltyMaxHelp{
    "Max %1% → on a ৳500 order, at most ৳%2 can be paid with points.",
    "সর্বোচ্চ %1% → ৳৫০০ অর্ডারে সর্বোচ্চ ৳%2 পয়েন্ট দিয়ে দেওয়া যাবে।"};
// States the accepted input: the rates as numbers and the maximum as a percentage from 0 to 100.
inline constexpr BilingualText loyaltyNumbersInvalid{
    "Enter the rates as numbers, e.g. 1.5, and the maximum as a percentage from 0 to 100",
    "হারগুলো সংখ্যায় লিখুন, যেমন ১.৫, আর সর্বোচ্চ ০ থেকে ১০০-এর মধ্যে শতাংশে"};
// One confirmation per page, cogsSaved for cost of goods and this one for loyalty; both are whole
// sentences with no placeholder.
inline constexpr BilingualText loyaltySaved{"Loyalty settings saved",
                                            "লয়্যালটি সেটিংস সংরক্ষণ হয়েছে"};

// Follows declaration order except that loyaltyNumbersInvalid comes after loyaltySaved.
inline constexpr const BilingualText *kEntries[] = {
    &offlineShowingTheLastSettings,
    &couldNotReachTheServer,
    &unsavedChangesKept,
    &demoCannotChange,
    &noPermission,
    &settings,
    &indexSubtitle,
    &noAccess,
    &general,
    &generalAbout,
    &website,
    &websiteAbout,
    &domains,
    &domainsAbout,
    &vat,
    &vatAbout,
    &loyalty,
    &loyaltyAbout,
    &cogs,
    &cogsAbout,
    &paymentMethods,
    &paymentMethodsAbout,
    &paymentTransactions,
    &paymentTransactionsAbout,
    &paymentGateways,
    &paymentGatewaysAbout,
    // printer: the index's own rendering of "Printer", kept out of the drift check.
    &printerAbout,
    &kitchens,
    &kitchensAbout,
    &outlets,
    &outletsAbout,
    &roles,
    &rolesAbout,
    &marketplaces,
    &marketplacesAbout,
    &apiAccess,
    &apiAccessAbout,
    &branding,
    &brandingAbout,
    &cogsCardTitle,
    &cogsCardSubtitle,
    &cogsSwitch,
    &cogsSwitchLine,
    &cogsSaved,
    &loyaltyProgram,
    &loyaltyCard,
    &loyaltyCardSubtitle,
    &loyaltySwitch,
    &loyaltySwitchLine,
    &loyaltyEarn,
    &loyaltyRedeem,
    &loyaltyMax,
    &loyaltyEarnHelp,
    &loyaltyRedeemHelp,
    &loyaltyMaxHelp,
    &loyaltySaved,
    &loyaltyNumbersInvalid,
};

} // namespace kordal::SettingsText

namespace kordal {

// Every text of the settings table.
inline std::span<const BilingualText *const> settingsTextEntries() {
  // Returns a fixed-extent view of the static array, so the span stays valid for the whole program
  // and every call sees the same pointers.
  return SettingsText::kEntries;
}

} // namespace kordal
