// Copies the package's built modules into the spooler's driver directory, as an installer
// copies the driver's files.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace tools {

// The files of the package's driver: its graphics and user-interface libraries, the language
// modules they load and the graphics library's colour-match tables.
std::vector<std::u16string> PackageDriverFiles();

// Copies the files named (a data file under its own name, a module "cvau.dll" as the shared
// object cvau.so) from where the platform library was built into the driver directory of
// version 3, replacing older copies. FALSE with ERROR_FILE_NOT_FOUND when a file was not built,
// ERROR_WRITE_FAULT (and a debug line) when a file cannot be copied.
BOOL InstallDriverFiles(const std::vector<std::u16string>& modules);

}  // namespace tools
