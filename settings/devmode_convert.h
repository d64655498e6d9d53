// Copies between DEVMODEs of different public and private sizes.
#pragma once

#include <cstddef>

#include "driver_devmode.h"

// Copies `source` into `target`, whose dmSize, dmDriverVersion and dmDriverExtra the caller
// has set: the common part of the public fields, then of the private part. Each DEVMODE
// must fit its buffer. Returns the bytes copied, or -1 (ERROR_INVALID_PARAMETER).
int ConvertDevmodeVersion(const DEVMODEW* source, size_t sourceBytes, DEVMODEW* target,
                          size_t targetBytes);

// Writes `devmode` to `out`: in the smaller public and private sizes of `devmode` and
// `caller`, or whole when there is no caller.
BOOL CopyDevmodeOut(const DriverDevmode& devmode, const DEVMODEW* caller, size_t callerBytes,
                    DEVMODEW* out, size_t outBytes);
