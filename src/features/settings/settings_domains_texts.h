/*
 * Holds every label of the custom domain page and of the API access page as compile-time
 * BilingualText pairs, English first and Bengali second. The screens pick a language through
 * state.bilingual. kEntries gathers the pairs so that settingsDomainsTextEntries can return them
 * together. Two plain ASCII constants sit outside the pairs and are shown the same in both
 * languages.
 */
#pragma once
// The texts of the custom domains page and of the API access page.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::SettingsDomainsText {

// Header of the page, passed to the frame that the DomainsScreen constructor builds.
inline constexpr BilingualText title{"Custom Domain", "কাস্টম ডোমেইন"};
inline constexpr BilingualText subtitle{"Use your own domain for your online store",
                                        "আপনার অনলাইন স্টোরের জন্য নিজের ডোমেইন ব্যবহার করুন"};
// The store card's title, its line, the copy label and its footer, all drawn in _storeCard around
// the free address.
inline constexpr BilingualText storeCard{"Your store address", "আপনার স্টোর ঠিকানা"};
inline constexpr BilingualText storeCardLine{"This free address is always live — no setup needed.",
                                             "এই ফ্রি ঠিকানাটি সবসময় চালু — কোনো সেটআপ লাগে না।"};
inline constexpr BilingualText copy{"Copy", "কপি"};
inline constexpr BilingualText storeFoot{"Your free Kordal address — always available",
                                         "আপনার ফ্রি Kordal ঠিকানা — সবসময় পাওয়া যায়"};
// Header of the add card, which stays in place while the other cards are redrawn.
inline constexpr BilingualText addCard{"Add your domain", "আপনার ডোমেইন যোগ করুন"};
inline constexpr BilingualText addCardLine{
    "Connect a domain you already own for a fully branded store.",
    "পুরো ব্র্যান্ডেড স্টোরের জন্য আপনার নিজের ডোমেইন যুক্ত করুন।"};
// domain labels the input field. adding replaces addDomain on the button while an add is running;
// the Bengali form ends in a single ellipsis character where the English has three dots.
inline constexpr BilingualText domain{"Domain", "ডোমেইন"};
inline constexpr BilingualText addDomain{"Add domain", "ডোমেইন যোগ করুন"};
inline constexpr BilingualText adding{"Adding...", "যোগ করা হচ্ছে…"};
// Caption under the input, visible only while the write lock holds.
inline constexpr BilingualText editNote{"You need edit permission to change domains.",
                                        "ডোমেইন বদলাতে সম্পাদনার অনুমতি লাগবে।"};
// DNS card texts. notAvailable takes the IP's place when the answer carries no server IP.
inline constexpr BilingualText dnsCard{"Point your domain here", "আপনার ডোমেইন এখানে পয়েন্ট করুন"};
inline constexpr BilingualText dnsCardLine{
    "Add this A record at your domain provider, then verify below.",
    "আপনার ডোমেইন প্রোভাইডারে এই A রেকর্ড যোগ করুন, তারপর নিচে যাচাই করুন।"};
inline constexpr BilingualText serverIp{"Server IP (A record value)", "সার্ভার আইপি (A রেকর্ড মান)"};
inline constexpr BilingualText notAvailable{"N/A", "প্রযোজ্য নয়"};
// The four fallback steps, used when the last add returned no steps of its own. step4 quotes the
// verify label in both languages, so changing verify means changing it here too.
inline constexpr BilingualText step1{
    "Go to your domain provider (GoDaddy, Namecheap, Cloudflare...).",
    "আপনার ডোমেইন প্রোভাইডারে যান (GoDaddy, Namecheap, Cloudflare...)।"};
inline constexpr BilingualText step2{
    "Add an A record: Host @ (or www), Value = the server IP above, TTL default.",
    "একটি A রেকর্ড যোগ করুন: Host @ (বা www), Value = উপরের সার্ভার আইপি, TTL ডিফল্ট।"};
