#include "sample_card_print.h"

#include <vector>

#include <winspool.h>

#include "sample_card_drawing.h"

namespace {

constexpr DWORD kDriverDefaultDevmode = 4;  // DrvConvertDevMode mode

using ConvertDevModeFunction = BOOL (*)(LPWSTR, PDEVMODEW, PDEVMODEW, PLONG, DWORD);

// The printer's user-interface library, as its DRIVER_INFO_2 names it.
std::u16string UserInterfaceLibrary(const std::u16string& printerName) {
    std::u16string name = printerName;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) {
        return {};
    }
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    std::u16string library;
    if (needed > 0 && GetPrinterDriverW(printer, nullptr, 2, block.data(), needed, &needed)) {
        library = reinterpret_cast<const DRIVER_INFO_2W*>(block.data())->pConfigFile;
    }
    ClosePrinter(printer);
    return library;
}

// The driver's default DEVMODE for the printer; empty when the driver gives none.
std::vector<BYTE> DriverDefaultDevmode(const std::u16string& printerName) {
    const std::u16string library = UserInterfaceLibrary(printerName);
    const HMODULE module = library.empty() ? nullptr : LoadLibraryW(library.c_str());
    if (module == nullptr) {
        return {};
    }
    const auto convert =
        reinterpret_cast<ConvertDevModeFunction>(GetProcAddress(module, "DrvConvertDevMode"));
    std::vector<BYTE> devmode;
    LONG size = 0;
    std::u16string name = printerName;
    if (convert != nullptr) {
        convert(name.data(), nullptr, nullptr, &size, kDriverDefaultDevmode);
        devmode.resize(static_cast<size_t>(size));
        if (size <= 0 || !convert(name.data(), nullptr, reinterpret_cast<PDEVMODEW>(devmode.data()),
                                  &size, kDriverDefaultDevmode)) {
            devmode.clear();
        }
    }
    FreeLibrary(module);
    return devmode;
}

DWORD PrintOnDc(HDC hdc, const std::u16string& outputFile) {
    const DOCINFOW document{sizeof(DOCINFOW), u"Sample card",
                            outputFile.empty() ? nullptr : outputFile.c_str(), nullptr, 0};
    const int jobId = StartDocW(hdc, &document);
    if (jobId <= 0) {
        return 0;
    }
    if (StartPage(hdc) <= 0 || !DrawSampleCard(hdc) || EndPage(hdc) <= 0) {
        const DWORD error = GetLastError();
        AbortDoc(hdc);
        SetLastError(error);
        return 0;
    }
    return EndDoc(hdc) > 0 ? static_cast<DWORD>(jobId) : 0;
}

}  // namespace

DWORD PrintSampleCard(const std::u16string& printerName, const std::u16string& outputFile) {
    const std::vector<BYTE> devmode = DriverDefaultDevmode(printerName);
    const HDC hdc =
        CreateDCW(u"WINSPOOL", printerName.c_str(), nullptr,
                  devmode.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(devmode.data()));
    if (hdc == nullptr) {
        return 0;
    }
    const DWORD jobId = PrintOnDc(hdc, outputFile);
    const DWORD error = GetLastError();
    DeleteDC(hdc);
    SetLastError(error);
    return jobId;
}
