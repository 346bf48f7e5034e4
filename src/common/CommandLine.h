#pragma once

#include <QString>

// The path a command line names: its first argument that is not an option
// ("--" ends the options), made absolute against the current folder, or
// empty. The bytes are kept as the file system holds them, so a name that is
// not UTF-8 opens the file it names (where arguments are bytes: not Windows,
// whose wide command line Qt reads as it is).
QString PathArgument(int argc, const char* const* argv);
