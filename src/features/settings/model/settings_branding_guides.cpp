// The playbook's tasks and weekly rhythm and the six channel guides' content: steps, field rows,
// tips and ready-made descriptions.
#include "features/settings/model/settings_branding.h"

namespace kordal {
namespace {

// Marks a left-out text. Both pointers are null, so hasText reports false for it. It fills the
// fixed value of rows that take a kit key, and the note of rows that show no hint. Because it is
// constexpr, it can sit inside the constexpr tables below.
constexpr BilingualText kNone{nullptr, nullptr};

// Google Business Profile.
constexpr BrandingStep kGoogleBusinessSteps[] = {
    {{"Sign in and add your business", "সাইন ইন করে ব্যবসা যোগ করুন"},
     {"Open Google Business Profile with the restaurant's Google account and choose Add business.",
      "রেস্টুরেন্টের গুগল অ্যাকাউন্ট দিয়ে গুগল বিজনেস প্রোফাইল খুলুন এবং Add business বেছে নিন।"}},
    {{"Business name — exactly your restaurant name", "ব্যবসার নাম — হুবহু রেস্টুরেন্টের নাম"},
     {"Type {name} exactly as on your signboard. Extra keywords can get the listing suspended.",
      "সাইনবোর্ডে যেমন আছে ঠিক তেমন {name} লিখুন। বাড়তি কিওয়ার্ড দিলে লিস্টিং স্থগিত হতে পারে।"}},
    {{"Pick the right category", "সঠিক ক্যাটাগরি বেছে নিন"},
     {"Choose Restaurant, or the closest kind such as Cafe or Fast food restaurant, as the main "
      "category.",
      "প্রধান ক্যাটাগরি হিসেবে Restaurant, অথবা সবচেয়ে কাছের ধরন যেমন Cafe বা Fast food "
      "restaurant বেছে নিন।"}},
    {{"Add location, phone and website", "ঠিকানা, ফোন ও ওয়েবসাইট যোগ করুন"},
     {"Place the pin on your entrance, add {phone} as the phone and {website} as the website.",
      "পিনটি প্রবেশপথে বসান, ফোন হিসেবে {phone} এবং ওয়েবসাইট হিসেবে {website} দিন।"}},
    {{"Verify the listing", "লিস্টিং যাচাই করুন"},
     {"Finish Google's verification by phone, e-mail, video or postcard, whichever it offers.",
      "গুগল যে উপায় দেয় — ফোন, ই-মেইল, ভিডিও বা পোস্টকার্ড — তা দিয়ে যাচাই শেষ করুন।"}},
    {{"Complete the profile", "প্রোফাইল সম্পূর্ণ করুন"},
     {"Add opening hours, photos, the description below and {website} as the menu and order "
      "link.",
      "খোলার সময়, ছবি, নিচের বর্ণনা এবং মেনু ও অর্ডার লিংক হিসেবে {website} যোগ করুন।"}},
};
// A row with a key shows that kit value, and its fixed value is kNone. The Category row has a null
// key, so brandingFieldValue shows its fixed text in the chosen language instead. Only the
// Business name row carries a note, which becomes that row's hint. The brand kit keys used here
// ("name", "website", "phone", "address") must match kBrandKitKeys exactly, or brandingFieldValue
// finds no value and shows an empty text.
constexpr BrandingFieldGuide kGoogleBusinessFields[] = {
    {{"Business name", "ব্যবসার নাম"},
     "name",
     kNone,
     {"Exactly as on your signboard — no extra keywords",
      "সাইনবোর্ডে যেমন আছে ঠিক তেমন — বাড়তি কিওয়ার্ড নয়"}},
    {{"Category", "ক্যাটাগরি"},
     nullptr,
     {"Restaurant (or Bangladeshi restaurant / Cafe / Fast food restaurant)",
      "Restaurant (অথবা Bangladeshi restaurant / Cafe / Fast food restaurant)"},
     kNone},
    {{"Website", "ওয়েবসাইট"}, "website", kNone, kNone},
    {{"Phone", "ফোন"}, "phone", kNone, kNone},
    {{"Address", "ঠিকানা"}, "address", kNone, kNone},
};
// These tips have no placeholders, so fillBrandPlaceholders returns them unchanged. Each entry
// holds one tip in both languages. The Bengali text of the first tip is split across several
// adjacent string literals, which the compiler joins into one string.
constexpr BilingualText kGoogleBusinessTips[] = {
    {"Keep name, address and phone IDENTICAL everywhere (Google, Facebook, website) — "
     "consistency helps ranking.",
     "নাম, ঠিকানা ও ফোন সব জায়গায় (গুগল, ফেসবুক, ওয়েবসাইট) হুবহু এক রাখুন — এতে "
     "র‍্যাংকিং "
     "ভালো হয়।"},
    {"Ask happy customers to leave a Google review — share your review link on receipts and "
     "packaging.",
     "সন্তুষ্ট কাস্টমারদের গুগল রিভিউ দিতে বলুন — রসিদ ও প্যাকেজিংয়ে রিভিউ লিংক দিন।"},
    {"Reply to every review, good or bad, politely and quickly.",
     "ভালো-মন্দ প্রতিটি রিভিউর উত্তর ভদ্রভাবে ও দ্রুত দিন।"},
    {"Update holiday hours before Eid and festivals so Google doesn't show you as closed.",
     "ঈদ ও উৎসবের আগে ছুটির সময় হালনাগাদ করুন, যাতে গুগল আপনাকে বন্ধ না দেখায়।"},
};

// Google Maps & Reviews.
constexpr BrandingStep kGoogleMapsSteps[] = {
    {{"Fix your pin location", "পিনের অবস্থান ঠিক করুন"},
     {"Drag the map pin onto your exact entrance so riders and guests find the door.",
      "ম্যাপের পিনটি টেনে ঠিক প্রবেশপথে বসান, যাতে রাইডার ও অতিথিরা দরজা খুঁজে পান।"}},
    {{"Get your review link", "রিভিউ লিংক নিন"},
     {"In your Business Profile choose Ask for reviews and copy the short link it gives.",
      "বিজনেস প্রোফাইলে Ask for reviews বেছে নিন এবং দেওয়া ছোট লিংকটি কপি করুন।"}},
    {{"Build a review habit", "রিভিউ চাওয়ার অভ্যাস গড়ুন"},
     {"Ask after a compliment or a successful delivery, and share the one review link.",
      "প্রশংসা বা সফল ডেলিভারির পর রিভিউ চান এবং একটি রিভিউ লিংকই শেয়ার করুন।"}},
    {{"Reply to every review", "প্রতিটি রিভিউর উত্তর দিন"},
     {"Thank good reviews by name and answer complaints calmly with what you changed.",
      "ভালো রিভিউয়ের জন্য নাম ধরে ধন্যবাদ দিন, অভিযোগের উত্তর শান্তভাবে দিন ও কী বদলেছেন জানান।"}},
    {{"Keep photos and hours fresh", "ছবি ও সময় হালনাগাদ রাখুন"},
     {"Add new dish photos every month and correct the hours before holidays.",
      "প্রতি মাসে নতুন খাবারের ছবি দিন এবং ছুটির আগে সময় ঠিক করুন।"}},
};
// The Pin location row shows the kit's address value, with a hint to move the pin onto the
// entrance. The menu and order link row shows the website value, which brandKitValues fills from
// storefrontAddress rather than from the settings. Neither row uses a fixed value.
constexpr BrandingFieldGuide kGoogleMapsFields[] = {
    {{"Pin location", "পিনের অবস্থান"},
     "address",
     kNone,
     {"Drag the pin to your exact entrance", "পিনটি টেনে ঠিক প্রবেশপথে বসান"}},
    {{"Menu / order link", "মেনু / অর্ডার লিংক"}, "website", kNone, kNone},
};
// Two tips for the Maps guide; neither contains a placeholder. An entry added here needs no other
// change, since the guide's tips span takes its length from this array.
constexpr BilingualText kGoogleMapsTips[] = {
    {"Never buy fake reviews — Google detects and removes them, and can suspend the listing.",
     "কখনো ভুয়া রিভিউ কিনবেন না — গুগল সেগুলো ধরে মুছে দেয় এবং লিস্টিং স্থগিত করতে পারে।"},
    {"Photos taken in daylight at your tables perform best — no need for a studio.",
     "দিনের আলোয় আপনার টেবিলে তোলা ছবিই সবচেয়ে ভালো কাজ করে — স্টুডিওর দরকার নেই।"},
};

// Facebook Page.
constexpr BrandingStep kFacebookSteps[] = {
    {{"Create the Page", "পেজ তৈরি করুন"},
     {"Create a Page named {name} with the category Restaurant.",
      "Restaurant ক্যাটাগরিতে {name} নামে একটি পেজ তৈরি করুন।"}},
    {{"Profile and cover photo", "প্রোফাইল ও কভার ছবি"},
     {"Use the square logo as the profile photo and a wide photo of your food or dining room as "
      "the cover.",
      "প্রোফাইল ছবিতে বর্গাকার লোগো এবং কভারে খাবার বা ডাইনিংয়ের একটি চওড়া ছবি দিন।"}},
    {{"Fill the About section", "About অংশ পূরণ করুন"},
     {"Add {address}, {phone}, {website}, the opening hours and the description below.",
      "{address}, {phone}, {website}, খোলার সময় এবং নিচের বর্ণনা যোগ করুন।"}},
    {{"Set the action button", "অ্যাকশন বাটন ঠিক করুন"},
     {"Choose Order now and point it at {website}.",
      "Order now বেছে নিন এবং লিংক হিসেবে {website} দিন।"}},
    {{"Post consistently", "নিয়মিত পোস্ট করুন"},
     {"Follow the four-post weekly rhythm and answer messages the same day.",
      "সপ্তাহে চার পোস্টের রুটিন মেনে চলুন এবং একই দিনে মেসেজের উত্তর দিন।"}},
};
// Unlike the Google Business rows, none of these rows has a note. The Category row is the only one
// without a kit key, and its fixed value reads the same in both languages. The phone value appears
// under a label that names both phone and WhatsApp.
constexpr BrandingFieldGuide kFacebookFields[] = {
    {{"Page name", "পেজের নাম"}, "name", kNone, kNone},
    {{"Category", "ক্যাটাগরি"}, nullptr, {"Restaurant", "Restaurant"}, kNone},
    {{"Website / Order now button", "ওয়েবসাইট / Order now বাটন"}, "website", kNone, kNone},
    {{"Phone / WhatsApp", "ফোন / হোয়াটসঅ্যাপ"}, "phone", kNone, kNone},
    {{"Address", "ঠিকানা"}, "address", kNone, kNone},
};
// Three tips. The taka amounts in the second tip are plain text written separately in each
// language, not values filled from the kit. The Bengali side spells the numbers in Bengali digits.
constexpr BilingualText kFacebookTips[] = {
    {"Pin a post with your menu link and current offer to the top of the Page.",
     "মেনু লিংক ও চলতি অফারসহ একটি পোস্ট পেজের শীর্ষে পিন করুন।"},
    {"Boost only posts that already perform well organically — small budgets (300-500 taka) on a "
     "good food photo go far.",
     "যে পোস্ট এমনিতেই ভালো চলছে শুধু সেটিই বুস্ট করুন — ভালো খাবারের ছবিতে ছোট বাজেট (৩০০-৫০০ "
     "টাকা) অনেক দূর যায়।"},
    {"Never argue with customers publicly — take it to inbox, resolve it, then reply with the "
     "outcome.",
     "কাস্টমারের সাথে প্রকাশ্যে তর্ক করবেন না — ইনবক্সে নিয়ে সমাধান করুন, তারপর ফলাফল জানিয়ে উত্তর "
     "দিন।"},
};

// Instagram.
constexpr BrandingStep kInstagramSteps[] = {
    {{"Create a business account", "বিজনেস অ্যাকাউন্ট তৈরি করুন"},
     {"Sign up with the restaurant's e-mail and switch the account to a business account.",
      "রেস্টুরেন্টের ই-মেইল দিয়ে সাইন আপ করে অ্যাকাউন্টটি বিজনেস অ্যাকাউন্টে বদলে নিন।"}},
    {{"Write the bio", "বায়ো লিখুন"},
     {"Use the bio below and put {website} as the link.",
      "নিচের বায়োটি ব্যবহার করুন এবং লিংক হিসেবে {website} দিন।"}},
    {{"Link it to your Facebook Page", "ফেসবুক পেজের সাথে যুক্ত করুন"},
     {"Connect the account to the Facebook Page so messages and posts share one inbox.",
      "অ্যাকাউন্টটি ফেসবুক পেজের সাথে যুক্ত করুন, যাতে মেসেজ ও পোস্ট এক জায়গায় থাকে।"}},
    {{"Post reels and stories", "রিল ও স্টোরি পোস্ট করুন"},
     {"Short reels of dishes being made reach the most people; add a story every day.",
      "খাবার তৈরির ছোট রিল সবচেয়ে বেশি মানুষের কাছে পৌঁছায়; প্রতিদিন একটি স্টোরি দিন।"}},
    {{"Use local hashtags", "লোকাল হ্যাশট্যাগ ব্যবহার করুন"},
     {"Add your area, your city and {name} as hashtags on every post.",
      "প্রতিটি পোস্টে আপনার এলাকা, শহর এবং {name} হ্যাশট্যাগ হিসেবে দিন।"}},
};
// Only three rows here, and none of them shows the address. The phone value appears under the
// Contact label. No row has a fixed value or a note.
constexpr BrandingFieldGuide kInstagramFields[] = {
    {{"Name (profile)", "নাম (প্রোফাইল)"}, "name", kNone, kNone},
    {{"Bio website link", "বায়োর ওয়েবসাইট লিংক"}, "website", kNone, kNone},
    {{"Contact", "যোগাযোগ"}, "phone", kNone, kNone},
};
// The posting hours are written separately in each language inside the text, so changing them
// means editing both sides.
constexpr BilingualText kInstagramTips[] = {
    {"Natural daylight + your phone camera is enough. Wipe the plate edges before shooting.",
     "দিনের আলো আর ফোনের ক্যামেরাই যথেষ্ট। ছবি তোলার আগে প্লেটের কিনারা মুছে নিন।"},
    {"Post when people are hungry: 12-1pm and 6-8pm.",
     "মানুষ যখন ক্ষুধার্ত তখন পোস্ট করুন: দুপুর ১২-১টা ও সন্ধ্যা ৬-৮টা।"},
};

// WhatsApp Business.
constexpr BrandingStep kWhatsappSteps[] = {
    {{"Install WhatsApp Business", "হোয়াটসঅ্যাপ বিজনেস ইনস্টল করুন"},
     {"Install the app on the restaurant's phone and register it with {phone}.",
      "রেস্টুরেন্টের ফোনে অ্যাপটি ইনস্টল করে {phone} নম্বর দিয়ে নিবন্ধন করুন।"}},
    {{"Fill the business profile", "বিজনেস প্রোফাইল পূরণ করুন"},
     {"Enter {name}, {address}, the opening hours and {website}.",
      "{name}, {address}, খোলার সময় এবং {website} লিখুন।"}},
    {{"Build a catalog from your menu", "মেনু থেকে ক্যাটালগ তৈরি করুন"},
     {"Add your best-selling dishes with photos and prices to the catalog.",
      "সবচেয়ে বেশি বিক্রি হওয়া খাবারগুলো ছবি ও দামসহ ক্যাটালগে যোগ করুন।"}},
    {{"Set greeting and away messages", "স্বাগত ও অনুপস্থিতির মেসেজ ঠিক করুন"},
     {"Use the welcome text below as the greeting, and send {website} when you are closed.",
      "নিচের স্বাগত লেখাটি গ্রিটিং হিসেবে দিন এবং বন্ধ থাকলে {website} পাঠান।"}},
    {{"Share your wa.me link everywhere", "আপনার wa.me লিংক সব জায়গায় দিন"},
     {"Your direct chat link is wa.me/ followed by your number with country code, no \"+\" and no "
      "spaces (880…). Put it on your Facebook Page, Instagram bio, receipts and packaging.",
      "আপনার সরাসরি চ্যাট লিংক হলো wa.me/ এবং তারপর কান্ট্রি কোডসহ নম্বর, \"+\" ও ফাঁকা ছাড়া "
      "(880…)। এটি ফেসবুক পেজ, ইনস্টাগ্রাম বায়ো, রসিদ ও প্যাকেজিংয়ে দিন।"}},
};
// Four rows, and each takes a kit value. No row uses a fixed value or a note, so hasText is false
// for every fixedValue and note here.
constexpr BrandingFieldGuide kWhatsappFields[] = {
    {{"Business name", "ব্যবসার নাম"}, "name", kNone, kNone},
    {{"Number", "নম্বর"}, "phone", kNone, kNone},
    {{"Website", "ওয়েবসাইট"}, "website", kNone, kNone},
    {{"Address", "ঠিকানা"}, "address", kNone, kNone},
};
// Two tips with no placeholders; the label names in the second stay in English on the Bengali side
// as well.
constexpr BilingualText kWhatsappTips[] = {
    {"Reply fast during meal hours — a 5-minute delay often means a lost order.",
     "খাবারের সময়ে দ্রুত উত্তর দিন — ৫ মিনিট দেরি মানে প্রায়ই একটি অর্ডার হারানো।"},
    {"Use Labels (New order, Paid, Delivered) to keep chats organised.",
     "চ্যাট গুছিয়ে রাখতে লেবেল (New order, Paid, Delivered) ব্যবহার করুন।"},
};

// LinkedIn Page.
constexpr BrandingStep kLinkedinSteps[] = {
    {{"Create the company page", "কোম্পানি পেজ তৈরি করুন"},
     {"Create a company page named {name} with the industry Restaurants.",
      "Restaurants ইন্ডাস্ট্রিতে {name} নামে একটি কোম্পানি পেজ তৈরি করুন।"}},
    {{"Add logo, banner and website", "লোগো, ব্যানার ও ওয়েবসাইট দিন"},
     {"Upload the square logo and a wide banner, and add {website} as the website.",
      "বর্গাকার লোগো ও একটি চওড়া ব্যানার দিন এবং ওয়েবসাইট হিসেবে {website} যোগ করুন।"}},
    {{"Write the About section", "About অংশ লিখুন"},
     {"Use the description below and mention corporate catering and office orders.",
      "নিচের বর্ণনাটি ব্যবহার করুন এবং কর্পোরেট ক্যাটারিং ও অফিস অর্ডারের কথা লিখুন।"}},
    {{"Have staff link their workplace", "কর্মীদের কর্মস্থল যুক্ত করতে বলুন"},
     {"Ask your team to choose {name} as their workplace on their own profiles.",
      "আপনার কর্মীদের নিজেদের প্রোফাইলে কর্মস্থল হিসেবে {name} বেছে নিতে বলুন।"}},
    {{"Post monthly", "প্রতি মাসে পোস্ট করুন"},
     {"Share one update a month: a new dish, a catering job or a team moment.",
      "মাসে একটি আপডেট দিন: নতুন খাবার, কোনো ক্যাটারিং বা টিমের একটি মুহূর্ত।"}},
};
// The Industry row is the only row without a kit key, and its fixed text is the same in both
// languages. The LinkedIn guide offers no phone or address row.
constexpr BrandingFieldGuide kLinkedinFields[] = {
    {{"Page name", "পেজের নাম"}, "name", kNone, kNone},
    {{"Industry", "ইন্ডাস্ট্রি"}, nullptr, {"Restaurants", "Restaurants"}, kNone},
    {{"Website", "ওয়েবসাইট"}, "website", kNone, kNone},
};
// A single tip, so the guide's tips span has length one.
constexpr BilingualText kLinkedinTips[] = {
    {"Reuse your best Facebook content here — no need to create separate posts.",
     "ফেসবুকের সেরা কনটেন্টই এখানে আবার ব্যবহার করুন — আলাদা পোস্ট বানানোর দরকার নেই।"},
};

// A task is known by its position in this array, and the ticked list stores those positions as
// numbers. Inserting, removing or reordering tasks therefore changes which task each stored tick
// refers to. The six entries have no placeholders; the first describes the kit values in general
// words rather than through {name} or {phone}.
constexpr BrandingTask kTasks[] = {
    {{"Keep your name, phone and address identical", "নাম, ফোন ও ঠিকানা সব জায়গায় এক রাখুন"},
     {"Use the exact identity-kit values on Google, Facebook and every directory.",
      "গুগল, ফেসবুক ও প্রতিটি ডিরেক্টরিতে ব্র্যান্ড কিটের হুবহু তথ্য ব্যবহার করুন।"}},
    {{"Prepare one clean photo pack", "একটি পরিষ্কার ফটো প্যাক তৈরি করুন"},
     {"Collect a square logo, storefront, dining area and 8–10 well-lit dish photos.",
      "একটি বর্গাকার লোগো, দোকানের সামনের অংশ, ডাইনিং এলাকা এবং ভালো আলোয় তোলা ৮–১০টি খাবারের ছবি "
      "জোগাড় করুন।"}},
    {{"Link every Order button to your storefront", "প্রতিটি Order বাটনে স্টোরফ্রন্ট লিংক দিন"},
     {"Use your website for Google Menu, Facebook Order now, Instagram bio and WhatsApp.",
      "Google Menu, Facebook Order now, Instagram বায়ো ও WhatsApp-এ আপনার ওয়েবসাইট দিন।"}},
    {{"Publish accurate opening hours", "সঠিক খোলার সময় প্রকাশ করুন"},
     {"Update holidays and special hours before the day begins.",
      "দিন শুরুর আগেই ছুটি ও বিশেষ সময় হালনাগাদ করুন।"}},
    {{"Ask for reviews at the right moment", "সঠিক সময়ে রিভিউ চান"},
     {"Ask after a compliment or successful delivery and share one direct review link.",
      "প্রশংসা বা সফল ডেলিভারির পর চান এবং একটি সরাসরি রিভিউ লিংক দিন।"}},
    {{"Run a 15-minute weekly brand review", "সপ্তাহে ১৫ মিনিটের ব্র্যান্ড রিভিউ করুন"},
     {"Check messages, reviews, expired offers, broken links and actions generated.",
      "মেসেজ, রিভিউ, মেয়াদোত্তীর্ণ অফার, ভাঙা লিংক ও আসা সাড়া দেখে নিন।"}},
};

// Four days in week order starting with Sunday. Each entry holds a short day label, a title and
// one line of text in both languages, and none of them uses a placeholder.
constexpr BrandingRhythmDay kRhythm[] = {
    {{"SUN", "রবি"},
     {"Signature dish", "সিগনেচার ডিশ"},
     {"Hero photo, price and order link.", "সেরা ছবি, দাম ও অর্ডার লিংক।"}},
    {{"TUE", "মঙ্গল"},
     {"Behind the scenes", "পর্দার পেছনে"},
     {"Show fresh prep, ingredients or the team.", "টাটকা প্রস্তুতি, উপকরণ বা টিম দেখান।"}},
    {{"THU", "বৃহঃ"},
     {"Clear offer", "পরিষ্কার অফার"},
     {"Final price, dates, outlet and how to order.",
      "চূড়ান্ত দাম, তারিখ, আউটলেট ও কীভাবে অর্ডার করবেন।"}},
    {{"SAT", "শনি"},
     {"Customer proof", "কাস্টমার প্রুফ"},
     {"Share a real review or permitted guest photo.",
      "একটি সত্যিকারের রিভিউ বা অনুমতি নেওয়া অতিথির ছবি শেয়ার করুন।"}},
};

// The formatter cannot measure the emoji: these two keep their own line breaks.
// clang-format off
constexpr BilingualText kInstagramDescription{
    "{name} 🍽️ Fresh food, made to order\n📍 {address}\n🛵 Order online 👇\n{website}",
    "{name} 🍽️ অর্ডার অনুযায়ী তৈরি টাটকা খাবার\n📍 {address}\n"
    "🛵 অনলাইনে অর্ডার করুন 👇\n{website}"};
constexpr BilingualText kWhatsappDescription{
    "Welcome to {name}! 🍽️ Thanks for messaging us. See the full menu and order online: "
    "{website} — or tell us what you'd like and we'll take your order right here.",
    "{name}-এ স্বাগতম! 🍽️ মেসেজ করার জন্য ধন্যবাদ। পুরো মেনু দেখুন ও অনলাইনে অর্ডার করুন: "
    "{website} — অথবা কী চান বলুন, আমরা এখানেই অর্ডার নিয়ে নেব।"};
// clang-format on

constexpr BrandingGuide kGuides[] = {
    {"google-business",
     {"Google Business Profile", "গুগল বিজনেস প্রোফাইল"},
     {"Show up when people search for restaurants near them",
      "কাছের রেস্টুরেন্ট খুঁজলে আপনাকে যেন দেখা যায়"},
     {"Most guests find a restaurant by searching Google. A complete profile for {name} puts your "
      "menu, hours and order link in front of them.",
      "বেশিরভাগ অতিথি গুগলে খুঁজে রেস্টুরেন্ট পান। {name}-এর সম্পূর্ণ প্রোফাইল আপনার মেনু, সময় ও "
      "অর্ডার লিংক তাদের সামনে আনে।"},
     {"Create your Google Business Profile", "আপনার গুগল বিজনেস প্রোফাইল তৈরি করুন"},
     {"{name} serves fresh, flavourful food made to order. Dine in with us, take away, or order "
      "online at {website}. Find our full menu, prices and offers on our website. Call {phone} — "
      "we'd love to serve you.",
      "{name} অর্ডার অনুযায়ী তৈরি টাটকা, সুস্বাদু খাবার পরিবেশন করে। আমাদের এখানে বসে খান, নিয়ে "
      "যান, অথবা {website}-এ অনলাইনে অর্ডার করুন। পুরো মেনু, দাম ও অফার আমাদের ওয়েবসাইটে পাবেন। "
      "ফোন করুন {phone} — আপনাকে সেবা দিতে পেরে আমরা খুশি হব।"},
     "https://business.google.com/create",
     kGoogleBusinessSteps,
     kGoogleBusinessFields,
     kGoogleBusinessTips},
    {"google-maps",
     {"Google Maps & Reviews", "গুগল ম্যাপ ও রিভিউ"},
     {"An accurate pin and strong reviews bring walk-in customers",
      "সঠিক পিন ও ভালো রিভিউ সরাসরি কাস্টমার আনে"},
     {"Guests nearby choose by the map and the stars. An exact pin and steady reviews bring them "
      "to {name}.",
      "কাছের অতিথিরা ম্যাপ ও স্টার দেখে বেছে নেন। সঠিক পিন ও নিয়মিত রিভিউ তাদের {name}-এ "
      "আনে।"},
     {"Manage your Maps listing", "ম্যাপ লিস্টিং পরিচালনা করুন"},
     {"Thank you for visiting {name}! If you enjoyed your meal, a quick Google review helps us a "
      "lot. Order again anytime at {website}.",
      "{name}-এ আসার জন্য ধন্যবাদ! খাবার ভালো লাগলে একটি ছোট গুগল রিভিউ আমাদের অনেক সাহায্য "
      "করে। যেকোনো সময় আবার অর্ডার করুন {website}-এ।"},
     "https://business.google.com/",
     kGoogleMapsSteps,
     kGoogleMapsFields,
     kGoogleMapsTips},
    {"facebook",
     {"Facebook Page", "ফেসবুক পেজ"},
     {"Where your customers in Bangladesh actually are", "বাংলাদেশে আপনার কাস্টমাররা যেখানে আছেন"},
     {"Your customers spend hours on Facebook every day. A Page for {name} with an Order now "
      "button "
      "turns scrolling into orders.",
      "আপনার কাস্টমাররা প্রতিদিন ঘণ্টার পর ঘণ্টা ফেসবুকে থাকেন। Order now বাটনসহ {name}-এর পেজ "
      "স্ক্রলকে অর্ডারে বদলে দেয়।"},
     {"Create your Facebook Page", "আপনার ফেসবুক পেজ তৈরি করুন"},
     {"Fresh, made-to-order food at {name}. See the full menu and order online: {website} • "
      "Call/WhatsApp: {phone} • {address}",
      "{name}-এ অর্ডার অনুযায়ী তৈরি টাটকা খাবার। পুরো মেনু দেখুন ও অনলাইনে অর্ডার করুন: {website} "
      "• কল/হোয়াটসঅ্যাপ: {phone} • {address}"},
     "https://www.facebook.com/pages/create",
     kFacebookSteps,
     kFacebookFields,
     kFacebookTips},
    {"instagram",
     {"Instagram", "ইনস্টাগ্রাম"},
     {"Food photos and reels reach the young crowd", "খাবারের ছবি ও রিল তরুণদের কাছে পৌঁছায়"},
     {"Young guests pick where to eat from photos and reels. Good pictures of {name}'s dishes "
      "travel further than any advert.",
      "তরুণ অতিথিরা ছবি ও রিল দেখে কোথায় খাবেন ঠিক করেন। {name}-এর খাবারের ভালো ছবি যেকোনো "
      "বিজ্ঞাপনের চেয়ে বেশি দূর যায়।"},
     {"Create an Instagram account", "ইনস্টাগ্রাম অ্যাকাউন্ট তৈরি করুন"},
     kInstagramDescription,
     "https://www.instagram.com/accounts/emailsignup/",
     kInstagramSteps,
     kInstagramFields,
     kInstagramTips},
    {"whatsapp",
     {"WhatsApp Business", "হোয়াটসঅ্যাপ বিজনেস"},
     {"Take orders and answer questions where customers already chat",
      "কাস্টমাররা যেখানে চ্যাট করেন সেখানেই অর্ডার নিন ও প্রশ্নের উত্তর দিন"},
     {"Many orders start with a message. WhatsApp Business lets {name} answer quickly, share the "
      "menu and take the order in one chat.",
      "অনেক অর্ডার একটি মেসেজ দিয়ে শুরু হয়। হোয়াটসঅ্যাপ বিজনেসে {name} দ্রুত উত্তর দিতে, মেনু "
      "পাঠাতে ও এক চ্যাটেই অর্ডার নিতে পারে।"},
     {"Get WhatsApp Business", "হোয়াটসঅ্যাপ বিজনেস নিন"},
     kWhatsappDescription,
     "https://business.whatsapp.com/products/business-app",
     kWhatsappSteps,
     kWhatsappFields,
     kWhatsappTips},
    {"linkedin",
     {"LinkedIn Page", "লিংকডইন পেজ"},
     {"Credibility, hiring and corporate catering", "বিশ্বাসযোগ্যতা, নিয়োগ ও কর্পোরেট ক্যাটারিং"},
     {"Offices choose caterers they can check. A LinkedIn Page makes {name} look established and "
      "helps you hire.",
      "অফিসগুলো যাচাই করা যায় এমন ক্যাটারার বেছে নেয়। লিংকডইন পেজ {name}-কে প্রতিষ্ঠিত দেখায় "
      "এবং কর্মী নিয়োগে সাহায্য করে।"},
     {"Create a LinkedIn Page", "লিংকডইন পেজ তৈরি করুন"},
     {"{name} is a restaurant serving fresh, made-to-order food. We also take corporate catering "
      "and bulk office orders. View our menu and order online: {website} • Contact: {phone}",
      "{name} অর্ডার অনুযায়ী তৈরি টাটকা খাবারের একটি রেস্টুরেন্ট। আমরা কর্পোরেট ক্যাটারিং ও অফিসের "
      "বড় অর্ডারও নিই। মেনু দেখুন ও অনলাইনে অর্ডার করুন: {website} • যোগাযোগ: {phone}"},
     "https://www.linkedin.com/company/setup/new/",
     kLinkedinSteps,
     kLinkedinFields,
     kLinkedinTips},
};

} // namespace

// Each accessor returns a span over a constexpr array with static storage, so the span stays valid
// for the whole run. Its length follows the array's extent, so adding or removing an element needs
// no change here.
std::span<const BrandingTask> brandingChecklistTasks() { return kTasks; }
// The day labels are stored texts only, so changing them changes what is shown; no date or weekday
// logic reads them.
std::span<const BrandingRhythmDay> brandingWeeklyRhythm() { return kRhythm; }
// photoReadinessLines compares the guides' ids as literals ("instagram", "facebook", "linkedin").
// Renaming one of those ids in the table makes that guide fall back to the general photo lines.
// The order of the table is the order of the span.
std::span<const BrandingGuide> brandingGuides() { return kGuides; }

} // namespace kordal
