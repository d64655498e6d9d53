// The process that spools a job, recognised again even after its process id was reused.
#pragma once

#include <windows.h>

namespace platform::spooler {

struct WriterProcess {
    DWORD pid = 0;
    ULONGLONG startTime = 0;  // clock ticks after boot, from /proc
};

WriterProcess CurrentWriter();
bool IsRunning(const WriterProcess& writer);

}  // namespace platform::spooler
