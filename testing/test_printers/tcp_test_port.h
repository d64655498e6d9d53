// A standard TCP/IP port added as the port monitor keeps it: the printer's address and raw
// port under the monitor's Ports key.
#pragma once

#include <string>

#include <windows.h>

namespace testing_support {

// Adds the port (a test failure when it cannot be written).
void AddTcpTestPort(const std::u16string& portName, const std::u16string& address,
                    DWORD portNumber);

}  // namespace testing_support
