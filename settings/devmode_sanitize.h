// Safety of DEVMODEs that come from outside the driver (applications, printer data, files).
#pragma once

#include <cstddef>

#include "driver_devmode.h"

// The bytes a DEVMODE needs before its sizes can be read: through dmDriverExtra.
constexpr size_t kDevmodeHeaderSize = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);

// True when the DEVMODE's dmSize covers its header and a buffer of `bufferBytes` holds the
// header and the dmSize + dmDriverExtra bytes the DEVMODE states.
bool DevmodeFitsBuffer(const DEVMODEW* devmode, size_t bufferBytes);

// The dmSize + dmDriverExtra bytes a DEVMODE states, for entries that get no buffer size from
// the spooler and take the DEVMODE at its word; 0 for none.
inline size_t StatedDevmodeSize(const DEVMODEW* devmode) {
    return devmode == nullptr ? 0 : size_t{devmode->dmSize} + devmode->dmDriverExtra;
}

// Brings a colour adjustment into the ranges of a COLORADJUSTMENT.
void SanitizeColourAdjustment(COLORADJUSTMENT& adjustment);

// Brings a merged DriverDevmode into range: this driver's sizes and signature, a known model
// (else `fallbackModelCode`) with its family, every flag 0 or 1, every count, index and
// position within its range, areas inside the card, terminated texts and no handles.
void SanitizeMergedDevmode(DriverDevmode& devmode, SHORT fallbackModelCode);
