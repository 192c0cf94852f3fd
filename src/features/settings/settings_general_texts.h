/*
 * Holds the display strings of the general, VAT and payment gateway settings pages as compile-time
 * BilingualText constants, each pairing an English text with its Bengali one. kEntries collects
 * the address of each constant in declaration order, and settingsGeneralTextEntries hands that
 * array out as a span, so other code can walk every text of these pages without naming each
 * constant. A text added here reaches those walkers only once its address is also added to
 * kEntries. Nothing in this file holds state beyond the constants themselves.
 */
#pragma once
// The texts of the general, VAT and payment gateway settings pages.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::SettingsGeneralText {

// General.
inline constexpr BilingualText title{"General Settings", "সাধারণ সেটিংস"};
// Header line of the general page; it names the four cards that follow, and each card has a
// heading constant plus a matching ...CardLine constant that carries its one-line description.
inline constexpr BilingualText subtitle{"Branding, contact details, social links and SEO",
                                        "ব্র্যান্ডিং, যোগাযোগের বিবরণ, সোশ্যাল লিঙ্ক ও এসইও"};
inline constexpr BilingualText restaurantCard{"Restaurant Information", "রেস্টুরেন্ট তথ্য"};
inline constexpr BilingualText restaurantCardLine{"Your restaurant name and brand logo",
                                                  "আপনার রেস্টুরেন্টের নাম ও ব্র্যান্ড লোগো"};
inline constexpr BilingualText contactCard{"Contact Information", "যোগাযোগের তথ্য"};
inline constexpr BilingualText contactCardLine{"How customers reach your restaurant",
                                               "কাস্টমাররা কীভাবে আপনার রেস্টুরেন্টে পৌঁছাবে"};
inline constexpr BilingualText socialCard{"Social Media", "সোশ্যাল মিডিয়া"};
inline constexpr BilingualText socialCardLine{"Links shown on your storefront",
                                              "আপনার স্টোরফ্রন্টে প্রদর্শিত লিঙ্ক"};
inline constexpr BilingualText seoCard{"SEO Settings", "এসইও সেটিংস"};
inline constexpr BilingualText seoCardLine{"How your restaurant appears in search engines",
                                           "সার্চ ইঞ্জিনে আপনার রেস্টুরেন্ট কীভাবে দেখা যায়"};
// A page-wide note rather than a card text, so it has no heading partner and stands on its own.
inline constexpr BilingualText globeLine{"These details power your public storefront and receipts.",
                                         "এই বিবরণগুলো আপনার পাবলিক স্টোরফ্রন্ট ও রসিদ পরিচালনা করে।"};
// Field labels of the general page follow, one per input; their order here does not decide the
// order of the fields on screen.
inline constexpr BilingualText restaurantName{"Restaurant name", "রেস্টুরেন্টের নাম"};
inline constexpr BilingualText logo{"Logo", "লোগো"};
inline constexpr BilingualText email{"Email", "ইমেইল"};
inline constexpr BilingualText phone{"Phone", "ফোন"};
inline constexpr BilingualText address{"Address", "ঠিকানা"};
inline constexpr BilingualText facebook{"Facebook", "ফেসবুক"};
inline constexpr BilingualText instagram{"Instagram", "ইনস্টাগ্রাম"};
inline constexpr BilingualText twitter{"Twitter / X", "টুইটার / এক্স"};
inline constexpr BilingualText youtube{"YouTube", "ইউটিউব"};
inline constexpr BilingualText linkedin{"LinkedIn", "লিংকডইন"};
inline constexpr BilingualText whatsapp{"WhatsApp", "হোয়াটসঅ্যাপ"};
inline constexpr BilingualText metaTitle{"Meta title", "মেটা টাইটেল"};
inline constexpr BilingualText metaDescription{"Meta description", "মেটা বিবরণ"};
inline constexpr BilingualText metaKeywords{"Meta keywords", "মেটা কীওয়ার্ড"};
// A hint for the metaKeywords field that only states the expected separator; splitting or checking
// the keywords is not done here.
inline constexpr BilingualText metaKeywordsHelp{"Comma separated", "কমা দিয়ে আলাদা"};
inline constexpr BilingualText googleAnalytics{"Google Analytics ID", "গুগল অ্যানালিটিক্স আইডি"};
inline constexpr BilingualText currency{"Currency", "মুদ্রা"};
// The help text names the taka sign in both languages as fixed wording, so it reads the same
// whatever currency is actually selected.
inline constexpr BilingualText currencyHelp{"Default ৳ Bangladeshi Taka", "ডিফল্ট ৳ বাংলাদেশি টাকা"};
inline constexpr BilingualText defaultLanguage{"Default language", "ডিফল্ট ভাষা"};
// The confirmation for a save of the general page; the VAT page uses its own vatSaved and the
// gateway page its own gatewaySaved.
inline constexpr BilingualText saved{"Settings saved", "সেটিংস সংরক্ষিত হয়েছে"};

