// The DEVMODE an application hands to CreateDC or ResetDC, checked and copied.
#pragma once

#include <optional>
#include <vector>

#include <windows.h>

namespace platform::gdi {

// The dmSize + dmDriverExtra bytes of the DEVMODE; empty for none. Nothing, with
// ERROR_INVALID_PARAMETER, when dmSize does not cover the fields up to dmFields or is larger
// than a DEVMODEW.
std::optional<std::vector<BYTE>> CopyDevmode(const DEVMODEW* devmode);

}  // namespace platform::gdi
