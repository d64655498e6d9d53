// The despooler: one background thread per printer with work, started on demand, sends the
// printer's finished jobs while this process holds the printer's queue lock. When the thread
// finds the lock held by another process it ends: the holder looks at the queue again after
// releasing the lock.
#pragma once

#include <string>

#include "base/win_types.h"

namespace platform::spooler {

// Makes a despooler thread send the printer's queue (again).
void StartDespooling(const std::u16string& printerName);
// Looks at the queue as an engine does: removes what dead processes left half spooled, and
// starts despooling when jobs are left to send. True when none are.
bool LookAtQueue(const std::u16string& printerName);

// Waits until nothing of the printer's queue is left to send and no work of the spooler
// engine runs in this process (despooling, driver events), at most `timeoutMs` on the layer's
// clock. Jobs still being spooled, paused or kept after printing do not count. False on
// time-out. For installers, tests and the demo before they end.
bool WaitForSpoolerIdle(const std::u16string& printerName, DWORD timeoutMs);

}  // namespace platform::spooler
