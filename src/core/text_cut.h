#pragma once
// Cutting texts to a length without splitting a character.

#include <QString>

namespace kordal {

// The first count UTF-16 units of the text, one less when the cut would split a surrogate pair.
QString cutText(const QString &text, int count);

} // namespace kordal
