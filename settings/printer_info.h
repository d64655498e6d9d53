// The spooler's information blocks about a printer and its driver.
#pragma once

#include <cstdlib>
#include <memory>

#include <windows.h>
#include <winspool.h>

struct InfoBlockFree {
    void operator()(void* block) const { std::free(block); }
};
template <typename Info>
using InfoBlock = std::unique_ptr<Info, InfoBlockFree>;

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

// The printer's PRINTER_INFO_2 in one block; null on any failure.
InfoBlock<PRINTER_INFO_2W> GetPrinterInfo2(HANDLE printer);
// The printer's DRIVER_INFO_2 in one block; null on any failure.
InfoBlock<DRIVER_INFO_2W> GetDriverInfo2(HANDLE printer);
