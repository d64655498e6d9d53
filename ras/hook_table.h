// The hooks that DrvEnableDriver hands to the engine, in their fixed order.
#pragma once

#include <span>

#include <winddi.h>

std::span<const DRVFN> DriverHookTable();
