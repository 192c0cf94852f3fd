/*
 * Declares the point-of-sale wording as compile-time pairs, English first and Bengali second, then
 * gathers pointers to them into one table that posTextEntries hands out as a span. Screens read a
 * constant by name, while code that must walk every text at once goes through the table. A text
 * added above is therefore reached by that walk only once its address is also added to kEntries.
 * Being inline constexpr, each pair has one definition shared by every file that includes this
 * header, so taking its address gives the same object everywhere.
 */
#pragma once
// The texts of the point of sale: the menu, the cart, checkout, the unpaid bills and the
// item options. Texts that many screens share come from src/ui/ui_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::PosText {

// Every constant here fills both languages in the same order, English then Bengali; a new text
// needs both, since the two share one constant and nothing here falls back from one to the other.
inline constexpr BilingualText pointOfSale{"Point of sale", "পয়েন্ট অব সেল"};
// This and the next text describe two different modes of the menu, one priced by the server and
// one working from a local menu and queue.
inline constexpr BilingualText serverPricingEnabled{"Server pricing enabled", "সার্ভার প্রাইসিং চালু"};
inline constexpr BilingualText offlineMenuQueueActive{"Offline menu & queue active",
                                                      "অফলাইন মেনু ও কিউ চালু"};
inline constexpr BilingualText searchItems{"Search items", "আইটেম খুঁজুন"};
inline constexpr BilingualText printers{"Printers", "প্রিন্টার"};
// Ends in a space so that whatever is appended after it reads as one phrase; dropping the space
// would run the two words together, and the Bengali half relies on it the same way.
inline constexpr BilingualText kitchenPrefix{"Kitchen ", "কিচেন "};
inline constexpr BilingualText allKitchens{"All kitchens", "সব কিচেন"};
// Pairs with allKitchens as the two choices of a kitchen filter, next to filterByKitchen as its
// label.
inline constexpr BilingualText myKitchens{"My kitchens", "আমার কিচেন"};
inline constexpr BilingualText filterByKitchen{"Filter by kitchen", "কিচেন অনুযায়ী দেখুন"};
// Differs from noDishesMatchTryAnother only in naming a kitchen as something to try, so it suits a
// screen where a kitchen filter is offered and the other suits one without it.
inline constexpr BilingualText noDishesMatchTry{
    "No dishes match. Try another kitchen, category or search.",
    "কোনো খাবার মেলেনি। অন্য কিচেন, ক্যাটাগরি বা সার্চ দিয়ে দেখুন।"};
inline constexpr BilingualText noDishesMatchTryAnother{
    "No dishes match. Try another category or search.",
    "কোনো খাবার মেলেনি। অন্য ক্যাটাগরি বা সার্চ দিয়ে দেখুন।"};
// Explains what is needed when no menu is stored yet; syncOfflineData is the shorter label for the
// same action.
inline constexpr BilingualText syncTheDeviceOnce{
    "Sync the device once while online to download the POS menu.",
    "পিওএস মেনু ডাউনলোড করতে অনলাইনে একবার ডিভাইস সিঙ্ক করুন।"};
inline constexpr BilingualText syncOfflineData{"Sync offline data", "অফলাইন ডেটা সিঙ্ক"};
inline constexpr BilingualText decreaseQuantity{"Decrease quantity", "পরিমাণ কমান"};
inline constexpr BilingualText increaseQuantity{"Increase quantity", "পরিমাণ বাড়ান"};
inline constexpr BilingualText sizeVariation{"Size / Variation", "সাইজ / ভেরিয়েশন"};
inline constexpr BilingualText table{"Table", "টেবিল"};
inline constexpr BilingualText saveChanges{"Save changes", "পরিবর্তন সংরক্ষণ করুন"};
// Four alternative labels for the one finishing button follow: saving offline, then one per order
// type matching dineIn, delivery and takeaway below.
inline constexpr BilingualText saveOrderOffline{"Save order offline", "অফলাইনে অর্ডার সেভ করুন"};
inline constexpr BilingualText createDineInOrder{"Create dine-in order", "ডাইন-ইন অর্ডার করুন"};
inline constexpr BilingualText createDeliveryOrder{"Create delivery order", "ডেলিভারি অর্ডার করুন"};
inline constexpr BilingualText createTakeawayOrder{"Create takeaway order", "টেকঅ্যাওয়ে অর্ডার করুন"};
inline constexpr BilingualText order{"Order", "অর্ডার"};
inline constexpr BilingualText bill{"Bill", "বিল"};
inline constexpr BilingualText currentOrder{"Current order", "বর্তমান অর্ডার"};
// Singular and plural of the same noun; the Bengali is one word for both, so choosing between them
// by count changes only the English.
inline constexpr BilingualText item{"item", "আইটেম"};
inline constexpr BilingualText items{"items", "আইটেম"};
inline constexpr BilingualText newOrder{"New order", "নতুন অর্ডার"};
// Reads as an action, while noLongerUpdatingThe further down is the notice shown after it.
inline constexpr BilingualText stopUpdatingThisBill{"Stop updating this bill",
                                                    "এই বিল আপডেট বন্ধ করুন"};
