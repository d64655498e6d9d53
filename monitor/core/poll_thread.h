// One poll thread per port: it reads the printer's status at a steady pace between and during
// jobs, and failed writes, the end of a job and requests wake it at once.
#pragma once

#include <windows.h>

#include "port_instance.h"

namespace monitor {

inline constexpr SIZE_T kPollThreadStack = 0x4000;
inline constexpr ULONGLONG kIdleResetMs = 240000;
inline constexpr DWORD kPortFreeWaitMs = 100;

// Stops a running thread, then starts a new one. `holdsPortFree`: the caller already holds the
// port-free event (a request between jobs).
BOOL StartPortThread(PortInstance& port, bool holdsPortFree = false);
// One poll with the poll-done event reset around it; stores the tick of its end.
void PollOnce(PortInstance& port);
// One poll's frame: the debug and polling switches, the guard against overlapping polls, the
// status engine's query.
void PollPrinter(PortInstance& port);

// The tick count as the monitor stores it (the card-printer monitor keeps 32 bits).
ULONGLONG PollTick();

}  // namespace monitor
