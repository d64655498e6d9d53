#include "spooler/default_devmode.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <winddiui.h>
#include <windows.h>

#include "spooler/config_module.h"
#include "spooler/printer_store.h"

namespace platform::spooler {
namespace {

using DrvConvertDevModeFunction = BOOL(WINAPI*)(LPWSTR printerName, PDEVMODEW in, PDEVMODEW out,
                                                PLONG size, DWORD mode);

// From the header through dmDriverExtra, to the largest dmSize + dmDriverExtra.
constexpr LONG kSmallestDevmode = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
constexpr LONG kLargestDevmode = 0xFFFF + 0xFFFF;

std::vector<BYTE> DriverDefault(DrvConvertDevModeFunction convert, std::u16string printerName) {
    LONG size = 0;
    convert(printerName.data(), nullptr, nullptr, &size, CDM_DRIVER_DEFAULT);
    if (size < kSmallestDevmode || size > kLargestDevmode)
        return {};
    std::vector<BYTE> devmode(static_cast<size_t>(size));
    auto* out = reinterpret_cast<DEVMODEW*>(devmode.data());
    if (!convert(printerName.data(), nullptr, out, &size, CDM_DRIVER_DEFAULT) ||
        size_t{out->dmSize} + out->dmDriverExtra > devmode.size()) {
        return {};
    }
    devmode.resize(size_t{out->dmSize} + out->dmDriverExtra);
    return devmode;
}

void NameDevice(std::vector<BYTE>& devmode, const std::u16string& printerName) {
    auto* out = reinterpret_cast<DEVMODEW*>(devmode.data());
    std::fill(std::begin(out->dmDeviceName), std::end(out->dmDeviceName), u'\0');
    printerName.copy(out->dmDeviceName, CCHDEVICENAME - 1);
}

}  // namespace

void StoreDriverDefaultDevmode(const std::u16string& printerName) {
    std::vector<BYTE> devmode;
    CallConfigModule<DrvConvertDevModeFunction>(
        printerName, "DrvConvertDevMode",
        [&](DrvConvertDevModeFunction convert) { devmode = DriverDefault(convert, printerName); });
    if (devmode.empty())
        return;
    NameDevice(devmode, printerName);
    SavePrinterDevmode(printerName, devmode);
}

}  // namespace platform::spooler
