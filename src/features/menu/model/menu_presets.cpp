/*
 * Turns the constant tables below into Qt lists of restaurant types, categories and dishes, and
 * answers the preset lookups and suggested-set requests from them. Each public list is a
 * function-local static built on its first call, so the raw C string tables are converted once
 * with fromUtf8 and the returned references stay valid for the rest of the program. The category
 * and dish lists both walk kTypes in its order, and the distinct lists, the type options and the
 * searches are all built on top of those two lists. The type options hold only a position into
 * them, so kTypes' order ties everything together.
 */
#include "features/menu/model/menu_presets.h"

#include <QSet>

#include <algorithm>
#include <span>
#include <type_traits>

namespace kordal {

namespace {

// English and Bengali names as UTF-8 literals; they become QStrings only when
// restaurantTypePresets or menuItemTypePresets builds its list.
struct RawCategory {
  const char *en;
  const char *bn;
};

// One dish of a type. category must be a valid position in the same type's categories span,
// because menuItemTypePresets indexes that span with it directly. The price is in whole taka.
struct RawDish {
  const char *en;
  const char *bn;
  int category; // index into the type's categories
  int price;
};

// The spans view the constexpr arrays below, so a type carries its categories and dishes without
// copying them until the Qt lists are built.
struct RawType {
  const char *id;
  const char *en;
  const char *bn;
  const char *emoji;
  std::span<const RawCategory> categories;
  std::span<const RawDish> dishes;
};

// Order matters: dishes name their category by position here, so 0 is Burger and 8 is Desserts,
// and inserting or moving a category shifts every dish after it.
constexpr RawCategory kFastFoodCategories[] = {
    {"Burger", "বার্গার"},
    {"Pizza", "পিৎজা"},
    {"Sandwich", "স্যান্ডউইচ"},
    {"Fried Chicken", "ফ্রাইড চিকেন"},
    {"Fries & Sides", "ফ্রাইস ও সাইডস"},
    {"Shawarma & Rolls", "শর্মা ও রোল"},
    {"Set Meals & Combos", "সেট মিল ও কম্বো"},
    {"Drinks", "ড্রিংকস"},
    {"Desserts", "ডেজার্ট"},
};
// Each third field indexes kFastFoodCategories; for example "French Fries" with 4 lands under
// "Fries & Sides", and "Lemon Mint" with 7 under "Drinks".
constexpr RawDish kFastFoodDishes[] = {
    {"Chicken Burger", "চিকেন বার্গার", 0, 180},
    {"Beef Burger", "বিফ বার্গার", 0, 250},
    {"Cheese Burger", "চিজ বার্গার", 0, 280},
    {"Double Patty Burger", "ডাবল প্যাটি বার্গার", 0, 380},
    {"Grilled Chicken Burger", "গ্রিলড চিকেন বার্গার", 0, 260},
    {"Chicken Pizza (8 inch)", "চিকেন পিৎজা (৮ ইঞ্চি)", 1, 450},
    {"Beef Pepperoni Pizza", "বিফ পেপারনি পিৎজা", 1, 650},
    {"Vegetable Pizza", "ভেজিটেবল পিৎজা", 1, 400},
    {"Chicken Sandwich", "চিকেন স্যান্ডউইচ", 2, 150},
    {"Club Sandwich", "ক্লাব স্যান্ডউইচ", 2, 220},
    {"Fried Chicken (1 pc)", "ফ্রাইড চিকেন (১ পিস)", 3, 130},
    {"Chicken Wings (6 pcs)", "চিকেন উইংস (৬ পিস)", 3, 260},
    {"Chicken Nuggets", "চিকেন নাগেটস", 3, 180},
    {"French Fries", "ফ্রেঞ্চ ফ্রাইজ", 4, 120},
    {"Cheese Fries", "চিজ ফ্রাইজ", 4, 180},
    {"Onion Rings", "অনিয়ন রিংস", 4, 140},
    {"Chicken Shawarma", "চিকেন শর্মা", 5, 160},
    {"Beef Shawarma", "বিফ শর্মা", 5, 200},
    {"Chicken Roll", "চিকেন রোল", 5, 90},
    {"Burger Combo", "বার্গার কম্বো", 6, 320},
    {"Family Combo", "ফ্যামিলি কম্বো", 6, 900},
    {"Soft Drink (250 ml)", "সফট ড্রিংকস (২৫০ মি.লি.)", 7, 30},
    {"Lemon Mint", "লেমন মিন্ট", 7, 90},
    {"Chocolate Lava Cake", "চকলেট লাভা কেক", 8, 180},
};

// Eight categories; the biryani dishes below use indexes 0 to 7.
constexpr RawCategory kBiryaniCategories[] = {
    {"Kacchi Biryani", "কাচ্চি বিরিয়ানি"},
    {"Tehari", "তেহারি"},
    {"Morog Polao", "মোরগ পোলাও"},
    {"Plain Polao", "সাদা পোলাও"},
    {"Roast & Rezala", "রোস্ট ও রেজালা"},
    {"Kebab", "কাবাব"},
    {"Borhani & Drinks", "বোরহানি ও ড্রিংকস"},
    {"Firni & Desserts", "ফিরনি ও ডেজার্ট"},
};
// "Soft Drink (250 ml)" with 6 falls under "Borhani & Drinks", the same English name as in the
// fast-food list, so the distinct dish list keeps only one of them.
constexpr RawDish kBiryaniDishes[] = {
    {"Kacchi Biryani (Full)", "কাচ্চি বিরিয়ানি (ফুল)", 0, 350},
    {"Kacchi Biryani (Half)", "কাচ্চি বিরিয়ানি (হাফ)", 0, 200},
    {"Mutton Kacchi", "খাসির কাচ্চি", 0, 420},
    {"Chicken Biryani", "চিকেন বিরিয়ানি", 0, 220},
    {"Beef Tehari", "বিফ তেহারি", 1, 200},
    {"Chicken Tehari", "চিকেন তেহারি", 1, 180},
    {"Morog Polao", "মোরগ পোলাও", 2, 260},
    {"Plain Polao", "সাদা পোলাও", 3, 80},
    {"Chicken Roast", "চিকেন রোস্ট", 4, 180},
    {"Beef Rezala", "বিফ রেজালা", 4, 260},
    {"Mutton Rezala", "খাসির রেজালা", 4, 320},
    {"Chicken Chap", "চিকেন চাপ", 4, 160},
    {"Beef Chap", "বিফ চাপ", 4, 200},
    {"Shami Kebab", "শামি কাবাব", 5, 70},
    {"Jali Kebab", "জালি কাবাব", 5, 90},
    {"Chicken Tikka", "চিকেন টিক্কা", 5, 220},
    {"Borhani (Glass)", "বোরহানি (গ্লাস)", 6, 50},
    {"Soft Drink (250 ml)", "সফট ড্রিংকস (২৫০ মি.লি.)", 6, 30},
    {"Firni", "ফিরনি", 7, 70},
    {"Jorda", "জর্দা", 7, 80},
};

// Eleven categories, so the Bangla dishes may use indexes 0 to 10; "Drinks" here is "পানীয়",
// unlike the other types.
constexpr RawCategory kBanglaCategories[] = {
    {"Rice", "ভাত"},          {"Bhorta & Bhaji", "ভর্তা ও ভাজি"},
    {"Fish", "মাছ"},          {"Beef", "গরুর মাংস"},
    {"Mutton", "খাসির মাংস"}, {"Chicken", "মুরগি"},
    {"Dal", "ডাল"},           {"Vegetables", "সবজি"},
    {"Khichuri", "খিচুড়ি"},    {"Drinks", "পানীয়"},
    {"Desserts", "মিষ্টান্ন"},
};
// "Milk Tea" here at 20 comes before the café's at 30 in kTypes order, so it is the one
// menuItemSuggestions keeps.
constexpr RawDish kBanglaDishes[] = {
    {"Plain Rice", "সাদা ভাত", 0, 30},
    {"Alu Bhorta", "আলু ভর্তা", 1, 40},
    {"Begun Bhorta", "বেগুন ভর্তা", 1, 50},
    {"Shutki Bhorta", "শুটকি ভর্তা", 1, 80},
    {"Dal Bhorta", "ডাল ভর্তা", 1, 40},
    {"Alu Bhaji", "আলু ভাজি", 1, 40},
    {"Rui Fish Curry", "রুই মাছ", 2, 150},
    {"Ilish Fish", "ইলিশ মাছ", 2, 350},
    {"Pangash Fish", "পাঙ্গাশ মাছ", 2, 120},
    {"Tilapia Fry", "তেলাপিয়া ভাজা", 2, 130},
    {"Chingri Malaikari", "চিংড়ি মালাইকারি", 2, 250},
    {"Beef Curry", "গরুর মাংস", 3, 220},
    {"Beef Kala Bhuna", "বিফ কালা ভুনা", 3, 280},
    {"Mutton Curry", "খাসির মাংস", 4, 320},
    {"Chicken Curry", "মুরগির মাংস", 5, 160},
    {"Chicken Bhuna", "চিকেন ভুনা", 5, 180},
    {"Deshi Chicken Curry", "দেশি মুরগি", 5, 240},
    {"Dal", "ডাল", 6, 40},
    {"Mixed Vegetables", "মিক্সড সবজি", 7, 60},
    {"Shak Bhaji", "শাক ভাজি", 7, 50},
    {"Bhuna Khichuri", "ভুনা খিচুড়ি", 8, 150},
    {"Ilish Khichuri", "ইলিশ খিচুড়ি", 8, 300},
    {"Milk Tea", "দুধ চা", 9, 20},
    {"Water Bottle (500 ml)", "পানির বোতল (৫০০ মি.লি.)", 9, 20},
    {"Mishti Doi", "মিষ্টি দই", 10, 80},
    {"Rosogolla", "রসগোল্লা", 10, 30},
};

// Café categories; "Tea" at 2 holds five of the dishes below.
constexpr RawCategory kCafeCategories[] = {
    {"Hot Coffee", "হট কফি"},
    {"Cold Coffee", "কোল্ড কফি"},
    {"Tea", "চা"},
    {"Juice & Smoothies", "জুস ও স্মুদি"},
    {"Snacks", "স্ন্যাকস"},
    {"Sandwiches & Burgers", "স্যান্ডউইচ ও বার্গার"},
    {"Pasta & Noodles", "পাস্তা ও নুডলস"},
    {"Desserts & Pastry", "ডেজার্ট ও পেস্ট্রি"},
};
constexpr RawDish kCafeDishes[] = {
    {"Espresso", "এসপ্রেসো", 0, 120},
    {"Americano", "আমেরিকানো", 0, 150},
    {"Cappuccino", "ক্যাপুচিনো", 0, 180},
    {"Cafe Latte", "ক্যাফে লাতে", 0, 200},
    {"Mocha", "মোকা", 0, 220},
    {"Cold Coffee", "কোল্ড কফি", 1, 200},
    {"Iced Latte", "আইসড লাতে", 1, 220},
    {"Coffee Frappe", "কফি ফ্রাপে", 1, 250},
    {"Milk Tea", "দুধ চা", 2, 30},
    {"Malai Cha", "মালাই চা", 2, 60},
    {"Masala Tea", "মাসালা চা", 2, 50},
    {"Green Tea", "গ্রিন টি", 2, 60},
    {"Lemon Tea", "লেবু চা", 2, 30},
    {"Mango Smoothie", "ম্যাঙ্গো স্মুদি", 3, 180},
    {"Orange Juice", "অরেঞ্জ জুস", 3, 130},
    {"Nachos", "নাচোস", 4, 180},
    {"Chicken Sausage", "চিকেন সসেজ", 4, 150},
    {"French Fries", "ফ্রেঞ্চ ফ্রাইজ", 4, 120},
    {"Chicken Sandwich", "চিকেন স্যান্ডউইচ", 5, 180},
    {"Chicken Burger", "চিকেন বার্গার", 5, 200},
    {"Chicken Pasta", "চিকেন পাস্তা", 6, 260},
    {"Chicken Chowmein", "চিকেন চাউমিন", 6, 220},
    {"Chocolate Cake (Slice)", "চকলেট কেক (স্লাইস)", 7, 180},
    {"Cheesecake", "চিজকেক", 7, 250},
    {"Brownie", "ব্রাউনি", 7, 160},
    {"Croissant", "ক্রোসাঁ", 7, 140},
};

// Index 7, "Set Menu", holds the two multi-person dishes, and 8 the single drink.
constexpr RawCategory kChineseCategories[] = {
    {"Soup", "স্যুপ"},
    {"Fried Rice", "ফ্রায়েড রাইস"},
    {"Noodles & Chowmein", "নুডলস ও চাউমিন"},
    {"Chicken", "চিকেন"},
    {"Beef", "বিফ"},
    {"Prawn & Fish", "প্রন ও ফিশ"},
    {"Vegetables", "ভেজিটেবল"},
    {"Set Menu", "সেট মেনু"},
    {"Drinks", "ড্রিংকস"},
};
constexpr RawDish kChineseDishes[] = {
    {"Thai Soup", "থাই স্যুপ", 0, 180},
    {"Corn Soup", "কর্ন স্যুপ", 0, 160},
    {"Hot & Sour Soup", "হট অ্যান্ড সাওয়ার স্যুপ", 0, 180},
    {"Chicken Fried Rice", "চিকেন ফ্রায়েড রাইস", 1, 220},
    {"Egg Fried Rice", "এগ ফ্রায়েড রাইস", 1, 180},
    {"Mixed Fried Rice", "মিক্সড ফ্রায়েড রাইস", 1, 280},
    {"Chicken Chowmein", "চিকেন চাউমিন", 2, 220},
    {"Vegetable Noodles", "ভেজিটেবল নুডলস", 2, 160},
    {"Chicken Chilli Onion", "চিকেন চিলি অনিয়ন", 3, 260},
    {"Chicken Manchurian", "চিকেন মাঞ্চুরিয়ান", 3, 280},
    {"Chicken Ball", "চিকেন বল", 3, 250},
    {"Beef Chilli Onion", "বিফ চিলি অনিয়ন", 4, 300},
    {"Beef Sizzling", "বিফ সিজলিং", 4, 420},
    {"Prawn Butter Fry", "প্রন বাটার ফ্রাই", 5, 380},
    {"Fish Finger", "ফিশ ফিঙ্গার", 5, 260},
    {"Mixed Vegetables", "মিক্সড ভেজিটেবল", 6, 180},
    {"Chicken Set Menu (2 person)", "চিকেন সেট মেনু (২ জন)", 7, 650},
    {"Family Set Menu (4 person)", "ফ্যামিলি সেট মেনু (৪ জন)", 7, 1300},
    {"Soft Drink (250 ml)", "সফট ড্রিংকস (২৫০ মি.লি.)", 8, 30},
};

// Sweets categories; "Snacks" at 5 and "Drinks" at 6 repeat names that other types also list.
constexpr RawCategory kSweetsCategories[] = {
    {"Sweets", "মিষ্টি"},
    {"Doi", "দই"},
    {"Cakes & Pastry", "কেক ও পেস্ট্রি"},
    {"Bread & Buns", "ব্রেড ও বান"},
    {"Biscuits & Cookies", "বিস্কুট ও কুকিজ"},
    {"Snacks", "স্ন্যাকস"},
    {"Drinks", "ড্রিংকস"},
};
constexpr RawDish kSweetsDishes[] = {
    {"Rosogolla", "রসগোল্লা", 0, 30},
    {"Chomchom", "চমচম", 0, 35},
    {"Kalojam", "কালোজাম", 0, 35},
    {"Sandesh", "সন্দেশ", 0, 40},
    {"Roshmalai", "রসমালাই", 0, 60},
    {"Mishti Doi (250 g)", "মিষ্টি দই (২৫০ গ্রাম)", 1, 90},
    {"Tok Doi (500 g)", "টক দই (৫০০ গ্রাম)", 1, 120},
    {"Vanilla Cake (1 pound)", "ভ্যানিলা কেক (১ পাউন্ড)", 2, 550},
    {"Chocolate Cake (1 pound)", "চকলেট কেক (১ পাউন্ড)", 2, 700},
    {"Pastry", "পেস্ট্রি", 2, 70},
    {"Plain Bread", "পাউরুটি", 3, 60},
    {"Bun", "বান রুটি", 3, 20},
    {"Cream Roll", "ক্রিম রোল", 3, 40},
    {"Toast Biscuit (250 g)", "টোস্ট বিস্কুট (২৫০ গ্রাম)", 4, 80},
    {"Cookies (250 g)", "কুকিজ (২৫০ গ্রাম)", 4, 120},
    {"Singara", "সিঙ্গারা", 5, 15},
    {"Samosa", "সমুচা", 5, 15},
    {"Chicken Patties", "চিকেন প্যাটিস", 5, 45},
    {"Vegetable Roll", "ভেজিটেবল রোল", 5, 30},
    {"Milk Tea", "দুধ চা", 6, 20},
};

// Street food categories; the dish indexes below run from 0 to 6.
constexpr RawCategory kStreetCategories[] = {
    {"Fuchka", "ফুচকা"},
    {"Chotpoti", "চটপটি"},
    {"Jhalmuri", "ঝালমুড়ি"},
    {"Rolls", "রোল"},
    {"Kebab", "কাবাব"},
    {"Pitha", "পিঠা"},
    {"Sharbat & Drinks", "শরবত ও ড্রিংকস"},
};
constexpr RawDish kStreetDishes[] = {
    {"Fuchka (8 pcs)", "ফুচকা (৮ পিস)", 0, 60},
    {"Doi Fuchka", "দই ফুচকা", 0, 80},
    {"Chotpoti", "চটপটি", 1, 60},
    {"Chotpoti with Egg", "ডিম চটপটি", 1, 80},
    {"Jhalmuri", "ঝালমুড়ি", 2, 30},
    {"Chanachur Makha", "চানাচুর মাখা", 2, 40},
    {"Chicken Roll", "চিকেন রোল", 3, 70},
    {"Egg Roll", "এগ রোল", 3, 50},
    {"Vegetable Roll", "ভেজিটেবল রোল", 3, 40},
    {"Chicken Kebab", "চিকেন কাবাব", 4, 120},
    {"Beef Sheek Kebab", "বিফ শিক কাবাব", 4, 150},
    {"Chicken Grill (Quarter)", "চিকেন গ্রিল (কোয়ার্টার)", 4, 180},
    {"Bhapa Pitha", "ভাপা পিঠা", 5, 20},
    {"Chitoi Pitha", "চিতই পিঠা", 5, 15},
    {"Patishapta", "পাটিসাপটা", 5, 30},
    {"Lebur Sharbat", "লেবুর শরবত", 6, 25},
    {"Borhani", "বোরহানি", 6, 50},
    {"Sugarcane Juice", "আখের রস", 6, 40},
};

// Seven categories packed three to a line; their positions still run 0 to 6 in reading order.
constexpr RawCategory kJuiceCategories[] = {
    {"Fresh Juice", "ফ্রেশ জুস"}, {"Smoothies", "স্মুদি"},     {"Lassi & Borhani", "লাচ্ছি ও বোরহানি"},
    {"Faluda", "ফালুদা"},        {"Milkshakes", "মিল্কশেক"}, {"Tea & Coffee", "চা ও কফি"},
    {"Snacks", "স্ন্যাকস"},
};
constexpr RawDish kJuiceDishes[] = {
    {"Mango Juice", "ম্যাঙ্গো জুস", 0, 120},
    {"Orange Juice", "অরেঞ্জ জুস", 0, 130},
    {"Watermelon Juice", "তরমুজের জুস", 0, 100},
    {"Lemon Juice", "লেবুর জুস", 0, 60},
    {"Mixed Fruit Juice", "মিক্সড ফ্রুট জুস", 0, 150},
    {"Mango Smoothie", "ম্যাঙ্গো স্মুদি", 1, 180},
    {"Banana Smoothie", "বানানা স্মুদি", 1, 160},
    {"Sweet Lassi", "মিষ্টি লাচ্ছি", 2, 90},
    {"Salted Lassi", "লবণ লাচ্ছি", 2, 80},
    {"Mango Lassi", "ম্যাঙ্গো লাচ্ছি", 2, 130},
    {"Borhani", "বোরহানি", 2, 60},
    {"Special Faluda", "স্পেশাল ফালুদা", 3, 180},
    {"Chocolate Milkshake", "চকলেট মিল্কশেক", 4, 180},
    {"Vanilla Milkshake", "ভ্যানিলা মিল্কশেক", 4, 160},
    {"Oreo Shake", "ওরিও শেক", 4, 200},
    {"Cold Coffee", "কোল্ড কফি", 5, 150},
    {"Milk Tea", "দুধ চা", 5, 30},
    {"French Fries", "ফ্রেঞ্চ ফ্রাইজ", 6, 120},
};

// The cloud kitchen's categories mix cuisines that other types list separately.
constexpr RawCategory kCloudCategories[] = {
    {"Biryani & Rice", "বিরিয়ানি ও রাইস"},
    {"Curries", "কারি"},
    {"Fast Food", "ফাস্ট ফুড"},
    {"Chinese", "চাইনিজ"},
    {"Set Meals & Combos", "সেট মিল ও কম্বো"},
    {"Family Packs", "ফ্যামিলি প্যাক"},
    {"Drinks", "ড্রিংকস"},
    {"Desserts", "ডেজার্ট"},
};
constexpr RawDish kCloudDishes[] = {
    {"Kacchi Biryani (1 person)", "কাচ্চি বিরিয়ানি (১ জন)", 0, 350},
    {"Chicken Biryani (1 person)", "চিকেন বিরিয়ানি (১ জন)", 0, 220},
    {"Beef Khichuri", "বিফ খিচুড়ি", 0, 250},
    {"Chicken Curry Box", "চিকেন কারি বক্স", 1, 200},
    {"Beef Bhuna Box", "বিফ ভুনা বক্স", 1, 260},
    {"Chicken Burger", "চিকেন বার্গার", 2, 180},
    {"Chicken Shawarma", "চিকেন শর্মা", 2, 160},
    {"Chicken Fried Rice", "চিকেন ফ্রায়েড রাইস", 3, 220},
    {"Chicken Chowmein", "চিকেন চাউমিন", 3, 220},
    {"Lunch Box (Rice + Curry)", "লাঞ্চ বক্স (ভাত + তরকারি)", 4, 150},
    {"Iftar Box", "ইফতার বক্স", 4, 200},
    {"Kacchi Family Pack (4 person)", "কাচ্চি ফ্যামিলি প্যাক (৪ জন)", 5, 1300},
    {"Biryani Party Pack (10 person)", "বিরিয়ানি পার্টি প্যাক (১০ জন)", 5, 3200},
    {"Soft Drink (1 litre)", "সফট ড্রিংকস (১ লিটার)", 6, 100},
    {"Firni", "ফিরনি", 7, 70},
};

// Nine categories; "Beverages" at 8 holds the last two dishes.
constexpr RawCategory kFineDiningCategories[] = {
    {"Appetizers", "অ্যাপেটাইজার"},
    {"Soup & Salad", "স্যুপ ও সালাদ"},
    {"Main Course", "মেইন কোর্স"},
    {"Bangladeshi Specials", "দেশি স্পেশাল"},
    {"Chinese & Continental", "চাইনিজ ও কন্টিনেন্টাল"},
    {"Kebab & Grill", "কাবাব ও গ্রিল"},
    {"Rice & Naan", "রাইস ও নান"},
    {"Desserts", "ডেজার্ট"},
    {"Beverages", "বেভারেজ"},
};
constexpr RawDish kFineDiningDishes[] = {
    {"Chicken Wings", "চিকেন উইংস", 0, 320},
    {"Prawn Tempura", "প্রন টেম্পুরা", 0, 480},
    {"Garlic Bread", "গার্লিক ব্রেড", 0, 220},
    {"Thai Soup", "থাই স্যুপ", 1, 220},
    {"Caesar Salad", "সিজার সালাদ", 1, 320},
    {"Chicken Steak", "চিকেন স্টেক", 2, 550},
    {"Beef Steak", "বিফ স্টেক", 2, 850},
    {"Grilled Fish", "গ্রিলড ফিশ", 2, 650},
    {"Kacchi Biryani", "কাচ্চি বিরিয়ানি", 3, 450},
    {"Beef Kala Bhuna", "বিফ কালা ভুনা", 3, 420},
    {"Ilish Bhapa", "ইলিশ ভাপা", 3, 550},
    {"Chicken Manchurian", "চিকেন মাঞ্চুরিয়ান", 4, 380},
    {"Beef Sizzling", "বিফ সিজলিং", 4, 550},
    {"Chicken Tikka", "চিকেন টিক্কা", 5, 320},
    {"Beef Sheek Kebab", "বিফ শিক কাবাব", 5, 380},
    {"Mutton Boti Kebab", "খাসির বটি কাবাব", 5, 450},
    {"Plain Naan", "প্লেইন নান", 6, 50},
    {"Butter Naan", "বাটার নান", 6, 70},
    {"Plain Rice", "সাদা ভাত", 6, 80},
    {"Kulfi", "কুলফি", 7, 180},
    {"Ice Cream (Scoop)", "আইসক্রিম (স্কুপ)", 7, 150},
    {"Mineral Water", "মিনারেল ওয়াটার", 8, 30},
    {"Fresh Lime Soda", "ফ্রেশ লাইম সোডা", 8, 150},
};

// The one ordering source: both restaurantTypePresets and menuItemTypePresets follow it,
// typeOptions captures positions in it, and the first type naming a category or dish decides which
// copy the distinct lists keep.
constexpr RawType kTypes[] = {
    {"fast-food", "Fast Food", "ফাস্ট ফুড", "🍔", kFastFoodCategories, kFastFoodDishes},
    {"biryani-house", "Biryani & Polao House", "বিরিয়ানি ও পোলাও হাউস", "🍛", kBiryaniCategories,
     kBiryaniDishes},
    {"bangla-restaurant", "Bangla Restaurant", "বাংলা খাবারের রেস্টুরেন্ট", "🍚", kBanglaCategories,
     kBanglaDishes},
    {"cafe", "Cafe & Coffee Shop", "ক্যাফে ও কফি শপ", "☕", kCafeCategories, kCafeDishes},
    {"chinese-thai", "Chinese & Thai", "চাইনিজ ও থাই", "🥢", kChineseCategories, kChineseDishes},
    {"sweets-bakery", "Sweets & Bakery", "মিষ্টি ও বেকারি", "🧁", kSweetsCategories,
     kSweetsDishes},
    {"street-food", "Street Food", "স্ট্রিট ফুড", "🌮", kStreetCategories, kStreetDishes},
    {"juice-bar", "Juice & Drinks", "জুস ও ড্রিংকস", "🥤", kJuiceCategories, kJuiceDishes},
    {"cloud-kitchen", "Cloud Kitchen", "ক্লাউড কিচেন", "☁️", kCloudCategories, kCloudDishes},
    {"fine-dining", "Fine Dining & Family", "ফাইন ডাইনিং ও ফ্যামিলি", "🍽️",
     kFineDiningCategories, kFineDiningDishes},
};

// Only the exact text "bn" picks Bengali; "BN" or "bn-BD" give English.
bool isBengali(const QString &language) { return language == QLatin1String("bn"); }

// The first entry of each English name (by presetKey), sorted by English name in code units.
template <typename T> QList<T> distinctByEnglish(const QList<T> &all) {
  QList<T> kept;
  QSet<QString> seen;
  for (const T &entry : all) {
    const QString key = presetKey(entry.english);
    // Keys use presetKey, so names differing only in letter case or outer spaces count as one, and
    // the first in input order wins; later copies are dropped even if their Bengali name or price
    // differs.
    if (seen.contains(key)) continue;
    seen.insert(key);
    kept << entry;
  }
  // QString's < compares UTF-16 code units, so the sort is case-sensitive and not locale-aware.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const T &a, const T &b) { return a.english < b.english; });
  return kept;
}

// Builds one option per type in the given order, copying its emoji and names.
template <typename T> QList<PresetTypeOption> typeOptions(const QList<T> &types) {
  QList<PresetTypeOption> options;
  for (qsizetype i = 0; i < types.size(); ++i) {
    const T &type = types[i];
    PresetTypeOption option{type.emoji, type.english, type.bengali, {}};
    // if constexpr picks the list and drafts function at compile time, so each instantiation only
    // compiles the branch that fits its element type.
    if constexpr (std::is_same_v<T, RestaurantTypePreset>) {
      // The lambda captures the position i, not the type, and looks the type up again in the
      // static list on each call; this matches because the options are built from that same list
      // in the same order.
      option.drafts = [i](const QString &language) {
        return categoryPresetDrafts(restaurantTypePresets()[i], language);
      };
    } else {
      option.drafts = [i](const QString &language) {
        return itemPresetDrafts(menuItemTypePresets()[i], language);
      };
    }
    options << std::move(option);
  }
  return options;
}

} // namespace

const QList<RestaurantTypePreset> &restaurantTypePresets() {
  // The lambda runs once, on the first call, and later calls return the same list.
  static const QList<RestaurantTypePreset> types = [] {
    QList<RestaurantTypePreset> out;
    for (const RawType &raw : kTypes) {
      RestaurantTypePreset type{QString::fromUtf8(raw.id),
                                QString::fromUtf8(raw.en),
                                QString::fromUtf8(raw.bn),
                                QString::fromUtf8(raw.emoji),
                                {}};
      // Categories are copied in table order, which is the order categoryPresetDrafts later yields
      // them.
      for (const RawCategory &c : raw.categories)
        type.categories << CategoryPreset{QString::fromUtf8(c.en), QString::fromUtf8(c.bn)};
      out << std::move(type);
    }
    return out;
  }();
  return types;
}

const QList<MenuItemTypePreset> &menuItemTypePresets() {
  static const QList<MenuItemTypePreset> types = [] {
    QList<MenuItemTypePreset> out;
    for (const RawType &raw : kTypes) {
      MenuItemTypePreset type{QString::fromUtf8(raw.id),
                              QString::fromUtf8(raw.en),
                              QString::fromUtf8(raw.bn),
                              QString::fromUtf8(raw.emoji),
                              {}};
      for (const RawDish &d : raw.dishes) {
        // Each dish carries both names of its category, copied from the entry at its index, so
        // later code needs no lookup back into the type.
        const RawCategory &category = raw.categories[std::size_t(d.category)];
        type.items << MenuItemPreset{QString::fromUtf8(d.en), QString::fromUtf8(d.bn),
                                     QString::fromUtf8(category.en), QString::fromUtf8(category.bn),
                                     d.price};
      }
      out << std::move(type);
    }
    return out;
  }();
  return types;
}

const QList<CategoryPreset> &allCategoryPresets() {
  static const QList<CategoryPreset> list = [] {
    QList<CategoryPreset> all;
    // Concatenating in kTypes order means the first type's spelling wins; "Drinks" keeps the
    // fast-food Bengali text rather than the Bangla restaurant's.
    for (const RestaurantTypePreset &type : restaurantTypePresets()) all << type.categories;
    return distinctByEnglish(all);
  }();
  return list;
}

const QList<MenuItemPreset> &menuItemSuggestions() {
  static const QList<MenuItemPreset> list = [] {
    QList<MenuItemPreset> all;
    // The same first-wins rule applies to dishes, so a dish's kept price and category come from
    // the earliest type listing it.
    for (const MenuItemTypePreset &type : menuItemTypePresets()) all << type.items;
    return distinctByEnglish(all);
  }();
  return list;
}

const QList<PresetTypeOption> &categoryTypeOptions() {
  // Initializing this static calls restaurantTypePresets first, so that list exists before the
  // lambdas capture positions in it.
  static const QList<PresetTypeOption> options = typeOptions(restaurantTypePresets());
  return options;
}

const QList<PresetTypeOption> &itemTypeOptions() {
  static const QList<PresetTypeOption> options = typeOptions(menuItemTypePresets());
  return options;
}

// Shared key for deduplication and every search: outer whitespace removed and lower-cased.
QString presetKey(const QString &text) { return text.trimmed().toLower(); }

QList<CategoryPreset> categoryPresetMatches(const QString &query) {
  const QString q = presetKey(query);
  const QList<CategoryPreset> &all = allCategoryPresets();
  // A blank or whitespace-only query gives the first six categories of the sorted list.
  if (q.isEmpty()) return all.mid(0, 6);
  QList<CategoryPreset> wordStart;
  QList<CategoryPreset> inner;
  for (const CategoryPreset &entry : all) {
    // The query is matched against both names joined by a space, so a hit may start in either
    // name; a hit is a word start when it is at position 0 or right after a space. For example
    // "si" in "fries & sides" is a word start, while "ice" in "rice" is an inner hit.
    const QString key = (entry.english + u' ' + entry.bengali).toLower();
    const qsizetype at = key.indexOf(q);
    if (at < 0) continue;
    if (at == 0 || key.at(at - 1) == u' ')
      wordStart << entry;
    else
      inner << entry;
    // Six word starts already fill the result, so scanning stops there; any inner hits gathered so
    // far are dropped by the cut below.
    if (wordStart.size() == 6) break;
  }
  // Word starts come before inner hits, each group in sorted order, and the result is capped at
  // six.
  return (wordStart + inner).mid(0, 6);
}

QList<MenuItemPreset> itemPresetMatches(const QString &query) {
  const QString q = presetKey(query);
  const QList<MenuItemPreset> &all = menuItemSuggestions();
  if (q.isEmpty()) return all.mid(0, 6);
  QList<MenuItemPreset> prefix;
  QList<MenuItemPreset> inner;
  for (const MenuItemPreset &entry : all) {
    // The names are compared separately, and only the start of a whole name counts as a prefix;
    // for example "bur" matches "Burger Combo" as a prefix but "Chicken Burger" only as an inner
    // hit.
    const QString en = presetKey(entry.english);
    const QString bn = presetKey(entry.bengali);
    if (en.startsWith(q) || bn.startsWith(q))
      prefix << entry;
    else if (en.contains(q) || bn.contains(q))
      inner << entry;
    // Stops once six prefix matches are found, since inner hits would be cut anyway.
    if (prefix.size() == 6) break;
  }
  return (prefix + inner).mid(0, 6);
}

std::optional<MenuItemPreset> findItemPreset(const QString &label) {
  const QString q = presetKey(label);
  // A blank label never matches, even though every preset name is non-empty.
  if (q.isEmpty()) return std::nullopt;
  for (const MenuItemPreset &entry : menuItemSuggestions()) {
    // Entries are checked in sorted order, so the first dish whose English or Bengali key equals
    // the label is returned.
    if (presetKey(entry.english) == q || presetKey(entry.bengali) == q) return entry;
  }
  return std::nullopt;
}

QList<MenuDraft> categoryPresetDrafts(const RestaurantTypePreset &type, const QString &language) {
  QList<MenuDraft> drafts;
  for (const CategoryPreset &category : type.categories) {
    MenuDraft draft;
    // Only the name is set; every other draft field keeps whatever MenuDraft gives by default.
    draft.name = isBengali(language) ? category.bengali : category.english;
    drafts << std::move(draft);
  }
  return drafts;
}

QList<MenuDraft> itemPresetDrafts(const MenuItemTypePreset &type, const QString &language) {
  QList<MenuDraft> drafts;
  for (const MenuItemPreset &item : type.items) {
    MenuDraft draft;
    draft.name = isBengali(language) ? item.bengali : item.english;
    // The whole-taka price becomes plain digits, for example 180 becomes "180", with no decimals.
    draft.price = QString::number(item.price);
    // The category name uses the same language as the dish name.
    draft.category = isBengali(language) ? item.categoryBengali : item.categoryEnglish;
    drafts << std::move(draft);
  }
  return drafts;
}

} // namespace kordal
