#include "add_card_form.h"

#include <string>

#include "card_form.h"
#include "printer_data_values.h"
#include "printer_info.h"

namespace {

constexpr const WCHAR* kFormsAddedValue = u"Forms";
constexpr DWORD kFormsAdded = 2;
constexpr LONG kThousandthsPerTenth = 100;

bool CardFormExists(HANDLE printer, LPWSTR name) {
    const InfoBlock<FORM_INFO_1W> form =
        QueryInfoBlock<FORM_INFO_1W>([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
            return GetFormW(printer, name, 1, buffer, size, needed);
        });
    return form != nullptr;
}

bool AddOrFindCardForm(HANDLE printer) {
    std::u16string name(kCardForm.name);
    const SIZEL size{kCardForm.width * kThousandthsPerTenth,
                     kCardForm.height * kThousandthsPerTenth};
    FORM_INFO_1W form{FORM_PRINTER, name.data(), size, {0, 0, size.cx, size.cy}};
    if (AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&form))) {
        return true;
    }
    const DWORD addError = GetLastError();
    if (CardFormExists(printer, name.data())) {
        return true;
    }
    SetLastError(addError);
    return false;
}

}  // namespace

BOOL AddCardForm(HANDLE printer) {
    if (ReadPrinterDword(printer, kFormsAddedValue).value_or(0) != 0) {
        return TRUE;
    }
    if (!AddOrFindCardForm(printer)) {
        return FALSE;
    }
    return WritePrinterDword(printer, kFormsAddedValue, kFormsAdded);
}
