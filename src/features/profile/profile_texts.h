/*
 * Holds every text of the profile screen as a constexpr BilingualText pair, with the English text
 * first and the Bengali text second. kEntries lists the address of each text, and
 * profileTextEntries exposes that list as a span for callers that need the whole table.
 */
#pragma once
// The texts of the profile screen.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::ProfileText {

// The demo refusal: profileWriteBlock returns it, and it shows as the lock reason and the buttons'
// tooltip.
inline constexpr BilingualText thePublicDemoCannot{
    "The public demo cannot change this account. Sign in to your own restaurant to edit it.",
    "পাবলিক ডেমোতে এই অ্যাকাউন্ট পরিবর্তন করা যায় না। পরিবর্তন করতে নিজের রেস্টুরেন্টে সাইন ইন করুন।"};
// Used as the scaffold's title; the next text is its subtitle.
inline constexpr BilingualText myProfile{"My Profile", "আমার প্রোফাইল"};
inline constexpr BilingualText manageYourAccountDetails{
    "Manage your account details and password", "আপনার অ্যাকাউন্টের তথ্য ও পাসওয়ার্ড পরিচালনা করুন"};
// Title of the profile card; the next text is its description.
inline constexpr BilingualText profileInformation{"Profile information", "প্রোফাইল তথ্য"};
inline constexpr BilingualText updateYourNameAnd{"Update your name and contact details",
                                                 "আপনার নাম ও যোগাযোগের তথ্য হালনাগাদ করুন"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText yourFullName{"Your full name", "আপনার পূর্ণ নাম"};
inline constexpr BilingualText email{"Email", "ইমেইল"};
inline constexpr BilingualText phone{"Phone", "ফোন"};
inline constexpr BilingualText address{"Address", "ঠিকানা"};
inline constexpr BilingualText streetAreaCity{"Street, area, city", "রাস্তা, এলাকা, শহর"};
// Title of the password card; the next text is its description.
inline constexpr BilingualText changePassword{"Change password", "পাসওয়ার্ড পরিবর্তন"};
inline constexpr BilingualText useALongUnique{
    "Use a long, unique password to keep your account secure",
    "আপনার অ্যাকাউন্ট সুরক্ষিত রাখতে একটি দীর্ঘ ও অনন্য পাসওয়ার্ড ব্যবহার করুন"};
inline constexpr BilingualText currentPassword{"Current password", "বর্তমান পাসওয়ার্ড"};
inline constexpr BilingualText newPassword{"New password", "নতুন পাসওয়ার্ড"};
// The hint under the new-password field. It matches the size() < 8 check in _savePassword, so a
// change to one needs the other.
inline constexpr BilingualText atLeast8Characters{"At least 8 characters", "কমপক্ষে ৮ অক্ষর"};
inline constexpr BilingualText confirmNewPassword{"Confirm new password",
                                                  "নতুন পাসওয়ার্ড নিশ্চিত করুন"};
// The password button's label while idle. During a save it is replaced by the shared saving text.
inline constexpr BilingualText updatePassword{"Update password", "পাসওয়ার্ড হালনাগাদ করুন"};
// _update swaps this text and the next one on the toggle button according to _showPasswords.
inline constexpr BilingualText hidePasswords{"Hide passwords", "পাসওয়ার্ড লুকান"};
inline constexpr BilingualText showPasswords{"Show passwords", "পাসওয়ার্ড দেখান"};
// The snack shown when the trimmed name is empty.
inline constexpr BilingualText nameIsRequired{"Name is required", "নাম আবশ্যক"};
inline constexpr BilingualText profileUpdated{"Profile updated", "প্রোফাইল হালনাগাদ হয়েছে"};
inline constexpr BilingualText currentPasswordIsRequired{"Current password is required",
                                                         "বর্তমান পাসওয়ার্ড আবশ্যক"};
// Shown when the new password is shorter than 8 characters.
inline constexpr BilingualText newPasswordMustBe{"New password must be at least 8 characters",
                                                 "নতুন পাসওয়ার্ড কমপক্ষে ৮ অক্ষরের হতে হবে"};
inline constexpr BilingualText passwordsDoNotMatch{"Passwords do not match", "পাসওয়ার্ড দুটি মেলেনি"};
inline constexpr BilingualText passwordUpdatedSuccessfully{"Password updated successfully",
                                                           "পাসওয়ার্ড সফলভাবে হালনাগাদ হয়েছে"};

// Lists the address of each text in declaration order. A text declared above but left out of this
// list is missing from profileTextEntries.
inline constexpr const BilingualText *kEntries[] = {
    &thePublicDemoCannot,
    &myProfile,
    &manageYourAccountDetails,
    &profileInformation,
    &updateYourNameAnd,
    &name,
    &yourFullName,
    &email,
    &phone,
    &address,
    &streetAreaCity,
    &changePassword,
    &useALongUnique,
    &currentPassword,
    &newPassword,
    &atLeast8Characters,
    &confirmNewPassword,
    &updatePassword,
    &hidePasswords,
    &showPasswords,
    &nameIsRequired,
    &profileUpdated,
    &currentPasswordIsRequired,
    &newPasswordMustBe,
    &passwordsDoNotMatch,
    &passwordUpdatedSuccessfully,
};

} // namespace kordal::ProfileText

namespace kordal {

// Every text of the profile table.
inline std::span<const BilingualText *const> profileTextEntries() { return ProfileText::kEntries; }

} // namespace kordal
