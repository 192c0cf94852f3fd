/*
 * The English and Bangla pairs of the first-run flow, listed in one array that is handed out as a
 * span.
 */
#pragma once
// The texts of the first-run onboarding flow.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::OnboardingText {

// Labels of the two look tiles.
inline constexpr BilingualText light{"Light", "লাইট"};
inline constexpr BilingualText dark{"Dark", "ডার্ক"};
// Shown on the sync step only while the app is offline, in place of the download button.
inline constexpr BilingualText youAreOfflineRight{
    "You are offline right now. Connect once and Kordal will download everything automatically — "
    "you can start using it either way.",
    "আপনি এখন অফলাইনে আছেন। একবার সংযুক্ত হলে কর্ডাল নিজেই সব নামিয়ে নেবে — ততক্ষণ পর্যন্তও কাজ চালিয়ে "
    "যেতে পারেন।"};
// Shown on the sync step once an offline save time exists and the app is online.
inline constexpr BilingualText savedOnThisDevice{
    "Saved on this device. Billing now works with or without internet.",
    "এই ডিভাইসে সেভ হয়ে গেছে। এখন ইন্টারনেট থাকুক বা না থাকুক, বিলিং চলবে।"};
// Replaces the download button's label while a sync is running.
inline constexpr BilingualText downloading{"Downloading…", "নামানো হচ্ছে…"};
inline constexpr BilingualText downloadForOffline{"Download for offline", "অফলাইনের জন্য নামান"};
// Footer buttons; start replaces next on the last step.
inline constexpr BilingualText skip{"Skip", "বাদ দিন"};
inline constexpr BilingualText start{"Start", "শুরু করুন"};
inline constexpr BilingualText next{"Next", "পরবর্তী"};
// Title and text of the first step, the language choice.
inline constexpr BilingualText welcomeToKordal{"Welcome to Kordal 👋", "কর্ডালতে স্বাগতম 👋"};
inline constexpr BilingualText chooseTheLanguage{
    "Choose the language you want to work in. You can change it anytime from the top bar.",
    "কোন ভাষায় কাজ করবেন বেছে নিন। উপরের বার থেকে যেকোনো সময় বদলাতে পারবেন।"};
// Title and text of the second step, the look choice.
inline constexpr BilingualText pickYourLook{"Pick your look", "চেহারা বেছে নিন"};
inline constexpr BilingualText lightIsEasierAt{
    "Light is easier at the counter, dark is easier at night.",
    "কাউন্টারে লাইট ভালো দেখায়, রাতে ডার্ক আরামদায়ক।"};
// Title and text of the third step, the offline download.
inline constexpr BilingualText getReadyForOffline{"Get ready for offline",
                                                  "অফলাইনের জন্য প্রস্তুত হোন"};
inline constexpr BilingualText downloadThisRestaurantOnce{
    "Download this restaurant once, and billing keeps working even when the internet drops. Orders "
    "made offline sync by themselves later.",
    "একবার এই রেস্টুরেন্টের তথ্য নামিয়ে নিন — ইন্টারনেট চলে গেলেও বিলিং চলবে। অফলাইনে করা অর্ডার পরে "
    "নিজে থেকেই সিঙ্ক হয়ে যাবে।"};

// A text added above reaches onboardingTextEntries only if its address is also listed here.
inline constexpr const BilingualText *kEntries[] = {
    &light,
    &dark,
    &youAreOfflineRight,
    &savedOnThisDevice,
    &downloading,
    &downloadForOffline,
    &skip,
    &start,
    &next,
    &welcomeToKordal,
    &chooseTheLanguage,
    &pickYourLook,
    &lightIsEasierAt,
    &getReadyForOffline,
    &downloadThisRestaurantOnce,
};

} // namespace kordal::OnboardingText

namespace kordal {

// Every text of the onboarding table.
inline std::span<const BilingualText *const> onboardingTextEntries() {
  // The array converts to a span of its fifteen pointers over static storage.
  return OnboardingText::kEntries;
}

} // namespace kordal
