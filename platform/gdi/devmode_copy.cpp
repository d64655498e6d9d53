/*
 * Copies a device mode together with its driver bytes, and refuses a dmSize too small to reach
 * dmFields or larger than DEVMODEW.
 */
#include "gdi/devmode_copy.h"

#include "base/win_errors.h"

namespace platform::gdi {

std::optional<std::vector<BYTE>> CopyDevmode(const DEVMODEW* devmode) {
    if (!devmode)
        return std::vector<BYTE>{};
    constexpr size_t kLeast = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);
    if (devmode->dmSize < kLeast || devmode->dmSize > sizeof(DEVMODEW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
    return std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
}

}  // namespace platform::gdi
