/*
 * Declares the reservation page's and form's texts as compile-time pairs, English first and
 * Bengali second in every initializer here, and gathers their addresses in one array that
 * reservationsTextEntries hands out as a span. The page texts come first and the form texts after,
 * as the two section comments mark. The array lists every text in this namespace except branch, so
 * a walk over the span sees each of the others exactly once and in declaration order.
 */
#pragma once
// The texts of the reservations page and the reservation form. Texts that many screens share
// come from src/ui/ui_texts.h; a text here is the reservation screens' own. "%1" stands for a
// permission. The status labels are the model's (reservationStatusText).

#include "core/bilingual_text.h"

#include <span>

namespace kordal::ReservationsText {

// The page.
inline constexpr BilingualText reservations{"Reservations", "রিজার্ভেশন"};
// Lower-case form for use inside a sentence, where the page title's capital would be wrong; the
// Bengali has no case, so it matches the title's.
inline constexpr BilingualText reservationsWord{"reservations", "রিজার্ভেশন"};
inline constexpr BilingualText exportCsv{"Export CSV", "CSV এক্সপোর্ট"};
inline constexpr BilingualText newReservation{"New reservation", "নতুন রিজার্ভেশন"};
// Banner text for when the bookings shown were read from saved data rather than the server; it
// also warns that edits need a connection.
inline constexpr BilingualText offline{
    "Offline — showing the last saved bookings. Changes need a connection.",
    "অফলাইন — সর্বশেষ সেভ করা বুকিং দেখানো হচ্ছে। পরিবর্তন করতে ইন্টারনেট লাগবে।"};
inline constexpr BilingualText searchHint{"Search by name or phone…", "নাম বা ফোন দিয়ে খুঁজুন…"};
inline constexpr BilingualText allStatuses{"All statuses", "সব স্ট্যাটাস"};
inline constexpr BilingualText noReservationsYet{"No reservations yet", "এখনও কোনো রিজার্ভেশন নেই"};
inline constexpr BilingualText newBookingsAppear{"New bookings will appear here.",
                                                 "নতুন বুকিং এখানে দেখা যাবে।"};
// Page column label; the form asks for the phone under customerPhone, so the two labels can be
// changed independently.
inline constexpr BilingualText customerName{"Customer name", "কাস্টমারের নাম"};
inline constexpr BilingualText phoneNumber{"Phone number", "ফোন নম্বর"};
inline constexpr BilingualText partySize{"Party size", "লোকসংখ্যা"};
inline constexpr BilingualText dateTime{"Date / time", "তারিখ / সময়"};
inline constexpr BilingualText table{"Table", "টেবিল"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
// Stands in for a booking with no table assigned.
inline constexpr BilingualText notAssigned{"Not assigned", "নির্ধারিত নয়"};
inline constexpr BilingualText pending{"Pending", "অপেক্ষমাণ"};
inline constexpr BilingualText confirmed{"Confirmed", "নিশ্চিত"};
inline constexpr BilingualText cancelled{"Cancelled", "বাতিল"};
inline constexpr BilingualText demoCannotChange{
    "The public demo cannot change reservations. Sign in to your own restaurant to take "
    "bookings.",
    "পাবলিক ডেমোতে রিজার্ভেশন পরিবর্তন করা যায় না। বুকিং নিতে নিজের রেস্টুরেন্টে সাইন ইন করুন।"};
// Both languages keep the "%1" placeholder inside quotes, so one QString::arg call fills whichever
// language is shown.
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};
// Title and message pair for the confirm step of the two-click status change; cancelTitle and
// cancelMessage below form the matching pair for cancelling.
inline constexpr BilingualText confirmTitle{"Confirm reservation?", "রিজার্ভেশন নিশ্চিত করবেন?"};
inline constexpr BilingualText confirmMessage{"The guest will be marked as confirmed.",
                                              "অতিথি নিশ্চিত হিসেবে চিহ্নিত হবেন।"};
inline constexpr BilingualText cancelTitle{"Cancel reservation?", "রিজার্ভেশন বাতিল করবেন?"};
inline constexpr BilingualText cancelMessage{"This marks the reservation as cancelled.",
                                             "এটি রিজার্ভেশনটি বাতিল হিসেবে চিহ্নিত করে।"};
inline constexpr BilingualText statusUpdated{"Status updated", "স্ট্যাটাস আপডেট হয়েছে"};
// Title and warning pair shown before a reservation is deleted.
inline constexpr BilingualText areYouSure{"Are you sure?", "আপনি কি নিশ্চিত?"};
inline constexpr BilingualText deleteWarning{"This permanently deletes the reservation.",
                                             "এটি রিজার্ভেশনটি স্থায়ীভাবে মুছে ফেলবে।"};
inline constexpr BilingualText summary{"Summary", "সারাংশ"};

// The form.
inline constexpr BilingualText editReservation{"Edit reservation", "রিজার্ভেশন সম্পাদনা করুন"};
// Form subtitle shown under the create or edit title.
inline constexpr BilingualText formSubtitle{"Book a table for a guest and track its status.",
                                            "অতিথির জন্য একটি টেবিল বুক করুন ও এর স্ট্যাটাস ট্র্যাক করুন।"};
inline constexpr BilingualText update{"Update", "আপডেট করুন"};
inline constexpr BilingualText customerPhone{"Customer phone", "কাস্টমারের ফোন"};
inline constexpr BilingualText email{"Email", "ইমেইল"};
inline constexpr BilingualText date{"Date", "তারিখ"};
inline constexpr BilingualText time{"Time", "সময়"};
// The floor form renders "Branch" as "শাখা"; this form as its own text says (not in kEntries).
inline constexpr BilingualText branch{"Branch", "ব্রাঞ্চ"};
inline constexpr BilingualText specialRequests{"Special requests", "বিশেষ অনুরোধ"};
inline constexpr BilingualText guestFullName{"Guest's full name", "অতিথির পূর্ণ নাম"};
inline constexpr BilingualText pickADate{"Pick a date", "একটি তারিখ বাছুন"};
inline constexpr BilingualText pickATime{"Pick a time", "একটি সময় বাছুন"};
inline constexpr BilingualText selectABranch{"Select a branch", "একটি ব্রাঞ্চ নির্বাচন করুন"};
inline constexpr BilingualText tableHelp{"Optional — assign now or later.",
                                         "ঐচ্ছিক — এখন বা পরে নির্ধারণ করুন।"};
inline constexpr BilingualText requestsHint{"Allergies, occasion, seating preference…",
                                            "অ্যালার্জি, উপলক্ষ, বসার পছন্দ…"};
// Shared by every required field of the form, so it names no field.
inline constexpr BilingualText fieldRequired{"This field is required", "এই ঘরটি আবশ্যক"};
// Separate from fieldRequired because the date and the time are checked together.
inline constexpr BilingualText pickDateAndTime{"Pick a date and time", "একটি তারিখ ও সময় বাছুন"};
inline constexpr BilingualText reservationCreated{"Reservation created", "রিজার্ভেশন তৈরি হয়েছে"};
inline constexpr BilingualText reservationUpdated{"Reservation updated", "রিজার্ভেশন আপডেট হয়েছে"};

// Holds pointers, not copies, so the span reaches the constexpr objects themselves; a new text
// added above is left out of the span until its address is added here.
inline constexpr const BilingualText *kEntries[] = {
    &reservations,
    &reservationsWord,
    &exportCsv,
    &newReservation,
    &offline,
    &searchHint,
    &allStatuses,
    &noReservationsYet,
    &newBookingsAppear,
    &customerName,
    &phoneNumber,
    &partySize,
    &dateTime,
    &table,
    &status,
    &notAssigned,
    &pending,
    &confirmed,
    &cancelled,
    &demoCannotChange,
    &noPermission,
    &confirmTitle,
    &confirmMessage,
    &cancelTitle,
    &cancelMessage,
    &statusUpdated,
    &areYouSure,
    &deleteWarning,
    &summary,
    &editReservation,
    &formSubtitle,
    &update,
    &customerPhone,
    &email,
    &date,
    &time,
    &specialRequests,
    &guestFullName,
    &pickADate,
    &pickATime,
    &selectABranch,
    &tableHelp,
    &requestsHint,
    &fieldRequired,
    &pickDateAndTime,
    &reservationCreated,
    &reservationUpdated,
};

} // namespace kordal::ReservationsText

namespace kordal {
// The array converts to a span of fixed length, and since it is an inline constexpr with static
// storage, the span stays valid for the whole run.
inline std::span<const BilingualText *const> reservationsTextEntries() {
  return ReservationsText::kEntries;
}
} // namespace kordal
