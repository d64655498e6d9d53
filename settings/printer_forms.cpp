#include "printer_forms.h"

PrinterForms EnumPrinterForms(HANDLE printer) {
    PrinterForms forms;
    forms.block = QueryInfoBlock<FORM_INFO_1W>([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return EnumFormsW(printer, 1, buffer, size, needed, &forms.count);
    });
    if (!forms.block) {
        forms.count = 0;
    }
    return forms;
}
