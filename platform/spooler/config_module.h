// Calls into a printer's configuration module (its driver's user-interface library), loaded for
// the call and released after it.
#pragma once

#include <string>

#include <windows.h>

#include "spooler/printer_store.h"

namespace platform::spooler {

// Calls `call` with the export of the printer's configuration module, if it has one.
template <typename Function, typename Call>
void CallConfigModule(const std::u16string& printerName, const char* exportName, Call call) {
    const auto printer = LoadPrinter(printerName);
    const auto driver = printer ? LoadDriver(printer->driverName) : std::nullopt;
    if (!driver)
        return;
    const std::u16string path = DriverDirectory() + u"\\" + driver->configFile;
    const HMODULE module = LoadLibraryW(path.c_str());
    if (module == nullptr)
        return;
    if (const FARPROC function = GetProcAddress(module, exportName)) {
        call(reinterpret_cast<Function>(function));
    }
    FreeLibrary(module);
}

}  // namespace platform::spooler