inline constexpr BilingualText noTable{"No table", "কোনো টেবিল নেই"};
inline constexpr BilingualText unassigned{"Unassigned", "নির্ধারিত নয়"};
inline constexpr BilingualText waiter{"Waiter", "ওয়েটার"};
inline constexpr BilingualText walkInCustomer{"Walk-in customer", "ওয়াক-ইন কাস্টমার"};
inline constexpr BilingualText customer{"Customer", "কাস্টমার"};
inline constexpr BilingualText marketplace{"Marketplace", "মার্কেটপ্লেস"};
inline constexpr BilingualText direct{"Direct", "সরাসরি"};
inline constexpr BilingualText marketplaceOrderIdOptional{"Marketplace order ID (optional)",
                                                          "মার্কেটপ্লেস অর্ডার আইডি (ঐচ্ছিক)"};
// The sample ID is only hint text for the input field and is identical in both languages.
inline constexpr BilingualText marketplaceOrderIdHint{"e.g. FP-48392", "যেমন FP-48392"};
// Adjacent string literals are joined by the compiler, so the trailing space in the first piece is
// what keeps the two words at the join apart; the Bengali pieces depend on their trailing space in
// the same way.
inline constexpr BilingualText marketplaceOrdersStartUnpaid{
    "Marketplace orders start unpaid and can be settled "
    "from Orders.",
    "মার্কেটপ্লেস অর্ডার শুরুতে অপরিশোধিত থাকবে; অর্ডার "
    "তালিকা থেকে পেমেন্ট করা যাবে।"};
// Says the same rule as anOrderNeedsAt, but with a pointer to the menu as the place to add items.
inline constexpr BilingualText noItemsAddAtLeastOne{"No items — add at least one from the menu.",
                                                    "কোনো আইটেম নেই — মেনু থেকে অন্তত একটি যোগ করুন।"};
inline constexpr BilingualText tapAMenuItem{"Tap a menu item to add it.",
                                            "মেনু আইটেম ট্যাপ করে যোগ করুন।"};
inline constexpr BilingualText discount{"Discount", "ছাড়"};
inline constexpr BilingualText servicePercent{"Service %", "সার্ভিস %"};
inline constexpr BilingualText total{"Total", "মোট"};
// Tells the user that the totals on screen are an estimate; serverTotalDiffers and
// totalsShownAndRecorded cover the case where the saved figure turns out different.
inline constexpr BilingualText aPreviewTheServer{
    "A preview — the server re-prices the bill when you save.",
    "এটি প্রিভিউ — সেভ করলে সার্ভার নতুন করে বিল হিসাব করে।"};
inline constexpr BilingualText printLastReceipt{"Print last receipt", "শেষ রিসিট প্রিন্ট করুন"};
inline constexpr BilingualText labels{"Labels", "লেবেল"};
inline constexpr BilingualText unpaidBills{"Unpaid bills", "বকেয়া বিল"};
inline constexpr BilingualText minimise{"Minimise", "ছোট করুন"};
// The two-day window is written into the wording, as 2 in English and a Bengali digit in Bengali,
// here and in nothingOwingInThe; changing the window means editing both texts in both languages.
inline constexpr BilingualText stillOwingFromThe{
    "Still owing, from the last 2 days. Pick one up to take "
    "payment or reprint.",
    "গত ২ দিনের বকেয়া বিল। একটিতে ক্লিক করে পেমেন্ট নিন বা "
    "আবার প্রিন্ট করুন।"};
