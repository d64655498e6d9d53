// The spooler's questions about what the printer offers.
#pragma once

#include <windows.h>
#include <winspool.h>

// Characters of one entry of DC_PAPERNAMES and DC_MEDIAREADY, and of DC_BINNAMES.
constexpr size_t kPaperNameChars = 64;
constexpr size_t kBinNameChars = 24;

// Answers `capability` for the printer's model, as the defaults of its driver merged with
// `devmode` (taken at its stated size) decide: lists go to `output` when it is given and
// their length is the answer. Unknown capabilities, and a DEVMODE that cannot be merged
// (ERROR_INVALID_PARAMETER), answer GDI_ERROR.
DLLEXPORT DWORD DrvDeviceCapabilities(HANDLE printer, PWSTR deviceName, WORD capability,
                                      PVOID output, PDEVMODEW devmode);
