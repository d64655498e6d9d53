// The spooler's question about a job's attributes (pages per side, copies, quality).
#pragma once

#include <cstddef>

#include <winddiui.h>
#include <winspool.h>

// Fills the ATTRIBUTE_INFO of `level` (1 to 4) for a job with `devmode`: one page per side,
// the job's copies, its print quality and resolution. FALSE with ERROR_INVALID_LEVEL for
// other levels and ERROR_INVALID_PARAMETER without a DEVMODE or an output.
DLLEXPORT BOOL DrvQueryJobAttributes(HANDLE printer, PDEVMODEW devmode, DWORD level,
                                     LPBYTE attributeInfo);
