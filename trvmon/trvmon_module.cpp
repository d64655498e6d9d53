// TRVMON: the language monitor of the Tarvo printers (family 4).
#include <windows.h>
#include <winsplp.h>

#include "monitor_variant.h"
#include "no_status_engine.h"
#include "port_entry_points.h"

namespace monitor {

const MonitorVariant& ThisMonitor() {
    static const MonitorVariant variant{true, &WithoutStatusEngine, &WithoutStatusEngine,
                                        &WithoutStatusEngine};
    return variant;
}

}  // namespace monitor

DLLEXPORT LPMONITOREX InitializePrintMonitor(LPWSTR registryPath) {
    return monitor::InitializeMonitor(registryPath);
}
