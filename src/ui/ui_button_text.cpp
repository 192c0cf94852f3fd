/*
 * Doubles ampersands so widgets show outside text literally.
 */
#include "ui/ui_button_text.h"

namespace kordal {

QString buttonText(const QString &outside) {
  QString text = outside;
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return text;
}

} // namespace kordal
