/*
 * Holds the texts of the attendance page and its correction sheet as BilingualText constants, each
 * pairing an English string with a Bengali one. Of the 57 constants, 49 are listed in kEntries,
 * which attendanceTextEntries exposes as a span.
 */
#pragma once
// The texts of the attendance page and its correction sheet. The status and user type labels
// come from staff_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::AttendanceText {

// The page.
inline constexpr BilingualText title{"Attendance", "হাজিরা"};
inline constexpr BilingualText subtitle{"Staff check-in, check-out and hours",
                                        "কর্মীদের চেক-ইন, চেক-আউট ও কর্মঘণ্টা"};
// Left out of kEntries, along with the other seven named in the note above it.
inline constexpr BilingualText exportCsv{"Export CSV", "সিএসভি এক্সপোর্ট"};
inline constexpr BilingualText noAccess{"You don't have access to attendance",
                                        "হাজিরা দেখার অনুমতি নেই"};
inline constexpr BilingualText askAdmin{"Ask an administrator for the attendance permission.",
                                        "হাজিরার অনুমতির জন্য অ্যাডমিনের সাথে যোগাযোগ করুন।"};
// Names the page's offline state; it also tells the user that corrections need a connection.
inline constexpr BilingualText offline{
    "Offline — showing the last saved attendance. Corrections need a connection.",
    "অফলাইন — সর্বশেষ সেভ করা হাজিরা দেখানো হচ্ছে। সংশোধন করতে ইন্টারনেট লাগবে।"};
