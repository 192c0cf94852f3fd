/*
 * Holds every user-facing string of the support feature as a compile-time BilingualText pair, the
 * English text first and its Bengali counterpart second. The screens choose the language where
 * they use a text, as the thread does through the app state's bilingual call. kEntries gathers the
 * address of each constant so that code can walk all of these texts through supportTextEntries
 * without naming them one by one.
 */
#pragma once
// The texts of the support tickets list, the new-ticket form, the ticket screen, its thread
// and the image picker. Texts that many screens share come from src/ui/ui_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::SupportText {

// Why a write is refused.
inline constexpr BilingualText offlineBlock{
    "You are offline. Support tickets are sent live — reconnect to write to Kordal Support.",
    "আপনি অফলাইনে আছেন। সাপোর্ট টিকিট সরাসরি পাঠানো হয় — Kordal Support-এ লিখতে আবার সংযোগ "
    "করুন।"};
// The second refusal reason, for the public demo account, set beside the offline case above.
inline constexpr BilingualText demoBlock{
    "The public demo cannot open support tickets. Sign in to your own restaurant to contact "
    "Kordal Support.",
    "পাবলিক ডেমো থেকে সাপোর্ট টিকিট খোলা যায় না। Kordal Support-এর সাথে যোগাযোগ করতে নিজের "
    "রেস্টুরেন্টে সাইন ইন করুন।"};

// The tickets list.
inline constexpr BilingualText supportTickets{"Support & Tickets", "সাপোর্ট ও টিকিট"};
inline constexpr BilingualText noOpenTickets{"No open tickets", "কোনো খোলা টিকিট নেই"};
// Only the word that follows the count in the list subtitle, which supportOpenText renders as "<n>
// open"; the number itself is not part of the text.
inline constexpr BilingualText open{"open", "খোলা"};
inline constexpr BilingualText newTicket{"New ticket", "নতুন টিকিট"};
// Shown on the list while offline, when the rows come from the last sync and not from a live read.
inline constexpr BilingualText listOffline{
    "Offline — showing the last synced tickets. Kordal Support can only be reached online.",
    "অফলাইন — সর্বশেষ সিঙ্ক করা টিকিট দেখানো হচ্ছে। Kordal Support-এ শুধু অনলাইনে পৌঁছানো যায়।"};
inline constexpr BilingualText searchTickets{"Search tickets…", "টিকিট খুঁজুন…"};
inline constexpr BilingualText noTicketsYet{"No tickets yet", "এখনও কোনো টিকিট নেই"};
inline constexpr BilingualText noTicketsText{
    "Stuck on something? Open a ticket and Kordal Support will get back to you.",
    "কোথাও আটকে গেছেন? একটি টিকিট খুলুন, Kordal Support আপনার সাথে যোগাযোগ করবে।"};
