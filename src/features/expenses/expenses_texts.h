#pragma once
// The texts of the expenses feature: statuses, the write guard, the expense categories page and
// its form. Texts that many screens share come from src/ui/ui_texts.h.

#include "core/bilingual_text.h"

#include <span>

namespace kordal::ExpensesText {

// Statuses.
inline constexpr BilingualText pending{"Pending", "অপেক্ষমাণ"};
inline constexpr BilingualText approved{"Approved", "অনুমোদিত"};
inline constexpr BilingualText paid{"Paid", "পরিশোধিত"};
inline constexpr BilingualText rejected{"Rejected", "প্রত্যাখ্যাত"};

// The write guard; %1 is the permission.
inline constexpr BilingualText demoBlock{
    "The public demo cannot change expenses. Sign in to your own restaurant to record what you "
    "spend.",
    "পাবলিক ডেমোতে ব্যয় পরিবর্তন করা যায় না। খরচ রেকর্ড করতে নিজের রেস্টুরেন্টে সাইন ইন করুন।"};
inline constexpr BilingualText noPermission{
    "You do not have permission to make this change. Ask an admin for the \"%1\" permission.",
    "এই পরিবর্তন করার অনুমতি আপনার নেই। অ্যাডমিনের কাছে \"%1\" অনুমতি চান।"};

// The categories page.
inline constexpr BilingualText expenseCategories{"Expense Categories", "ব্যয় ক্যাটাগরি"};
inline constexpr BilingualText categoriesSubtitle{"Organise spend into reportable buckets.",
                                                  "রিপোর্ট করার মতো ভাগে খরচ সাজান।"};
inline constexpr BilingualText expenses{"Expenses", "ব্যয়"};
inline constexpr BilingualText addCategory{"Add category", "ক্যাটাগরি যোগ করুন"};
inline constexpr BilingualText editCategory{"Edit category", "ক্যাটাগরি সম্পাদনা করুন"};
// Other pages render "Export CSV" as "CSV এক্সপোর্ট"; this page as its own text says.
inline constexpr BilingualText exportCsv{"Export CSV", "সিএসভি এক্সপোর্ট"};
inline constexpr BilingualText searchCategories{"Search categories…", "ক্যাটাগরি খুঁজুন…"};
inline constexpr BilingualText noCategoriesYet{"No categories yet", "এখনও কোনো ক্যাটাগরি নেই"};
inline constexpr BilingualText noCategoriesMessage{
    "Add categories to group your expenses for reporting.",
    "রিপোর্টের জন্য খরচ দলবদ্ধ করতে ক্যাটাগরি যোগ করুন।"};
inline constexpr BilingualText status{"Status", "স্ট্যাটাস"};
inline constexpr BilingualText allStatuses{"All statuses", "সব স্ট্যাটাস"};
inline constexpr BilingualText active{"Active", "সক্রিয়"};
inline constexpr BilingualText inactive{"Inactive", "নিষ্ক্রিয়"};
inline constexpr BilingualText name{"Name", "নাম"};
inline constexpr BilingualText slug{"Slug", "স্লাগ"};
inline constexpr BilingualText expensesWord{"expenses", "ব্যয়"};
inline constexpr BilingualText summary{"Summary", "সারাংশ"};
inline constexpr BilingualText deleteCategory{"Delete category?", "ক্যাটাগরি মুছবেন?"};
// %1 is the category's name.
inline constexpr BilingualText deleteCategoryMessage{
    "This will permanently delete the category %1.", "এটি %1 ক্যাটাগরিটি স্থায়ীভাবে মুছে ফেলবে।"};

// The category form.
inline constexpr BilingualText categoryName{"Category name", "ক্যাটাগরির নাম"};
inline constexpr BilingualText categoryNameHint{"e.g. Utilities", "যেমন ইউটিলিটি"};
inline constexpr BilingualText slugNote{"Auto-generated from the name; must be unique.",
                                        "নাম থেকে স্বয়ংক্রিয়ভাবে তৈরি; অনন্য হতে হবে।"};
inline constexpr BilingualText description{"Description", "বিবরণ"};
inline constexpr BilingualText descriptionHint{"What belongs in this category? (optional)",
                                               "এই ক্যাটাগরিতে কী থাকবে? (ঐচ্ছিক)"};
inline constexpr BilingualText inactiveNote{
    "Inactive categories are hidden when recording new expenses.",
    "নিষ্ক্রিয় ক্যাটাগরি নতুন ব্যয় রেকর্ড করার সময় লুকানো থাকে।"};
inline constexpr BilingualText categoryFormSubtitle{"Name and describe this expense bucket.",
                                                    "এই ব্যয়ের ভাগটির নাম ও বিবরণ দিন।"};
inline constexpr BilingualText createCategory{"Create category", "ক্যাটাগরি তৈরি করুন"};
inline constexpr BilingualText updateCategory{"Update category", "ক্যাটাগরি আপডেট করুন"};
inline constexpr BilingualText create{"Create", "তৈরি করুন"};
// Other forms render "Update" as "আপডেট করুন"; this form as its own text says.
inline constexpr BilingualText update{"Update", "আপডেট"};
inline constexpr BilingualText categoryCreated{"Category created", "ক্যাটাগরি তৈরি হয়েছে"};
inline constexpr BilingualText categoryUpdated{"Category updated", "ক্যাটাগরি আপডেট হয়েছে"};
inline constexpr BilingualText isRequired{"is required", "আবশ্যক"};

inline constexpr const BilingualText *kEntries[] = {
    &pending,
    &approved,
    &paid,
    &rejected,
    &demoBlock,
    &noPermission,
    &expenseCategories,
    &categoriesSubtitle,
    &expenses,
    &addCategory,
    &editCategory,
    &searchCategories,
    &noCategoriesYet,
    &noCategoriesMessage,
    &status,
    &allStatuses,
    &active,
    &inactive,
    &name,
    &slug,
    &expensesWord,
    &summary,
    &deleteCategory,
    &deleteCategoryMessage,
    &categoryName,
    &categoryNameHint,
    &slugNote,
    &description,
    &descriptionHint,
    &inactiveNote,
    &categoryFormSubtitle,
    &createCategory,
    &updateCategory,
    &create,
    &categoryCreated,
    &categoryUpdated,
    &isRequired,
};

} // namespace kordal::ExpensesText

namespace kordal {
inline std::span<const BilingualText *const> expensesTextEntries() {
  return ExpensesText::kEntries;
}
} // namespace kordal
