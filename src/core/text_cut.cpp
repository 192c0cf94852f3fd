/*
 * Cuts a text to count UTF-16 units without leaving half a surrogate pair.
 */
#include "core/text_cut.h"

namespace kordal {

QString cutText(const QString &text, int count) {
  if (text.size() <= count) return text;
  if (count > 0 && text.at(count - 1).isHighSurrogate()) return text.left(count - 1);
  return text.left(count);
}

} // namespace kordal
