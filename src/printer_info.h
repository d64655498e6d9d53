// The spooler's information blocks about a printer and its driver.
#pragma once

#include <cstdlib>
#include <memory>

#include "winspool.h"

struct InfoBlockFree {
    void operator()(void* block) const { std::free(block); }
};
template <typename Info>
using InfoBlock = std::unique_ptr<Info, InfoBlockFree>;

// The printer's PRINTER_INFO_2 in one block; null on any failure.
InfoBlock<PRINTER_INFO_2W> GetPrinterInfo2(HANDLE printer);
// The printer's DRIVER_INFO_2 in one block; null on any failure.
InfoBlock<DRIVER_INFO_2W> GetDriverInfo2(HANDLE printer);