inline constexpr BilingualText nothingOwingInThe{"Nothing owing in the last 2 days",
                                                 "গত ২ দিনে কোনো বকেয়া নেই"};
inline constexpr BilingualText inTheCart{"In the cart", "কার্টে আছে"};
inline constexpr BilingualText cancelBill{"Cancel bill", "বিল বাতিল করুন"};
inline constexpr BilingualText keepEditing{"Keep editing", "এডিট চালিয়ে যান"};
inline constexpr BilingualText startANewOrder{"Start a new order?", "নতুন অর্ডার শুরু করবেন?"};
// States what cancelling does to the order, stock and printing; itIsInTheCart is the extra
// sentence for when that bill is also the one being edited.
inline constexpr BilingualText theOrderIsVoided{
    "The order is voided and drops off the unpaid list. "
    "Nothing prints, and any stock it used is returned.",
    "অর্ডারটি বাতিল হয়ে বকেয়া তালিকা থেকে সরে যাবে। কিছু "
    "প্রিন্ট হবে না, আর এতে ব্যবহৃত স্টক ফেরত যাবে।"};
inline constexpr BilingualText itIsInTheCart{"It is in the cart, so the cart is cleared too.",
                                             "বিলটি কার্টে আছে, তাই কার্টও খালি হবে।"};
// keepBill and cancelBill are the two answers to the cancel question, while keepEditing and
// startANewOrder belong to the separate new-order question.
inline constexpr BilingualText keepBill{"Keep bill", "বিল রাখুন"};
inline constexpr BilingualText couldNotCancelThe{"Could not cancel the bill",
                                                 "বিলটি বাতিল করা যায়নি"};
inline constexpr BilingualText anOrderNeedsAt{"An order needs at least one item.",
                                              "অর্ডারে অন্তত একটি আইটেম থাকতে হবে।"};
// This and reconnectToCancelA give the same reason, that the bill is held on the server, for two
// actions that need a connection.
inline constexpr BilingualText reconnectToPickUp{
    "Reconnect to pick up a bill — it lives on the server",
    "বিল আনতে ইন্টারনেট দরকার — এটি সার্ভারে রাখা"};
inline constexpr BilingualText theMenuIsStill{"The menu is still loading", "মেনু এখনো লোড হচ্ছে"};
// Covers a partial load where some lines were dropped; nothingToLoadNone covers the case where
// every line was dropped and nothing is left.
inline constexpr BilingualText billLoadedSomeLines{
    "Bill loaded — some lines are no longer on the menu and were left out",
    "বিলটি এসেছে — কিছু আইটেম আর মেনুতে নেই বলে বাদ পড়েছে"};
inline constexpr BilingualText nothingToLoadNone{
    "Nothing to load — none of this order's dishes are on the menu any more",
    "লোড করার কিছু নেই — এই অর্ডারের কোনো খাবারই মেনুতে আর নেই"};
inline constexpr BilingualText noLongerUpdatingThe{
    "No longer updating the bill — finishing creates a new order",
    "বিলটি আর আপডেট হবে না — শেষ করলে নতুন অর্ডার হবে"};
inline constexpr BilingualText reconnectToCancelA{
    "Reconnect to cancel a bill — it lives on the server",
    "বিল বাতিল করতে ইন্টারনেট দরকার — এটি সার্ভারে রাখা"};
// Offers two ways out while offline: reconnect, or detach the bill so it is rung up as a new
// order.
inline constexpr BilingualText youreOfflineReconnectTo{
    "You're offline — reconnect to finish this bill, or detach it to ring it up as "
    "a new order.",
    "আপনি অফলাইনে — বিলটি শেষ করতে সংযোগে ফিরুন, নয়তো এটি ছাড়িয়ে নতুন অর্ডার হিসেবে করুন।"};
