// How long a port's writes and reads wait, from the time-outs SetPortTimeOuts gave the port.
#pragma once

#include <winsplp.h>

namespace platform::ports {

// The write time-out's constant; when the port has none, a minute, so that a printer that
// takes nothing never holds the port for ever.
DWORD WriteTimeout(const COMMTIMEOUTS& timeouts);
// The read time-out for `size` bytes: the constant plus the multiplier per byte (a multiplier
// of all ones: the constant alone).
DWORD ReadTimeout(const COMMTIMEOUTS& timeouts, DWORD size);

}  // namespace platform::ports
