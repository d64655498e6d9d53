// Hands a drawing call to the driver when the target surface hooks it (the HOOK_* flags of
// EngAssociateSurface) and the driver's table has the function, else to the engine's function
// of the same signature.
#pragma once

#include "gdi_application/device_context.h"

namespace platform::gdi {

template <typename Function, typename... Args>
BOOL CallDdi(const DrawingTarget& target, FLONG hook, ULONG index, Function engine,
             Args... arguments) {
    if (target.driver && (target.hooks & hook)) {
        if (const auto hooked = target.driver->Find<Function>(index))
            return hooked(arguments...);
    }
    return engine(arguments...);
}

}  // namespace platform::gdi
