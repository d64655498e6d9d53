// Whether the job's printer is reached remotely.
#pragma once

#include <windows.h>

// 1 when the printer's port name begins with "TS" (a remote-session port), or the printer is
// both shared and a network printer; 0 otherwise and when the printer cannot be read.
LONG IsPrinterRemote(HANDLE printer);