// Labels for the "all" choice of the two filters, whose stored values in SupportScreen start as
// "all".
inline constexpr BilingualText allStatus{"All status", "সব স্ট্যাটাস"};
inline constexpr BilingualText allDepartments{"All departments", "সব বিভাগ"};
inline constexpr BilingualText subject{"Subject", "বিষয়"};
inline constexpr BilingualText priority{"Priority", "অগ্রাধিকার"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText lastActivity{"Last activity", "সর্বশেষ কার্যকলাপ"};
inline constexpr BilingualText newReply{"New reply", "নতুন উত্তর"};
// The singular and plural nouns are chosen by count, as in "1 message"; both Bengali halves are
// the same word, so only the English side changes with the count.
inline constexpr BilingualText message{"message", "বার্তা"};
inline constexpr BilingualText messages{"messages", "বার্তা"};

// The new-ticket form.
inline constexpr BilingualText newTicketSubtitle{
    "Tell us what happened. Screenshots help us answer faster.",
    "কী হয়েছে আমাদের জানান। স্ক্রিনশট দিলে আমরা দ্রুত উত্তর দিতে পারি।"};
inline constexpr BilingualText sendToSupport{"Send to support", "সাপোর্টে পাঠান"};
inline constexpr BilingualText send{"Send", "পাঠান"};
inline constexpr BilingualText subjectHint{"e.g. POS printer is not printing receipts",
                                           "যেমন পিওএস প্রিন্টার রসিদ প্রিন্ট করছে না"};
inline constexpr BilingualText department{"Department", "বিভাগ"};
inline constexpr BilingualText priorityHelp{"This helps us queue your ticket.",
                                            "এতে আমরা আপনার টিকিট সারিতে সাজাতে পারি।"};
inline constexpr BilingualText urgentHelp{"Use Urgent only when the restaurant cannot take orders.",
                                          "রেস্টুরেন্ট অর্ডার নিতে না পারলে তবেই জরুরি বেছে নিন।"};
inline constexpr BilingualText whatHappened{"What happened?", "কী হয়েছে?"};
inline constexpr BilingualText messageHint{
    "Describe the problem, what you expected, and the steps that led to it.",
    "সমস্যাটি, আপনি কী আশা করেছিলেন এবং কোন ধাপে এটি ঘটেছে তা লিখুন।"};
inline constexpr BilingualText screenshots{"Screenshots", "স্ক্রিনশট"};
// The limit of 5 here and in imageLimit is literal text and is kept apart from
// kSupportMaxAttachments, which the thread's count line divides by, so the two must be changed
// together.
inline constexpr BilingualText screenshotsHelp{
    "Images are compressed to WebP before upload — up to 5.",
    "আপলোডের আগে ছবি WebP-তে সংকুচিত হয় — সর্বোচ্চ ৫টি।"};
inline constexpr BilingualText addSubject{"Please add a subject.", "অনুগ্রহ করে একটি বিষয় লিখুন।"};
inline constexpr BilingualText describeProblem{"Please describe the problem.",
                                               "অনুগ্রহ করে সমস্যাটি লিখুন।"};
inline constexpr BilingualText ticketSent{"Ticket sent to Kordal Support",
                                          "টিকিট Kordal Support-এ পাঠানো হয়েছে"};

// The ticket screen and its thread.
inline constexpr BilingualText ticketNotFound{"Ticket not found", "টিকিট পাওয়া যায়নি"};
// The thread's counterpart of listOffline, shown when the ticket page is showing a synced copy and
// cannot send.
inline constexpr BilingualText ticketOffline{
    "Offline — this is the last synced copy of the thread. Replies are sent live, so reconnect "
    "to write back.",
    "অফলাইন — এটি থ্রেডের সর্বশেষ সিঙ্ক করা কপি। উত্তর সরাসরি পাঠানো হয়, তাই লিখতে আবার সংযোগ "
    "করুন।"};
// Shown above the composer by TicketThread while the ticket's fields mark it resolved.
inline constexpr BilingualText resolvedNotice{
    "Kordal Support marked this resolved. If it is still happening, reply below and the ticket "
    "reopens.",
    "Kordal Support এটি সমাধান হয়েছে বলে চিহ্নিত করেছে। সমস্যা থেকে গেলে নিচে উত্তর দিন, টিকিটটি "
    "আবার খুলবে।"};
// Both halves carry the same name, so the avatar's spoken name reads the same in either language.
inline constexpr BilingualText kordalSupport{"Kordal Support", "Kordal Support"};
inline constexpr BilingualText restaurant{"Restaurant", "রেস্টুরেন্ট"};
inline constexpr BilingualText replyHint{"Write a reply…", "একটি উত্তর লিখুন…"};

// The image picker.
inline constexpr BilingualText attachImage{"Attach image", "ছবি যুক্ত করুন"};
inline constexpr BilingualText imageLimitReached{"Image limit reached", "ছবির সীমা শেষ"};
inline constexpr BilingualText removeImage{"Remove image", "ছবি সরান"};
// Goes with imageLimitReached: a short label for when the picker is full, and a full sentence
// explaining it.
inline constexpr BilingualText imageLimit{"You can attach up to 5 images.",
                                          "সর্বোচ্চ ৫টি ছবি যুক্ত করা যাবে।"};
inline constexpr BilingualText uploadFailed{"That image could not be uploaded.",
                                            "ছবিটি আপলোড করা যায়নি।"};
inline constexpr BilingualText imageTooLarge{"image exceeds 8MB", "ছবি ৮MB-এর বেশি হতে পারবে না"};
inline constexpr BilingualText chooseImages{"Choose images", "ছবি বেছে নিন"};

// Pointers to every constant in this namespace, in declaration order; a text added above reaches
// callers of supportTextEntries only once it is listed here too.
inline constexpr const BilingualText *kEntries[] = {
    &offlineBlock,
    &demoBlock,
    &supportTickets,
    &noOpenTickets,
    &open,
    &newTicket,
    &listOffline,
    &searchTickets,
    &noTicketsYet,
    &noTicketsText,
    &allStatus,
    &allDepartments,
    &subject,
    &priority,
    &status,
    &lastActivity,
    &newReply,
    &message,
    &messages,
    &newTicketSubtitle,
    &sendToSupport,
    &send,
    &subjectHint,
    &department,
    &priorityHelp,
    &urgentHelp,
    &whatHappened,
    &messageHint,
    &screenshots,
    &screenshotsHelp,
    &addSubject,
    &describeProblem,
    &ticketSent,
    &ticketNotFound,
    &ticketOffline,
    &resolvedNotice,
    &kordalSupport,
    &restaurant,
    &replyHint,
    &attachImage,
    &imageLimitReached,
    &removeImage,
    &imageLimit,
    &uploadFailed,
    &imageTooLarge,
    &chooseImages,
};

} // namespace kordal::SupportText

namespace kordal {
// The span views the static array and copies nothing; since inline constexpr objects have static
// storage, the pointers stay valid for the whole run.
inline std::span<const BilingualText *const> supportTextEntries() { return SupportText::kEntries; }
} // namespace kordal
