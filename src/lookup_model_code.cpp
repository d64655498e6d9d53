#include "lookup_model_code.h"

#include <atomic>
#include <string_view>

#include <platform_extensions.h>
#include <windows.h>
#include <winspool.h>

#include "model_table.h"

namespace {

constexpr DWORD kDriverInfoBufferSize = 1024;

std::atomic<SHORT> lastModelCode{0};

}  // namespace

SHORT LookupModelCode(HANDLE printer, const WCHAR* deviceName) {
    alignas(DRIVER_INFO_1W) BYTE driverInfo[kDriverInfoBufferSize];
    DWORD needed = 0;
    std::u16string_view name;
    if (GetPrinterDriverW(printer, nullptr, 1, driverInfo, sizeof(driverInfo), &needed)) {
        name = platform::WideView(reinterpret_cast<DRIVER_INFO_1W*>(driverInfo)->pName);
    } else if (deviceName != nullptr) {
        name = std::u16string_view(deviceName, wcsnlen(deviceName, CCHDEVICENAME));
    }
    if (const std::optional<SHORT> model = FindModelCode(name)) {
        lastModelCode = *model;
    }
    return lastModelCode;
}

SHORT LastLookedUpModelCode() {
    return lastModelCode;
}
