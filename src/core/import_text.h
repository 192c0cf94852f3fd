#pragma once
// Text of a file the user imports: decoded by its byte-order mark, and the check that a cell
// holds only text.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace kordal {

// UTF-16 LE or BE when the bytes start with that byte-order mark, else UTF-8 (with or without
// its mark; malformed sequences become U+FFFD). The mark itself is not part of the text.
QString decodeImportText(const QByteArray &bytes);

// A control character other than tab, line feed and carriage return (NUL, escape, DEL, the C1
// range): such a cell is not text a person typed.
bool hasControlCharacter(QStringView text);

} // namespace kordal
