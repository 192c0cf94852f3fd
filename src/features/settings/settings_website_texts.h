/*
 * Declares every text of the website storefront settings page as a constexpr BilingualText, each
 * holding an English and a Bengali string side by side. The texts are grouped by the card they
 * label, and each card has a heading, a one-line explanation, field labels and, for most fields, a
 * hint whose wording is sample content. The last group serves the template preview dialog.
 * kEntries gathers a pointer to each text, and settingsWebsiteTextEntries hands them out as a
 * span, so a caller can walk the whole set without naming each one. A text declared here but not
 * listed in kEntries is missing from that span.
 */
#pragma once
// The texts of the website storefront page, its template cards and the template preview.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::SettingsWebsiteText {

// The page heading and the single line shown under it.
inline constexpr BilingualText title{"Website & Content", "ওয়েবসাইট ও কন্টেন্ট"};
inline constexpr BilingualText subtitle{"Choose a theme and manage your storefront content",
                                        "থিম বেছে নিন এবং আপনার স্টোরফ্রন্টের কন্টেন্ট সাজান"};
// Label of the page's link or button that opens the public storefront.
inline constexpr BilingualText viewStorefront{"View storefront", "স্টোরফ্রন্ট দেখুন"};

// Heading of the templates card, whose line describes the flow in order: Preview, Apply, then
// review and Save.
inline constexpr BilingualText templatesCard{"Start from a template", "টেমপ্লেট থেকে শুরু করুন"};
inline constexpr BilingualText templatesCardLine{
    "Pick a ready-made design with content pre-filled. Preview it, apply it, then review and "
    "Save.",
    "কন্টেন্টসহ তৈরি একটি ডিজাইন বেছে নিন। প্রিভিউ দেখুন, প্রয়োগ করুন, তারপর দেখে সেভ করুন।"};
// The two buttons on each template card; Apply appears only when the card is editable.
inline constexpr BilingualText preview{"Preview", "প্রিভিউ"};
inline constexpr BilingualText apply{"Apply", "প্রয়োগ করুন"};

// Heading and line of the theme card, which holds the grid of theme tiles.
inline constexpr BilingualText themeCard{"Storefront theme", "স্টোরফ্রন্ট থিম"};
inline constexpr BilingualText themeCardLine{
    "Pick a look for your public store. You can change it anytime.",
    "আপনার পাবলিক স্টোরের জন্য একটি লুক বেছে নিন। যেকোনো সময় বদলাতে পারবেন।"};
// The accent field is optional. accentHint is the text for its empty state, and accentError's
// example is a six-digit hex colour that the user can enter or clear to fall back to the theme
// default.
inline constexpr BilingualText accentColor{"Accent color", "অ্যাকসেন্ট রং"};
inline constexpr BilingualText accentHelp{"Optional — overrides the theme's default accent.",
                                          "ঐচ্ছিক — থিমের ডিফল্ট অ্যাকসেন্ট রঙের বদলে বসে।"};
inline constexpr BilingualText accentHint{"Theme default", "থিমের ডিফল্ট"};
inline constexpr BilingualText reset{"Reset", "রিসেট"};
inline constexpr BilingualText accentError{
    "Enter a colour like #c2410c, or clear it to use the theme default.",
    "#c2410c-এর মতো একটি রং লিখুন, অথবা থিমের ডিফল্ট রং রাখতে খালি করুন।"};

// Hero card texts. Each field label below is followed by a hint whose wording is sample content
// for that field.
inline constexpr BilingualText heroCard{"Hero section", "হিরো সেকশন"};
inline constexpr BilingualText heroCardLine{"The first thing visitors see on your store.",
                                            "আপনার স্টোরে ভিজিটররা প্রথমে যা দেখেন।"};
inline constexpr BilingualText headline{"Headline", "হেডলাইন"};
inline constexpr BilingualText headlineHint{"Delicious food, delivered fast",
                                            "সুস্বাদু খাবার, দ্রুত ডেলিভারি"};
inline constexpr BilingualText heroSubtitle{"Subtitle", "সাবটাইটেল"};
inline constexpr BilingualText heroSubtitleHint{
    "Fresh ingredients, made to order, brought to your door.",
    "তাজা উপকরণ, অর্ডার অনুযায়ী রান্না, পৌঁছে যায় আপনার দরজায়।"};
inline constexpr BilingualText buttonLabel{"Button text", "বাটনের লেখা"};
// Same English wording as orderNow below, so the hint matches the miniature's fallback button.
inline constexpr BilingualText buttonTextHint{"Order Now", "এখনই অর্ডার করুন"};
inline constexpr BilingualText heroImage{"Hero image", "হিরো ছবি"};

