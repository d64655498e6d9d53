// The status engines' hooks while a monitor has none: the job and the poll go on without status
// traffic.
#pragma once

#include "port_instance.h"

namespace monitor {

void WithoutStatusEngine(PortInstance& port);

}  // namespace monitor
