// The USB port monitor: ports "USB001" ... reach the printer interface each is bound to, over
// its bulk pipes. GetPrinterDataFromPort answers the printer class's port status (0x220030,
// one byte as the printer gives it) and vendor IN requests (0x22003C: the input is bRequest
// and wValue high and low; the output size is the request's length).
#pragma once

#include <winsplp.h>

namespace platform::ports {

const MONITOREX& UsbPortMonitor();

}  // namespace platform::ports