// Unlike its neighbours the dash here has no spaces around it, in both languages.
inline constexpr BilingualText savedOfflineWillSync{"Saved offline—will sync automatically",
                                                    "অফলাইনে সেভ হয়েছে—স্বয়ংক্রিয়ভাবে সিঙ্ক হবে"};
inline constexpr BilingualText paymentReceived{"Payment received", "পেমেন্ট গ্রহণ করা হয়েছে"};
inline constexpr BilingualText orderCreated{"Order created", "অর্ডার তৈরি হয়েছে"};
inline constexpr BilingualText all{"All", "সব"};
inline constexpr BilingualText previousCategories{"Previous categories", "আগের ক্যাটাগরি"};
inline constexpr BilingualText moreCategories{"More categories", "আরও ক্যাটাগরি"};
inline constexpr BilingualText guests{"Guests", "অতিথি সংখ্যা"};
inline constexpr BilingualText options{"Options", "অপশন"};
inline constexpr BilingualText chooseOptionsThenAdd{"Choose options, then add to the order",
                                                    "অপশন বাছুন, তারপর অর্ডারে যোগ করুন"};
inline constexpr BilingualText addOns{"Add-ons", "অ্যাডঅন"};
inline constexpr BilingualText optional{"optional", "ঐচ্ছিক"};
inline constexpr BilingualText addToOrder{"Add to order", "অর্ডারে যোগ করুন"};
inline constexpr BilingualText editOrder{"Edit Order", "অর্ডার এডিট"};
inline constexpr BilingualText enterHowManyGuests{
    "Enter how many guests are at the table before placing this order.",
    "অর্ডার দেওয়ার আগে টেবিলে কতজন অতিথি আছেন তা লিখুন।"};
inline constexpr BilingualText paymentMethod{"Payment method", "পেমেন্ট পদ্ধতি"};
inline constexpr BilingualText amountTendered{"Amount tendered", "প্রদত্ত পরিমাণ"};
// Label of a shortcut next to amountTendered.
inline constexpr BilingualText exact{"Exact", "সঠিক"};
inline constexpr BilingualText transactionReferenceNo{"Transaction / reference no.",
                                                      "ট্রানজেকশন / রেফারেন্স নং"};
// Like marketplaceOrderIdHint, a sample value shown as a hint and the same in both languages.
inline constexpr BilingualText referenceHint{"e.g. 8N7A1B2C3D", "যেমন 8N7A1B2C3D"};
inline constexpr BilingualText recordThePaymentTaken{
    "Record the payment taken in person. The reference is saved with the order.",
    "সরাসরি নেওয়া পেমেন্ট রেকর্ড করুন। রেফারেন্সটি অর্ডারের সাথে সংরক্ষণ করা হয়।"};
inline constexpr BilingualText markAsPaid{"Mark as paid", "পরিশোধিত চিহ্নিত করুন"};
// The two texts that follow, settlePaymentImmediately and sendToKitchen, read as alternative
// actions, and this line explains why payment comes before the kitchen.
inline constexpr BilingualText thisOutletTakesPayment{
    "This outlet takes payment first — the kitchen gets the order once it is paid",
    "এই আউটলেটে আগে পেমেন্ট — পরিশোধের পরই অর্ডার কিচেনে যায়"};
inline constexpr BilingualText settlePaymentImmediately{"Settle payment immediately",
                                                        "এখনই পেমেন্ট নিষ্পত্তি করুন"};
inline constexpr BilingualText sendToKitchen{"Send to kitchen", "কিচেনে পাঠান"};
inline constexpr BilingualText selected{"Selected", "নির্বাচিত"};
// shortBy and changeDue label the two sides of comparing the amount tendered with the amount
// payable.
inline constexpr BilingualText shortBy{"Short by", "কম আছে"};
inline constexpr BilingualText changeDue{"Change due", "ফেরত"};
// A typed amount the till cannot read whole.
inline constexpr BilingualText typeANumberLike{"Type a number such as 1,500 or 12.5",
                                               "১,৫০০ বা ১২.৫-এর মতো সংখ্যা লিখুন"};
// This and closesTheOrderRight describe two opposite outcomes.
inline constexpr BilingualText showsOnTheKitchen{"Shows on the kitchen display until it is served",
                                                 "পরিবেশন না হওয়া পর্যন্ত কিচেন ডিসপ্লেতে থাকবে"};
