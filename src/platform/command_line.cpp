/*
 * Collects the arguments after the program name. On Windows they come from the system's own
 * command line; elsewhere they are decoded from argv as UTF-8.
 */
#include "platform/command_line.h"

#ifdef _WIN32
#include "platform/win32/win32_command_line.h"
#endif

#include <QStringDecoder>

#include <cstring>
#include <string>

namespace kordal {

QStringList commandLineArguments([[maybe_unused]] int argc, [[maybe_unused]] char **argv) {
  QStringList arguments;
#ifdef _WIN32
  for (const std::string &argument : win32::CollectCommandLineArguments())
    arguments.append(QString::fromUtf8(argument.data(), qsizetype(argument.size())));
#else
  for (int i = 1; i < argc && argv && argv[i]; ++i) {
    // Each argument gets a fresh stateless decoder, so an error in one cannot carry into the next.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(argv[i], qsizetype(std::strlen(argv[i]))));
    arguments.append(decoder.hasError() ? QString() : text);
  }
#endif
  return arguments;
}

} // namespace kordal
