// The Status key that the status utility watches: one key for all printers, the last writer
// wins. Wide texts are written without their terminating zero.
#pragma once

#include <windows.h>

#include "port_instance.h"

namespace monitor {

inline constexpr char16_t kStatusKeyPath[] = u"Software\\Corvanta Ltd.\\Status";
// The Action value that marks a firmware check as due.
inline constexpr DWORD kFirmwareCheckDue = 999;

// Writes the key for the port's printer with the given values; the card-printer monitor also
// writes the 256-byte status descriptor.
void WriteStatusKey(const PortInstance& port, const char* descriptor, DWORD statusCode,
                    DWORD action);
// Writes the key with what the port last wrote (its StatusKeyValues).
void WriteStatusKeyAgain(const PortInstance& port);

}  // namespace monitor