inline constexpr BilingualText step3{"Save and wait a few minutes for DNS to propagate.",
                                     "সেভ করে DNS ছড়িয়ে পড়ার জন্য কয়েক মিনিট অপেক্ষা করুন।"};
inline constexpr BilingualText step4{"Click \"Verify & activate\" below.",
                                     "নিচে \"যাচাই ও সক্রিয় করুন\" চাপুন।"};
// Title and line of the domain list card; emptyTitle and emptyLine replace the tiles when no
// domain is connected.
inline constexpr BilingualText listCard{"Your domains", "আপনার ডোমেইন"};
inline constexpr BilingualText listCardLine{"Domains you've connected to this store.",
                                            "এই স্টোরে আপনার যুক্ত করা ডোমেইন।"};
inline constexpr BilingualText emptyTitle{"No custom domain yet", "এখনো কোনো কাস্টম ডোমেইন নেই"};
inline constexpr BilingualText emptyLine{
    "Add a domain above to give your store a branded web address.",
    "আপনার স্টোরকে ব্র্যান্ডেড ওয়েব ঠিকানা দিতে উপরে একটি ডোমেইন যোগ করুন।"};
// primary badges the primary row. verified is followed by a space and the formatted verification
// stamp.
inline constexpr BilingualText primary{"Primary", "প্রধান"};
inline constexpr BilingualText verified{"Verified", "যাচাইকৃত"};
// Labels of a tile's verify button, plain and busy.
inline constexpr BilingualText verify{"Verify & activate", "যাচাই ও সক্রিয় করুন"};
inline constexpr BilingualText verifying{"Verifying...", "যাচাই হচ্ছে…"};
// remove labels both each tile's button and the confirm dialog's action button.
inline constexpr BilingualText remove{"Remove", "সরান"};
// Snack shown when the input normalizes to nothing, before any request.
inline constexpr BilingualText emptyInput{"Enter a domain first", "আগে একটি ডোমেইন লিখুন"};
inline constexpr BilingualText added{"Domain added — now point your DNS to activate it",
                                     "ডোমেইন যোগ হয়েছে — এখন চালু করতে আপনার DNS পয়েন্ট করুন"};
// Ends in an open "Try e.g. " with a trailing space in both languages; addFailureText appends
// exampleDomain right after it for a 422.
inline constexpr BilingualText invalid{"That doesn't look like a valid domain. Try e.g. ",
                                       "এটি সঠিক ডোমেইন মনে হচ্ছে না। যেমন চেষ্টা করুন "};
// Shown for a 409 on add.
inline constexpr BilingualText taken{"That domain is already connected to another store.",
                                     "এই ডোমেইনটি ইতিমধ্যে অন্য একটি স্টোরে যুক্ত।"};
// Verify success snack, used only when the server sends no message of its own.
inline constexpr BilingualText verifiedLive{"Verified — your domain is now live",
                                            "যাচাই হয়েছে — আপনার ডোমেইন এখন চালু"};
// dnsNotHere is shown for a 409 on verify and activationFailed for a 502.
inline constexpr BilingualText dnsNotHere{"DNS isn't pointing here yet",
                                          "DNS এখনো এখানে পয়েন্ট করছে না"};
inline constexpr BilingualText activationFailed{"Couldn't finish activation",
                                                "সক্রিয় করা শেষ করা যায়নি"};
// Title of the remove confirmation; removeMessage below is its body.
inline constexpr BilingualText removeTitle{"Remove this domain?", "এই ডোমেইনটি সরাবেন?"};
inline constexpr BilingualText removeMessage{
    "Your store will stay reachable at its free Kordal address.",
    "আপনার স্টোর তার ফ্রি Kordal ঠিকানায় পাওয়া যাবে।"};