// VAT and service charge.
inline constexpr BilingualText vatTitle{"VAT & Service Charge", "ভ্যাট ও সার্ভিস চার্জ"};
// From here on the VAT and service charge page, whose cards follow the same heading plus
// ...CardLine pairing as the general page.
inline constexpr BilingualText vatSubtitle{"Tax and service charge applied to orders",
                                           "অর্ডারে প্রযোজ্য কর ও সার্ভিস চার্জ"};
inline constexpr BilingualText vatCard{"VAT Configuration", "ভ্যাট কনফিগারেশন"};
inline constexpr BilingualText vatCardLine{"Value added tax on each order",
                                           "প্রতিটি অর্ডারে মূল্য সংযোজন কর"};
// Each switch has a title and a ...SwitchLine explaining it, and the two are meant to be shown
// together on one switch row.
inline constexpr BilingualText vatSwitch{"Enable VAT", "ভ্যাট চালু করুন"};
inline constexpr BilingualText vatSwitchLine{"Apply VAT to order totals",
                                             "অর্ডারের মোটে ভ্যাট যোগ করুন"};
inline constexpr BilingualText vatPercentage{"VAT percentage", "ভ্যাটের শতকরা হার"};
inline constexpr BilingualText serviceCard{"Service Charge", "সার্ভিস চার্জ"};
inline constexpr BilingualText serviceCardLine{"Optional service charge on each order",
                                               "প্রতিটি অর্ডারে ঐচ্ছিক সার্ভিস চার্জ"};
inline constexpr BilingualText serviceSwitch{"Enable service charge", "সার্ভিস চার্জ চালু করুন"};
inline constexpr BilingualText serviceSwitchLine{"Apply a service charge to order totals",
                                                 "অর্ডারের মোটে সার্ভিস চার্জ যোগ করুন"};
inline constexpr BilingualText servicePercentage{"Service charge percentage",
                                                 "সার্ভিস চার্জের শতকরা হার"};
// Heading of a worked-example card; its amount is written into both language texts, so changing
// the example amount means editing both strings.
inline constexpr BilingualText exampleCard{"On a ৳1,000 order", "৳১,০০০ অর্ডারে"};
// By the rule this text states, VAT is charged on the subtotal plus the service charge: at 10%
// service and 15% VAT on 1,000 that gives 100 service, 165 VAT and 1,265 in total.
inline constexpr BilingualText exampleCardLine{
    "VAT is charged on the subtotal plus the service charge.",
    "সাবটোটাল ও সার্ভিস চার্জ মিলিয়ে তার উপর ভ্যাট ধরা হয়।"};
inline constexpr BilingualText subtotal{"Subtotal", "সাবটোটাল"};
inline constexpr BilingualText serviceCharge{"Service charge", "সার্ভিস চার্জ"};
inline constexpr BilingualText vat{"VAT", "ভ্যাট"};
inline constexpr BilingualText total{"Total", "সর্বমোট"};
// The tax-invoice format card: a heading, a description, a switch with its line, and the
// registration field labels bin, regName and regAddress.
inline constexpr BilingualText mushakCard{"NBR Mushak 6.3 (VAT challan)",
                                          "এনবিআর মূসক ৬.৩ (ভ্যাট চালান)"};
inline constexpr BilingualText mushakCardLine{
    "Print the NBR-compliant Mushak 6.3 tax-invoice format (BIN, challan no, amount in words, "
    "signatures) on receipts.",
    "রসিদে এনবিআর-অনুমোদিত মূসক ৬.৩ কর-চালান ফরম্যাট (বিআইএন, চালান নম্বর, কথায় টাকার অঙ্ক, "
    "স্বাক্ষর) ছাপুন।"};
inline constexpr BilingualText mushakSwitch{"Enable Mushak 6.3 format", "মূসক ৬.৩ ফরম্যাট চালু করুন"};
// The need for a BIN is stated only as wording here; nothing in this file checks that one is
// entered.
inline constexpr BilingualText mushakSwitchLine{
    "Requires a BIN. Adds the মূসক ৬.৩ tax-invoice header to printed receipts.",
    "একটি বিআইএন প্রয়োজন। ছাপানো রসিদে মূসক ৬.৩ কর-চালান হেডার যোগ করে।"};
inline constexpr BilingualText bin{"BIN (Business Identification Number)",
                                   "বিআইএন (ব্যবসা শনাক্তকরণ নম্বর)"};
