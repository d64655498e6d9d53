// DocumentPropertiesW and PrinterProperties: the printer's driver user-interface library is
// loaded in the calling process and its sheet functions run, through the common property
// sheet library when the user is to see them.
#include <compstui.h>

#include <memory>
#include <string>
#include <vector>

#include <platform_extensions.h>
#include <winddiui.h>
#include <windows.h>
#include <winspool.h>

namespace {

struct FreeModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule>;

template <typename Info>
std::vector<BYTE> PrinterInfo(HANDLE printer, DWORD level,
                              BOOL (*get)(HANDLE, DWORD, LPBYTE, DWORD, LPDWORD)) {
    DWORD needed = 0;
    get(printer, level, nullptr, 0, &needed);
    std::vector<BYTE> buffer(std::max<DWORD>(needed, sizeof(Info)));
    if (!needed || !get(printer, level, buffer.data(), static_cast<DWORD>(buffer.size()), &needed))
        return {};
    return buffer;
}

BOOL GetDriver(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(printer, nullptr, level, buffer, size, needed);
}

// The printer's driver user-interface library (its configuration file).
Module DriverUi(HANDLE printer) {
    const std::vector<BYTE> info = PrinterInfo<DRIVER_INFO_2W>(printer, 2, GetDriver);
    if (info.empty())
        return nullptr;
    const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(info.data());
    return Module(driver->pConfigFile ? LoadLibraryW(driver->pConfigFile) : nullptr);
}

std::u16string PrinterName(HANDLE printer) {
    const std::vector<BYTE> info = PrinterInfo<PRINTER_INFO_2W>(printer, 2, GetPrinterW);
    if (info.empty())
        return {};
    const auto* details = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
    return details->pPrinterName ? details->pPrinterName : u"";
}

// Runs a driver's sheet function through the common property sheet library; the library's
// answer (CPSUI_OK when the user's changes were saved), or -1.
LONG RunSheets(HWND window, FARPROC sheetFunction, LPARAM header) {
    const Module library(LoadLibraryW(u"compstui.dll"));
    const auto run = library ? reinterpret_cast<decltype(&CommonPropertySheetUIW)>(
                                   GetProcAddress(library.get(), "CommonPropertySheetUIW"))
                             : nullptr;
    if (!run)
        return -1;
    DWORD result = 0;
    return run(window, reinterpret_cast<PFNPROPSHEETUI>(sheetFunction), header, &result);
}

}  // namespace

LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, PDEVMODEW output,
                         PDEVMODEW input, DWORD mode) try {
    const Module ui = DriverUi(printer);
    const FARPROC sheets = ui ? GetProcAddress(ui.get(), "DrvDocumentPropertySheets") : nullptr;
    if (!sheets)
        return platform::Fail<LONG>(ui ? ERROR_PROC_NOT_FOUND : GetLastError(), -1);
    const auto drvSheets = reinterpret_cast<PFNPROPSHEETUI>(sheets);
    std::u16string name = deviceName ? std::u16string(deviceName) : PrinterName(printer);
    DOCUMENTPROPERTYHEADER header{};
    header.cbSize = sizeof header;
    header.hPrinter = printer;
    header.pszPrinterName = name.data();
    header.pdmIn = input;
    header.pdmOut = output;
    const LONG size = drvSheets(nullptr, reinterpret_cast<LPARAM>(&header));
    if (mode == 0 || size < 0)
        return size;
    header.cbOut = header.cbOut ? header.cbOut : static_cast<DWORD>(size);
    header.fMode = mode;
    if (!(mode & DM_PROMPT))
        return drvSheets(nullptr, reinterpret_cast<LPARAM>(&header));
    const LONG shown = RunSheets(window, sheets, reinterpret_cast<LPARAM>(&header));
    if (shown < 0)
        return -1;
    return shown == CPSUI_OK ? IDOK : IDCANCEL;
}
EXPORT_GUARD(-1)

BOOL PrinterProperties(HWND window, HANDLE printer) try {
    const Module ui = DriverUi(printer);
    const FARPROC sheets = ui ? GetProcAddress(ui.get(), "DrvDevicePropertySheets") : nullptr;
    if (!sheets)
        return platform::Fail(ui ? ERROR_PROC_NOT_FOUND : GetLastError());
    std::u16string name = PrinterName(printer);
    // The sheet may change the printer only through a handle with the right to administer it.
    PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE adminHandle = nullptr;
    const bool mayChange = OpenPrinterW(name.data(), &adminHandle, &administer);
    DEVICEPROPERTYHEADER header{};
    header.cbSize = sizeof header;
    header.Flags = mayChange ? 0 : DPS_NOPERMISSION;
    header.hPrinter = mayChange ? adminHandle : printer;
    header.pszPrinterName = name.data();
    const LONG shown = RunSheets(window, sheets, reinterpret_cast<LPARAM>(&header));
    if (mayChange)
        ClosePrinter(adminHandle);
    return shown >= 0;
}
EXPORT_GUARD(FALSE)