// About card: title and body fields plus an image field with no hint.
inline constexpr BilingualText aboutCard{"About section", "অ্যাবাউট সেকশন"};
inline constexpr BilingualText aboutCardLine{"Tell customers your story.",
                                             "কাস্টমারদের আপনার গল্প বলুন।"};
inline constexpr BilingualText aboutTitle{"Title", "শিরোনাম"};
inline constexpr BilingualText aboutTitleHint{"Our Story", "আমাদের গল্প"};
inline constexpr BilingualText aboutBody{"Body", "বিবরণ"};
inline constexpr BilingualText aboutBodyHint{"We've been serving the neighbourhood since...",
                                             "আমরা এই এলাকায় পরিবেশন করছি সেই..."};
inline constexpr BilingualText aboutImage{"About image", "অ্যাবাউট ছবি"};

// Announcement card: one message field, described as a single-line banner across the top of the
// store.
inline constexpr BilingualText announcementCard{"Announcement bar", "ঘোষণা বার"};
inline constexpr BilingualText announcementCardLine{
    "A one-line promo banner shown across the top of your store.",
    "আপনার স্টোরের একদম ওপরে দেখানো এক লাইনের প্রোমো ব্যানার।"};
inline constexpr BilingualText message{"Message", "বার্তা"};
// The Bengali side spells the amount with Bengali digits, so each language carries its own
// numerals rather than sharing one number.
inline constexpr BilingualText messageHint{"Free delivery on orders over ৳500 this week!",
                                           "এই সপ্তাহে ৳৫০০-এর বেশি অর্ডারে ফ্রি ডেলিভারি!"};

// Opening-hours card. Each row pairs a day text with a time text, and addHours adds a row; both
// hints use an en dash for ranges.
inline constexpr BilingualText hoursCard{"Opening hours", "খোলার সময়"};
inline constexpr BilingualText hoursCardLine{"When customers can visit or order.",
                                             "কাস্টমাররা কখন আসতে বা অর্ডার করতে পারেন।"};
inline constexpr BilingualText day{"Day", "দিন"};
inline constexpr BilingualText dayHint{"Mon–Fri", "সোম–শুক্র"};
inline constexpr BilingualText time{"Time", "সময়"};
inline constexpr BilingualText timeHint{"10:00 AM – 10:00 PM", "সকাল ১০টা – রাত ১০টা"};
inline constexpr BilingualText addHours{"Add hours", "সময় যোগ করুন"};

// Gallery card texts. noPhotos is the empty-state line shown while no photo exists.
inline constexpr BilingualText galleryCard{"Photo gallery", "ফটো গ্যালারি"};
inline constexpr BilingualText galleryCardLine{"Show off your food and space.",
                                               "আপনার খাবার ও জায়গার ছবি দেখান।"};
inline constexpr BilingualText noPhotos{"No photos yet — upload a few to build your gallery.",
                                        "এখনো কোনো ছবি নেই — গ্যালারি সাজাতে কয়েকটি আপলোড করুন।"};
inline constexpr BilingualText addPhotos{"Add photos", "ছবি যোগ করুন"};

// Features card. The "up to 6" lives only in the wording here, and each feature is a title and
// description pair.
inline constexpr BilingualText featuresCard{"Why choose us", "কেন আমরা"};
inline constexpr BilingualText featuresCardLine{
    "Highlight what makes your restaurant special (up to 6).",
    "আপনার রেস্টুরেন্টকে যা বিশেষ করে তা তুলে ধরুন (সর্বোচ্চ ৬টি)।"};
inline constexpr BilingualText featureTitle{"Feature title", "ফিচারের শিরোনাম"};
inline constexpr BilingualText featureTitleHint{"Fast delivery", "দ্রুত ডেলিভারি"};
inline constexpr BilingualText featureDescription{"Feature description", "ফিচারের বিবরণ"};
inline constexpr BilingualText featureDescriptionHint{"Hot meals at your door in 30 minutes.",
                                                      "৩০ মিনিটে গরম খাবার আপনার দরজায়।"};
inline constexpr BilingualText addFeature{"Add feature", "ফিচার যোগ করুন"};

// Testimonials card: a name, role and quote per entry, with the same stated limit of six.
inline constexpr BilingualText testimonialsCard{"Testimonials", "গ্রাহক মতামত"};
inline constexpr BilingualText testimonialsCardLine{"Real words from happy customers (up to 6).",
                                                    "খুশি কাস্টমারদের সত্যিকারের কথা (সর্বোচ্চ ৬টি)।"};