inline constexpr BilingualText regName{"Registered business name", "নিবন্ধিত ব্যবসার নাম"};
inline constexpr BilingualText regAddress{"Registered address", "নিবন্ধিত ঠিকানা"};
inline constexpr BilingualText vatSaved{"VAT settings saved", "ভ্যাট সেটিংস সংরক্ষিত হয়েছে"};
// States the accepted range, 0 to 100, with a decimal example, so it has to change together with
// any change to the rate check it reports.
inline constexpr BilingualText percentInvalid{
    "Enter each rate as a percentage from 0 to 100, e.g. 7.5",
    "প্রতিটি হার ০ থেকে ১০০-এর মধ্যে শতাংশে লিখুন, যেমন ৭.৫"};

// Payment gateways.
inline constexpr BilingualText gatewaysTitle{"Payment Gateways", "পেমেন্ট গেটওয়ে"};
inline constexpr BilingualText gatewaysSubtitle{
    "Configure online payment provider credentials",
    "অনলাইন পেমেন্ট প্রোভাইডারের ক্রেডেনশিয়াল কনফিগার করুন"};
// Provider names of the payment gateway page, followed by one ...About line each for the first
// four; the fifth is described by rocketNote further down.
inline constexpr BilingualText bkash{"bKash", "বিকাশ"};
inline constexpr BilingualText nagad{"Nagad", "নগদ"};
inline constexpr BilingualText card{"Card", "কার্ড"};
inline constexpr BilingualText cod{"Cash on Delivery", "ক্যাশ অন ডেলিভারি"};
inline constexpr BilingualText rocket{"Rocket", "রকেট"};
inline constexpr BilingualText bkashAbout{"bKash Checkout (PGW) merchant credentials",
                                          "বিকাশ চেকআউট (PGW) মার্চেন্ট ক্রেডেনশিয়াল"};
inline constexpr BilingualText nagadAbout{"Nagad merchant API credentials",
                                          "নগদ মার্চেন্ট API ক্রেডেনশিয়াল"};
inline constexpr BilingualText cardAbout{"Card / online payment gateway",
                                         "কার্ড / অনলাইন পেমেন্ট গেটওয়ে"};
inline constexpr BilingualText codAbout{"Pay with cash when the order is delivered or collected",
                                        "অর্ডার ডেলিভারি বা সংগ্রহের সময় নগদে পরিশোধ করুন"};
// Labels of credential fields shared between providers; which labels a given provider shows is
// decided by the gateway page, not by this list.
inline constexpr BilingualText appKey{"App Key", "অ্যাপ কী"};
inline constexpr BilingualText appSecret{"App Secret", "অ্যাপ সিক্রেট"};
inline constexpr BilingualText username{"Username", "ইউজারনেম"};
inline constexpr BilingualText password{"Password", "পাসওয়ার্ড"};
inline constexpr BilingualText baseUrl{"Base URL", "বেস URL"};
inline constexpr BilingualText merchantId{"Merchant ID", "মার্চেন্ট আইডি"};
inline constexpr BilingualText merchantNumber{"Merchant Number", "মার্চেন্ট নম্বর"};
inline constexpr BilingualText publicKey{"Public Key", "পাবলিক কী"};
inline constexpr BilingualText privateKey{"Private Key", "প্রাইভেট কী"};
inline constexpr BilingualText displayLabel{"Display label", "প্রদর্শন লেবেল"};
inline constexpr BilingualText instructions{"Checkout instructions", "চেকআউট নির্দেশনা"};
inline constexpr BilingualText instructionsHint{"Shown to customers when they pick this method",
                                                "কাস্টমার এই পদ্ধতি বেছে নিলে দেখানো হয়"};
// Short status texts of a provider: set up, not set up, or needing no keys at all.
inline constexpr BilingualText configured{"Configured", "কনফিগার করা হয়েছে"};
inline constexpr BilingualText notSet{"Not set", "সেট করা হয়নি"};
inline constexpr BilingualText noKeysNeeded{"No keys needed", "কোনো কী লাগবে না"};
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText activeLine{"Offer this method at checkout",
                                          "চেকআউটে এই পদ্ধতি দেখান"};
// The live and sandbox modes each come as a title plus an explaining line, in the same pairing as
// the switches above.
inline constexpr BilingualText liveMode{"Live mode", "লাইভ মোড"};
inline constexpr BilingualText liveLine{"Process real payments", "আসল পেমেন্ট প্রসেস করুন"};
inline constexpr BilingualText sandboxMode{"Sandbox mode", "স্যান্ডবক্স মোড"};
inline constexpr BilingualText sandboxLine{"Test without real charges", "আসল চার্জ ছাড়া পরীক্ষা করুন"};
inline constexpr BilingualText credentials{"Credentials", "ক্রেডেনশিয়াল"};
// Help texts for the saved and not-saved states of a secret field; the first tells the user that a
// blank field keeps the stored value, matching securityNote.
inline constexpr BilingualText secretSetHelp{"Configured — leave blank to keep",
                                             "কনফিগার করা আছে — রাখতে খালি রাখুন"};
