#pragma once
// The program's arguments after its name.

#include <QStringList>

namespace kordal {

// In order; an argument that is not valid UTF-8 (UTF-16 on Windows, where the system's own
// command line is read and argc/argv are not used) keeps its place as "".
QStringList commandLineArguments(int argc, char **argv);

} // namespace kordal
