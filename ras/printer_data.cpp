#include "printer_data.h"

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

std::optional<PrinterDataValue> ReadPdevPrinterData(const PDEV& pdev, const WCHAR* name,
                                                    DWORD maxBytes) {
    return ReadPrinterData(pdev.Printer, name, maxBytes);
}

std::optional<DWORD> ReadPdevPrinterDword(const PDEV& pdev, const WCHAR* name) {
    return ReadPrinterDword(pdev.Printer, name);
}

DWORD ReadPrinterValue(const PDEV& pdev, DWORD valueId) {
    const WCHAR* name = ValueName(valueId);
    return name != nullptr ? ReadPdevPrinterDword(pdev, name).value_or(0) : 0;
}
