/*
 * Holds the printing screens' texts as inline constexpr BilingualText pairs, English first and
 * Bengali second, so each constant is one object shared by every translation unit that includes
 * the header. Some entries are fragments or templates: a few end in a separator or an open bracket
 * for text that comes after them, and others carry a %1 slot. Texts that name Windows come in
 * pairs with a form for other systems, and a #ifdef block binds reference aliases to one of each
 * pair per build. kEntries gathers every constant by address, and printingTextEntries hands that
 * table out as a span.
 */
#pragma once
// The texts of the printer setup page, the printer editor and the receipt preview. Texts that
// many screens share come from src/ui/ui_texts.h; the texts printed on paper and the print
// results are printing's own (src/features/printing/printing_texts.h).

#include "core/bilingual_text.h"

#include <span>

namespace kordal::PrintingText {

inline constexpr BilingualText receiptPreview{"Receipt preview", "রিসিটের প্রিভিউ"};
inline constexpr BilingualText exactlyWhatThePrinter{
    "Exactly what the printer is sent, from the restaurant’s printer settings.",
    "প্রিন্টারে ঠিক যা পাঠানো হয় — রেস্টুরেন্টের প্রিন্টার সেটিংস অনুযায়ী।"};
// Enabled and Disabled read as states, while Enable and Disable are the matching actions. disabled
// and offText carry the same Bengali, as do enabled and onText, so only the English tells each
// pair apart.
inline constexpr BilingualText enabled{"Enabled", "চালু"};
inline constexpr BilingualText disabled{"Disabled", "বন্ধ"};
inline constexpr BilingualText disable{"Disable", "বন্ধ করুন"};
inline constexpr BilingualText enable{"Enable", "চালু করুন"};
// The trailing "…" here and in connectingToKordal is the single ellipsis character, not three
// dots, in both languages.
inline constexpr BilingualText printingProgress{"Printing…", "ছাপা হচ্ছে…"};
// Two wordings of the test action: one names a label, the other is the plain test print.
inline constexpr BilingualText printTestLabel{"Print test label", "টেস্ট লেবেল ছাপুন"};
inline constexpr BilingualText printTest{"Print test", "টেস্ট প্রিন্ট"};
inline constexpr BilingualText remove{"Remove", "সরান"};
inline constexpr BilingualText addPrinter{"Add printer", "প্রিন্টার যোগ করুন"};
inline constexpr BilingualText printKotOnThisPc{"Print KOT on this PC", "এই পিসিতে KOT প্রিন্ট"};
// The note below gives 80 as the standard logo height as plain wording only. Nothing here ties it
// to the setting's real default, so a change to that default has to be mirrored by hand in both
// languages.
inline constexpr BilingualText logoSize{"Logo size", "লোগোর সাইজ"};
inline constexpr BilingualText howTallTheLogo{
    "How tall the logo prints on the bill — 80 is the standard size. The same setting as the web "
    "panel’s Logo size.",
    "বিলে লোগো কত উঁচু ছাপা হবে — ৮০ হলো সাধারণ সাইজ। ওয়েব প্যানেলের লোগোর সাইজের একই সেটিং।"};
// Named defaultText because default is a C++ keyword; autoText is named the same way for auto.
// howBigTheDishes refers to this text by its English word "Default", so renaming one means
// renaming the other.
inline constexpr BilingualText defaultText{"Default", "ডিফল্ট"};
inline constexpr BilingualText kotFontSize{"KOT font size", "KOT ফন্ট সাইজ"};
// The 10–32 px range is typed into both strings by hand, and the Bengali writes the numbers in
// Bengali digits. Changing the range means editing both texts.
inline constexpr BilingualText howBigTheDishes{
    "How big the dishes print on the kitchen ticket, 10–32 px — Default is "
    "the standard size. The same setting as the web panel’s KOT font size.",
    "কিচেন টিকেটে খাবারের নাম কত বড় ছাপা হবে, ১০–৩২ px — ডিফল্ট হলো সাধারণ "
    "সাইজ। ওয়েব প্যানেলের KOT ফন্ট সাইজের একই সেটিং।"};
inline constexpr BilingualText paperWidth{"Paper width", "কাগজের প্রস্থ"};
inline constexpr BilingualText copies{"Copies", "কপি সংখ্যা"};
// offAnOrderPlaced quotes this setting by its English name in curly quotes, so a new wording here
// has to be carried over there as well.
inline constexpr BilingualText autoPrintAfterCheckout{"Auto print after checkout",
                                                      "চেকআউটের পর অটো প্রিন্ট"};
inline constexpr BilingualText qrCode{"QR code", "কিউআর কোড"};
inline constexpr BilingualText borderedItemTable{"Bordered item table", "বর্ডারসহ আইটেম টেবিল"};
// The note names the web panel's own setting, so its wording follows that panel, not this app.
inline constexpr BilingualText rulesTheItemsInto{
    "Rules the items into a boxed table with a serial number and unit price — "
    "the same switch as the web panel’s Bill layout.",
    "আইটেমগুলো সিরিয়াল নম্বর ও একক মূল্যসহ বর্ডার দেওয়া টেবিলে ছাপে — ওয়েব "
    "প্যানেলের বিল লেআউটের একই সুইচ।"};
inline constexpr BilingualText waiterNameOnKot{"Waiter name on KOT", "KOT-এ ওয়েটারের নাম"};
inline constexpr BilingualText printsTheOrdersWaiter{
    "Prints the order’s waiter on the kitchen ticket, when the order has one.",
    "অর্ডারে ওয়েটার থাকলে কিচেন টিকেটে তার নাম ছাপে।"};
// Menu paths in these notes use → between steps, as in Settings → Kitchens and Staff → edit →
// Kitchens. A new path should follow the same form so all paths read alike.
inline constexpr BilingualText changeTheseInThe{
    "Change these in the web panel: Settings → Printer.",
    "এগুলো বদলাতে ওয়েব প্যানেলে যান: সেটিংস → প্রিন্টার।"};
// Short state words, kept apart from enabled and disabled even though the Bengali is the same.
inline constexpr BilingualText onText{"On", "চালু"};
inline constexpr BilingualText offText{"Off", "বন্ধ"};
inline constexpr BilingualText kitchenPrinter{"Kitchen printer", "কিচেন প্রিন্টার"};
inline constexpr BilingualText whatItPrints{"What it prints", "কী প্রিন্ট করে"};
// Offers the "My kitchens" choice as the way out when no station exists, so it reads together with
// myKitchensByLogin.
inline constexpr BilingualText noKitchenStationsTo{
    "No kitchen stations to pick here — add them under Settings → Kitchens, or "
    "print the kitchens of whoever signs in.",
    "এখানে বাছাই করার মতো কিচেন নেই — সেটিংস → কিচেন থেকে যোগ করুন, অথবা যিনি "
    "লগইন করবেন তাঁর কিচেন ছাপুন।"};
inline constexpr BilingualText myKitchensByLogin{"My kitchens (by login)",
                                                 "আমার কিচেন (লগইন অনুযায়ী)"};
// Its second half states that the signed-in user has no kitchen, so it is correct only in that
// case. myKitchensPrintsNothing and youAreNotAssignedTo state the same fact in other wording.
inline constexpr BilingualText printsTheKitchensAssigned{
    "Prints the kitchens assigned to whoever signs in here (Staff → edit a chef → "
    "Kitchens). You are not assigned to any kitchen, so nothing prints for you "
    "here.",
    "এখানে যিনি লগইন করবেন তাঁর কিচেনগুলো ছাপবে (স্টাফ → শেফ এডিট → কিচেন)। আপনাকে "
    "কোনো কিচেন দেওয়া নেই, তাই এখানে আপনার জন্য কিছু ছাপবে না।"};
inline constexpr BilingualText whichKitchen{"Which kitchen", "কোন কিচেন"};
inline constexpr BilingualText printThisKitchensOrders{"Print this kitchen’s orders automatically",
                                                       "এই কিচেনের অর্ডার নিজে থেকেই ছাপুন"};
// Connection choices for a printer: this computer or a network address.
inline constexpr BilingualText toThisComputer{"To this computer", "এই কম্পিউটারে"};
inline constexpr BilingualText networkIpAddress{"Network (IP address)", "নেটওয়ার্ক (আইপি ঠিকানা)"};
inline constexpr BilingualText howItIsConnected{"How it is connected", "কীভাবে যুক্ত"};
// The two print modes. sendsTheSlipStraight explains the ESC/POS choice, and the driver note
// explains the other.
inline constexpr BilingualText thermalPrinterEscPos{"Thermal printer (ESC/POS)",
                                                    "থার্মাল প্রিন্টার (ESC/POS)"};
// Windows wording. systemDriver near the end is the form for other systems, and driverModeText
// picks between the two per build.
inline constexpr BilingualText windowsDriver{"Windows driver", "উইন্ডোজ ড্রাইভার"};
inline constexpr BilingualText sendsTheSlipStraight{
    "Sends the slip straight to the printer at exactly its print width, with the cut. "
    "Use this for Xprinter, Rongta, Epson TM and other POS receipt printers.",
    "স্লিপটি সরাসরি প্রিন্টারের মাপমতো পাঠায়, কাটসহ। এক্সপ্রিন্টার, রংটা, এপসন টিএম ও "
    "অন্যান্য পিওএস রিসিট প্রিন্টারের জন্য এটি ব্যবহার করুন।"};
// Tells the user to switch to ESC/POS, naming the mode by the same words as thermalPrinterEscPos,
// so the two should change together.
inline constexpr BilingualText letsThePrintersWindows{
    "Lets the printer’s Windows driver lay the page out — for ordinary office "
    "printers. If a thermal printer prints shifted or cut off, switch to ESC/POS.",
    "প্রিন্টারের উইন্ডোজ ড্রাইভার পাতা সাজায় — সাধারণ অফিস প্রিন্টারের জন্য। থার্মাল প্রিন্টারে "
    "লেখা সরে বা কেটে গেলে ESC/POS বেছে নিন।"};
inline constexpr BilingualText howItPrints{"How it prints", "কীভাবে ছাপবে"};
inline constexpr BilingualText printer{"Printer", "প্রিন্টার"};
// This kitchen-printer notice and the next are a Windows and a system pair that the #ifdef block
// does not alias, so the choice between them is made wherever they are used.
inline constexpr BilingualText windowsShowsNoPrinters{
    "Windows shows no printers. Install the kitchen printer’s driver, then press Refresh.",
    "উইন্ডোজে কোনো প্রিন্টার নেই। কিচেন প্রিন্টারের ড্রাইভার ইনস্টল করে রিফ্রেশ চাপুন।"};
inline constexpr BilingualText theSystemsPrinterSettings{
    "The system’s printer settings show no printers. Add the kitchen "
    "printer there, then press Refresh.",
    "সিস্টেমের প্রিন্টার সেটিংসে কোনো প্রিন্টার নেই। সেখানে কিচেন "
    "প্রিন্টারটি যোগ করে রিফ্রেশ চাপুন।"};
inline constexpr BilingualText rollWidth{"Roll width", "রোলের প্রস্থ"};
// Describes what an empty printerAddressOptional means: the address set in the panel is used, and
// addressFromPanel is the short form of the same rule.
inline constexpr BilingualText leaveThisEmptyTo{
    "Leave this empty to use the address set in the panel under Settings → Kitchens, which "
    "is where the layout and roll width come from too. Fill it in only when this machine "
    "reaches the printer at a different address.",
    "খালি রাখলে প্যানেলের সেটিংস → কিচেনে দেওয়া ঠিকানা ব্যবহার হবে; টিকিটের সাজ ও রোলের প্রস্থও "
    "সেখান থেকেই আসে। এই মেশিন থেকে প্রিন্টারের ঠিকানা আলাদা হলে তবেই এখানে লিখুন।"};
inline constexpr BilingualText printerAddressOptional{"Printer address (optional)",
                                                      "প্রিন্টারের ঠিকানা (ঐচ্ছিক)"};
inline constexpr BilingualText paperSize{"Paper size", "কাগজের মাপ"};
inline constexpr BilingualText cutPaperAfterPrinting{"Cut paper after printing",
                                                     "প্রিন্টের পর কাগজ কাটুন"};
// The Windows form of the cut note. offForAPrinterSystemDriver names the system driver instead,
// and cutNote picks one per build.
inline constexpr BilingualText offForAPrinter{
    "Off for a printer with a tear bar and no cutter. Printed through "
    "the Windows driver, the driver’s own cut setting decides.",
    "কাটার নেই (টিয়ার বার) এমন প্রিন্টারে বন্ধ রাখুন। Windows ড্রাইভার দিয়ে "
    "ছাপলে ড্রাইভারের নিজের কাট সেটিং কাজ করে।"};
// The two cash drawer choices; both need a paid bill, and the second adds the cash condition.
inline constexpr BilingualText everyPaidBill{"Every paid bill", "প্রতিটি পেইড বিলে"};
inline constexpr BilingualText cashBillsOnly{"Cash bills only", "শুধু ক্যাশ বিলে"};
// Windows form of the drawer note; drawerNote aliases it on Windows builds, and
// opensTheDrawerSystemDriver is used elsewhere.
inline constexpr BilingualText opensTheDrawerPlugged{
    "Opens the drawer plugged into this printer’s drawer (DK) port when a paid "
    "bill prints. Printed through the Windows driver and still shut? Switch the "
    "drawer on in the driver’s settings.",
    "বিল পেইড হয়ে প্রিন্ট হলে এই প্রিন্টারের ড্রয়ার (DK) পোর্টে লাগানো ক্যাশ ড্রয়ার খুলবে। "
    "Windows ড্রাইভার দিয়ে ছাপলে না খুললে ড্রাইভারের সেটিংসে ড্রয়ার চালু করুন।"};
inline constexpr BilingualText cashDrawer{"Cash drawer", "ক্যাশ ড্রয়ার"};
// The degree sign is part of the text in both languages.
inline constexpr BilingualText rotate180{"Rotate 180°", "১৮০° ঘুরিয়ে ছাপুন"};
inline constexpr BilingualText forStockThatFeeds{"For stock that feeds in upside down",
                                                 "কাগজ উল্টো করে ঢুকলে এটি চালু করুন"};
inline constexpr BilingualText lateralOffset{"Lateral offset", "পাশের অবস্থান"};
inline constexpr BilingualText longitudinalOffset{"Longitudinal offset", "লম্বালম্বি অবস্থান"};
inline constexpr BilingualText printLabelsAutomatically{"Print labels automatically",
                                                        "অর্ডার হলেই লেবেল ছাপুন"};
inline constexpr BilingualText stickersComeOutAs{"Stickers come out as soon as an order is rung up",
                                                 "অর্ডার নেওয়ার সঙ্গে সঙ্গে স্টিকার বেরিয়ে আসবে"};
// threeMilkTeasPrint describes onePerCup only: with onePerLine, three milk teas on a single order
// line give one sticker, not three.
inline constexpr BilingualText onePerCup{"One per cup", "প্রতি কাপে একটি"};
inline constexpr BilingualText onePerLine{"One per line", "প্রতি লাইনে একটি"};
inline constexpr BilingualText threeMilkTeasPrint{
    "Three milk teas print three stickers, one for each cup.",
    "তিনটি মিল্ক টি হলে তিনটি স্টিকার ছাপা হবে, প্রতি কাপে একটি।"};
// Heading for the sticker count choice above.
inline constexpr BilingualText howMany{"How many", "কতগুলো"};
inline constexpr BilingualText bluetooth{"Bluetooth", "ব্লুটুথ"};
// Lower case, unlike toThisComputer, so it fits after other text rather than starting a line.
inline constexpr BilingualText thisComputer{"this computer", "এই কম্পিউটার"};
inline constexpr BilingualText offline{"Offline", "অফলাইন"};
inline constexpr BilingualText pickWhichKitchenIt{"Pick which kitchen it prints for.",
                                                  "কোন কিচেনের জন্য ছাপবে তা বেছে নিন।"};
inline constexpr BilingualText pickThePrinter{"Pick the printer.", "প্রিন্টার বেছে নিন।"};
inline constexpr BilingualText itemLabels{"Item labels", "আইটেম লেবেল"};
inline constexpr BilingualText kitchen{"Kitchen", "কিচেন"};
inline constexpr BilingualText receipt{"Receipt", "রিসিট"};
inline constexpr BilingualText myKitchens{"My kitchens", "আমার কিচেন"};
// Like thisComputer, these short pieces begin with a small letter, so they can follow other text
// on a line instead of standing as headings.
inline constexpr BilingualText noStation{"no station", "স্টেশন নেই"};
inline constexpr BilingualText addressFromPanel{"address from panel", "ঠিকানা প্যানেল থেকে"};
inline constexpr BilingualText autoText{"auto", "অটো"};
inline constexpr BilingualText autoPrintOff{"auto print off", "অটো প্রিন্ট বন্ধ"};
// The on-state note for printKotOnThisPc. Of the two off notes that follow, one adds the condition
// that auto print be on in the web panel and the other leaves it out.
inline constexpr BilingualText anOrderPlacedHere{
    "An order placed here prints its KOT (kitchen order ticket) on this PC’s "
    "printer. With auto print on, its invoice prints too once it is paid — "
    "right after the KOT when paid at checkout.",
    "এখানে অর্ডার দিলে সেটির KOT (কিচেন অর্ডার টিকিট) এই পিসির প্রিন্টারে ছাপা হবে। অটো প্রিন্ট "
    "চালু থাকলে পেমেন্ট হলেই ইনভয়েসও ছাপা হবে — চেকআউটে পেমেন্ট হলে KOT-এর ঠিক পরে।"};
inline constexpr BilingualText offAnOrderPlaced{
    "Off: an order placed here prints the regular invoice — once “Auto print "
    "after checkout” is on in the web panel (Settings → Printer).",
    "বন্ধ: এখানে অর্ডার দিলে সাধারণ ইনভয়েস ছাপা হবে — ওয়েব প্যানেলে (সেটিংস → "
    "প্রিন্টার) “অটো প্রিন্ট” চালু থাকলে।"};
inline constexpr BilingualText offAnOrderPlacedHere{
    "Off: an order placed here prints the regular invoice.",
    "বন্ধ: এখানে অর্ডার দিলে সাধারণ ইনভয়েস ছাপা হবে।"};
// From here the status texts come as a title followed by its detail line: off then signed out, no
// printer then how to add one, connecting, ready then waiting, and the three server or account
// problems.
inline constexpr BilingualText kitchenPrintingIsOff{"Kitchen printing is off", "কিচেন প্রিন্টিং বন্ধ"};
inline constexpr BilingualText itStartsWhenYou{"It starts when you are signed in.",
                                               "লগইন করলে চালু হবে।"};
inline constexpr BilingualText noKitchenPrinterOn{"No kitchen printer on this device",
                                                  "এই ডিভাইসে কোনো কিচেন প্রিন্টার নেই"};
inline constexpr BilingualText addAKitchenPrinter{
    "Add a kitchen printer below and this device prints its kitchen’s orders by itself.",
    "নিচে কিচেন প্রিন্টার যোগ করুন — এই ডিভাইস তার কিচেনের অর্ডার নিজে থেকেই ছাপবে।"};
inline constexpr BilingualText connectingToKordal{"Connecting to Kordal…",
                                                  "কর্ডাল-এর সাথে যুক্ত হচ্ছে…"};
// The dash in this and other texts is an em dash with spaces around it, in both languages.
inline constexpr BilingualText readyKitchenTicketsPrint{
    "Ready — kitchen tickets print here by themselves",
    "প্রস্তুত — কিচেন টিকিট এখানে নিজে থেকেই ছাপা হবে"};
inline constexpr BilingualText waitingForOrdersThe{
    "Waiting for orders. The moment one reaches a kitchen set up here, its ticket "
    "prints.",
    "অর্ডারের অপেক্ষায়। এখানে সেটআপ করা কিচেনে অর্ডার পৌঁছালেই টিকিট ছাপা হবে।"};
inline constexpr BilingualText cantReachKordalRetrying{
    "Can’t reach Kordal — retrying by itself",
    "কর্ডাল-এর সাথে যোগাযোগ হচ্ছে না — নিজে থেকেই আবার চেষ্টা করছে"};
inline constexpr BilingualText thisAccountCantTake{"This account can’t take kitchen tickets",
                                                   "এই অ্যাকাউন্ট কিচেন টিকিট নিতে পারে না"};
// Ends in an open bracket in both languages, so it is never complete alone: the text meant for the
// bracket and a closing ")" have to be appended after it.
inline constexpr BilingualText signInWithAn{
    "Sign in with an account that has Orders → View, or give this role that permission. (",
    "অর্ডার → দেখা অনুমতি আছে এমন অ্যাকাউন্টে লগইন করুন, বা এই রোলকে অনুমতিটি দিন। ("};
inline constexpr BilingualText theKordalServerNeeds{"The Kordal server needs updating",
                                                    "কর্ডাল সার্ভার আপডেট করা দরকার"};
inline constexpr BilingualText aKitchenPrinterConnected{
    "A kitchen printer connected to this device needs the latest Kordal API. Until the "
    "server is updated, its tickets will not come here.",
    "এই ডিভাইসে যুক্ত কিচেন প্রিন্টারের জন্য সর্বশেষ কর্ডাল এপিআই দরকার। সার্ভার আপডেট না হওয়া "
    "পর্যন্ত এখানে টিকিট আসবে না।"};
// Title for the missing server print queue; theServersDatabaseUpdate is its detail.
inline constexpr BilingualText theKitchenPrintQueue{
    "The kitchen print queue isn’t ready on the server", "সার্ভারে কিচেন প্রিন্ট কিউ চালু নেই"};
inline constexpr BilingualText theServersDatabaseUpdate{
    "The server’s database update for kitchen printers has not been run for this "
    "restaurant. Ask whoever deploys Kordal to run the migrations.",
    "এই রেস্টুরেন্টের জন্য সার্ভারে কিচেন প্রিন্টারের ডাটাবেস আপডেট চালানো হয়নি। যিনি কর্ডাল ডিপ্লয় "
    "করেন তাঁকে মাইগ্রেশন চালাতে বলুন।"};
// Heading for the list of kitchens a printer serves.
inline constexpr BilingualText printsFor{"Prints for", "যেগুলোর জন্য ছাপে"};
inline constexpr BilingualText myKitchensPrintsNothing{
    "“My kitchens” prints nothing for this account: it is not "
    "assigned to any kitchen (Staff → edit → Kitchens).",
    "“আমার কিচেন” এই অ্যাকাউন্টের জন্য কিছু ছাপবে না: এটিকে কোনো "
    "কিচেন দেওয়া নেই (স্টাফ → এডিট → কিচেন)।"};
// Ends with ": " and aChefsDeviceIs starts with " — ", so these two bracket the kitchens that are
// not printing. The spaces belong to the texts, so joining them must not trim.
inline constexpr BilingualText notPrintingHereRight{"Not printing here right now: ",
                                                    "এখন এখানে ছাপছে না: "};
inline constexpr BilingualText aChefsDeviceIs{
    " — a chef’s device is printing it, or this account is not assigned to it.",
    " — কোনো শেফের ডিভাইসে ছাপছে, অথবা এই অ্যাকাউন্টকে সেটি দেওয়া নেই।"};
// Two titles for the same fault, one for when every kitchen is affected and one for when only some
// are.
inline constexpr BilingualText kitchenTicketsDontPrint{"Kitchen tickets don’t print here right now",
                                                       "এখন এখানে কিচেন টিকিট ছাপা হচ্ছে না"};
inline constexpr BilingualText someKitchensDontPrint{"Some kitchens don’t print here right now",
                                                     "কিছু কিচেনের টিকিট এখন এখানে ছাপা হচ্ছে না"};
// A bare prefix word, completed by whatever follows it.
inline constexpr BilingualText last{"Last", "সর্বশেষ"};
inline constexpr BilingualText refreshList{"Refresh list", "তালিকা রিফ্রেশ"};
inline constexpr BilingualText printers{"Printers", "প্রিন্টার"};
// Windows wording of the page intro. receiptsCupStickersAndKitchen is the system form, and this
// pair is not aliased by the #ifdef block.
inline constexpr BilingualText receiptsCupStickersAnd{
    "Receipts, cup stickers and kitchen tickets. Windows already knows each printer’s port and "
    "driver — say what each one is for. A kitchen printer prints its kitchen’s orders by itself.",
    "রিসিট, কাপের স্টিকার আর কিচেন টিকিট। প্রতিটি প্রিন্টারের পোর্ট ও ড্রাইভার উইন্ডোজ নিজেই জানে — শুধু "
    "বলে দিন কোনটি কী ছাপবে। কিচেন প্রিন্টার তার কিচেনের অর্ডার নিজে থেকেই ছাপে।"};
inline constexpr BilingualText receiptsCupStickersAndKitchen{
    "Receipts, cup stickers and kitchen tickets. The system’s printer settings already know each "
    "printer’s port and driver — say what each one is for. A kitchen printer prints its "
    "kitchen’s orders by itself.",
    "রিসিট, কাপের স্টিকার আর কিচেন টিকিট। প্রতিটি প্রিন্টারের পোর্ট ও ড্রাইভার সিস্টেমের প্রিন্টার সেটিংস "
    "নিজেই জানে — শুধু বলে দিন কোনটি কী ছাপবে। কিচেন প্রিন্টার তার কিচেনের অর্ডার নিজে থেকেই ছাপে।"};
inline constexpr BilingualText receiptSettings{"Receipt settings", "রিসিট সেটিংস"};
inline constexpr BilingualText addKitchenPrinter{"Add kitchen printer", "কিচেন প্রিন্টার যোগ করুন"};
// Windows and system forms of the nothing-left-to-add notice; they are not aliased either.
inline constexpr BilingualText everyPrinterWindowsKnows{
    "Every printer Windows knows about is already added.",
    "উইন্ডোজে থাকা সব প্রিন্টার ইতিমধ্যে যোগ করা হয়েছে।"};
inline constexpr BilingualText everyPrinterInThe{
    "Every printer in the system’s printer settings is already added.",
    "সিস্টেমের প্রিন্টার সেটিংসে থাকা সব প্রিন্টার ইতিমধ্যে যোগ করা হয়েছে।"};
// Explains why saving does nothing in demo mode.
inline constexpr BilingualText haveALookAround{
    "Have a look around — saving is switched off in the demo.",
    "ঘুরে দেখুন — ডেমোতে সংরক্ষণ করা যায় না।"};
// Ends with ": " so the error detail can be appended straight after it.
inline constexpr BilingualText couldNotSaveThe{"Could not save the printers: ",
                                               "প্রিন্টার সেভ করা যায়নি: "};
// Quotes printKotOnThisPc word for word in escaped quotes, in both languages, and ends with ": "
// for the error detail. Renaming the switch means editing this text too.
inline constexpr BilingualText couldNotSavePrintKot{"Could not save \"Print KOT on this PC\": ",
                                                    "\"এই পিসিতে KOT প্রিন্ট\" সেভ করা যায়নি: "};
// Each language carries one %1, so a single argument fills either rendering; adding a second slot
// means adding it to both strings. Going by the wording, the slot here takes the assigned
// kitchens.
inline constexpr BilingualText printsForYourKitchens{
    "Prints for %1 — the kitchens assigned to you. Their tickets come to this device only.",
    "%1-এর জন্য ছাপবে — আপনাকে দেওয়া কিচেন। এগুলোর টিকিট শুধু এই ডিভাইসে আসবে।"};
// The %1 here names the kitchen the orders reach.
inline constexpr BilingualText theMomentAnOrderReaches{
    "The moment an order reaches %1, its items print here — nobody has to press anything. Applies "
    "to every till.",
    "অর্ডার %1-এ পৌঁছানোর সঙ্গে সঙ্গে সেটির আইটেম এখানে ছাপা হবে — কাউকে কিছু চাপতে হবে না। সব টিলে "
    "প্রযোজ্য।"};
inline constexpr BilingualText kitchenPrintsByItself{
    "%1 prints its orders by itself — they will come out here.",
    "%1 নিজে থেকেই অর্ডার ছাপে — এখানে ছাপা হবে।"};
// %1 again stands for a kitchen. The text also sends the owner to Settings → Kitchens, the same
// path as leaveThisEmptyTo.
inline constexpr BilingualText autoPrintIsOffFor{
    "Auto print is off for %1, so its orders will not print here yet. Ask the owner to switch it "
    "on in Settings → Kitchens.",
    "%1-এর অটো প্রিন্ট বন্ধ, তাই এখনো এখানে অর্ডার ছাপা হবে না। মালিককে সেটিংস → কিচেন থেকে চালু করতে "
    "বলুন।"};
// The %1 here is a number of printed tickets, and the Bengali puts a suffix directly after it, so
// the value should be the bare number.
inline constexpr BilingualText printedSinceSignIn{
    "%1 printed since sign-in. Waiting for the next order.",
    "লগইনের পর %1টি ছাপা হয়েছে। পরের অর্ডারের অপেক্ষায়।"};
// A pair of toggle notices for one kitchen, named by %1, switching automatic printing on or off.
inline constexpr BilingualText nowPrintsByItself{"%1 now prints its orders by itself",
                                                 "%1 এখন নিজে থেকেই অর্ডার ছাপবে"};
inline constexpr BilingualText noLongerPrintsByItself{"%1 no longer prints by itself",
                                                      "%1 আর নিজে থেকে ছাপবে না"};
inline constexpr BilingualText youAreNotAssignedTo{
    "You are not assigned to any kitchen. Assign one under Staff → edit → Kitchens.",
    "আপনাকে কোনো কিচেন দেওয়া নেই। স্টাফ → এডিট → কিচেন থেকে দিন।"};
// Asks for a kitchen before the printer can go on, like pickWhichKitchenIt but in the other
// wording.
inline constexpr BilingualText pickWhichKitchenThisPrinter{
    "Pick which kitchen this printer serves first.", "আগে ঠিক করুন এই প্রিন্টার কোন কিচেনের।"};
// Says the slip is only queued, not yet printed.
inline constexpr BilingualText testSlipQueued{"Test slip queued — it prints in a moment",
                                              "টেস্ট স্লিপ পাঠানো হয়েছে — একটু পরেই ছাপবে"};

// Non-Windows forms of texts above. Both sets are compiled on every build and both are listed in
// kEntries; the #ifdef block below only chooses which one each alias names.
inline constexpr BilingualText systemDriver{"System driver", "সিস্টেম ড্রাইভার"};
inline constexpr BilingualText letsThePrintersSystemDriver{
    "Lets the printer’s system driver lay the page out — for ordinary office "
    "printers. If a thermal printer prints shifted or cut off, switch to ESC/POS.",
    "প্রিন্টারের সিস্টেম ড্রাইভার পাতা সাজায় — সাধারণ অফিস প্রিন্টারের জন্য। থার্মাল প্রিন্টারে "
    "লেখা সরে বা কেটে গেলে ESC/POS বেছে নিন।"};
inline constexpr BilingualText offForAPrinterSystemDriver{
    "Off for a printer with a tear bar and no cutter. Printed through "
    "the system driver, the driver’s own cut setting decides.",
    "কাটার নেই (টিয়ার বার) এমন প্রিন্টারে বন্ধ রাখুন। সিস্টেম ড্রাইভার দিয়ে "
    "ছাপলে ড্রাইভারের নিজের কাট সেটিং কাজ করে।"};
// Only the first sentence that offForAPrinter and offForAPrinterSystemDriver share, without the
// driver clause.
inline constexpr BilingualText offForATearBar{"Off for a printer with a tear bar and no cutter.",
                                              "কাটার নেই (টিয়ার বার) এমন প্রিন্টারে বন্ধ রাখুন।"};
inline constexpr BilingualText opensTheDrawerSystemDriver{
    "Opens the drawer plugged into this printer’s drawer (DK) port when a paid "
    "bill prints. Printed through the system driver and still shut? Switch the "
    "drawer on in the driver’s settings.",
    "বিল পেইড হয়ে প্রিন্ট হলে এই প্রিন্টারের ড্রয়ার (DK) পোর্টে লাগানো ক্যাশ ড্রয়ার খুলবে। "
    "সিস্টেম ড্রাইভার দিয়ে ছাপলে না খুললে ড্রাইভারের সেটিংসে ড্রয়ার চালু করুন।"};
// Points to the button by the same words as refreshList, so a change to that label belongs here
// and in systemHasNoPrinter.
inline constexpr BilingualText windowsHasNoPrinter{
    "No printer is set up in Windows yet. Install the printer’s driver, then press Refresh list.",
    "উইন্ডোজে এখনো কোনো প্রিন্টার সেটআপ করা নেই। প্রিন্টারের ড্রাইভার ইনস্টল করে তালিকা রিফ্রেশ চাপুন।"};
inline constexpr BilingualText systemHasNoPrinter{
    "No printer is set up in the system’s printer settings yet. Add the printer there, then "
    "press Refresh list.",
    "সিস্টেমের প্রিন্টার সেটিংসে এখনো কোনো প্রিন্টার সেটআপ করা নেই। সেখানে প্রিন্টারটি যোগ করে "
    "তালিকা রিফ্রেশ চাপুন।"};

// The driver wording of this build: Windows names its own driver, other systems theirs.
#ifdef _WIN32
inline constexpr const BilingualText &driverModeText = windowsDriver;
// These are references, not copies: each alias names the very object listed in kEntries, so a
// pointer taken through an alias equals the listed pointer.
inline constexpr const BilingualText &driverModeNote = letsThePrintersWindows;
inline constexpr const BilingualText &cutNote = offForAPrinter;
inline constexpr const BilingualText &drawerNote = opensTheDrawerPlugged;
inline constexpr const BilingualText &noPrinterToAdd = windowsHasNoPrinter;
#else
// Off Windows the same five names bind to the system wording, so code that uses the aliases needs
// no #ifdef of its own.
inline constexpr const BilingualText &driverModeText = systemDriver;
inline constexpr const BilingualText &driverModeNote = letsThePrintersSystemDriver;
inline constexpr const BilingualText &cutNote = offForAPrinterSystemDriver;
inline constexpr const BilingualText &drawerNote = opensTheDrawerSystemDriver;
inline constexpr const BilingualText &noPrinterToAdd = systemHasNoPrinter;
#endif

// The preview's "Close", the printer card's "Edit" and the editor's "Save" as their screens
// render them, apart from the kit's renderings; they stay out of kEntries, which the
// one-rendering check reads.
inline constexpr BilingualText closePreview{"Close", "বন্ধ"};
inline constexpr BilingualText editPrinter{"Edit", "সম্পাদনা"};
inline constexpr BilingualText savePrinter{"Save", "সেভ করুন"};

// Lists every constant above the #ifdef block in the order it is declared, both platform forms
// included, but not the aliases or the three texts just above. A new text has to be added here as
// well, or anything that walks this table never sees it.
inline constexpr const BilingualText *kEntries[] = {
    &receiptPreview,
    &exactlyWhatThePrinter,
    &enabled,
    &disabled,
    &disable,
    &enable,
    &printingProgress,
    &printTestLabel,
    &printTest,
    &remove,
    &addPrinter,
    &printKotOnThisPc,
    &logoSize,
    &howTallTheLogo,
    &defaultText,
    &kotFontSize,
    &howBigTheDishes,
    &paperWidth,
    &copies,
    &autoPrintAfterCheckout,
    &qrCode,
    &borderedItemTable,
    &rulesTheItemsInto,
    &waiterNameOnKot,
    &printsTheOrdersWaiter,
    &changeTheseInThe,
    &onText,
    &offText,
    &kitchenPrinter,
    &whatItPrints,
    &noKitchenStationsTo,
    &myKitchensByLogin,
    &printsTheKitchensAssigned,
    &whichKitchen,
    &printThisKitchensOrders,
    &toThisComputer,
    &networkIpAddress,
    &howItIsConnected,
    &thermalPrinterEscPos,
    &windowsDriver,
    &sendsTheSlipStraight,
    &letsThePrintersWindows,
    &howItPrints,
    &printer,
    &windowsShowsNoPrinters,
    &theSystemsPrinterSettings,
    &rollWidth,
    &leaveThisEmptyTo,
    &printerAddressOptional,
    &paperSize,
    &cutPaperAfterPrinting,
    &offForAPrinter,
    &everyPaidBill,
    &cashBillsOnly,
    &opensTheDrawerPlugged,
    &cashDrawer,
    &rotate180,
    &forStockThatFeeds,
    &lateralOffset,
    &longitudinalOffset,
    &printLabelsAutomatically,
    &stickersComeOutAs,
    &onePerCup,
    &onePerLine,
    &threeMilkTeasPrint,
    &howMany,
    &bluetooth,
    &thisComputer,
    &offline,
    &pickWhichKitchenIt,
    &pickThePrinter,
    &itemLabels,
    &kitchen,
    &receipt,
    &myKitchens,
    &noStation,
    &addressFromPanel,
    &autoText,
    &autoPrintOff,
    &anOrderPlacedHere,
    &offAnOrderPlaced,
    &offAnOrderPlacedHere,
    &kitchenPrintingIsOff,
    &itStartsWhenYou,
    &noKitchenPrinterOn,
    &addAKitchenPrinter,
    &connectingToKordal,
    &readyKitchenTicketsPrint,
    &waitingForOrdersThe,
    &cantReachKordalRetrying,
    &thisAccountCantTake,
    &signInWithAn,
    &theKordalServerNeeds,
    &aKitchenPrinterConnected,
    &theKitchenPrintQueue,
    &theServersDatabaseUpdate,
    &printsFor,
    &myKitchensPrintsNothing,
    &notPrintingHereRight,
    &aChefsDeviceIs,
    &kitchenTicketsDontPrint,
    &someKitchensDontPrint,
    &last,
    &refreshList,
    &printers,
    &receiptsCupStickersAnd,
    &receiptsCupStickersAndKitchen,
    &receiptSettings,
    &addKitchenPrinter,
    &everyPrinterWindowsKnows,
    &everyPrinterInThe,
    &haveALookAround,
    &couldNotSaveThe,
    &couldNotSavePrintKot,
    &printsForYourKitchens,
    &theMomentAnOrderReaches,
    &kitchenPrintsByItself,
    &autoPrintIsOffFor,
    &printedSinceSignIn,
    &nowPrintsByItself,
    &noLongerPrintsByItself,
    &youAreNotAssignedTo,
    &pickWhichKitchenThisPrinter,
    &testSlipQueued,
    &systemDriver,
    &letsThePrintersSystemDriver,
    &offForAPrinterSystemDriver,
    &offForATearBar,
    &opensTheDrawerSystemDriver,
    &windowsHasNoPrinter,
    &systemHasNoPrinter,
};

} // namespace kordal::PrintingText

namespace kordal {

// Every text of the printer setup table.
inline std::span<const BilingualText *const> printingTextEntries() {
  // The array converts to the span without a copy. The span views kEntries' static storage, so it
  // stays valid for the whole program.
  return PrintingText::kEntries;
}

} // namespace kordal