// Used as a heading; its wording says today even though the roster's day can be changed.
inline constexpr BilingualText roster{"Today's roster", "আজকের রোস্টার"};
inline constexpr BilingualText rosterDate{"Roster date", "রোস্টার তারিখ"};
inline constexpr BilingualText pickDate{"Pick a date", "একটি তারিখ বাছুন"};
inline constexpr BilingualText today{"Today", "আজ"};
inline constexpr BilingualText totalStaff{"Total staff", "মোট কর্মী"};
inline constexpr BilingualText checkedIn{"Checked in", "চেক ইন হয়েছে"};
inline constexpr BilingualText stillWorking{"Still working", "কর্মরত"};
inline constexpr BilingualText checkIns{"Today's check-ins", "আজকের চেক-ইন"};
inline constexpr BilingualText employee{"Employee", "কর্মী"};
// The fallback name attendancePersonName gives a record that has no name.
inline constexpr BilingualText unknownEmployee{"Unknown employee", "অজানা কর্মী"};
inline constexpr BilingualText checkIn{"Check In", "চেক ইন"};
inline constexpr BilingualText checkOut{"Check Out", "চেক আউট"};
inline constexpr BilingualText worked{"Worked", "কাজ করেছেন"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
// Shares its Bengali wording with stillWorking.
inline constexpr BilingualText working{"Working", "কর্মরত"};
inline constexpr BilingualText edit{"Edit", "এডিট"};
// Marks an empty day on the roster; noPeriod marks an empty range in the report.
inline constexpr BilingualText noDay{"No attendance for this day", "এই দিনের কোনো হাজিরা নেই"};
inline constexpr BilingualText nobody{"Nobody has checked in on the selected date.",
                                      "নির্বাচিত তারিখে কেউ চেক ইন করেনি।"};
inline constexpr BilingualText rangeReport{"Date range report", "তারিখ পরিসর রিপোর্ট"};
inline constexpr BilingualText yesterday{"Yesterday", "গতকাল"};
inline constexpr BilingualText thisWeek{"This week", "এই সপ্তাহ"};
inline constexpr BilingualText thisMonth{"This month", "এই মাস"};
inline constexpr BilingualText lastMonth{"Last month", "গত মাস"};
inline constexpr BilingualText thisYear{"This year", "এই বছর"};
inline constexpr BilingualText from{"From", "শুরুর তারিখ"};
inline constexpr BilingualText to{"To", "শেষ তারিখ"};
inline constexpr BilingualText allEmployees{"All employees", "সব কর্মী"};
inline constexpr BilingualText records{"Records", "রেকর্ড"};
inline constexpr BilingualText totalHours{"Total hours", "মোট ঘণ্টা"};
inline constexpr BilingualText byEmployee{"By employee", "কর্মী অনুযায়ী"};
inline constexpr BilingualText byEmployeeHint{"Days present, late days and hours per person",
                                              "প্রতি কর্মীর উপস্থিত দিন, দেরির দিন ও ঘণ্টা"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText type{"Type", "ধরন"};
inline constexpr BilingualText daysPresent{"Days present", "উপস্থিত দিন"};
inline constexpr BilingualText lateDays{"Late days", "দেরির দিন"};
inline constexpr BilingualText noPeriod{"No attendance in this period", "এই সময়ে কোনো হাজিরা নেই"};
inline constexpr BilingualText pickOther{"Pick a different date range or employee.",
                                         "অন্য তারিখ পরিসর বা কর্মী বেছে নিন।"};
// The placeholder of the records search, which matches on employee, date or status.
inline constexpr BilingualText search{"Search by employee, date or status…",
                                      "কর্মী, তারিখ বা অবস্থা দিয়ে খুঁজুন…"};
inline constexpr BilingualText date{"Date", "তারিখ"};
inline constexpr BilingualText branch{"Branch", "শাখা"};
inline constexpr BilingualText in{"In", "ইন"};
inline constexpr BilingualText out{"Out", "আউট"};
// "%1" is the file name or the path.
inline constexpr BilingualText exported{"Exported %1", "%1 এক্সপোর্ট হয়েছে"};
// Uses the same %1 placeholder as exported.
inline constexpr BilingualText savedTo{"Saved to %1", "%1-এ সংরক্ষণ হয়েছে"};

// The correction sheet.
inline constexpr BilingualText editTitle{"Edit attendance", "হাজিরা সম্পাদনা"};
// The submit label of the correction sheet.
inline constexpr BilingualText update{"Update", "আপডেট করুন"};
// Given to each time button of the correction sheet for when no time is recorded.
inline constexpr BilingualText notRecorded{"Not recorded", "রেকর্ড নেই"};
// The label of the clear button next to each time.
inline constexpr BilingualText clear{"Clear", "মুছুন"};
// The note shown under the status select; only the two times are sent, and the server computes the
// minutes.
inline constexpr BilingualText recomputed{
    "Worked minutes are recomputed by the server from these two times.",
    "এই দুই সময় থেকে সার্ভার নিজেই কর্মঘণ্টা হিসাব করবে।"};
// Set on the sheet's body when attendanceOrderAccepted refuses the two times.
inline constexpr BilingualText outBeforeIn{"Check-out cannot be earlier than check-in",
                                           "চেক-আউট চেক-ইনের আগে হতে পারে না"};
// Shown in the snack, followed by " · " and the person's name, after a successful PUT.
inline constexpr BilingualText updated{"Attendance updated", "হাজিরা আপডেট হয়েছে"};

// savedTo, exportCsv, from, to, totalStaff, employee, in and out stay out: other pages render
// them differently.
inline constexpr const BilingualText *kEntries[] = {
    &title,           &subtitle,    &noAccess,     &askAdmin,    &offline,      &roster,
    &rosterDate,      &pickDate,    &today,        &checkedIn,   &stillWorking, &checkIns,
    &checkIn,         &checkOut,    &worked,       &status,      &working,      &edit,
    &noDay,           &nobody,      &rangeReport,  &yesterday,   &thisWeek,     &thisMonth,
    &lastMonth,       &thisYear,    &allEmployees, &records,     &totalHours,   &byEmployee,
    &byEmployeeHint,  &name,        &type,         &daysPresent, &lateDays,     &noPeriod,
    &pickOther,       &search,      &date,         &branch,      &exported,     &editTitle,
    &update,          &notRecorded, &clear,        &recomputed,  &outBeforeIn,  &updated,
    &unknownEmployee,
};

} // namespace kordal::AttendanceText

namespace kordal {
// Returns a view over the static array rather than a copy, valid for the whole run. A text shows
// up here only once it is added to kEntries.
inline std::span<const BilingualText *const> attendanceTextEntries() {
  return AttendanceText::kEntries;
}
} // namespace kordal