inline constexpr BilingualText closesTheOrderRight{"Closes the order right away — nothing to cook",
                                                   "অর্ডারটি এখনই বন্ধ হবে — রান্নার কিছু নেই"};
inline constexpr BilingualText checkout{"Checkout", "চেকআউট"};
inline constexpr BilingualText payable{"Payable", "প্রদেয়"};
inline constexpr BilingualText confirm{"Confirm", "নিশ্চিত করুন"};
// Like kitchenPrefix, ends in a space so the text put after it follows as one phrase.
inline constexpr BilingualText yesterdayPrefix{"Yesterday ", "গতকাল "};
// The labels from subtotal through deliveryFee, together with discount, are the row labels that
// posTotalsRows builds; marketplaceDiscount, serviceCharge and vat get a percentage in parentheses
// appended there, so their wording must read well with that suffix.
inline constexpr BilingualText subtotal{"Subtotal", "সাবটোটাল"};
inline constexpr BilingualText scheduledDiscount{"Scheduled discount", "নির্ধারিত ছাড়"};
inline constexpr BilingualText marketplaceDiscount{"Marketplace discount", "মার্কেটপ্লেস ছাড়"};
inline constexpr BilingualText coupon{"Coupon", "কুপন"};
inline constexpr BilingualText loyaltyDiscount{"Loyalty discount", "লয়্যালটি ছাড়"};
inline constexpr BilingualText serviceCharge{"Service charge", "সার্ভিস চার্জ"};
inline constexpr BilingualText vat{"VAT", "ভ্যাট"};
inline constexpr BilingualText deliveryFee{"Delivery fee", "ডেলিভারি ফি"};
// Carries a %1 placeholder for the caller to fill; the Bengali keeps exactly one %1 too, so one
// substitution serves whichever language is shown.
inline constexpr BilingualText billWasPaidOrCancelled{
    "Bill %1 was paid or cancelled meanwhile — it was left as it is.",
    "এর মধ্যে বিল %1 পরিশোধ বা বাতিল হয়ে গেছে — এটি যেমন ছিল তেমনই রাখা হয়েছে।"};
// Here and in several texts below a # sits before %1 in both languages, so a value substituted
// there should not bring its own #.
inline constexpr BilingualText whatYouChangedInBill{
    "What you changed in bill #%1 is not saved — the bill stays as it was, on the Unpaid list.",
    "বিল #%1-এ যা বদলেছেন তা সেভ হবে না — বিলটি আগের মতোই আনপেইড তালিকায় থাকবে।"};
// Question and outcome of the same cancellation, each with one %1.
inline constexpr BilingualText cancelBillQuestion{"Cancel bill %1?", "বিল %1 বাতিল করবেন?"};
inline constexpr BilingualText billCancelled{"Bill %1 cancelled", "বিল %1 বাতিল হয়েছে"};
inline constexpr BilingualText paymentReceivedNumber{"Payment received · #%1",
                                                     "পেমেন্ট গ্রহণ করা হয়েছে · #%1"};
inline constexpr BilingualText finishBill{"Finish bill #%1", "বিল #%1 শেষ করুন"};
inline constexpr BilingualText dineIn{"Dine-in", "ডাইন-ইন"};
inline constexpr BilingualText takeaway{"Takeaway", "টেকঅ্যাওয়ে"};
inline constexpr BilingualText delivery{"Delivery", "ডেলিভারি"};

inline constexpr BilingualText serverTotalDiffers{"The server's total differs",
                                                  "সার্ভারের মোট আলাদা"};
// Takes two placeholders, %1 for the figure shown at checkout and %2 for the figure the server
// recorded, split over two lines by the \n in both languages; the two must keep the same meaning
// in each language.
inline constexpr BilingualText totalsShownAndRecorded{
    "Payable shown at checkout: %1\nRecorded by the server: %2",
    "চেকআউটে দেখানো প্রদেয়: %1\nসার্ভারে রেকর্ড করা: %2"};
