#include "printer_info.h"

#include "base/win_errors.h"

namespace {

// Asks `query` (buffer, size, needed) for the size, then for the block itself.
template <typename Info, typename Query>
InfoBlock<Info> QueryInfoBlock(Query query) {
    DWORD needed = 0;
    query(nullptr, 0, &needed);
    if (needed == 0) {
        return nullptr;
    }
    InfoBlock<Info> block(static_cast<Info*>(std::malloc(needed)));
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!query(reinterpret_cast<LPBYTE>(block.get()), needed, &needed)) {
        return nullptr;
    }
    return block;
}

}  // namespace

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
