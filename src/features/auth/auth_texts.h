/*
 * Declares each sign-in and restaurant-sheet text as a compile-time BilingualText pair, with the
 * English text first and the Bengali text second. It then collects a pointer to every one of them
 * in kEntries, in declaration order. authTextEntries hands that table out as a read-only span, so
 * a caller can walk every auth text without naming each one. A text declared here but left out of
 * kEntries can still be used by name, but authTextEntries never yields it.
 */
#pragma once
// The texts of the sign-in screen and the restaurant sheets.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::AuthText {

inline constexpr BilingualText restaurantOperations{"Restaurant operations", "রেস্টুরেন্ট অপারেশনস"};
inline constexpr BilingualText welcomeBack{"Welcome back", "আবার স্বাগতম"};
// Both languages carry the same list of five account kinds, so adding or removing a role means
// editing both strings.
inline constexpr BilingualText ownerStaffWaiterChef{
    "Owner, staff, waiter, chef and rider accounts use the same secure login.",
    "মালিক, স্টাফ, ওয়েটার, শেফ ও রাইডার — সবাই একই নিরাপদ লগইন ব্যবহার করেন।"};
inline constexpr BilingualText emailOrPhone{"Email or phone", "ইমেইল বা ফোন"};
inline constexpr BilingualText password{"Password", "পাসওয়ার্ড"};
// The question and the instruction share one text, so they are shown together.
inline constexpr BilingualText troubleSigningInEnter{"Trouble signing in? Enter your Restaurant ID",
                                                     "সাইন ইনে সমস্যা? আপনার রেস্টুরেন্ট আইডি দিন"};
inline constexpr BilingualText restaurantId{"Restaurant ID", "রেস্টুরেন্ট আইডি"};
inline constexpr BilingualText tryTheDemoRestaurant{"Try the demo restaurant",
                                                    "ডেমো রেস্টুরেন্ট দেখুন"};
inline constexpr BilingualText exploreTheWholeApp{
    "Explore the whole app instantly, no signup. Ordering works; everything else is view-only.",
    "সাইন আপ ছাড়াই পুরো অ্যাপ ঘুরে দেখুন। অর্ডার করা যাবে, বাকি সব শুধু দেখার জন্য।"};
inline constexpr BilingualText dontHaveAnAccount{"Don't have an account?", "অ্যাকাউন্ট নেই?"};
inline constexpr BilingualText registerText{"Register", "রেজিস্টার করুন"};
inline constexpr BilingualText afterTheFirstSync{
    "After the first sync, billing and cached operations remain available offline.",
    "প্রথম সিঙ্কের পর বিলিং ও সেভ করা কাজ অফলাইনেও চলবে।"};
inline constexpr BilingualText orUsePassword{"OR USE PASSWORD", "অথবা পাসওয়ার্ড দিন"};
// The trailing ellipsis is a single character in both languages, not three dots.
inline constexpr BilingualText checkingGoogleAccount{"Checking Google account…",
                                                     "Google অ্যাকাউন্ট যাচাই হচ্ছে…"};
inline constexpr BilingualText continueWithGoogle{"Continue with Google", "Google দিয়ে চালিয়ে যান"};
inline constexpr BilingualText signingIn{"Signing in…", "সাইন ইন হচ্ছে…"};
inline constexpr BilingualText signIn{"Sign in", "সাইন ইন"};
inline constexpr BilingualText enterYourEmailOr{"Enter your email or phone",
                                                "আপনার ইমেইল বা ফোন লিখুন"};
inline constexpr BilingualText enterYourPassword{"Enter your password", "আপনার পাসওয়ার্ড লিখুন"};
inline constexpr BilingualText chooseRestaurant{"Choose restaurant", "রেস্টুরেন্ট বেছে নিন"};
inline constexpr BilingualText thisAccountBelongsTo{
    "This account belongs to more than one restaurant.", "এই অ্যাকাউন্টটি একাধিক রেস্টুরেন্টে যুক্ত।"};
