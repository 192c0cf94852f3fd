#pragma once
// Slugs of names for the addresses of branches, categories and menu items.

#include <QString>

namespace kordal {

// The text lower-cased and trimmed, each run of characters that are neither letters nor
// numbers (any script; combining marks count as separators) made one "-", and "-" dropped at
// both ends. When nothing is left: "item-" and the clock's milliseconds in base 36.
QString slugify(const QString &text);
// The same without the clock fallback: "" when nothing is left.
QString slugWords(const QString &text);

} // namespace kordal
