#include "printer_value_writers.h"

#include <string>

#include <winspool.h>

#include "monitor_variant.h"

namespace monitor {
namespace {

struct ValueName {
    DWORD id;
    LPCWSTR name;
    bool tarvo;  // the Tarvo monitor writes it too
};

constexpr ValueName kValueNames[] = {
    {kPrintheadPosition, u"PrintheadPosition", false},
    {kModel, u"ES_Model", false},
    {kCleanRequired, u"ES_CleanRequired", false},
    {kColourLength, u"ES_ColourLength", false},
    {kResinLength, u"ES_ResinLength", false},
    {kOverlayLength, u"ES_OverlayLength", false},
    {kDebug, u"bDebug", true},
    {kPausing, u"bPausing", true},
    {kPollingDisable, u"bPollingDisable", true},
    {kCount05, u"iCount05", true},
    {kDensity, u"ES_Density", true},
    {kFilmManufacturer, u"ES_FilmManufacturer", false},
};

constexpr DWORD kFirmwareVersionBytes = 100;

}  // namespace

LPCWSTR PrinterValueName(DWORD id) {
    for (const ValueName& value : kValueNames) {
        if (value.id == id && (value.tarvo || !ThisMonitor().tarvo))
            return value.name;
    }
    return nullptr;
}

HANDLE OpenPortPrinter(const PortInstance& port) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    std::u16string name = port.printerName;
    return OpenPrinterW(name.data(), &printer, &defaults) ? printer : nullptr;
}

void WritePrinterValue(const PortInstance& port, DWORD id, DWORD value) {
    const LPCWSTR name = PrinterValueName(id);
    if (name == nullptr)
        return;
    const HANDLE printer = OpenPortPrinter(port);
    if (printer == nullptr)
        return;
    std::u16string valueName = name;
    DWORD type = 0;
    DWORD stored = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, valueName.data(), &type, reinterpret_cast<LPBYTE>(&stored),
                        sizeof(stored), &needed) != ERROR_SUCCESS ||
        type != REG_DWORD || needed != sizeof(stored) || stored != value) {
        SetPrinterDataW(printer, valueName.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&value),
                        sizeof(value));
    }
    ClosePrinter(printer);
}

void WriteFirmwareVersion(const PortInstance& port, LPCWSTR version) {
    const HANDLE printer = OpenPortPrinter(port);
    if (printer == nullptr)
        return;
    std::u16string valueName = u"ES_FWVersion";
    WCHAR stored[kFirmwareVersionBytes / sizeof(WCHAR) + 1] = {};
    DWORD type = 0;
    DWORD needed = 0;
    const bool same =
        GetPrinterDataW(printer, valueName.data(), &type, reinterpret_cast<LPBYTE>(stored),
                        kFirmwareVersionBytes, &needed) == ERROR_SUCCESS &&
        type == REG_SZ && std::u16string_view(stored) == version;
    if (!same) {
        std::u16string text = version;
        SetPrinterDataW(printer, valueName.data(), REG_SZ, reinterpret_cast<LPBYTE>(text.data()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    }
    ClosePrinter(printer);
}

}  // namespace monitor
