// CVAMON: the language monitor of the card printers (families 1 to 3).
#include <windows.h>
#include <winsplp.h>

#include "monitor_variant.h"
#include "no_status_engine.h"
#include "port_entry_points.h"

namespace monitor {

const MonitorVariant& ThisMonitor() {
    static const MonitorVariant variant{false, &WithoutStatusEngine, &WithoutStatusEngine,
                                        &WithoutStatusEngine};
    return variant;
}

}  // namespace monitor

DLLEXPORT LPMONITOREX InitializePrintMonitor(LPWSTR registryPath) {
    return monitor::InitializeMonitor(registryPath);
}