inline constexpr BilingualText secretUnsetHelp{"Not configured yet", "এখনো কনফিগার করা হয়নি"};
inline constexpr BilingualText enterValue{"Enter value", "মান লিখুন"};
inline constexpr BilingualText activeAtCheckout{"Active at checkout", "চেকআউটে সক্রিয়"};
inline constexpr BilingualText disabled{"Disabled", "বন্ধ"};
// A general note on secret handling that describes the same leave-blank rule as secretSetHelp, so
// the two should be changed together.
inline constexpr BilingualText securityNote{
    "Secret keys are stored encrypted and never shown again. Leave a secret field blank to "
    "keep the saved value.",
    "সিক্রেট কী এনক্রিপ্ট করে রাখা হয় এবং আর কখনো দেখানো হয় না। সেভ করা মান রাখতে সিক্রেট ঘর "
    "খালি রাখুন।"};
inline constexpr BilingualText rocketNote{
    "Rocket is accepted as a manual payment method. Add it on the Payment Methods screen.",
    "রকেট ম্যানুয়াল পেমেন্ট পদ্ধতি হিসেবে গ্রহণ করা হয়। পেমেন্ট পদ্ধতি স্ক্রিনে এটি যোগ করুন।"};
// %1 the provider's name.
inline constexpr BilingualText gatewaySaved{"Payment gateway saved · %1",
                                            "পেমেন্ট গেটওয়ে সংরক্ষিত হয়েছে · %1"};

// Holds addresses, not copies, so each item is the very constant declared above. The items follow
// declaration order and list every constant of this namespace except total, whose place is marked
// by the comment inside. Any constant left out of this list is invisible to every reader of
// settingsGeneralTextEntries.
inline constexpr const BilingualText *kEntries[] = {
    &title,
    &subtitle,
    &restaurantCard,
    &restaurantCardLine,
    &contactCard,
    &contactCardLine,
    &socialCard,
    &socialCardLine,
    &seoCard,
    &seoCardLine,
    &globeLine,
    &restaurantName,
    &logo,
    &email,
    &phone,
    &address,
    &facebook,
    &instagram,
    &twitter,
    &youtube,
    &linkedin,
    &whatsapp,
    &metaTitle,
    &metaDescription,
    &metaKeywords,
    &metaKeywordsHelp,
    &googleAnalytics,
    &currency,
    &currencyHelp,
    &defaultLanguage,
    &saved,
    &vatTitle,
    &vatSubtitle,
    &vatCard,
    &vatCardLine,
    &vatSwitch,
    &vatSwitchLine,
    &vatPercentage,
    &serviceCard,
    &serviceCardLine,
    &serviceSwitch,
    &serviceSwitchLine,
    &servicePercentage,
    &exampleCard,
    &exampleCardLine,
    &subtotal,
    &serviceCharge,
    &vat,
    // total: this page's own rendering of "Total", kept out of the drift check.
    &mushakCard,
    &mushakCardLine,
    &mushakSwitch,
    &mushakSwitchLine,
    &bin,
    &regName,
    &regAddress,
    &vatSaved,
    &percentInvalid,
    &gatewaysTitle,
    &gatewaysSubtitle,
    &bkash,
    &nagad,
    &card,
    &cod,
    &rocket,
    &bkashAbout,
    &nagadAbout,
    &cardAbout,
    &codAbout,
    &appKey,
    &appSecret,
    &username,
    &password,
    &baseUrl,
    &merchantId,
    &merchantNumber,
    &publicKey,
    &privateKey,
    &displayLabel,
    &instructions,
    &instructionsHint,
    &configured,
    &notSet,
    &noKeysNeeded,
    &active,
    &activeLine,
    &liveMode,
    &liveLine,
    &sandboxMode,
    &sandboxLine,
    &credentials,
    &secretSetHelp,
    &secretUnsetHelp,
    &enterValue,
    &activeAtCheckout,
    &disabled,
    &securityNote,
    &rocketNote,
    &gatewaySaved,
};

} // namespace kordal::SettingsGeneralText

namespace kordal {

// Every text of the general, VAT and payment gateway pages.
inline std::span<const BilingualText *const> settingsGeneralTextEntries() {
  // The array converts directly to the span; being an inline constexpr array it has static
  // storage, so the returned span never dangles and every caller sees the same pointers.
  return SettingsGeneralText::kEntries;
}

} // namespace kordal
