#include "ports/port_timeouts.h"

#include <algorithm>

namespace platform::ports {
namespace {

constexpr DWORD kDefaultWriteTimeoutMs = 60000;
constexpr DWORD kNoPerByteTimeout = 0xFFFFFFFF;

}  // namespace

DWORD WriteTimeout(const COMMTIMEOUTS& timeouts) {
    return timeouts.WriteTotalTimeoutConstant != 0 ? timeouts.WriteTotalTimeoutConstant
                                                   : kDefaultWriteTimeoutMs;
}

DWORD ReadTimeout(const COMMTIMEOUTS& timeouts, DWORD size) {
    const ULONGLONG perByte = timeouts.ReadTotalTimeoutMultiplier == kNoPerByteTimeout
                                  ? 0
                                  : ULONGLONG{timeouts.ReadTotalTimeoutMultiplier} * size;
    return static_cast<DWORD>(
        std::min<ULONGLONG>(timeouts.ReadTotalTimeoutConstant + perByte, 0xFFFFFFFF));
}

}  // namespace platform::ports
