// A read from a device a test plays (USB or parallel): the scripted printer answers at once or
// not at all, so when it has nothing the whole time-out passes on the layer's clock and it is
// asked once more.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include <windows.h>

namespace platform::usb {

template <typename ReadBytes>
DWORD ReadScripted(ReadBytes readBytes, BYTE* buffer, DWORD size, DWORD timeoutMs, DWORD& read) {
    std::string bytes = readBytes(size);
    if (bytes.empty()) {
        Sleep(timeoutMs);
        bytes = readBytes(size);
    }
    read = static_cast<DWORD>(std::min<size_t>(bytes.size(), size));
    std::memcpy(buffer, bytes.data(), read);
    return read == 0 ? ERROR_TIMEOUT : ERROR_SUCCESS;
}

}  // namespace platform::usb
