// What each language monitor adds to the shared core: whether it is the Tarvo monitor and its
// status engine's hooks. Each monitor module defines ThisMonitor().
#pragma once

#include "port_instance.h"

namespace monitor {

struct MonitorVariant {
    bool tarvo;  // the Tarvo monitor: binary packets, its own end of job and close
    void (*onStartDoc)(PortInstance& port);
    void (*onEndDoc)(PortInstance& port);
    void (*statusQuery)(PortInstance& port);
};

const MonitorVariant& ThisMonitor();

}  // namespace monitor
