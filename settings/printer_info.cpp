#include "printer_info.h"

InfoBlock<PRINTER_INFO_2W> GetPrinterInfo2(HANDLE printer) {
    return QueryInfoBlock<PRINTER_INFO_2W>([printer](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return GetPrinterW(printer, 2, buffer, size, needed);
    });
}

InfoBlock<DRIVER_INFO_2W> GetDriverInfo2(HANDLE printer) {
    return QueryInfoBlock<DRIVER_INFO_2W>([printer](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return GetPrinterDriverW(printer, nullptr, 2, buffer, size, needed);
    });
}
