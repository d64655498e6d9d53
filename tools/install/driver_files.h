// Copies the package's built modules into the spooler's driver directory, as an installer
// copies the driver's files.
#pragma once

#include <windows.h>

namespace tools {

// Copies every module built beside the platform library (the *.so files but the lib*.so
// libraries) into C:\Windows\system32\spool\drivers\x64\3, replacing older copies.
// FALSE with ERROR_WRITE_FAULT (and a debug line) when a file cannot be copied.
BOOL InstallDriverFiles();

}  // namespace tools