// Success snacks for remove and for the two copy buttons.
inline constexpr BilingualText removed{"Domain removed", "ডোমেইন সরানো হয়েছে"};
inline constexpr BilingualText addressCopied{"Store address copied", "স্টোরের ঠিকানা কপি হয়েছে"};
inline constexpr BilingualText ipCopied{"Server IP copied", "সার্ভার আইপি কপি হয়েছে"};

// The API access page.
// Its title and subtitle are the settings index entry's (settings_texts.h).
inline constexpr BilingualText createKey{"Create API key", "API কী তৈরি করুন"};
// Introduction card of the API access page; the longer text explains that a created key travels in
// the x-api-key header.
inline constexpr BilingualText gettingStarted{"Getting started", "শুরু করার নিয়ম"};
inline constexpr BilingualText gettingStartedText{
    "Use the REST API to read and manage categories, menu items, orders, reservations, staff and "
    "customers from your own website, app or any automation tool. Create a key, then send it "
    "with every request in the x-api-key header.",
    "নিজের ওয়েবসাইট, অ্যাপ বা যেকোনো অটোমেশন টুল থেকে ক্যাটাগরি, মেনু আইটেম, অর্ডার, রিজার্ভেশন, "
    "স্টাফ ও কাস্টমার পড়তে ও পরিচালনা করতে REST API ব্যবহার করুন। একটি কী তৈরি করুন, তারপর প্রতিটি "
    "অনুরোধের x-api-key হেডারে সেটি পাঠান।"};
// Labels for the base address and documentation block of the API access page.
inline constexpr BilingualText baseUrl{"Base URL", "বেস URL"};
inline constexpr BilingualText documentation{"Documentation", "ডকুমেন্টেশন"};
inline constexpr BilingualText swaggerLine{"Interactive Swagger reference",
                                           "ইন্টারঅ্যাকটিভ Swagger রেফারেন্স"};
inline constexpr BilingualText openDocs{"Open docs", "ডকস খুলুন"};
// Heading of the key list and its column titles; keyStatus below carries this page's own Bengali
// wording for "Status".
inline constexpr BilingualText yourKeys{"Your API keys", "আপনার API কী"};
inline constexpr BilingualText keyName{"Name", "নাম"};
inline constexpr BilingualText keyColumn{"Key", "কী"};
inline constexpr BilingualText keyCreated{"Created", "তৈরি"};
inline constexpr BilingualText lastUsed{"Last used", "শেষ ব্যবহার"};
// Other tables render "Status" as "স্ট্যাটাস"; this page as its own text says (not in kEntries).
inline constexpr BilingualText keyStatus{"Status", "অবস্থা"};
// Words for a key that was never used and for the revoked and active states.
inline constexpr BilingualText never{"Never", "কখনো না"};
inline constexpr BilingualText revoked{"Revoked", "বাতিল হয়েছে"};
inline constexpr BilingualText keyActive{"Active", "সক্রিয়"};
// Empty state of the key list.
inline constexpr BilingualText noKeys{"No API keys yet", "এখনো কোনো API কী নেই"};
inline constexpr BilingualText noKeysLine{
    "Create a key to start integrating third-party platforms.",
    "থার্ড-পার্টি প্ল্যাটফর্ম যুক্ত করা শুরু করতে একটি কী তৈরি করুন।"};
// Label of the revoke action.
inline constexpr BilingualText revoke{"Revoke", "বাতিল করুন"};
// %1: the key's name.
inline constexpr BilingualText revokeTitle{"Revoke API key \"%1\"", "API কী \"%1\" বাতিল করুন"};
// Body of the revoke confirmation; revokeTitle above it takes the key's name through %1.
inline constexpr BilingualText revokeMessage{
    "Requests using this key will stop working immediately. This cannot be undone.",
    "এই কী দিয়ে পাঠানো অনুরোধ সঙ্গে সঙ্গে কাজ করা বন্ধ করবে। এটি আর ফেরানো যাবে না।"};
