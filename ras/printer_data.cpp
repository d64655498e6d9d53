#include "printer_values.h"

#include <optional>
#include <string>

#include <windows.h>
#include <winspool.h>

#include "name_fields.h"
#include "printer_data_values.h"

namespace {

struct PrinterValueName {
    DWORD id;
    const WCHAR* name;
};

constexpr PrinterValueName kPrinterValues[] = {
    {kValueModel, u"ES_Model"},
    {kValueColourLength, u"ES_ColourLength"},
    {kValueResinLength, u"ES_ResinLength"},
    {kValueDebug, u"bDebug"},
    {kValuePausing, u"bPausing"},
    {kValuePollingDisabled, u"bPollingDisable"},
    {kValueCount05, u"iCount05"},
    {kValueDensity, u"ES_Density"},
    {kValueFilmManufacturer, u"ES_FilmManufacturer"},
};

const WCHAR* ValueName(DWORD valueId) {
    for (const PrinterValueName& value : kPrinterValues) {
        if (value.id == valueId) {
            return value.name;
        }
    }
    return nullptr;
}

}  // namespace

DWORD ReadPrinterValue(const PDEV& pdev, DWORD valueId) {
    const WCHAR* name = ValueName(valueId);
    if (name == nullptr) {
        return 0;
    }
    const WCHAR* deviceName = pdev.Devmode.dm.dmDeviceName;
    std::u16string printerName(deviceName, wcsnlen(deviceName, kNameFieldChars - 1));
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName.data(), &printer, nullptr)) {
        return 0;
    }
    const std::optional<DWORD> value = ReadPrinterDword(printer, name);
    ClosePrinter(printer);
    return value.value_or(0);
}
