// What a printer's driver says it can do, and which language module it speaks through.
#pragma once

#include <ostream>
#include <string>

#include <windows.h>

namespace demo {

// Asks the user-interface library `driverUi` through DrvDeviceCapabilities about `printer`.
void PrintCapabilities(std::ostream& out, HMODULE driverUi, HANDLE printer);
// The language modules loaded in this process, as their files.
void PrintLanguageModules(std::ostream& out);

}  // namespace demo
