/*
 * Declares the printing module's fixed texts as constexpr bilingual pairs, English first and
 * Bengali second. Pointers to all of them are gathered in kEntries, and printTextEntries hands
 * that table out as one span.
 */
#pragma once
// The texts printing shows: what receipts, kitchen tickets and item labels print in either
// language, and the result of a print job.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::PrintText {

// The status messages come first: whole sentences with their own punctuation, unlike the short
// labels further down.
inline constexpr BilingualText labelsSentToThe{"Labels sent to the printer",
                                               "লেবেল প্রিন্টারে পাঠানো হয়েছে"};
inline constexpr BilingualText receiptSentToThe{"Receipt sent to the printer",
                                                "রিসিট প্রিন্টারে পাঠানো হয়েছে"};
inline constexpr BilingualText thisKindOfPrinting{
    "This kind of printing does not work on this device.", "এই ধরনের প্রিন্ট এই ডিভাইসে কাজ করে না।"};
inline constexpr BilingualText noLabelPrinterSet{
    "No label printer set up. Add one in Printer setup.",
    "কোনো লেবেল প্রিন্টার সেট করা নেই। প্রিন্টার সেটআপে একটি যোগ করুন।"};
// noPrinterFoundAdd points the user to Windows Settings and noPrinterFoundAddOne to the system's
// printer settings; apart from that they say the same thing.
inline constexpr BilingualText noPrinterFoundAdd{
    "No printer found. Add one in Windows Settings.",
    "কোনো প্রিন্টার পাওয়া যায়নি। উইন্ডোজ সেটিংসে একটি যোগ করুন।"};
// The apostrophe here is a typographic one, so even the English text is not plain ASCII.
inline constexpr BilingualText noPrinterFoundAddOne{
    "No printer found. Add one in the system’s printer settings.",
    "কোনো প্রিন্টার পাওয়া যায়নি। সিস্টেমের প্রিন্টার সেটিংসে একটি যোগ করুন।"};
inline constexpr BilingualText printingFailedCheckThe{
    "Printing failed. Check the printer is on and has paper.",
    "প্রিন্ট করা যায়নি। প্রিন্টার চালু আছে ও কাগজ আছে কিনা দেখুন।"};
inline constexpr BilingualText bluetoothIsOffTurn{"Bluetooth is off. Turn it on, then try again.",
                                                  "ব্লুটুথ বন্ধ। চালু করে আবার চেষ্টা করুন।"};
// These are upper-case forms. The mixed-case dineIn, takeaway and delivery further down are
// separate entries with the same Bengali text, since only the English has case.
inline constexpr BilingualText dineInCaps{"DINE-IN", "ডাইন-ইন"};
inline constexpr BilingualText takeawayCaps{"TAKEAWAY", "টেকঅ্যাওয়ে"};
inline constexpr BilingualText deliveryCaps{"DELIVERY", "ডেলিভারি"};
inline constexpr BilingualText testPrint{"TEST PRINT", "টেস্ট প্রিন্ট"};
inline constexpr BilingualText printed{"Printed", "প্রিন্ট"};
inline constexpr BilingualText thisStationsOrdersWill{
    "This station's orders will print here by themselves.",
    "এই কিচেনের অর্ডার এখানে নিজে থেকেই ছাপা হবে।"};
