// Every entry of the user-interface library that takes a caller's DEVMODE, and the spooler's
// OpenPrinter that keeps one, with hostile DEVMODEs. The input: two WORDs that state the output
// DEVMODE's dmSize and dmDriverExtra for a conversion, then the input DEVMODE. A caller's buffer
// holds the DEVMODE's fields up to dmDriverExtra and the dmSize + dmDriverExtra bytes it states,
// so the fuzzed DEVMODE is given at least that much.
#include <cstdint>
#include <cstring>
#include <vector>

#include <platform_test_controls.h>
#include <winddiui.h>
#include <windows.h>
#include <winspool.h>

#include "dev_query_print.h"
#include "devmode_bytes.h"
#include "drv_convert_devmode.h"
#include "drv_device_capabilities.h"
#include "drv_query_job_attributes.h"
#include "installed_cvaui.h"
#include "temp_root.h"
#include "test_printer.h"

namespace {

const WORD kCapabilities[] = {DC_FIELDS, DC_PAPERS,      DC_PAPERSIZE,       DC_PAPERNAMES,
                              DC_BINS,   DC_BINNAMES,    DC_ENUMRESOLUTIONS, DC_MINEXTENT,
                              DC_COPIES, DC_ORIENTATION, DC_MEDIAREADY,      DC_COLORDEVICE};
HANDLE printer = nullptr;
WCHAR printerName[] = u"Card Printer";

void Convert(PDEVMODEW in, WORD outSize, WORD outExtra) {
    std::vector<BYTE> out(8192, 0);
    auto* outDevmode = reinterpret_cast<PDEVMODEW>(out.data());
    for (const DWORD mode : {kConvertDevmode, kConvertDevmodeTo351}) {
        outDevmode->dmSize = outSize;
        outDevmode->dmDriverExtra = outExtra;
        LONG size = static_cast<LONG>(out.size());
        DrvConvertDevMode(printerName, in, outDevmode, &size, mode);
    }
}

void AskCapabilities(PDEVMODEW devmode) {
    for (const WORD capability : kCapabilities) {
        const DWORD count =
            DrvDeviceCapabilities(printer, printerName, capability, nullptr, devmode);
        if (count == GDI_ERROR || count > 1000)
            continue;
        std::vector<BYTE> output((count + 1) * 64 * sizeof(WCHAR));
        DrvDeviceCapabilities(printer, printerName, capability, output.data(), devmode);
    }
}

void AskJobAttributes(PDEVMODEW devmode) {
    BYTE attributes[64];
    for (DWORD level = 1; level <= 4; ++level)
        DrvQueryJobAttributes(printer, devmode, level, attributes);
}

void AskWhetherItPrints(PDEVMODEW devmode) {
    WCHAR error[64];
    DEVQUERYPRINT_INFO info{sizeof(info), 1, printer, devmode, error, 64, 0};
    DevQueryPrintEx(&info);
}

void OpenWithDefaults(PDEVMODEW devmode) {
    PRINTER_DEFAULTSW defaults{nullptr, devmode, PRINTER_ACCESS_USE};
    HANDLE opened = nullptr;
    if (OpenPrinterW(printerName, &opened, &defaults))
        ClosePrinter(opened);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    testing_support::TestRoot();
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
    testing_support::InstallTestPrinter(DriverPrinterSetup(printerName, u"Corvanta Baltrem (V2)"));
    printer = testing_support::OpenTestPrinter(printerName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 * sizeof(WORD))
        return 0;
    WORD outSize = 0, outExtra = 0;
    std::memcpy(&outSize, data, sizeof(WORD));
    std::memcpy(&outExtra, data + sizeof(WORD), sizeof(WORD));
    std::vector<BYTE> bytes = CallerDevmode({data + 2 * sizeof(WORD), size - 2 * sizeof(WORD)});
    auto* devmode = reinterpret_cast<PDEVMODEW>(bytes.data());
    Convert(devmode, outSize, outExtra);
    AskCapabilities(devmode);
    AskJobAttributes(devmode);
    AskWhetherItPrints(devmode);
    OpenWithDefaults(devmode);
    return 0;
}
