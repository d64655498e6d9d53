// The parallel port monitor: port "LPTn" reaches the kernel's parallel printer device
// /dev/lp(n-1). GetPrinterDataFromPort answers the port information query (0x160004, one
// byte, parallel_line_status.h).
#pragma once

#include <string>

#include <winsplp.h>

namespace platform::ports {

inline constexpr char16_t kParallelMonitorName[] = u"Local Parallel Port";

// "LPT1" to "LPT99", with or without a closing ":".
bool IsParallelPortName(const std::u16string& portName);

const MONITOREX& ParallelPortMonitor();

}  // namespace platform::ports
