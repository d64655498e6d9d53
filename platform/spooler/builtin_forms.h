// The system's built-in forms, in the order of the standard paper codes: the form at
// position p (from 0) is paper code p + 1.
#pragma once

#include <span>
#include <string_view>

#include <windows.h>

namespace platform::spooler {

struct BuiltinForm {
    std::u16string_view name;
    LONG width;  // thousandths of a millimetre
    LONG height;
};

std::span<const BuiltinForm> BuiltinForms();

}  // namespace platform::spooler