// Snacks after revoking a key and after a copy.
inline constexpr BilingualText keyRevoked{"API key revoked", "API কী বাতিল হয়েছে"};
inline constexpr BilingualText copied{"Copied to clipboard", "ক্লিপবোর্ডে কপি হয়েছে"};
// Guidance and placeholder for naming a new key.
inline constexpr BilingualText nameLine{
    "Give the key a name so you can recognise the integration later.",
    "কীটির একটি নাম দিন, যাতে পরে ইন্টিগ্রেশনটি চিনতে পারেন।"};
inline constexpr BilingualText nameHint{"e.g. My website, Zapier, Dispatch app",
                                        "যেমন আমার ওয়েবসাইট, Zapier, Dispatch অ্যাপ"};
// Label of the create action and the snack after a key is made.
inline constexpr BilingualText generate{"Generate key", "কী তৈরি করুন"};
inline constexpr BilingualText keyMade{"API key created", "API কী তৈরি হয়েছে"};
// Warnings that go with a newly created key: it is shown only once and grants full access to the
// restaurant's data.
inline constexpr BilingualText copyNow{
    "Copy this key now — for security it will never be shown again.",
    "এখনই কীটি কপি করুন — নিরাপত্তার জন্য এটি আর কখনো দেখানো হবে না।"};
inline constexpr BilingualText likePassword{
    "Treat this key like a password: it grants full access to this restaurant's data. Revoke it "
    "immediately if it leaks.",
    "এই কীটিকে পাসওয়ার্ডের মতো গোপন রাখুন: এটি এই রেস্টুরেন্টের সব ডেটায় পূর্ণ অ্যাক্সেস দেয়। "
    "ফাঁস হলে সঙ্গে সঙ্গে বাতিল করুন।"};
// Label that closes the newly created key view.
inline constexpr BilingualText done{"Done", "সম্পন্ন"};

// The placeholder of the sample request's key; no real key is ever shown there.
inline constexpr const char *sampleKey = "kd_your_api_key";

// The made-up restaurant domain of the input's hint and the invalid-domain message.
inline constexpr const char *exampleDomain = "order.shaplakitchen.com";

// Lists 70 of the 71 pairs above, in declaration order; keyStatus is the one left out. Any pair
// missing from this list is not returned by settingsDomainsTextEntries, and the two char constants
// are excluded because they are not BilingualText.
inline constexpr const BilingualText *kEntries[] = {
    &title,         &subtitle,      &storeCard,      &storeCardLine,
    &copy,          &storeFoot,     &addCard,        &addCardLine,
    &domain,        &addDomain,     &adding,         &editNote,
    &dnsCard,       &dnsCardLine,   &serverIp,       &notAvailable,
    &step1,         &step2,         &step3,          &step4,
    &listCard,      &listCardLine,  &emptyTitle,     &emptyLine,
    &primary,       &verified,      &verify,         &verifying,
    &remove,        &emptyInput,    &added,          &invalid,
    &taken,         &verifiedLive,  &dnsNotHere,     &activationFailed,
    &removeTitle,   &removeMessage, &removed,        &addressCopied,
    &ipCopied,      &createKey,     &gettingStarted, &gettingStartedText,
    &baseUrl,       &documentation, &swaggerLine,    &openDocs,
    &yourKeys,      &keyName,       &keyColumn,      &keyCreated,
    &lastUsed,      &never,         &revoked,        &keyActive,
    &noKeys,        &noKeysLine,    &revoke,         &revokeTitle,
    &revokeMessage, &keyRevoked,    &copied,         &nameLine,
    &nameHint,      &generate,      &keyMade,        &copyNow,
    &likePassword,  &done,
};

} // namespace kordal::SettingsDomainsText

namespace kordal {

// Every text of the custom domains and API access pages.
inline std::span<const BilingualText *const> settingsDomainsTextEntries() {
  // The array converts to a span over its 70 pointers. Being an inline constexpr namespace-scope
  // array, it has static storage, so the span stays valid for the life of the program.
  return SettingsDomainsText::kEntries;
}

} // namespace kordal
