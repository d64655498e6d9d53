// Escapes on the whole DEVMODE of the device context and on its printer's name.
#include <cstring>
#include <string_view>

#include <platform_extensions.h>

#include "devmode_sanitize.h"
#include "escapes.h"
#include "pdev_devmode.h"
#include "printer_info.h"

ULONG GetDevmodeEscape(PDEV& pdev, const EscapeCall& call) {
    if (!call.OutputHolds(kDriverDevmodeSize))
        return platform::Fail(ERROR_INVALID_PARAMETER, ULONG{0});
    std::memcpy(call.output, &pdev.Devmode, kDriverDevmodeSize);
    return 1;
}

// Only this driver's DEVMODE, brought into range like every merged one. The model and family
// stay the PDEV's: its page surface and geometry were made for them.
ULONG SetDevmodeEscape(PDEV& pdev, const EscapeCall& call) {
    if (!call.InputHolds(kDriverDevmodeSize))
        return platform::Fail(ERROR_INVALID_PARAMETER, ULONG{0});
    DriverDevmode replacement;
    std::memcpy(&replacement, call.input, kDriverDevmodeSize);
    if (replacement.dm.dmSize != kPublicDevmodeSize ||
        replacement.dm.dmDriverExtra != kPrivateDevmodeSize ||
        replacement.priv.signature != kPrivateSignature) {
        return platform::Fail(ERROR_INVALID_PARAMETER, ULONG{0});
    }
    replacement.priv.modelCode = pdev.Devmode.priv.modelCode;
    replacement.priv.familyCode = pdev.Devmode.priv.familyCode;
    SanitizeMergedDevmode(replacement, pdev.Devmode.priv.modelCode);
    pdev.Devmode = replacement;
    TakeColourAdjustment(pdev);
    return 1;
}

ULONG DevmodeSizeEscape(PDEV&, const EscapeCall&) {
    return kDriverDevmodeSize;
}

// The name of the PDEV's printer: its size in bytes (with ERROR_MORE_DATA) while the output
// cannot hold it, else the name and 0.
ULONG PrinterNameEscape(PDEV& pdev, const EscapeCall& call) {
    if (call.outputSize > 0 && call.output == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER, ULONG{0});
    const InfoBlock<PRINTER_INFO_2W> info = GetPrinterInfo2(pdev.Printer);
    if (!info)
        return 0;
    const std::u16string_view name = platform::WideView(info->pPrinterName);
    const auto bytes = static_cast<ULONG>((name.size() + 1) * sizeof(WCHAR));
    if (call.outputSize < bytes)
        return platform::Fail(ERROR_MORE_DATA, bytes);
    std::memcpy(call.output, info->pPrinterName, bytes);
    SetLastError(ERROR_SUCCESS);
    return 0;
}