inline constexpr BilingualText testimonialName{"Name", "নাম"};
inline constexpr BilingualText testimonialNameHint{"Ayesha K.", "আয়েশা ক."};
inline constexpr BilingualText testimonialRole{"Role", "রোল"};
inline constexpr BilingualText testimonialRoleHint{"Regular customer", "নিয়মিত কাস্টমার"};
inline constexpr BilingualText quote{"Quote", "মন্তব্য"};
inline constexpr BilingualText quoteHint{"Best biryani in town — always fresh!",
                                         "শহরের সেরা বিরিয়ানি — সবসময় তাজা!"};
inline constexpr BilingualText addTestimonial{"Add testimonial", "মতামত যোগ করুন"};

// One shared Remove label rather than one per card.
inline constexpr BilingualText remove{"Remove", "সরান"};

// Notices shown after saving and after applying a template. templateApplied says the result still
// needs a Save.
inline constexpr BilingualText saved{"Website updated", "ওয়েবসাইট আপডেট হয়েছে"};
inline constexpr BilingualText templateApplied{"Template applied — review and Save",
                                               "টেমপ্লেট প্রয়োগ হয়েছে — দেখে সেভ করুন"};

// The template preview.
inline constexpr BilingualText order{"Order", "অর্ডার"};
// order and orderNow are the fallback chip and button texts of the miniature storefront when a
// template has no call to action of its own.
inline constexpr BilingualText orderNow{"Order Now", "এখনই অর্ডার করুন"};
// Note under the miniature. It states that applying overwrites theme, colours and text but keeps
// uploaded photos, and that a Save is still required.
inline constexpr BilingualText previewNote{
    "Applying fills the theme, colors and all text below. Your uploaded photos stay untouched — "
    "review, then Save.",
    "প্রয়োগ করলে থিম, রং ও নিচের সব লেখা ভরে যায়। আপনার আপলোড করা ছবি যেমন আছে তেমন থাকে — দেখে "
    "নিয়ে সেভ করুন।"};
// Label of the preview dialog's apply button, shown only when the preview offers applying.
inline constexpr BilingualText applyTemplate{"Apply this template", "এই টেমপ্লেট প্রয়োগ করুন"};

// Holds pointers to the constexpr objects above, in declaration order, with every text listed
// exactly once. A new text must be added here to be reachable through settingsWebsiteTextEntries.
inline constexpr const BilingualText *kEntries[] = {
    &title,
    &subtitle,
    &viewStorefront,
    &templatesCard,
    &templatesCardLine,
    &preview,
    &apply,
    &themeCard,
    &themeCardLine,
    &accentColor,
    &accentHelp,
    &accentHint,
    &reset,
    &accentError,
    &heroCard,
    &heroCardLine,
    &headline,
    &headlineHint,
    &heroSubtitle,
    &heroSubtitleHint,
    &buttonLabel,
    &buttonTextHint,
    &heroImage,
    &aboutCard,
    &aboutCardLine,
    &aboutTitle,
    &aboutTitleHint,
    &aboutBody,
    &aboutBodyHint,
    &aboutImage,
    &announcementCard,
    &announcementCardLine,
    &message,
    &messageHint,
    &hoursCard,
    &hoursCardLine,
    &day,
    &dayHint,
    &time,
    &timeHint,
    &addHours,
    &galleryCard,
    &galleryCardLine,
    &noPhotos,
    &addPhotos,
    &featuresCard,
    &featuresCardLine,
    &featureTitle,
    &featureTitleHint,
    &featureDescription,
    &featureDescriptionHint,
    &addFeature,
    &testimonialsCard,
    &testimonialsCardLine,
    &testimonialName,
    &testimonialNameHint,
    &testimonialRole,
    &testimonialRoleHint,
    &quote,
    &quoteHint,
    &addTestimonial,
    &remove,
    &saved,
    &templateApplied,
    &order,
    &orderNow,
    &previewNote,
    &applyTemplate,
};

} // namespace kordal::SettingsWebsiteText

namespace kordal {

// Every text of the website storefront page.
inline std::span<const BilingualText *const> settingsWebsiteTextEntries() {
  // The array converts to a span over the inline array itself, which lives for the whole program,
  // so the returned span stays valid after the call.
  return SettingsWebsiteText::kEntries;
}

} // namespace kordal
