// The devices behind parallel ports: the kernel's /dev/lpN, or the printers a test plays.
#pragma once

#include <memory>

#include "ports/device_port.h"

namespace platform::ports {

// Opens the device of port number `number` (LPT1 is 1).
DWORD OpenParallelDevice(unsigned number, std::shared_ptr<DeviceLink>& link);

}  // namespace platform::ports