// The asterisks belong to the text in both languages, so the banner framing prints as given.
inline constexpr BilingualText reprint{"** REPRINT **", "** রিপ্রিন্ট **"};
inline constexpr BilingualText addedItems{"*** ADDED ITEMS ***", "*** যোগ করা আইটেম ***"};
inline constexpr BilingualText waiter{"Waiter", "ওয়েটার"};
inline constexpr BilingualText orderCaps{"ORDER", "অর্ডার"};
inline constexpr BilingualText orderNote{"** ORDER NOTE", "** অর্ডার নোট"};
inline constexpr BilingualText dineIn{"Dine-in", "ডাইন-ইন"};
inline constexpr BilingualText takeaway{"Takeaway", "টেকঅ্যাওয়ে"};
inline constexpr BilingualText delivery{"Delivery", "ডেলিভারি"};
inline constexpr BilingualText pickup{"Pickup", "পিকআপ"};
inline constexpr BilingualText table{"Table", "টেবিল"};
// dineInReceipt writes "Dine In" without the hyphen, so it is a separate entry from dineIn.
inline constexpr BilingualText dineInReceipt{"Dine In", "ডাইন ইন"};
inline constexpr BilingualText offlineCopy{"OFFLINE COPY", "অফলাইন কপি"};
inline constexpr BilingualText ref{"Ref", "রেফ"};
// The number sign is part of the text, so an order number written after it reads "Order #12".
inline constexpr BilingualText orderNumberSign{"Order #", "অর্ডার #"};
inline constexpr BilingualText invoiceDate{"Invoice Date", "ইনভয়েসের তারিখ"};
inline constexpr BilingualText createdOn{"Created on", "তৈরি হয়েছে"};
inline constexpr BilingualText deliveryDate{"Delivery Date", "ডেলিভারির তারিখ"};
inline constexpr BilingualText type{"Type", "ধরন"};
inline constexpr BilingualText marketplace{"Marketplace", "মার্কেটপ্লেস"};
inline constexpr BilingualText customer{"Customer", "কাস্টমার"};
inline constexpr BilingualText walkInCustomer{"Walk-in Customer", "ওয়াক-ইন কাস্টমার"};
inline constexpr BilingualText product{"Product", "পণ্য"};
// qty and quantity are distinct entries whose Bengali texts are identical; only the English
// differs.
inline constexpr BilingualText qty{"Qty", "পরিমাণ"};
inline constexpr BilingualText unitPrice{"Unit Price", "একক মূল্য"};
inline constexpr BilingualText subtotal{"Subtotal", "সাবটোটাল"};
inline constexpr BilingualText item{"Item", "আইটেম"};
inline constexpr BilingualText quantity{"Quantity", "পরিমাণ"};
inline constexpr BilingualText price{"Price", "মূল্য"};
inline constexpr BilingualText total{"Total", "মোট"};
inline constexpr BilingualText discount{"Discount", "ছাড়"};
inline constexpr BilingualText scheduledDiscount{"Scheduled discount", "নির্ধারিত ছাড়"};
inline constexpr BilingualText marketplaceDiscount{"Marketplace discount", "মার্কেটপ্লেস ছাড়"};
inline constexpr BilingualText coupon{"Coupon", "কুপন"};
inline constexpr BilingualText loyaltyDiscount{"Loyalty discount", "লয়্যালটি ছাড়"};
inline constexpr BilingualText serviceCharge{"Service Charge", "সার্ভিস চার্জ"};
inline constexpr BilingualText tax{"Tax", "ট্যাক্স"};
// deliveryFee and deliveryCharge are two entries whose wording differs in both languages.
inline constexpr BilingualText deliveryFee{"Delivery fee", "ডেলিভারি ফি"};
// totalCaps shares its Bengali text with total, because case exists only in the English.
inline constexpr BilingualText totalCaps{"TOTAL", "মোট"};
inline constexpr BilingualText paid{"Paid", "পরিশোধিত"};
inline constexpr BilingualText due{"Due", "বাকি"};
inline constexpr BilingualText deliveryCharge{"Delivery Charge", "ডেলিভারি চার্জ"};
inline constexpr BilingualText customerPaid{"Customer Paid", "কাস্টমার দিয়েছেন"};
inline constexpr BilingualText returned{"Returned", "ফেরত দেওয়া হয়েছে"};
inline constexpr BilingualText paymentMethod{"Payment Method", "পেমেন্ট পদ্ধতি"};
inline constexpr BilingualText thankYouForYour{"Thank you for your order!",
                                               "আপনার অর্ডারের জন্য ধন্যবাদ!"};
// The em dash is part of both texts, so the output has to carry non-ASCII characters in English
// too.
inline constexpr BilingualText savedOnThisDevice{"Saved on this device — syncs automatically.",
                                                 "এই ডিভাইসে সেভ হয়েছে — স্বয়ংক্রিয়ভাবে সিঙ্ক হবে।"};
inline constexpr BilingualText scanForYourBill{"Scan for your bill & to review us",
                                               "বিল দেখতে ও রিভিউ দিতে স্ক্যান করুন"};
inline constexpr BilingualText token{"Token", "টোকেন"};
inline constexpr BilingualText outlet{"Outlet", "আউটলেট"};
inline constexpr BilingualText placed{"Placed", "সময়"};

// Holds one pointer to each text above, in declaration order, 64 in all. A text that is declared
// but not listed here is absent from printTextEntries. The array takes its length from the
// initializer, and because the targets are inline variables the pointers name the same objects in
// every translation unit.
inline constexpr const BilingualText *kEntries[] = {
    &labelsSentToThe,
    &receiptSentToThe,
    &thisKindOfPrinting,
    &noLabelPrinterSet,
    &noPrinterFoundAdd,
    &noPrinterFoundAddOne,
    &printingFailedCheckThe,
    &bluetoothIsOffTurn,
    &dineInCaps,
    &takeawayCaps,
    &deliveryCaps,
    &testPrint,
    &printed,
    &thisStationsOrdersWill,
    &reprint,
    &addedItems,
    &waiter,
    &orderCaps,
    &orderNote,
    &dineIn,
    &takeaway,
    &delivery,
    &pickup,
    &table,
    &dineInReceipt,
    &offlineCopy,
    &ref,
    &orderNumberSign,
    &invoiceDate,
    &createdOn,
    &deliveryDate,
    &type,
    &marketplace,
    &customer,
    &walkInCustomer,
    &product,
    &qty,
    &unitPrice,
    &subtotal,
    &item,
    &quantity,
    &price,
    &total,
    &discount,
    &scheduledDiscount,
    &marketplaceDiscount,
    &coupon,
    &loyaltyDiscount,
    &serviceCharge,
    &tax,
    &deliveryFee,
    &totalCaps,
    &paid,
    &due,
    &deliveryCharge,
    &customerPaid,
    &returned,
    &paymentMethod,
    &thankYouForYour,
    &savedOnThisDevice,
    &scanForYourBill,
    &token,
    &outlet,
    &placed,
};

} // namespace kordal::PrintText

namespace kordal {

// Every text of the print table.
inline std::span<const BilingualText *const> printTextEntries() { return PrintText::kEntries; }

} // namespace kordal