// collectMore and returnToCustomer each take one %1 for an amount owed one way or the other.
inline constexpr BilingualText collectMore{"Collect %1 more from the customer.",
                                           "গ্রাহকের কাছ থেকে আরও %1 নিন।"};
inline constexpr BilingualText returnToCustomer{"Return %1 to the customer.",
                                                "গ্রাহককে %1 ফেরত দিন।"};
// Despite the name, the text in both languages is just a plain OK.
inline constexpr BilingualText differenceNoted{"OK", "ঠিক আছে"};

// Holds the address of each constant declared above, once each; the last five declared come first
// and the rest follow in declaration order. Storing pointers means a walk over the table sees the
// same objects that screens use by name, and the array has static storage, so the span from
// posTextEntries never dangles. A new text stays out of that walk until it is listed here.
inline constexpr const BilingualText *kEntries[] = {
    &serverTotalDiffers,
    &totalsShownAndRecorded,
    &collectMore,
    &returnToCustomer,
    &differenceNoted,
    &pointOfSale,
    &serverPricingEnabled,
    &offlineMenuQueueActive,
    &searchItems,
    &printers,
    &kitchenPrefix,
    &allKitchens,
    &myKitchens,
    &filterByKitchen,
    &noDishesMatchTry,
    &noDishesMatchTryAnother,
    &syncTheDeviceOnce,
    &syncOfflineData,
    &decreaseQuantity,
    &increaseQuantity,
    &sizeVariation,
    &table,
    &saveChanges,
    &saveOrderOffline,
    &createDineInOrder,
    &createDeliveryOrder,
    &createTakeawayOrder,
    &order,
    &bill,
    &currentOrder,
    &item,
    &items,
    &newOrder,
    &stopUpdatingThisBill,
    &noTable,
    &unassigned,
    &waiter,
    &walkInCustomer,
    &customer,
    &marketplace,
    &direct,
    &marketplaceOrderIdOptional,
    &marketplaceOrderIdHint,
    &marketplaceOrdersStartUnpaid,
    &noItemsAddAtLeastOne,
    &tapAMenuItem,
    &discount,
    &servicePercent,
    &total,
    &aPreviewTheServer,
    &printLastReceipt,
    &labels,
    &unpaidBills,
    &minimise,
    &stillOwingFromThe,
    &nothingOwingInThe,
    &inTheCart,
    &cancelBill,
    &keepEditing,
    &startANewOrder,
    &theOrderIsVoided,
    &itIsInTheCart,
    &keepBill,
    &couldNotCancelThe,
    &anOrderNeedsAt,
    &reconnectToPickUp,
    &theMenuIsStill,
    &billLoadedSomeLines,
    &nothingToLoadNone,
    &noLongerUpdatingThe,
    &reconnectToCancelA,
    &youreOfflineReconnectTo,
    &savedOfflineWillSync,
    &paymentReceived,
    &orderCreated,
    &all,
    &previousCategories,
    &moreCategories,
    &guests,
    &options,
    &chooseOptionsThenAdd,
    &addOns,
    &optional,
    &addToOrder,
    &editOrder,
    &enterHowManyGuests,
    &paymentMethod,
    &amountTendered,
    &exact,
    &transactionReferenceNo,
    &referenceHint,
    &recordThePaymentTaken,
    &markAsPaid,
    &thisOutletTakesPayment,
    &settlePaymentImmediately,
    &sendToKitchen,
    &selected,
    &shortBy,
    &changeDue,
    &typeANumberLike,
    &showsOnTheKitchen,
    &closesTheOrderRight,
    &checkout,
    &payable,
    &confirm,
    &yesterdayPrefix,
    &subtotal,
    &scheduledDiscount,
    &marketplaceDiscount,
    &coupon,
    &loyaltyDiscount,
    &serviceCharge,
    &vat,
    &deliveryFee,
    &billWasPaidOrCancelled,
    &whatYouChangedInBill,
    &cancelBillQuestion,
    &billCancelled,
    &paymentReceivedNumber,
    &finishBill,
    &dineIn,
    &takeaway,
    &delivery,
};

} // namespace kordal::PosText

namespace kordal {

// Every text of the POS table.
inline std::span<const BilingualText *const> posTextEntries() { return PosText::kEntries; }

} // namespace kordal
