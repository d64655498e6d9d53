// Making and ending DCs: CreateDCW, CreateICW, CreateCompatibleDC, ResetDCW and DeleteDC.
#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/device_caps.h"
#include "gdi_application/printer_dc.h"

using namespace platform::gdi;

namespace {

bool NamesDisplay(LPCWSTR driver) {
    if (!driver)
        return false;
    std::u16string name(driver);
    for (char16_t& c : name)
        c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    return name == u"DISPLAY";
}

HDC PrinterDc(LPCWSTR driver, LPCWSTR device, const DEVMODEW* devmode, bool informationOnly) {
    if (NamesDisplay(driver))
        return platform::Fail(ERROR_NOT_SUPPORTED, nullptr);
    if (!device || !*device)
        return platform::Fail(ERROR_INVALID_PARAMETER, nullptr);
    return CreatePrinterDc(device, devmode, informationOnly);
}

}  // namespace

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const DEVMODEW* devmode) try {
    return PrinterDc(driver, device, devmode, false);
}
EXPORT_GUARD(nullptr)

HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const DEVMODEW* devmode) try {
    return PrinterDc(driver, device, devmode, true);
}
EXPORT_GUARD(nullptr)

HDC CreateCompatibleDC(HDC hdc) try {
    if (!hdc)
        return AddDc(std::make_shared<DeviceContext>(DisplayCaps()));
    const auto dc = FindDc(hdc);
    return dc ? AddDc(std::make_shared<DeviceContext>(dc->Caps())) : nullptr;
}
EXPORT_GUARD(nullptr)

HDC ResetDCW(HDC hdc, const DEVMODEW* devmode) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return nullptr;
    if (!dc->IsPrinter())
        return platform::Fail(ERROR_INVALID_PARAMETER, nullptr);
    return ResetPrinterDc(*dc, devmode) ? hdc : nullptr;
}
EXPORT_GUARD(nullptr)

BOOL DeleteDC(HDC hdc) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (dc->display)  // a window's DC is given back with ReleaseDC
        return platform::Fail(ERROR_INVALID_HANDLE);
    if (dc->IsMemory()) {
        if (!IsStockObject(dc->attributes.bitmap.handle))
            dc->attributes.bitmap.object->selectedInto = nullptr;
    } else {
        if (dc->printer->document.phase != DocumentPhase::None)
            AbortDoc(hdc);
        AnnouncePrinterDcDeletion(*dc);
    }
    RemoveDc(hdc);
    return TRUE;
}
EXPORT_GUARD(FALSE)
