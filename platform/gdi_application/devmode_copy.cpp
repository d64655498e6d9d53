#include "gdi_application/devmode_copy.h"

#include <platform_extensions.h>
#include <windows.h>

namespace platform::gdi {

std::optional<std::vector<BYTE>> CopyDevmode(const DEVMODEW* devmode) {
    if (!devmode)
        return std::vector<BYTE>{};
    constexpr size_t kLeast = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);
    if (devmode->dmSize < kLeast || devmode->dmSize > sizeof(DEVMODEW))
        return Fail(ERROR_INVALID_PARAMETER, std::nullopt);
    const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
    return std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
}

}  // namespace platform::gdi
