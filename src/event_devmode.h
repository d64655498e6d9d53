// The DEVMODE of the printer DC created last in this process, kept at DOCUMENTEVENT_CREATEDCPRE
// for the split decision of its documents. Process-wide: one document at a time per process.
#pragma once

#include "driver_devmode.h"

// Keeps a copy of `devmode` when it is this driver's whole DEVMODE (dmSize 220, dmDriverExtra
// 3312, private part "QRYV"); any other DEVMODE, and none, leaves nothing kept.
void KeepEventDevmode(const DEVMODEW* devmode);

// The kept DEVMODE; null when none is kept.
DriverDevmode* EventDevmode();
