#include "halftone_info.h"

#include <algorithm>
#include <iterator>

#include <windows.h>
#include <winspool.h>

BOOL ReadHalftoneInfo(HANDLE printer, BYTE (&info)[kHalftoneInfoSize]) {
    BYTE value[kHalftoneInfoSize] = {};
    DWORD type = 0;
    DWORD needed = 0;
    const DWORD status = GetPrinterDataW(printer, const_cast<LPWSTR>(u"CurDevHTInfo"), &type, value,
                                         sizeof(value), &needed);
    if (status != ERROR_SUCCESS || needed != kHalftoneInfoSize) {
        return FALSE;
    }
    std::copy(std::begin(value), std::end(value), info);
    return TRUE;
}