inline constexpr BilingualText nameYourRestaurant{"Name your restaurant", "রেস্টুরেন্টের নাম দিন"};
inline constexpr BilingualText addTheRestaurantName{
    "Add the restaurant name to create your private workspace.",
    "নিজের ওয়ার্কস্পেস তৈরি করতে রেস্টুরেন্টের নাম দিন।"};
// The text starts with a space and a verb, so it only reads correctly when joined after another
// piece of text. It is not meant to stand on its own.
inline constexpr BilingualText afterEmailIsVerified{
    " is verified. Add the restaurant name to create your workspace.",
    " যাচাই হয়েছে। ওয়ার্কস্পেস তৈরি করতে রেস্টুরেন্টের নাম দিন।"};
inline constexpr BilingualText restaurantName{"Restaurant name", "রেস্টুরেন্টের নাম"};
// A placeholder example, not a default value; it differs by language.
inline constexpr BilingualText restaurantNameHint{"e.g. Tripti Restaurant", "যেমন তৃপ্তি রেস্টুরেন্ট"};
inline constexpr BilingualText createRestaurant{"Create restaurant", "রেস্টুরেন্ট তৈরি করুন"};
// The minimum of 2 is written into both strings, once as a Latin digit and once as a Bengali
// digit. The check that enforces it lives in other code, so changing the minimum means editing
// both strings as well as that check.
inline constexpr BilingualText enterAtLeast2{"Enter at least 2 characters", "অন্তত ২টি অক্ষর লিখুন"};
// A short divider word, separate from orUsePassword, which also names the password path.
inline constexpr BilingualText orCaption{"OR", "অথবা"};
inline constexpr BilingualText storyHeadline{
    "Every part of your restaurant, in one dependable workspace.",
    "আপনার রেস্টুরেন্টের সব কাজ, এক নির্ভরযোগ্য ওয়ার্কস্পেসে।"};
inline constexpr BilingualText storyLine{
    "POS, orders, inventory, staff, attendance, riders, reservations and reports—with offline "
    "billing built in.",
    "POS, অর্ডার, ইনভেন্টরি, স্টাফ, হাজিরা, রাইডার, রিজার্ভেশন ও রিপোর্ট—সাথে অফলাইন বিলিং।"};
inline constexpr BilingualText onlineSync{"Online sync", "অনলাইন সিঙ্ক"};
inline constexpr BilingualText offlineDatabase{"Offline database", "অফলাইন ডেটাবেস"};
inline constexpr BilingualText liveAlerts{"Live alerts", "লাইভ অ্যালার্ট"};
// Both texts end in the same flag emoji, written as two regional-indicator characters; how it
// looks depends on the font.
inline constexpr BilingualText builtForBangladesh{"Built for Bangladesh 🇧🇩",
                                                  "বাংলাদেশের জন্য তৈরি 🇧🇩"};

// Holds each of the 35 texts above, in declaration order. A new text must be appended here too, or
// authTextEntries will not yield it.
inline constexpr const BilingualText *kEntries[] = {
    &restaurantOperations,
    &welcomeBack,
    &ownerStaffWaiterChef,
    &emailOrPhone,
    &password,
    &troubleSigningInEnter,
    &restaurantId,
    &tryTheDemoRestaurant,
    &exploreTheWholeApp,
    &dontHaveAnAccount,
    &registerText,
    &afterTheFirstSync,
    &orUsePassword,
    &checkingGoogleAccount,
    &continueWithGoogle,
    &signingIn,
    &signIn,
    &enterYourEmailOr,
    &enterYourPassword,
    &chooseRestaurant,
    &thisAccountBelongsTo,
    &nameYourRestaurant,
    &addTheRestaurantName,
    &afterEmailIsVerified,
    &restaurantName,
    &restaurantNameHint,
    &createRestaurant,
    &enterAtLeast2,
    &orCaption,
    &storyHeadline,
    &storyLine,
    &onlineSync,
    &offlineDatabase,
    &liveAlerts,
    &builtForBangladesh,
};

} // namespace kordal::AuthText

namespace kordal {

// Every text of the auth table.
inline std::span<const BilingualText *const> authTextEntries() { return AuthText::kEntries; }

} // namespace kordal
