// The spooler's forms as a printer sees them.
#pragma once

#include <span>

#include "printer_info.h"

struct PrinterForms {
    InfoBlock<FORM_INFO_1W> block;
    DWORD count = 0;

    std::span<const FORM_INFO_1W> Forms() const { return {block.get(), count}; }
};

// The printer's forms (FORM_INFO_1) in one block; an empty block on any failure.
PrinterForms EnumPrinterForms(HANDLE printer);
