// The despooler: one background thread per printer with work, started on demand, sends the
// printer's finished jobs while this process holds the printer's queue lock. When another
// process holds the lock, the thread sleeps until the holder lets it go (or dies) and then
// sends what is left.
#pragma once

#include <string>

#include <platform_extensions.h>

namespace platform::spooler {

// Makes a despooler thread send the printer's queue (again).
void StartDespooling(const std::u16string& printerName);
// Looks at the queue as an engine does: removes what dead processes left half spooled, and
// starts despooling when jobs are left to send or to remove. True when none are.
bool LookAtQueue(const std::u16string& printerName);
// True while a despooler thread runs for the printer. A thread that has ended is joined here,
// so that a process that waited for its queues to be idle keeps no engine thread.
bool IsDespooling(const std::u16string& printerName);
// Stops despooling for good, as at the end of the process: the threads end, jobs being sent go
// back into their queues, and waits for the engine end.
void StopEngine();

}  // namespace platform::spooler
