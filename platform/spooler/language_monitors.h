// Language monitors installed with AddMonitorW: each kept under the system's Monitors key with
// the module that holds it ("Driver", a file of the driver directory), loaded through its
// InitializePrintMonitor when a printer's driver first names it, and kept loaded for the
// process's life, since its ports and threads live in it.
#pragma once

#include <string>

#include <winsplp.h>

namespace platform::spooler {

struct LanguageMonitor {
    std::u16string name;
    MONITOR table;  // OpenPortEx, StartDocPort, WritePort, EndDocPort and ClosePort at least
};

// Loads and checks the module, then records it under the name. ERROR_INVALID_PRINT_MONITOR for
// a module without InitializePrintMonitor or a table without the port entry points,
// ERROR_PRINT_MONITOR_ALREADY_INSTALLED for a name in use, the module's error otherwise.
DWORD InstallLanguageMonitor(const std::u16string& name, const std::u16string& moduleFile);

// The installed language monitor, loaded; null with the last error (ERROR_UNKNOWN_PRINT_MONITOR
// when none has the name).
const LanguageMonitor* LoadLanguageMonitor(const std::u16string& name);

}  // namespace platform::spooler
