#include "drv_convert_devmode.h"

#include <platform_extensions.h>
#include <windows.h>

#include "devmode_convert.h"
#include "devmode_defaults.h"
#include "devmode_sanitize.h"
#include "printer_info.h"

namespace {

constexpr WORD kSize351 = 188;
constexpr WORD kSpecVersion351 = 0x320;
constexpr WORD kDriverVersion351 = 0x350;
constexpr WORD kDriverExtra351 = 504;
constexpr LONG kNeeded351 = kSize351 + kDriverExtra351;
constexpr LONG kNeededDefault = kDriverDevmodeSize;

// `out` must fit *size; the conversion checks that.
BOOL Convert(PDEVMODEW in, PDEVMODEW out, PLONG size) {
    if (*size < 0 || ConvertDevmodeVersion(in, StatedDevmodeSize(in), out, *size) <= 0) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    *size = static_cast<LONG>(StatedDevmodeSize(out));
    return TRUE;
}

BOOL ConvertTo351(PDEVMODEW in, PDEVMODEW out, PLONG size) {
    if (out == nullptr || *size < kNeeded351) {
        *size = kNeeded351;
        return platform::Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    out->dmSize = kSize351;
    out->dmSpecVersion = kSpecVersion351;
    out->dmDriverVersion = kDriverVersion351;
    out->dmDriverExtra = kDriverExtra351;
    if (ConvertDevmodeVersion(in, StatedDevmodeSize(in), out, *size) <= 0) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    *size = kNeeded351;
    return TRUE;
}

BOOL WriteDriverDefault(LPWSTR printerName, PDEVMODEW out, PLONG size) {
    if (out == nullptr || *size < kNeededDefault) {
        *size = kNeededDefault;
        return platform::Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    *size = kNeededDefault;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName, &printer, nullptr)) {
        return FALSE;
    }
    const InfoBlock<DRIVER_INFO_2W> driver = GetDriverInfo2(printer);
    ClosePrinter(printer);
    if (!driver) {
        return FALSE;
    }
    BuildDefaultDevmode(*reinterpret_cast<DriverDevmode*>(out), driver->pName);
    return TRUE;
}

}  // namespace

DLLEXPORT BOOL DrvConvertDevMode(LPWSTR printerName, PDEVMODEW in, PDEVMODEW out, PLONG size,
                                 DWORD mode) try {
    if (size == nullptr) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    switch (mode) {
        case kConvertDevmode:
            return Convert(in, out, size);
        case kConvertDevmodeTo351:
            return ConvertTo351(in, out, size);
        case kDriverDefaultDevmode:
            return WriteDriverDefault(printerName, out, size);
        default:
            return platform::Fail(ERROR_INVALID_PARAMETER);
    }
}
EXPORT_GUARD(FALSE)
