/*
 * Turns a port's COMMTIMEOUTS into the millisecond waits its writes and reads use.
 */
#include "ports/port_timeouts.h"

#include <algorithm>

namespace platform::ports {
namespace {

constexpr DWORD kDefaultWriteTimeoutMs = 60000;

}  // namespace

DWORD WriteTimeout(const COMMTIMEOUTS& timeouts) {
    return timeouts.WriteTotalTimeoutConstant != 0 ? timeouts.WriteTotalTimeoutConstant
                                                   : kDefaultWriteTimeoutMs;
}

DWORD ReadTimeout(const COMMTIMEOUTS& timeouts, DWORD size) {
    // A multiplier of MAXDWORD: the read waits for the constant time-out alone.
    const ULONGLONG perByte = timeouts.ReadTotalTimeoutMultiplier == MAXDWORD
                                  ? 0
                                  : ULONGLONG{timeouts.ReadTotalTimeoutMultiplier} * size;
    // Summed in 64 bits and capped at MAXDWORD: constant 1000 with multiplier 10 for 500 bytes
    // gives 6000, while huge products saturate instead of wrapping.
    return static_cast<DWORD>(
        std::min<ULONGLONG>(timeouts.ReadTotalTimeoutConstant + perByte, MAXDWORD));
}

}  // namespace platform::ports
